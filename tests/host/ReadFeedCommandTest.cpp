// lagoonia --read-feed: the real program reads feeds from a server on loopback, through the
// proxy of the settings, and says why when it cannot.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "feeds/LocalHttpServer.h"
#include "feeds/LocalProxy.h"
#include "feeds/LoopbackPorts.h"
#include "support/ProgramProcess.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;

// Two `&amp;` entities and a headline with a semicolon check that entities decode to `&` and that
// no headline is cut short at `&` or `;`.
const char* const kAmpersandFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Wire &amp; Co</title>"
    "<link>https://wire.example/</link>"
    "<item><title>AT&amp;T cuts 500 jobs</title></item><item><title>Markets calm</title></item>"
    "<item><title>Storm hits coast; thousands without power</title></item><item><title>Last one</title></item>"
    "</channel></rss>";

class ReadFeed : public ::testing::Test {
 protected:
  // `server_` is declared first, so it starts before the constructor body runs. `/missing` has no
  // route, so httplib answers it with status 404.
  ReadFeed()
      : server_([](httplib::Server& http, testing_support::LocalHttpServer&) {
          http.Get("/feed", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kAmpersandFeed, "application/rss+xml");
          });
          http.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<!DOCTYPE html><html><body>Hello</body></html>", "text/html");
          });
          http.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            // A 9 MiB body, larger than the 8 MiB the "too large" case expects the error to name.
            response.set_content(std::string(9 * 1024 * 1024, 'x'), "application/rss+xml");
          });
        }) {
    // mkdtemp replaces the XXXXXX in place, so `pattern` then names the folder it made.
    std::string pattern = "/tmp/lagoonia-readfeed-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    config_ = pattern;
  }
  ~ReadFeed() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(config_, error);
  }

  // Runs the program to its end; its exit code.
  int Run(const std::string& address) {
    // Only XDG_CONFIG_HOME is passed, so the settings file is read from and written to this test's
    // own folder. No display or sound device is given to this mode.
    program_ = std::make_unique<ProgramProcess>(LAGOONIA_EXE, std::vector<std::string>{"--read-feed", address},
                                                std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string()});
    // An empty result from WaitExit becomes -2, a code that none of these tests expects.
    return program_->WaitExit(60s).value_or(-2);
  }

  std::filesystem::path SettingsFile() const { return config_ / "lagoonia" / "registry.reg"; }

  testing_support::LocalHttpServer server_;
  std::filesystem::path config_;
  std::unique_ptr<ProgramProcess> program_;
};

TEST_F(ReadFeed, PrintsTheTitleTheLinkAndEveryHeadlineWhole) {
  // Run leaves the process in `program_`, so its output can still be read after it ends.
  ASSERT_EQ(Run(server_.Url("/feed")), 0) << program_->ErrorOutput();
  EXPECT_EQ(program_->StandardOutput(),
            "title: Wire & Co\n"
            "link: https://wire.example/\n"
            "item: AT&T cuts 500 jobs\n"
            "item: Markets calm\n"
            "item: Storm hits coast; thousands without power\n"
            "item: Last one\n");
  EXPECT_EQ(program_->ErrorOutput(), "");
  // It read the settings as every mode does: a first run wrote the defaults.
  std::ifstream settings(SettingsFile());
  const std::string text{std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()};
  // The first-run defaults store Port as an empty text value.
  EXPECT_NE(text.find("\"Port\"=\"\""), std::string::npos) << text;
}

TEST_F(ReadFeed, SaysWhyOnOneLineWhenThereIsNoFeed) {
  const struct {
    const char* name;
    std::string address;
    const char* reason;
  } cases[] = {
      {"not found", server_.Url("/missing"), "HTTP status 404"},
      {"a web page", server_.Url("/page"), "not a feed"},
      {"too large", server_.Url("/huge"), "8 MiB"},
      {"nobody listening", "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/feed",
       "onnect"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Run(row.address), 1);
    EXPECT_EQ(program_->StandardOutput(), "");
    const std::string error = program_->ErrorOutput();
    EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    // The first newline must be the last character, so the reason stays on one line.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  }
}

TEST_F(ReadFeed, GoesThroughTheProxyOfTheSettings) {
  testing_support::LocalProxy proxy;
  std::filesystem::create_directories(SettingsFile().parent_path());
  std::ofstream(SettingsFile()) << "REGEDIT4\n\n"
                                   "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
                                   "\"Brightness\"=dword:00000100\n\"SoundVolume\"=dword:000000c8\n"
                                   "\"TDegree\"=\"f\"\n\"WeatherCode\"=\"20001\"\n\"RSS_Url\"=\"http://x/\"\n"
                                   "\"ShowTime\"=dword:00000000\n\"ShowWeather\"=dword:00000000\n"
                                   "\"ShowNews\"=dword:00000000\n\"ShowBlack\"=dword:00000000\n"
                                   "\"UseProxy\"=dword:00000001\n\"Proxy\"=\"127.0.0.1\"\n"
                                   "\"Port\"=\"" + std::to_string(proxy.Port()) + "\"\n\n";
  ASSERT_EQ(Run(server_.Url("/feed")), 0) << program_->ErrorOutput();
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The Via header is added by the proxy, so its presence on the one request the server saw shows
  // the request went through the proxy.
  EXPECT_GT(requests[0].headers.count("Via"), 0u) << "not through the proxy";
}

}  // namespace
