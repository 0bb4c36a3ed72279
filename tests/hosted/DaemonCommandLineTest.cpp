// The arguments that screensaver daemons pass: where the run draws, and that the Windows mode
// table still decides the mode.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/CommandLine.h"
#include "host/HostWindow.h"

namespace {

// Each row goes through ParseCommandLine and must come out as a plain run (mode Run, no help) with
// exactly the root, window id, windowed and fps values the row gives. One and two dashes are
// accepted alike. Ids may be decimal or hexadecimal with either 0x or 0X, so "0XABCDEF" gives
// 0xABCDEF. A leading "/s" before "-root" still yields a root run.
TEST(DaemonCommandLine, EveryDaemonArgumentIsARunThatSaysWhereItDraws) {
  const struct {
    std::vector<std::string> arguments;
    bool root;
    std::optional<std::uint64_t> windowId;
    bool windowed;
    bool fps;
  } cases[] = {
      {{"-root"}, true, std::nullopt, false, false},
      {{"--root"}, true, std::nullopt, false, false},
      {{"--root", "--window-id", "0x2a00007"}, true, 0x2a00007, false, false},
      {{"-window-id", "4711"}, false, 4711, false, false},
      {{"-window-id", "0XABCDEF"}, false, 0xABCDEF, false, false},
      {{"-window"}, false, std::nullopt, true, false},
      {{"--window", "-fps"}, false, std::nullopt, true, true},
      {{"-root", "-no-fps"}, true, std::nullopt, false, false},
      {{"-no-fps", "--no-fps"}, false, std::nullopt, false, false},
      {{"/s", "-root"}, true, std::nullopt, false, false},
  };
  for (const auto& row : cases) {
    const CommandLine line = ParseCommandLine(row.arguments);
    // The trace names a row only by its first argument, and "-root" and "--root" each begin two
    // rows, so a failure in those is told apart by the expected values printed.
    SCOPED_TRACE(row.arguments[0]);
    EXPECT_EQ(line.mode, RunMode::Run);
    EXPECT_EQ(line.options.root, row.root);
    EXPECT_EQ(line.options.windowId, row.windowId);
    EXPECT_EQ(line.options.windowed, row.windowed);
    EXPECT_EQ(line.options.showFps, row.fps);
    EXPECT_FALSE(line.options.help);
  }
}

TEST(DaemonCommandLine, TheModeTableIsUnchanged) {
  // "/c" and "-C" both select Settings. "/p" keeps the following argument in `second`, and "/a"
  // selects PasswordChange.
  EXPECT_EQ(ParseCommandLine({"/c"}).mode, RunMode::Settings);
  EXPECT_EQ(ParseCommandLine({"-C"}).mode, RunMode::Settings);
  EXPECT_EQ(ParseCommandLine({"/p", "4711"}).mode, RunMode::Preview);
  EXPECT_EQ(ParseCommandLine({"/p", "4711"}).second, "4711");
  EXPECT_EQ(ParseCommandLine({"/a", "12"}).mode, RunMode::PasswordChange);
  // A one-dash argument that is not one of the daemons' is still only the mode argument.
  EXPECT_EQ(ParseCommandLine({"-s"}).mode, RunMode::Run);
  // "-rootless" begins with "-root" yet must not set root, so the daemon words are matched whole,
  // not by prefix.
  EXPECT_FALSE(ParseCommandLine({"-s"}).options.root);
  EXPECT_EQ(ParseCommandLine({"-rootless"}).mode, RunMode::Run);
  EXPECT_FALSE(ParseCommandLine({"-rootless"}).options.root);
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine({"--install-xscreensaver"}).options.installXScreensaver);
}

// Every one of these must throw invalid_argument: empty text, a bare "0x", letters, trailing junk,
// a sign, zero in either base, and values past 32 bits such as 4294967296 and 0x100000000, or past
// 64 bits.
TEST(DaemonCommandLine, BadWindowIdsAreRefused) {
  for (const char* text : {"", "0x", "abc", "12x", "0x12g", "-5", "0", "0x0", "4294967296", "0x100000000",
                           "99999999999999999999999"}) {
    EXPECT_THROW(ParseWindowId(text), std::invalid_argument) << text;
  }
  // 4294967295 and 0xffffffff, both 2^32 − 1, are the largest accepted, so the limit sits exactly
  // at 32 bits.
  EXPECT_EQ(ParseWindowId("4294967295"), 4294967295u);
  EXPECT_EQ(ParseWindowId("0xffffffff"), 0xffffffffu);
  // A missing or unparsable value after the window-id word makes the whole command line throw the
  // same exception.
  EXPECT_THROW(ParseCommandLine({"--window-id"}), std::invalid_argument);
  EXPECT_THROW(ParseCommandLine({"-window-id", "zz"}), std::invalid_argument);
}

// HostWindow takes the options and the daemon variable's text. Without root it gives 0 whatever
// the variable holds. With root it parses the variable as hex ("0x500") or decimal ("1280") and
// throws on anything else. An explicit windowId beats the variable, and windowed gives 0 even with
// root set.
TEST(DaemonCommandLine, TheWindowIdWinsThenTheDaemonsVariableThenTheRoot) {
  DeveloperOptions options;
  EXPECT_EQ(HostWindow(options, "0x500"), 0u) << "no --root: a run of its own";
  options.root = true;
  EXPECT_EQ(HostWindow(options, "0x500"), 0x500u);
  EXPECT_EQ(HostWindow(options, "1280"), 1280u);
  EXPECT_THROW(HostWindow(options, "window"), std::invalid_argument);
  options.windowId = 77;
  EXPECT_EQ(HostWindow(options, "0x500"), 77u);
  options.windowId.reset();
  options.windowed = true;
  EXPECT_EQ(HostWindow(options, "0x500"), 0u) << "--window: a window of our own";
}

}  // namespace
