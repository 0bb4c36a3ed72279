// The real lagoonia-rssdir program on 127.0.0.1, asked with a real HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FixtureDirectory.h"
#include "RawConnection.h"
#include "RssdirProcess.h"
#include "rssdir/DirectoryDocuments.h"
#include "rssdir/NewsDirectoryLoader.h"

namespace {

using namespace rssdir_test;
using namespace std::chrono_literals;

// The usage error must contain this line, and the help output must start with it.
const std::string kUsageStart = "Usage: lagoonia-rssdir [--port N] [--bind ADDRESS] [--data FILE]";

// Connects to the port the server reported; the ten-second connection and read limits turn a hung
// server into a failed request rather than a stuck test.
httplib::Client ClientFor(const RssdirProcess& server) {
  httplib::Client client("127.0.0.1", server.Port());
  client.set_connection_timeout(10s);
  client.set_read_timeout(10s);
  client.set_url_encode(false);  // send targets exactly as written, as the dialog does
  return client;
}

// The body of a 200 answer with the list content type, or a description of what came instead.
std::string FetchList(httplib::Client& client, const std::string& target) {
  // Each other outcome becomes a text that cannot equal a list body, so EXPECT_EQ shows what came
  // instead; the content type must match exactly, charset included.
  const httplib::Result result = client.Get(target);
  if (!result) return "request failed: " + httplib::to_string(result.error());
  if (result->status != 200) return "status " + std::to_string(result->status);
  if (result->get_header_value("Content-Type") != "text/xml; charset=utf-8") {
    return "content type " + result->get_header_value("Content-Type");
  }
  return result->body;
}

TEST(RssdirProgram, ServesTheFixtureWithExactBytes) {
  RssdirProcess server({"--data", kFixtureFile});
  httplib::Client client = ClientFor(server);
  EXPECT_EQ(FetchList(client, "/rssdir/category.php"), kFixtureCategoryList);
  EXPECT_EQ(FetchList(client, "/rssdir/rsslist.php?category_id=3"), kFixtureFeedList3);
  EXPECT_EQ(FetchList(client, "/rssdir/rsslist.php?category_id=17"), kFixtureFeedList17);
  // An unknown script under /rssdir gets 404 rather than a list.
  EXPECT_EQ(client.Get("/rssdir/nothing.php")->status, 404);

  // An old HTTP/1.0 client that reads until the server closes gets the same body.
  RawConnection old_client(server.Port());
  // HTTP/1.0 without a Host header; the reply must still be HTTP/1.1 200, with the body exactly
  // following the blank line that ends the headers.
  ASSERT_TRUE(old_client.Send("GET /rssdir/rsslist.php?category_id=3 HTTP/1.0\r\n\r\n"));
  const std::string response = old_client.ReadUntilClosed(10s);
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n")) << response;
  EXPECT_TRUE(response.ends_with("\r\n\r\n" + kFixtureFeedList3)) << response;
}

TEST(RssdirProgram, UnknownAndMalformedIdsGetTheEmptyList) {
  RssdirProcess server({"--data", kFixtureFile});
  httplib::Client client = ClientFor(server);
  // Every one of these queries must get the empty list, and the server must still be running
  // afterwards.
  std::vector<std::string> queries(std::begin(kUnknownIdQueries), std::end(kUnknownIdQueries));
  queries.push_back("?category_id=" + std::string(4000, '7'));  // long, within a request line
  for (const std::string& query : queries) {
    EXPECT_EQ(FetchList(client, "/rssdir/rsslist.php" + query), kEmptyFeedList) << query;
  }
  EXPECT_TRUE(server.IsRunning());
}

TEST(RssdirProgram, ServesTheBuiltInDirectoryWhenNoDataFileIsGiven) {
  // No --data, so the built-in directory is served; RssdirProcess adds "--port 0".
  RssdirProcess server({});
  EXPECT_NE(server.ServingLine().find("on http://127.0.0.1:"), std::string::npos)
      << "listens on loopback unless told otherwise: " << server.ServingLine();
  const auto shipped = rssdir::LoadNewsDirectoryFile(RSSDIR_DATA_FILE);
  httplib::Client client = ClientFor(server);
  // The built-in directory must render exactly as the shipped data file does when loaded and
  // rendered by the library; the last category stands in for all feed lists.
  EXPECT_EQ(FetchList(client, "/rssdir/category.php"), rssdir::RenderCategoryList(shipped));
  const rssdir::Category& last = shipped.Categories().back();
  EXPECT_EQ(FetchList(client, "/rssdir/rsslist.php?category_id=" + last.id),
            rssdir::RenderFeedList(last));
}

TEST(RssdirProgram, BadArgumentsGiveTheUsageAndExitCode2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-p", "80"},
      {"stray"},
      {"--port"},
      {"--port", "http"},
      {"--port", "-1"},
      {"--port", "65536"},
      {"--port", "123456"},
      {"--port", ""},
      {"--port=12x"},
      {"--port", "1", "--port", "2"},
      {"--bind"},
      {"--bind", ""},
      {"--data"},
      {"--data", "a", "--data", "b"},
      {"--help=yes"},
  };
  for (const auto& arguments : cases) {
    // Each case runs as a process of its own to its end; the bracketed form makes empty arguments
    // visible in a failure message.
    const FinishedRun run = RunRssdir(arguments);
    std::string shown;
    for (const auto& argument : arguments) shown += "[" + argument + "] ";
    // Exit code 2 marks a usage error, apart from code 1 for a bad data file or a taken port, and
    // nothing may reach stdout.
    EXPECT_EQ(run.exit_code, 2) << shown;
    EXPECT_TRUE(run.err.starts_with("lagoonia-rssdir: ")) << shown << run.err;
    EXPECT_NE(run.err.find(kUsageStart), std::string::npos) << shown << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
}

TEST(RssdirProgram, HelpPrintsTheUsageAndSucceeds) {
  // Help goes to stdout with exit code 0 and leaves stderr empty, the reverse of a usage error.
  for (const char* option : {"--help", "-h"}) {
    const FinishedRun run = RunRssdir({option});
    EXPECT_EQ(run.exit_code, 0) << option;
    EXPECT_TRUE(run.out.starts_with(kUsageStart)) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(RssdirProgram, RefusesABrokenDataFileNamingItsLine) {
  TempFolder folder;
  const auto bad = folder.Path() / "bad.tsv";
  std::ofstream(bad) << "category\t1\tNews\nfeed\tQ<A\thttps://a.example/rss\n";
  FinishedRun run = RunRssdir({"--data", bad.string(), "--port", "0"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("bad.tsv: line 2: feed title"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "") << "must not claim to serve";

  // A missing data file also ends with code 1, reported as a file that cannot be opened.
  run = RunRssdir({"--data", (folder.Path() / "missing.tsv").string(), "--port", "0"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
}

TEST(RssdirProgram, RefusesAPortThatIsTaken) {
  RssdirProcess first({"--data", kFixtureFile});
  // A second process asks for the port the first already holds; it must exit with 1 and the first
  // must keep serving.
  const FinishedRun second =
      RunRssdir({"--data", kFixtureFile, "--port", std::to_string(first.Port())});
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.err.find("cannot listen on 127.0.0.1 port"), std::string::npos) << second.err;
  EXPECT_TRUE(first.IsRunning());
}

TEST(RssdirProgram, StopsCleanlyOnSigtermAndSigint) {
  // Each signal gets a fresh server.
  for (const int signal_number : {SIGTERM, SIGINT}) {
    RssdirProcess server({"--data", kFixtureFile});
    httplib::Client client = ClientFor(server);
    ASSERT_EQ(FetchList(client, "/rssdir/category.php"), kFixtureCategoryList);
    // A client in the middle of a request does not keep the service from stopping.
    RawConnection dawdler(server.Port());
    // Headers with no blank line to end them leave the connection open mid-request while the
    // signal is sent.
    ASSERT_TRUE(dawdler.Send("GET /rssdir/category.php HTTP/1.1\r\nHost: x\r\n"));
    // StopWith gives 0 only when the program exits with code 0 within 20 s; a signal ending it or
    // a hang gives -1.
    EXPECT_EQ(server.StopWith(signal_number), 0) << strsignal(signal_number);
    EXPECT_NE(server.ErrorOutput().find("lagoonia-rssdir: stopped"), std::string::npos);
  }
}

TEST(RssdirProgram, LogsEachRequestOnOneSafeLine) {
  RssdirProcess server({"--data", kFixtureFile});
  httplib::Client client = ClientFor(server);
  ASSERT_EQ(FetchList(client, "/rssdir/category.php"), kFixtureCategoryList);
  // The raw escape byte is sent as written, since the client does not encode URLs; the log must
  // show it as the text \x1b, and the request still logs status 200.
  FetchList(client, "/rssdir/rsslist.php?category_id=\x1b[2J");
  // Stopping first makes sure the program has written everything it will log before the log is
  // read.
  ASSERT_EQ(server.StopWith(SIGTERM), 0);
  const std::string log = server.ErrorOutput();
  EXPECT_NE(log.find("127.0.0.1 GET /rssdir/category.php 200\n"), std::string::npos) << log;
  EXPECT_NE(log.find("127.0.0.1 GET /rssdir/rsslist.php?category_id=\\x1b[2J 200\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << "terminal escapes reach the log";

  // With --quiet no request is logged, so stderr holds only the stop line.
  RssdirProcess quiet({"--data", kFixtureFile, "--quiet"});
  httplib::Client quiet_client = ClientFor(quiet);
  ASSERT_EQ(FetchList(quiet_client, "/rssdir/category.php"), kFixtureCategoryList);
  ASSERT_EQ(quiet.StopWith(SIGTERM), 0);
  EXPECT_EQ(quiet.ErrorOutput(), "lagoonia-rssdir: stopped\n");
}

// What broken or hostile clients send, each on a connection of its own, and the status the
// service answers with (0: the client hangs up right after sending, so there is no answer).
struct Abuse {
  std::string label;
  std::string bytes;
  int status;
};

std::vector<Abuse> AbusiveRequests() {
  std::string many_headers = "GET /rssdir/category.php HTTP/1.1\r\n";
  // 3000 short headers are still answered with 200, unlike one header of 100000 bytes, which gets
  // 400.
  for (int i = 0; i < 3000; ++i) many_headers += "X-Filler-" + std::to_string(i) + ": v\r\n";
  many_headers += "\r\n";
  // The binary case gives its length outright because it starts with a NUL byte, which would end a
  // string built from a plain char pointer; the truncated cases stop partway, so no answer is read
  // for them.
  return {
      {"garbage line", "garbage\r\n\r\n", 400},
      {"unknown version", "GET /rssdir/category.php HTTP/9.9\r\n\r\n", 400},
      {"binary", std::string("\x00\x01\x02\xff\xfe binary\r\n\r\n", 17), 400},
      {"empty lines", "\r\n\r\n\r\n", 400},
      {"huge header",
       "GET /rssdir/category.php HTTP/1.1\r\nX-Big: " + std::string(100000, 'a') + "\r\n\r\n", 400},
      {"many headers", many_headers, 200},
      {"huge target", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"two question marks", "GET /rssdir/rsslist.php?category_id=1?2?3 HTTP/1.1\r\n\r\n", 400},
      {"broken escapes", "GET /rssdir/rsslist.php?category_id=%%%%%% HTTP/1.1\r\n\r\n", 200},
      {"absurd length",
       "POST /rssdir/category.php HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 413},
      {"truncated line", "GET /rssdir/rssl", 0},
      {"truncated headers", "GET /rssdir/category.php HTTP/1.1\r\nHost: x\r\n", 0},
      {"truncated body",
       "POST /rssdir/category.php HTTP/1.1\r\nContent-Length: 5000\r\n\r\nabc", 0},
  };
}

TEST(RssdirProgram, KeepsServingExactAnswersUnderLoadAndAbuse) {
  RssdirProcess server({"--data", kFixtureFile, "--quiet"});
  // Each target with the exact body it must get, including a malformed id that gets the empty
  // list.
  const std::vector<std::pair<std::string, std::string>> requests = {
      {"/rssdir/category.php", kFixtureCategoryList},
      {"/rssdir/rsslist.php?category_id=3", kFixtureFeedList3},
      {"/rssdir/rsslist.php?category_id=17", kFixtureFeedList17},
      {"/rssdir/rsslist.php?category_id=x%41", kEmptyFeedList},
  };
  // 16 clients times 50 requests: 800 exact answers are expected.
  constexpr int kClients = 16;
  constexpr int kRequestsEach = 50;

  std::atomic<int> exact{0};
  std::atomic<bool> clients_done{false};
  std::mutex failures_mutex;
  std::vector<std::string> failures;
  // Called from every thread under the mutex, and kept to 20 entries so a broken server does not
  // flood the output.
  const auto record_failure = [&](std::string failure) {
    std::lock_guard lock(failures_mutex);
    if (failures.size() < 20) failures.push_back(std::move(failure));
  };

  std::atomic<int> abuses_sent{0};
  std::vector<std::thread> abusers;
  for (int a = 0; a < 2; ++a) {
    abusers.emplace_back([&, a] {
      const std::vector<Abuse> abuses = AbusiveRequests();
      // With 13 abuses the two threads start at 0 and 6, so they send different requests at the
      // same time.
      const std::size_t start = static_cast<std::size_t>(a) * abuses.size() / 2;
      // At least one full round each, and on for as long as the clients are busy.
      for (std::size_t i = 0; i < abuses.size() || !clients_done; ++i) {
        const Abuse& abuse = abuses[(start + i) % abuses.size()];
        try {
          RawConnection connection(server.Port());
          connection.Send(abuse.bytes);
          // The status is read only to wait for the answer and is not checked here; a connection
          // that cannot be made is recorded as a failure.
          if (abuse.status != 0) connection.ReadStatus(10s);
          ++abuses_sent;
        } catch (const std::exception& error) {
          record_failure(std::string("abuse: ") + error.what());
        }
      }
    });
  }

  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client = ClientFor(server);
      client.set_keep_alive(c % 2 == 0);  // half reuse their connection, half do not
      for (int r = 0; r < kRequestsEach; ++r) {
        // (c + r) % 4 rotates through the targets, and each client starts at a different offset,
        // so all four are requested at once.
        const auto& [target, body] = requests[static_cast<std::size_t>(c + r) % requests.size()];
        const std::string got = FetchList(client, target);
        if (got == body) {
          ++exact;
        } else {
          record_failure(target + " -> " + got.substr(0, 200));
        }
      }
    });
  }
  for (auto& client : clients) client.join();
  // Set only after every client has finished, so the abusers keep sending through the whole client
  // load.
  clients_done = true;
  for (auto& abuser : abusers) abuser.join();

  EXPECT_EQ(exact, kClients * kRequestsEach);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
  // At least 26 abuses: one full round of 13 from each thread.
  EXPECT_GE(abuses_sent, 2 * static_cast<int>(AbusiveRequests().size()));
  // After the load the server must still be running and answer a fresh client exactly.
  ASSERT_TRUE(server.IsRunning()) << server.ErrorOutput();
  httplib::Client after = ClientFor(server);
  EXPECT_EQ(FetchList(after, "/rssdir/rsslist.php?category_id=3"), kFixtureFeedList3);
}

TEST(RssdirProgram, AnswersEachBrokenRequestAndGoesOn) {
  RssdirProcess server({"--data", kFixtureFile, "--quiet"});
  // One connection per abuse, in turn; requests with status 0 get no read, and the server must
  // still answer normally once all have been sent.
  for (const Abuse& abuse : AbusiveRequests()) {
    RawConnection connection(server.Port());
    connection.Send(abuse.bytes);
    if (abuse.status != 0) {
      EXPECT_EQ(connection.ReadStatus(10s), abuse.status) << abuse.label;
    }
  }
  ASSERT_TRUE(server.IsRunning());
  httplib::Client client = ClientFor(server);
  EXPECT_EQ(FetchList(client, "/rssdir/category.php"), kFixtureCategoryList);
}

}  // namespace
