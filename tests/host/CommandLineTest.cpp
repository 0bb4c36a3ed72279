// Choosing the run mode from the command line, and the developer options after it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/CommandLine.h"
#include "platform/Conversions.h"

namespace {

// The table shows that case does not matter and that one leading '/' or '-' may be followed by the
// letter that decides: c gives Settings, a gives PasswordChange and p gives Preview. Only that
// first letter counts, so "/about" and "/config" behave like "/a" and "/c". A bare single letter
// is Run, but "c2", "C1" and "pz" are judged by their first letter. A doubled or mixed prefix, a
// non-ASCII byte, or a long option such as "--fps" gives Run.
TEST(ChooseMode, EveryEdgeCaseOfTheTable) {
  const struct {
    const char* argument;
    RunMode mode;
  } cases[] = {
      {"", RunMode::Run},          {"/s", RunMode::Run},          {"/S", RunMode::Run},
      {"-s", RunMode::Run},        {"s1", RunMode::Run},          {"x1", RunMode::Run},
      {"s", RunMode::Run},         {"c", RunMode::Run},           {"p", RunMode::Run},
      {"a", RunMode::Run},         {"/c", RunMode::Settings},     {"-C", RunMode::Settings},
      {"c2", RunMode::Settings},   {"/c:4711", RunMode::Settings}, {"/config", RunMode::Settings},
      {"C1", RunMode::Settings},   {"//c", RunMode::Run},         {"--c", RunMode::Run},
      {"-/c", RunMode::Run},       {"/about", RunMode::PasswordChange}, {"/a", RunMode::PasswordChange},
      {"/p", RunMode::Preview},    {"-P", RunMode::Preview},      {"pz", RunMode::Preview},
      {"/", RunMode::Run},         {"/-", RunMode::Run},          {"/\xE9x", RunMode::Run},
      {"\xE7" "c", RunMode::Run},  {"--fps", RunMode::Run},       {"-window", RunMode::Run},
      {"-root", RunMode::Run},
  };
  // The argument is printed between quotes so that a failing empty argument can still be seen.
  for (const auto& row : cases) {
    EXPECT_EQ(ChooseMode(row.argument), row.mode) << '"' << row.argument << '"';
  }
}

// Preview and PasswordChange take the next argument as `second`. The developer options may follow
// it, or may stand first when no mode is given.
TEST(ParseCommandLine, ThePreviewAndPasswordModesTakeTheHandleAndOptionsMayFollow) {
  const CommandLine preview = ParseCommandLine({"/p", "4711", "--fps"});
  EXPECT_EQ(preview.mode, RunMode::Preview);
  EXPECT_EQ(preview.second, "4711");
  EXPECT_TRUE(preview.options.showFps);

  // A missing handle leaves `second` empty; it is not refused.
  const CommandLine missing = ParseCommandLine({"/a"});
  EXPECT_EQ(missing.mode, RunMode::PasswordChange);
  EXPECT_EQ(missing.second, "");

  // A plain word after the options, here "ignored", does not make the parse throw.
  const CommandLine run = ParseCommandLine({"/s", "--fps", "--window", "--dump-frame", "/tmp/f.png",
                                            "--seconds", "3", "ignored"});
  EXPECT_EQ(run.mode, RunMode::Run);
  EXPECT_TRUE(run.options.showFps);
  EXPECT_TRUE(run.options.windowed);
  EXPECT_EQ(run.options.dumpFrame, "/tmp/f.png");
  EXPECT_EQ(run.options.seconds, 3);

  const CommandLine first = ParseCommandLine({"--window"});
  EXPECT_EQ(first.mode, RunMode::Run);
  EXPECT_TRUE(first.options.windowed);
}

// Only the Settings mode reads a number after a colon. Anything other than plain decimal digits
// that fit in 64 bits gives 0: an empty value, a sign, a space, a letter, or 2^64, which does not
// wrap around.
TEST(ParseCommandLine, TheSettingsModeTakesItsOwnerWindowAfterAColon) {
  const struct {
    const char* argument;
    std::uint64_t owner;
  } cases[] = {
      {"/c:4711", 4711},   {"/C:0", 0},        {"/c", 0},           {"/c:", 0},
      {"/c:12ab", 0},      {"/c:-5", 0},       {"/c: 42", 0},       {"/config", 0},
      {"-c:65538", 65538}, {"/c:18446744073709551615", 18446744073709551615u},
      {"/c:18446744073709551616", 0},          {"/p:4711", 0},      {"/s:4711", 0},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(ParseCommandLine({row.argument}).settingsOwner, row.owner) << '"' << row.argument << '"';
  }
}

// The trailing slash of the directory URL is dropped. A value option with no value after it
// throws.
TEST(ParseCommandLine, TheDirectoryHostOption) {
  EXPECT_EQ(ParseCommandLine({"/c", "--rss-directory", "http://127.0.0.1:8711/"}).options.rssDirectory,
            "http://127.0.0.1:8711");
  EXPECT_THROW(ParseCommandLine({"/c", "--rss-directory"}), std::invalid_argument);
}

TEST(ParseCommandLine, AnUnknownOptionOrAMissingValueIsRefused) {
  EXPECT_THROW(ParseCommandLine({"/s", "--frobnicate"}), std::invalid_argument);
  EXPECT_THROW(ParseCommandLine({"/s", "--dump-frame"}), std::invalid_argument);
  // A value that is present but not a number fails in the integer conversion, so it throws
  // EConvertError rather than invalid_argument.
  EXPECT_THROW(ParseCommandLine({"/s", "--seconds", "soon"}), EConvertError);
}

// Only an optional sign followed by decimal digits is accepted. Spaces, hex, a lone sign and a
// value too large for StrToInt all throw, with the quoted text in the message. StrToHandle allows
// 0 up to 4294967295.
TEST(Conversions, DecimalIntegersOnlyWithTheFrameworksMessage) {
  EXPECT_EQ(StrToInt("8080"), 8080);
  EXPECT_EQ(StrToInt("-12"), -12);
  EXPECT_EQ(StrToInt("+7"), 7);
  EXPECT_EQ(StrToHandle("4294967295"), 4294967295u);
  for (const char* bad : {"", "abc", "12a", " 12", "12 ", "0x10", "99999999999", "-", "+"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted \"" << bad << '"';
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("'") + bad + "' is not a valid integer value");
    }
  }
  EXPECT_THROW(StrToHandle("-1"), EConvertError);
  EXPECT_THROW(StrToHandle("4294967296"), EConvertError);
}

}  // namespace
