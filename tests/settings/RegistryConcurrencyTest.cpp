// Real processes sharing the registry file: writers at once, a reader among them, and a
// writer killed in the middle of its writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempConfigHome.h"
#include "platform/Registry.h"
#include "platform/registry/RegDocument.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace {

using settings::kBrandName;
using settings::kSSName;
using settings_test::TempConfigHome;

const std::string kFullKey =
    "HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver";

// Children wait on a pipe until the parent closes it, so they start together.
class StartSignal {
 public:
  StartSignal() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
  }
  ~StartSignal() {
    Release();
    if (fds_[0] >= 0) close(fds_[0]);
  }
  void Wait() const {
    close(fds_[1]);
    char byte;
    while (read(fds_[0], &byte, 1) > 0) {
    }
  }
  void Release() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

class RegistryConcurrencyTest : public ::testing::Test {
 protected:
  TempConfigHome home_;
};

TEST_F(RegistryConcurrencyTest, WritersAtOnceKeepEachOthersValues) {
  constexpr int kWrites = 120;
  const std::vector<std::string> names = {"Writer0", "Writer1"};
  for (const std::string& name : names) {
    ASSERT_TRUE(settings::WriteRKey(kBrandName, kSSName, name, 0));
  }

  StartSignal start;
  std::vector<pid_t> writers;
  for (int writer = 0; writer < 2; ++writer) {
    writers.push_back(settings_test::StartChild([&, writer] {
      start.Wait();
      for (int n = 1; n <= kWrites; ++n) {
        if (!settings::WriteRKey(kBrandName, kSSName, names[writer], n)) return 1;
        const std::string shared = names[writer] + " " + std::to_string(n);
        if (!settings::WriteAKey(kBrandName, kSSName, "Shared", shared)) return 2;
      }
      return 0;
    }));
  }
  // A reader among the writers: every read parses, and no value ever goes back.
  const pid_t reader = settings_test::StartChild([&] {
    start.Wait();
    std::vector<std::int32_t> seen(names.size(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      bool done = true;
      for (std::size_t i = 0; i < names.size(); ++i) {
        std::int32_t value = -1;
        if (!settings::ReadRKey(kBrandName, kSSName, names[i], value)) return 3;
        if (value < seen[i]) return 4;
        seen[i] = value;
        done = done && value == kWrites;
      }
      if (done) return 0;
    }
    return 5;
  });
  start.Release();

  for (pid_t writer : writers) EXPECT_EQ(settings_test::WaitChild(writer), 0);
  EXPECT_EQ(settings_test::WaitChild(reader), 0);

  for (const std::string& name : names) {
    std::int32_t value = -1;
    EXPECT_TRUE(settings::ReadRKey(kBrandName, kSSName, name, value));
    EXPECT_EQ(value, kWrites) << name;
  }
  std::string shared;
  EXPECT_TRUE(settings::ReadAKey(kBrandName, kSSName, "Shared", shared));
  EXPECT_TRUE(shared == "Writer0 " + std::to_string(kWrites) ||
              shared == "Writer1 " + std::to_string(kWrites))
      << shared;

  const auto file = home_.ReadFile();
  ASSERT_TRUE(file.has_value());
  const auto document = platform::registry::RegDocument::Parse(*file);
  ASSERT_TRUE(document.has_value());
  char last[9];
  std::snprintf(last, sizeof last, "%08x", static_cast<unsigned>(kWrites));
  EXPECT_EQ(*file, "REGEDIT4\n\n[" + kFullKey + "]\n\"Writer0\"=dword:" + last + "\n" +
                       "\"Writer1\"=dword:" + last + "\n\"Shared\"=\"" + shared + "\"\n\n");
}

// Whenever a writer dies, the file is the one before its last write or the one after: never
// torn, never missing, with the values it did not write untouched.
TEST_F(RegistryConcurrencyTest, WriterKilledMidWriteLeavesTheOldOrTheNewFile) {
  constexpr int kRounds = 12;
  const std::string bigA(60000, 'A');
  const std::string bigB(60000, 'B');
  ASSERT_TRUE(settings::WriteRKey(kBrandName, kSSName, "Keep", 77));
  ASSERT_TRUE(settings::WriteAKey(kBrandName, kSSName, "Big", bigA));
  std::mt19937 random(20261212);

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const pid_t writer = settings_test::StartChild([&] {
      for (std::int32_t n = 0;; ++n) {
        settings::WriteAKey(kBrandName, kSSName, "Big", n % 2 == 0 ? bigB : bigA);
        settings::WriteRKey(kBrandName, kSSName, "Counter", n);
      }
      return 0;
    });
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
    kill(writer, SIGKILL);
    EXPECT_EQ(settings_test::WaitChild(writer), 128 + SIGKILL);

    std::int32_t keep = 0;
    ASSERT_TRUE(settings::ReadRKey(kBrandName, kSSName, "Keep", keep));
    EXPECT_EQ(keep, 77);
    std::string big;
    ASSERT_TRUE(settings::ReadAKey(kBrandName, kSSName, "Big", big));
    EXPECT_TRUE(big == bigA || big == bigB) << big.size();
    const auto file = home_.ReadFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(platform::registry::RegDocument::Parse(*file).has_value());
  }
  // The next write clears whatever the killed writers left behind.
  ASSERT_TRUE(settings::WriteRKey(kBrandName, kSSName, "Keep", 78));
  EXPECT_EQ(home_.FolderEntries(),
            (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

}  // namespace
