// Our entry in the programs list of ~/.xscreensaver: added once at the end of the list, every
// other line kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/XScreensaverConfig.h"
#include "support/ProgramProcess.h"

namespace {

using namespace std::chrono_literals;

// The exact line inserted as the list's new last entry. It ends with the two characters backslash
// and n but no continuation backslash, because nothing follows it in the list.
const std::string kEntry = "\t\t\t\tlagoonia --root\t\t\t\t    \\n";

// An empty after means the entry already exists: the text must come back unchanged with added
// false. Otherwise the preceding last entry gains " \\n\\" if it lacked a continuation, as "\tdeco
// -root" does. A missing programs key is appended with a padded continuation line. A disabled "-"
// line, a visual prefix with a full path and the one-dash -root all count as present, but
// "lagoonian" does not.
TEST(XScreensaverEntry, AppendedToTheEndOfTheListOnceAndNothingElseChanges) {
  const struct {
    const char* name;
    std::string before;
    std::string after;  // empty: unchanged
  } cases[] = {
      {"list as the daemon writes it, ending with a blank line",
       "mode:\t\tone\nselected:\t3\nprograms:\t\t\\\n\t\tmaze -root\t\\n\\\n  - GL:\t\tsuperquadrics -root\t\\n\\\n\n"
       "pointerHysteresis: 10\n",
       "mode:\t\tone\nselected:\t3\nprograms:\t\t\\\n\t\tmaze -root\t\\n\\\n  - GL:\t\tsuperquadrics -root\t\\n\\\n" +
           kEntry + "\n\npointerHysteresis: 10\n"},
      {"last entry without a continuation",
       "programs:\t\\\n\tmaze -root\t\\n\\\n\tdeco -root\nlock: False\n",
       "programs:\t\\\n\tmaze -root\t\\n\\\n\tdeco -root \\n\\\n" + kEntry + "\nlock: False\n"},
      {"last entry with \\n and no continuation",
       "programs:\t\\\n\tmaze -root \\n\ntimeout: 0:10:00\n",
       "programs:\t\\\n\tmaze -root \\n\\\n" + kEntry + "\ntimeout: 0:10:00\n"},
      {"list at the end of a file without a final newline", "programs:\t\\\n\tmaze -root\t\\n\\",
       "programs:\t\\\n\tmaze -root\t\\n\\\n" + kEntry},
      {"empty list", "timeout: 0:10:00\nprograms:\nlock: False\n",
       "timeout: 0:10:00\nprograms:\t\\\n" + kEntry + "\nlock: False\n"},
      {"no list at all", "timeout: 0:10:00\nlock: False",
       "timeout: 0:10:00\nlock: False\nprograms:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\n"},
      {"empty file", "", "programs:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\n"},
      {"already there", "programs:\t\\\n\t\tlagoonia --root\t\\n\\\n\tmaze -root\t\\n\\\n\n", ""},
      {"already there, disabled", "programs:\t\\\n-\t\tlagoonia -root\t\\n\\\n\n", ""},
      {"already there with a visual and a path",
       "programs:\t\\\n  default: /usr/libexec/xscreensaver/lagoonia --root \\n\\\n\n", ""},
      {"a program whose name only starts alike is another program",
       "programs:\t\\\n\tlagoonian -root\t\\n\\\n\n",
       "programs:\t\\\n\tlagoonian -root\t\\n\\\n" + kEntry + "\n\n"},
  };
  // Every row is also run a second time on the result, which must be a fixed point that reports
  // nothing added.
  for (const auto& row : cases) {
    bool added = false;
    const std::string result = WithLagooniaEntry(row.before, added);
    EXPECT_EQ(added, !row.after.empty()) << row.name;
    EXPECT_EQ(result, row.after.empty() ? row.before : row.after) << row.name;
    // A second time changes nothing.
    bool again = true;
    EXPECT_EQ(WithLagooniaEntry(result, again), result) << row.name;
    EXPECT_FALSE(again) << row.name;
  }
}

class XScreensaverOption : public ::testing::Test {
 protected:
  XScreensaverOption() {
    std::string pattern = "/tmp/lagoonia-home-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    home_ = pattern;
    // Set here, not added to the child's environment: the first HOME in an environment wins.
    if (const char* home = std::getenv("HOME")) savedHome_ = home;
    setenv("HOME", home_.c_str(), 1);
  }
  ~XScreensaverOption() override {
    if (savedHome_) {
      setenv("HOME", savedHome_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    std::error_code error;
    std::filesystem::remove_all(home_, error);
  }
  // WaitExit gives no value when there is no exit status; -2 stands for that, so it never equals
  // the 0 or 1 the tests expect.
  int Run() {
    // XDG_CONFIG_HOME also points into the temporary home, so anything the program wrote there
    // would show up in the file count below.
    test_support::ProgramProcess program(LAGOONIA_EXE, {"--install-xscreensaver"},
                                         {"XDG_CONFIG_HOME=" + home_.string()});
    return program.WaitExit(60s).value_or(-2);
  }
  std::string Read() {
    std::ifstream in(home_ / ".xscreensaver", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path home_;
  std::optional<std::string> savedHome_;
};

TEST_F(XScreensaverOption, TheProgramAddsItsEntryToTheUsersFile) {
  {
    std::ofstream out(home_ / ".xscreensaver");
    out << "mode: one\nprograms:\t\\\n\tmaze -root\t\\n\\\n\n";
  }
  // The file is made owner read and write only; the check after the run requires the rewritten
  // file to keep exactly these bits.
  std::filesystem::permissions(home_ / ".xscreensaver", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
  EXPECT_EQ(Run(), 0);
  // The daemon's blank line after the list stays after the new entry. The second run must leave
  // the text byte for byte the same.
  EXPECT_EQ(Read(), "mode: one\nprograms:\t\\\n\tmaze -root\t\\n\\\n" + kEntry + "\n\n");
  EXPECT_EQ(std::filesystem::status(home_ / ".xscreensaver").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Read(), "mode: one\nprograms:\t\\\n\tmaze -root\t\\n\\\n" + kEntry + "\n\n");
  // Nothing left beside it.
  int files = 0;
  // directory_iterator lists folders as well as files, so a count of one means no temporary copy,
  // backup or settings folder was left beside .xscreensaver.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(XScreensaverOption, AMissingFileIsCreatedAndAnUnwritableHomeIsAnError) {
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Read().find("programs:"), std::string::npos);
  EXPECT_NE(Read().find("lagoonia --root"), std::string::npos);
  std::filesystem::remove(home_ / ".xscreensaver");
  // Root ignores directory permissions, so the unwritable case runs only for other users. With the
  // home read and search only, the file cannot be created and the exit status must be 1. Full
  // permissions are restored afterwards so the destructor can remove the folder.
  if (geteuid() != 0) {
    std::filesystem::permissions(home_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(Run(), 1);
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all);
  }
}

}  // namespace
