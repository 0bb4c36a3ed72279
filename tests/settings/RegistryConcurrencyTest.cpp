// Real processes sharing the registry file: writers at once, a reader among them, a writer
// killed in the middle of its writes, and runs that load their settings at the same moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ChildProcess.h"
#include "TempConfigHome.h"
#include "platform/Registry.h"
#include "platform/RegDocument.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "support/FileReplaceCounter.h"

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

bool SameSettings(const settings::SettingsValues& a, const settings::SettingsValues& b) {
  const auto tie = [](const settings::SettingsValues& v) {
    return std::tie(v.Brightness, v.SoundVolume, v.TDegree, v.WeatherCode, v.RSS_Url, v.ShowTime, v.ShowWeather,
                    v.ShowNews, v.ShowBlack, v.UseProxy, v.Proxy, v.Port);
  };
  return tie(a) == tie(b);
}

// Several runs start at once (one per monitor). Whenever each looks at the file, it sees no
// key or the whole key, never a key without its values; exactly one of them writes, and no
// load fails or says anything but that one write's notice.
TEST_F(RegistryConcurrencyTest, RunsLoadingAtOnceSeeAWholeKeyAndOnlyOneWrites) {
  constexpr int kProcesses = 4;
  const std::string completed =
      "REGEDIT4\n\n[" + kFullKey + "]\n"
      "\"Brightness\"=dword:000000c0\n"
      "\"SoundVolume\"=dword:000000c8\n"
      "\"TDegree\"=\"f\"\n"
      "\"WeatherCode\"=\"20001\"\n"
      "\"RSS_Url\"=\"http://news.google.com/news?ned=us&topic=w&output=rss\"\n"
      "\"ShowTime\"=dword:00000000\n"
      "\"ShowWeather\"=dword:00000000\n"
      "\"ShowNews\"=dword:00000000\n"
      "\"ShowBlack\"=dword:00000000\n"
      "\"UseProxy\"=dword:00000000\n"
      "\"Proxy\"=\"\"\n"
      "\"Port\"=\"\"\n"
      "\n";
  std::string firstRun = completed;
  firstRun.replace(firstRun.find("000000c0"), 8, "00000100");
  settings::SettingsValues partialValues = settings::DefaultSettings();
  partialValues.Brightness = 0xc0;
  const std::string repairNotice =
      "lagoonia: settings: " + home_.File().string() +
      ": replaced missing or invalid SoundVolume, TDegree, WeatherCode, RSS_Url, ShowTime, ShowWeather, "
      "ShowNews, ShowBlack, UseProxy, Proxy, Port with their defaults\n";

  struct Case {
    const char* what;
    std::string before;  // empty: a fresh folder
    int rounds;
    settings::SettingsValues loaded;
    std::string after;
    std::string notice;  // what the one writer says
  };
  const std::vector<Case> cases = {
      {"fresh folder", "", 200, settings::DefaultSettings(), firstRun, ""},
      {"key holding only Brightness", "REGEDIT4\n\n[" + kFullKey + "]\n\"Brightness\"=dword:000000c0\n\n", 60,
       partialValues, completed, repairNotice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each process's standard error, gathered over all rounds.
    std::vector<std::filesystem::path> errorFiles;
    for (int i = 0; i < kProcesses; ++i) {
      errorFiles.push_back(home_.Root() / ("stderr-" + std::to_string(i)));
      std::filesystem::remove(errorFiles.back());
    }
    for (int round = 0; round < c.rounds; ++round) {
      home_.Reset();
      if (!c.before.empty()) home_.WriteFile(c.before);
      // Every other fresh round starts without even the folder; the others count the writes.
      std::optional<test_support::FileReplaceCounter> writes;
      if (round % 2 == 1 || !c.before.empty()) {
        std::filesystem::create_directories(home_.Folder());
        writes.emplace(home_.File());
      }
      StartSignal start;
      std::vector<pid_t> runs;
      for (int i = 0; i < kProcesses; ++i) {
        runs.push_back(settings_test::StartChild([&, i] {
          const int fd = open(errorFiles[i].c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
          if (fd < 0 || dup2(fd, 2) < 0) return 2;
          close(fd);
          start.Wait();
          settings::SettingsValues values;
          const settings::LoadOutcome outcome = settings::LoadSettings(kBrandName, kSSName, values);
          if (!SameSettings(values, c.loaded)) return 3;
          if (!outcome.saveError.empty()) return 4;
          return outcome.replaced.empty() ? 0 : 10;  // 10: this one wrote
        }));
      }
      start.Release();
      std::vector<int> codes;
      for (pid_t run : runs) codes.push_back(settings_test::WaitChild(run));
      std::sort(codes.begin(), codes.end());
      ASSERT_EQ(codes, (std::vector<int>{0, 0, 0, 10})) << "round " << round;
      if (writes) {
        ASSERT_EQ(writes->Count(), 1) << "round " << round;
      }
      ASSERT_EQ(home_.ReadFile(), c.after) << "round " << round;
    }
    // Every line said is the writer's notice, once a round.
    std::string rest;
    int notices = 0;
    for (const auto& file : errorFiles) {
      std::string said = settings_test::ReadBytes(file).value_or("");
      for (std::size_t at = 0; !c.notice.empty() && (at = said.find(c.notice)) != std::string::npos; ++notices) {
        said.erase(at, c.notice.size());
      }
      rest += said;
    }
    EXPECT_EQ(notices, c.notice.empty() ? 0 : c.rounds);
    EXPECT_EQ(rest, "");
  }
}

// How many processes wait for the flock on `lockFile`, from the kernel's table of locks. The
// table is read a page at a time, so while other processes (other tests running beside this
// one) take and give back locks a reading can skip or repeat a line: a count is a sample.
int LockWaiters(const std::filesystem::path& lockFile) {
  struct stat info {};
  if (stat(lockFile.c_str(), &info) != 0) return 0;
  const std::string inode = ":" + std::to_string(info.st_ino) + " ";
  std::ifstream locks("/proc/locks");
  int waiters = 0;
  for (std::string line; std::getline(locks, line);) {
    if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos) ++waiters;
  }
  return waiters;
}

// The moment that decides whether a completion is written: every run has looked at the file
// and found no key, and they all wait for the lock that one of them holds (here the test). As
// each gets it, it must look again and find the key that the first one wrote.
TEST_F(RegistryConcurrencyTest, RunsThatAllFoundNoKeyWriteItOnce) {
  constexpr int kProcesses = 4;
  const std::filesystem::path lockFile = home_.Folder() / "registry.reg.lock";
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    home_.Reset();
    std::filesystem::create_directories(home_.Folder());
    test_support::FileReplaceCounter writes(home_.File());
    const int held = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<pid_t> runs;
    for (int i = 0; i < kProcesses; ++i) {
      runs.push_back(settings_test::StartChild([] {
        settings::SettingsValues values;
        const settings::LoadOutcome outcome = settings::LoadSettings(kBrandName, kSSName, values);
        if (!SameSettings(values, settings::DefaultSettings())) return 3;
        return outcome.replaced.empty() ? 0 : 10;
      }));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int waiters = 0;
    while ((waiters = LockWaiters(lockFile)) < kProcesses && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(waiters, kProcesses);
    flock(held, LOCK_UN);  // the children hold copies of this descriptor: unlock, not just close
    close(held);
    std::vector<int> codes;
    for (pid_t run : runs) codes.push_back(settings_test::WaitChild(run));
    std::sort(codes.begin(), codes.end());
    ASSERT_EQ(codes, (std::vector<int>{0, 0, 0, 10}));
    ASSERT_EQ(writes.Count(), 1);
  }
}

}  // namespace
