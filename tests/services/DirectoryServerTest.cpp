// The server object the screensaver will run in-process on a loopback port.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FixtureDirectory.h"
#include "rssdir/DirectoryServer.h"
#include "rssdir/NewsDirectoryLoader.h"

namespace {

using namespace rssdir_test;
using namespace std::chrono_literals;

// The server is built from a shared pointer to a const responder. The test calls the same
// responder to get the answers it expects.
std::shared_ptr<const rssdir::DirectoryResponder> FixtureResponder() {
  return std::make_shared<const rssdir::DirectoryResponder>(
      rssdir::LoadNewsDirectoryFile(kFixtureFile));
}

// Port 0 makes Bind pick a free port and return it. Run serves on its own thread until Stop comes
// from the test thread. Each answer must match the responder's status, body and Content-Type, and
// a request after Stop must fail.
TEST(RssdirInProcessServer, SendsTheResponderBytesAndStopsFromAnotherThread) {
  const auto responder = FixtureResponder();
  rssdir::DirectoryServer server(responder);
  std::mutex log_mutex;
  std::vector<rssdir::RequestRecord> log;
  server.SetRequestLog([&](const rssdir::RequestRecord& record) {
    std::lock_guard lock(log_mutex);
    log.push_back(record);
  });
  const int port = server.Bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.Run(); });

  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10s);
  for (const char* target : {"/rssdir/category.php", "/rssdir/rsslist.php?category_id=3",
                             "/rssdir/rsslist.php?category_id=nope"}) {
    const auto expected = responder->Respond(target);
    const auto result = client.Get(target);
    ASSERT_TRUE(result) << target;
    EXPECT_EQ(result->status, expected.status) << target;
    EXPECT_EQ(result->body, expected.body) << target;
    EXPECT_EQ(result->get_header_value("Content-Type"), expected.content_type) << target;
  }
  server.Stop();
  serving.join();
  EXPECT_FALSE(client.Get("/rssdir/category.php")) << "still answering after Stop";

  // Each request is logged once its answer is out, so the order of the records may vary.
  std::lock_guard lock(log_mutex);
  // Three requests give three records. The one for category 3 is looked up by target rather than
  // by position.
  ASSERT_EQ(log.size(), 3u);
  const auto record = std::find_if(log.begin(), log.end(), [](const auto& entry) {
    return entry.target == "/rssdir/rsslist.php?category_id=3";
  });
  ASSERT_NE(record, log.end());
  EXPECT_EQ(record->remote_address, "127.0.0.1");
  EXPECT_EQ(record->method, "GET");
  EXPECT_EQ(record->status, 200);
}

// With Stop already called on a bound server, Run returns without serving.
TEST(RssdirInProcessServer, StopBeforeRunMakesRunReturnAtOnce) {
  rssdir::DirectoryServer server(FixtureResponder());
  server.Bind("127.0.0.1", 0);
  server.Stop();
  server.Run();  // would block for ever if the stop were lost
  SUCCEED();
}

// Fifty fresh servers, each stopped right after its thread starts, so Stop lands at different
// points of Run's start-up. A lost stop would leave join waiting.
TEST(RssdirInProcessServer, StopRightAfterStartingIsNeverLost) {
  // Stop races with Run reaching its listening loop; every round must end.
  for (int round = 0; round < 50; ++round) {
    rssdir::DirectoryServer server(FixtureResponder());
    server.Bind("127.0.0.1", 0);
    std::thread serving([&] { server.Run(); });
    server.Stop();
    serving.join();
  }
}

// The first request shows the server answering. Resetting the unique_ptr destroys it while Run is
// on the other thread, and join returns only if destruction stopped Run.
TEST(RssdirInProcessServer, DestroyingARunningServerStopsIt) {
  auto server = std::make_unique<rssdir::DirectoryServer>(FixtureResponder());
  const int port = server->Bind("127.0.0.1", 0);
  // The thread holds the server itself, not the owner that the test resets under it.
  std::thread serving([running = server.get()] { running->Run(); });
  httplib::Client client("127.0.0.1", port);
  ASSERT_TRUE(client.Get("/rssdir/category.php"));
  server.reset();
  serving.join();
  EXPECT_FALSE(client.Get("/rssdir/category.php"));
}

// Binding a port the first server already holds throws runtime_error, and so does a host name that
// cannot be resolved.
TEST(RssdirInProcessServer, BindingATakenPortThrows) {
  rssdir::DirectoryServer first(FixtureResponder());
  const int port = first.Bind("127.0.0.1", 0);
  rssdir::DirectoryServer second(FixtureResponder());
  EXPECT_THROW(second.Bind("127.0.0.1", port), std::runtime_error);
  EXPECT_THROW(second.Bind("no.such.host.invalid", 0), std::runtime_error);
}

}  // namespace
