// Opening web pages: which addresses are handed on, that they reach the opener as one
// untouched argument without a shell, that the call does not wait, and that no zombie stays.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/UrlOpener.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary folder with a recording xdg-open, found first on PATH: each start appends its
// arguments, one per line, then a line "--", to `log`. With `hold` present it first announces
// itself in `started` and then waits until `release` exists.
class RecordingOpener : public ::testing::Test {
 protected:
  RecordingOpener() {
    std::string pattern = "/tmp/lagoonia-opener-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    const auto script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "d='" << dir_.string() << "'\n"
                          << "if [ -e \"$d/hold\" ]; then\n"
                          << "  : > \"$d/started\"\n"
                          << "  while [ ! -e \"$d/release\" ]; do sleep 0.02; done\n"
                          << "fi\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$d/log.part\"\n"
                          << "printf -- '--\\n' >> \"$d/log.part\"\n"
                          << "mv \"$d/log.part\" \"$d/log\"\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    path_ = path != nullptr ? path : "";
    setenv("PATH", (dir_.string() + ":" + path_).c_str(), 1);
  }
  ~RecordingOpener() override {
    setenv("PATH", path_.c_str(), 1);
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }

  // The log once the opener has written it.
  std::string WaitForLog() {
    test_support::WaitUntil([&] { return std::filesystem::exists(dir_ / "log"); }, 10s);
    return ReadFile(dir_ / "log");
  }

  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<platform::UrlOpener> opener_ = platform::CreateSystemUrlOpener();
};

TEST(UrlOpenerAddresses, OnlyHttpAndHttpsWithoutControlBytes) {
  const struct {
    std::string address;
    bool openable;
  } cases[] = {
      {"http://www.velmora-software.example/screensavers/", true},
      {"https://example.org/a?b=c&d=e#f", true},
      {"HTTP://EXAMPLE.ORG/", true},
      {"Https://example.org", true},
      {"http://x", true},
      {"http://a b/$(touch x);`id`|'\"", true},  // nothing in it is ever interpreted
      {"", false},
      {"http://", false},
      {"https://", false},
      {"http:", false},
      {"ftp://example.org/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"www.example.org", false},
      {" http://example.org", false},
      {"-http://example.org", false},
      {"http://example.org/\n--help", false},
      {"http://example.org/\r", false},
      {"http://example.org/\t", false},
      {std::string("http://example.org/\0x", 21), false},
      {"http://example.org/\x7f", false},
      {"http://example.org/\x1b[2J", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsOpenableUrl(c.address), c.openable) << c.address;
}

TEST_F(RecordingOpener, HandsTheAddressOnAsOneUntouchedArgument) {
  const std::string marker = (dir_ / "x").string();
  const std::string address = "http://a b/$(touch " + marker + ");`touch " + marker + "`|'\"&c=1 *";
  ASSERT_TRUE(opener_->Open(address));
  EXPECT_EQ(WaitForLog(), address + "\n--\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x")) << "no shell ran the address";
}

TEST_F(RecordingOpener, RefusedAddressesStartNothing) {
  for (const char* refused : {"", "ftp://example.org/", "file:///etc/passwd", "http://example.org/\n"}) {
    EXPECT_FALSE(opener_->Open(refused)) << refused;
  }
  // The opener runs once, for the one address it is given after the refused ones.
  ASSERT_TRUE(opener_->Open("https://example.org/"));
  EXPECT_EQ(WaitForLog(), "https://example.org/\n--\n");
}

TEST_F(RecordingOpener, ReturnsWhileTheOpenerStillRunsAndLeavesNoZombie) {
  std::ofstream(dir_ / "hold") << "";
  ASSERT_TRUE(opener_->Open("http://example.org/"));
  // The call came back; the opener is still waiting for its release.
  ASSERT_TRUE(test_support::WaitUntil([&] { return std::filesystem::exists(dir_ / "started"); }, 10s));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "log"));
  std::ofstream(dir_ / "release") << "";
  EXPECT_EQ(WaitForLog(), "http://example.org/\n--\n");

  // Once the opener has ended it is reaped: no child of ours stays behind as a zombie.
  const auto zombies = [] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string stat = ReadFile(entry.path() / "stat");
      const auto close = stat.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(stat.substr(close + 2));
      char state = 0;
      int parent = 0;
      rest >> state >> parent;
      if (parent == getpid() && state == 'Z') ++count;
    }
    return count;
  };
  EXPECT_TRUE(test_support::WaitUntil([&] { return zombies() == 0; }, 10s)) << zombies() << " zombies";
}

TEST_F(RecordingOpener, AnOpenerThatCannotStartIsReported) {
  std::filesystem::create_directories(dir_ / "empty");
  setenv("PATH", (dir_ / "empty").c_str(), 1);
  EXPECT_FALSE(opener_->Open("http://example.org/"));
}

}  // namespace
