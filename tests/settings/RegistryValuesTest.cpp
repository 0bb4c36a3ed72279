// TRegistry on its own: keys, typed values, the error texts and the text form of each value
// in the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TempConfigHome.h"
#include "platform/Registry.h"

namespace {

using platform::ERegistryException;
using platform::TRegistry;
using settings_test::TempConfigHome;

// Key path relative to the root, without the HKEY_CURRENT_USER prefix; the file spells the root
// out only in the bracketed header inside kHeader.
const std::string kKey = "SOFTWARE\\Velmora Software\\Lagoonia Screensaver";
// Every expected file below is kHeader, then the value lines, then "\n\n"; the blank line closes
// the key's section.
const std::string kHeader =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n";

// The registry error's text of running `operation`, or "" when it raised none.
template <typename Operation>
std::string ErrorOf(Operation&& operation) {
  // Only ERegistryException is caught, so any other exception still escapes and fails the test; a
  // call that returns normally yields "".
  try {
    operation();
  } catch (const ERegistryException& error) {
    return error.what();
  }
  return "";
}

// Each test gets its own home_, and its temporary config folder is where TRegistry puts its file
// (FileName equals home_.File()).
class RegistryValuesTest : public ::testing::Test {
 protected:
  // A registry object with the settings key open, as the value routines make one.
  static void OpenSettingsKey(TRegistry& registry, bool canCreate = true) {
    // ASSERT_TRUE in a helper returns only from the helper on failure, so the calling test keeps
    // running with a registry that has no key open.
    ASSERT_TRUE(registry.OpenKey(kKey, canCreate));
  }

  TempConfigHome home_;
};

TEST_F(RegistryValuesTest, StartsOnTheCurrentUserWithFullAccessAndTheXdgFile) {
  TRegistry registry;
  EXPECT_EQ(registry.RootKey(), platform::HKEY_CURRENT_USER);
  EXPECT_EQ(registry.Access(), platform::KEY_ALL_ACCESS);
  // The literal pins the mask's numeric value, so a change to the constant's definition also fails
  // here.
  EXPECT_EQ(registry.Access(), 0xF003Fu);
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_EQ(registry.FileName(), home_.File());
}

TEST_F(RegistryValuesTest, FileFollowsXdgConfigHomeOrTheHomeFolder) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string file;
  };
  // XDG_CONFIG_HOME counts only when it is set, non-empty and absolute; otherwise HOME plus
  // ".config" is used, e.g. "relative/cfg" with HOME "/home/u" gives
  // "/home/u/.config/lagoonia/registry.reg".
  const std::vector<Case> cases = {
      {"/cfg", "/home/u", "/cfg/lagoonia/registry.reg"},
      {nullptr, "/home/u", "/home/u/.config/lagoonia/registry.reg"},
      {"", "/home/u", "/home/u/.config/lagoonia/registry.reg"},
      {"relative/cfg", "/home/u", "/home/u/.config/lagoonia/registry.reg"},
  };
  // HOME is changed in the process environment below, so its value, or its absence, is saved here
  // and put back after the loop.
  const char* home = std::getenv("HOME");
  const std::optional<std::string> savedHome =
      home != nullptr ? std::optional<std::string>(home) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg == nullptr ? "unset" : c.xdg);
    if (c.xdg != nullptr) {
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    setenv("HOME", c.home, 1);
    // A new TRegistry is made for each case, so each one sees the variables set just above.
    EXPECT_EQ(TRegistry().FileName(), c.file);
  }
  if (savedHome) {
    setenv("HOME", savedHome->c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  // Puts XDG_CONFIG_HOME back to the fixture's folder, undoing the last case's "relative/cfg".
  setenv("XDG_CONFIG_HOME", home_.ConfigHome().c_str(), 1);
}

TEST_F(RegistryValuesTest, TextsComeBackByteForByte) {
  struct Case {
    const char* what;
    std::string text;
    std::string line;  // the value's first line in the file
  };
  // Text made only of printable bytes, tabs and bytes of 0x80 and above stays a quoted string with
  // backslash and quote escaped; a line feed, carriage return, zero or escape byte switches to the
  // hex(1) form, with its bytes followed by a terminating 00, e.g. "a\0b" gives 61,00,62 plus 00.
  const std::vector<Case> cases = {
      {"plain", "f", "\"T\"=\"f\""},
      {"empty", "", "\"T\"=\"\""},
      {"quotes", "say \"hi\"", "\"T\"=\"say \\\"hi\\\"\""},
      {"backslashes", "C:\\dir\\", "\"T\"=\"C:\\\\dir\\\\\""},
      {"escape-like", "\\\"", "\"T\"=\"\\\\\\\"\""},
      {"tab and blanks", " \tx\t ", "\"T\"=\" \tx\t \""},
      {"utf-8", "Z\xC3\xBCrich 25\xC2\xB0", "\"T\"=\"Z\xC3\xBCrich 25\xC2\xB0\""},
      {"latin-1 bytes", "\xB0\xFF\x80\xA0", "\"T\"=\"\xB0\xFF\x80\xA0\""},
      {"brackets and equals", "[x]=\"y\"", "\"T\"=\"[x]=\\\"y\\\"\""},
      {"line feed", "two\nlines", "\"T\"=hex(1):74,77,6f,0a,6c,69,6e,65,73,00"},
      {"carriage return", "a\r\nb\r", "\"T\"=hex(1):61,0d,0a,62,0d,00"},
      {"zero inside", std::string("a\0b", 3), "\"T\"=hex(1):61,00,62,00"},
      {"escape byte", "\x1b[0m", "\"T\"=hex(1):1b,5b,30,6d,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset empties the folder, so the file holds this case's value alone.
    home_.Reset();
    {
      // The writer lives in its own block and is gone before the reader opens the key without
      // creating it, so the reads reflect the file.
      TRegistry registry;
      OpenSettingsKey(registry);
      registry.WriteString("T", c.text);
    }
    TRegistry reader;
    OpenSettingsKey(reader, false);
    EXPECT_EQ(reader.ReadString("T"), c.text);
    EXPECT_EQ(reader.GetDataType("T"), platform::TRegDataType::rdString);
    // ReadFile gives an optional; comparing it with a string also fails when the file is absent.
    EXPECT_EQ(home_.ReadFile(), kHeader + c.line + "\n\n");
  }
}

// A text cannot smuggle lines into the file: one that looks like a key header and a value
// stays one value, and long byte forms wrap as regedit wraps them.
TEST_F(RegistryValuesTest, TextsCannotBreakTheFilesLines) {
  // The text carries a key header and a Brightness line; reading Brightness back as 256 shows
  // these lines stayed inside the value.
  const std::string injection =
      "x\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
      "\"Brightness\"=dword:00000000\n";
  // 200 bytes plus a line feed force the hex(1) form: 202 bytes at three characters each is far
  // over 80, so the line must wrap.
  const std::string longText(200, 'q');
  TRegistry registry;
  OpenSettingsKey(registry);
  registry.WriteInteger("Brightness", 256);
  registry.WriteString("Evil", injection);
  registry.WriteString("Long", longText + "\n");

  TRegistry reader;
  OpenSettingsKey(reader, false);
  EXPECT_EQ(reader.ReadInteger("Brightness"), 256);
  EXPECT_EQ(reader.ReadString("Evil"), injection);
  EXPECT_EQ(reader.ReadString("Long"), longText + "\n");

  const std::string file = *home_.ReadFile();
  std::size_t lines = 0;
  std::size_t start = 0;
  // Splits on each line feed; the piece after the last one is empty because the file ends in
  // "\n\n", so nothing is skipped.
  for (std::size_t end; (end = file.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = file.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_FALSE(line.starts_with("[") && lines > 2) << line;  // only the one key header
    ++lines;
  }
}

TEST_F(RegistryValuesTest, IntegersAreDwordsInEightHexDigits) {
  struct Case {
    std::int32_t value;
    std::string line;
  };
  // Each value is stored as its 32-bit two's complement in eight lowercase hex digits, so -1 gives
  // ffffffff and the minimum gives 80000000.
  const std::vector<Case> cases = {
      {0, "\"N\"=dword:00000000"},
      {256, "\"N\"=dword:00000100"},
      {200, "\"N\"=dword:000000c8"},
      {-1, "\"N\"=dword:ffffffff"},
      {std::numeric_limits<std::int32_t>::max(), "\"N\"=dword:7fffffff"},
      {std::numeric_limits<std::int32_t>::min(), "\"N\"=dword:80000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    home_.Reset();
    {
      TRegistry registry;
      OpenSettingsKey(registry);
      registry.WriteInteger("N", c.value);
    }
    TRegistry reader;
    OpenSettingsKey(reader, false);
    EXPECT_EQ(reader.ReadInteger("N"), c.value);
    EXPECT_EQ(reader.GetDataType("N"), platform::TRegDataType::rdInteger);
    EXPECT_EQ(home_.ReadFile(), kHeader + c.line + "\n\n");
  }
}

// What each stored line gives to ReadInteger and to ReadString.
TEST_F(RegistryValuesTest, ReadsFollowTheStoredType) {
  struct Case {
    std::string stored;  // a value line for "V", or "" for none
    std::string integer;  // the number, or the error text
    std::string text;     // the text, or the error text
  };
  // Both error texts name the value; a missing value raises noData only on ReadInteger, while
  // ReadString gives "".
  const std::string noData = "Failed to get data for 'V'";
  const std::string badType = "Invalid data type for 'V'";
  // Cases: dword takes fewer digits and upper case (DWORD:FFFFFFFE is -2) but not nine digits;
  // hex(4) is four little-endian bytes, so 00,01,00,00 is 256; hex(1) and hex(2) read as text
  // without their final 00, and %PATH% is not expanded; a continued hex line reads as one; "-"
  // deletes the value; names ignore case, and the later of two equal names wins.
  const std::vector<Case> cases = {
      {"", noData, ""},
      {"\"V\"=dword:00000100", "256", badType},
      {"\"V\"=dword:1", "1", badType},
      {"\"V\"=DWORD:FFFFFFFE", "-2", badType},
      {"\"V\"=\"256\"", badType, "256"},
      {"\"V\"=\"\"", badType, ""},
      {"\"V\"=hex(4):00,01,00,00", "256", badType},
      {"\"V\"=hex(4):00,01", badType, badType},
      {"\"V\"=hex(b):01,00,00,00,00,00,00,00", badType, badType},
      {"\"V\"=hex:01,00,00,00", badType, badType},
      {"\"V\"=hex(1):61,62,00", badType, "ab"},
      {"\"V\"=hex(2):25,50,41,54,48,25,00", badType, "%PATH%"},
      {"\"V\"=hex(1):61,\\\n  62,00", badType, "ab"},
      {"\"V\"=hex(7):61,00,00", badType, badType},
      {"\"V\"=256", badType, badType},
      {"\"V\"=dword:123456789", badType, badType},
      {"\"V\"=\"unterminated", badType, badType},
      {"\"V\"=\"trailing\" junk", badType, badType},
      {"\"v\"=dword:00000007", "7", badType},
      {"\"V\"=-", noData, ""},
      {"\"V\" = \"spaced\"", badType, "spaced"},
      {"\"V\"=dword:00000001\n\"V\"=dword:00000002", "2", badType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The case's line, if any, goes between the header and the closing blank line.
    home_.WriteFile(kHeader + c.stored + (c.stored.empty() ? "" : "\n") + "\n");
    TRegistry registry;
    OpenSettingsKey(registry, false);
    std::string integer;
    // A raised error's text takes the place of the result, so one string holds either the number
    // or the error.
    if (const std::string error = ErrorOf([&] {
          integer = std::to_string(registry.ReadInteger("V"));
        });
        !error.empty()) {
      integer = error;
    }
    std::string text;
    if (const std::string error = ErrorOf([&] { text = registry.ReadString("V"); });
        !error.empty()) {
      text = error;
    }
    EXPECT_EQ(integer, c.integer);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(RegistryValuesTest, ValueNamesIgnoreLetterCaseAndAreReplacedInPlace) {
  // The stored name is lower case; the write below replaces that line in place under the spelling
  // given, while new names are added after Other.
  home_.WriteFile(kHeader + "\"brightness\"=dword:00000010\n\"Other\"=\"x\"\n\n");
  TRegistry registry;
  OpenSettingsKey(registry, false);
  EXPECT_EQ(registry.ReadInteger("BRIGHTNESS"), 16);
  registry.WriteInteger("Brightness", 32);
  // An empty name is the key's default value, stored as "@".
  registry.WriteString("", "default value");
  registry.WriteInteger("Odd \"name\" C:\\", 1);
  TRegistry reader;
  OpenSettingsKey(reader, false);
  EXPECT_EQ(reader.ReadString(""), "default value");
  EXPECT_EQ(reader.ReadInteger("odd \"NAME\" c:\\"), 1);
  EXPECT_EQ(home_.ReadFile(), kHeader +
                                  "\"Brightness\"=dword:00000020\n\"Other\"=\"x\"\n"
                                  "@=\"default value\"\n"
                                  "\"Odd \\\"name\\\" C:\\\\\"=dword:00000001\n\n");
}

TEST_F(RegistryValuesTest, KeysOpenByPathAndCreateTheirChain) {
  TRegistry registry;
  // Opening without creating fails on a missing file and does not even make the config folder.
  EXPECT_FALSE(registry.OpenKey(kKey, false));
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_FALSE(std::filesystem::exists(home_.ConfigHome()));

  // Creating writes only the deepest key's header; the keys above it open through that header, as
  // the cases below show.
  EXPECT_TRUE(registry.OpenKey(kKey, true));
  EXPECT_EQ(registry.CurrentPath(), kKey);
  // One key header; the keys above exist through it, as regedit imports them.
  EXPECT_EQ(home_.ReadFile(), kHeader + "\n");
  registry.CloseKey();
  EXPECT_FALSE(registry.HasCurrentKey());

  struct Case {
    std::string path;
    bool opens;
    std::string current;
  };
  // Path parts match whole and ignore case, and CurrentPath keeps the spelling asked for; one
  // leading or trailing backslash is dropped, and "" opens the root; a partial part, an empty part
  // or a line feed fails and leaves CurrentPath "".
  const std::vector<Case> cases = {
      {"SOFTWARE", true, "SOFTWARE"},
      {"software\\VELMORA SOFTWARE", true, "software\\VELMORA SOFTWARE"},
      {"SOFTWARE\\Velmora Software\\Lagoonia Screensaver\\", true, kKey},
      {"\\SOFTWARE\\Velmora Software", true, "SOFTWARE\\Velmora Software"},
      {"", true, ""},
      {"SOFTWARE\\Velmora", false, ""},
      {"SOFTWARE\\Velmora Software\\Lagoonia Screensaver\\Sub", false, ""},
      {"SOFTWARE\\\\Velmora Software", false, ""},
      {"SOFTWARE\\Velmora Software\\Lagoonia\nScreensaver", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TRegistry probe;
    EXPECT_EQ(probe.OpenKey(c.path, false), c.opens);
    EXPECT_EQ(probe.CurrentPath(), c.current);
  }

  TRegistry relative;
  // With a key open, a path without a leading backslash opens below it.
  ASSERT_TRUE(relative.OpenKey("SOFTWARE", false));
  ASSERT_TRUE(relative.OpenKey("Velmora Software", false));
  EXPECT_EQ(relative.CurrentPath(), "SOFTWARE\\Velmora Software");
  // A line feed is refused even when the key may be created.
  EXPECT_FALSE(relative.OpenKey("Lagoonia Screensaver\n", true));

  TRegistry otherRoot;
  otherRoot.SetRootKey(platform::HKEY_LOCAL_MACHINE);
  // The file holds the key only under HKEY_CURRENT_USER, so another root does not find it.
  EXPECT_FALSE(otherRoot.OpenKey(kKey, false));
}

TEST_F(RegistryValuesTest, WithoutAnOpenKeyOrTheRightAccessValuesFail) {
  TRegistry closed;
  // With no key open, ReadInteger and both writes raise, but ReadString returns "" without
  // raising; no file is made.
  EXPECT_EQ(ErrorOf([&] { closed.ReadInteger("V"); }), "Failed to get data for 'V'");
  EXPECT_EQ(closed.ReadString("V"), "");
  EXPECT_EQ(ErrorOf([&] { closed.WriteInteger("V", 1); }), "Failed to set data for 'V'");
  EXPECT_EQ(ErrorOf([&] { closed.WriteString("V", "x"); }), "Failed to set data for 'V'");
  EXPECT_FALSE(home_.ReadFile().has_value());

  home_.WriteFile(kHeader + "\"V\"=dword:00000005\n\n");
  TRegistry readOnly;
  // The access mask is checked on each call: KEY_READ allows opening and reading but makes writes
  // raise, and KEY_WRITE does the reverse.
  readOnly.SetAccess(platform::KEY_READ);
  OpenSettingsKey(readOnly, false);
  EXPECT_EQ(readOnly.ReadInteger("V"), 5);
  EXPECT_EQ(ErrorOf([&] { readOnly.WriteInteger("V", 6); }), "Failed to set data for 'V'");

  TRegistry writeOnly;
  writeOnly.SetAccess(platform::KEY_WRITE);
  OpenSettingsKey(writeOnly, false);
  EXPECT_EQ(ErrorOf([&] { writeOnly.ReadInteger("V"); }), "Failed to get data for 'V'");
  writeOnly.WriteInteger("V", 7);

  TRegistry registry;
  OpenSettingsKey(registry, false);
  // A default-access object reads the 7 written through the write-only one.
  EXPECT_EQ(registry.ReadInteger("V"), 7);
  // The error text carries the rejected name as given, line feed included.
  EXPECT_EQ(ErrorOf([&] { registry.WriteInteger("Bad\nName", 1); }),
            "Failed to set data for 'Bad\nName'");
}

// Values that belong together: read from one look at the file, written in one replace of it,
// all or none, with the choice made on the key as the file holds it under the lock.
TEST_F(RegistryValuesTest, SeveralValuesAreReadAtOnceAndWrittenAtOnce) {
  const std::string stored = kHeader + "\"V\"=dword:00000005\n\"T\"=\"x\"\n\n";
  home_.WriteFile(stored);
  TRegistry registry;
  // ReadKey takes the path itself, with no OpenKey first, and returns the key's values from one
  // read.
  const TRegistry::KeyRead read = registry.ReadKey(kKey);
  EXPECT_TRUE(read.readable);
  EXPECT_EQ(read.problem, "");
  EXPECT_TRUE(read.values.KeyExists());
  std::int32_t number = 0;
  ASSERT_TRUE(read.values.Find("v").has_value()) << "names ignore letter case";
  // DecodeDWord reports success and fills number through its reference.
  EXPECT_TRUE(platform::registry::DecodeDWord(*read.values.Find("v"), number));
  EXPECT_EQ(number, 5);
  EXPECT_FALSE(read.values.Find("Absent").has_value());
  EXPECT_FALSE(registry.ReadKey("SOFTWARE\\Other").values.KeyExists());

  // Nothing chosen, nothing written.
  const auto identity = settings_test::IdentityOf(home_.File());
  // An empty choice succeeds and leaves the file's identity unchanged, so no write happened.
  EXPECT_TRUE(registry.WriteValues(kKey, [](const platform::registry::KeyValues&) { return TRegistry::NamedValues{}; }).ok);
  EXPECT_EQ(settings_test::IdentityOf(home_.File()), identity);

  // A name that cannot be written stops the whole write.
  const auto refused = registry.WriteValues(kKey, [](const platform::registry::KeyValues&) {
    return TRegistry::NamedValues{{"A", platform::registry::MakeDWordValue(1)},
                                  {"Bad\nName", platform::registry::MakeDWordValue(2)}};
  });
  // Though "A" alone is valid, the invalid second name fails the whole call, and the file stays
  // byte for byte as stored.
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "a value cannot be named 'Bad\nName'");
  EXPECT_EQ(home_.ReadFile(), stored);

  // The callback sees the key's current values: V is 5, so W becomes 6; V is replaced in place as
  // a string, and W, being new, goes after the last value.
  const auto written = registry.WriteValues(kKey, [](const platform::registry::KeyValues& now) {
    std::int32_t v = 0;
    platform::registry::DecodeDWord(now.Find("V").value_or(platform::registry::RegValue{}), v);
    return TRegistry::NamedValues{{"W", platform::registry::MakeDWordValue(v + 1)},
                                  {"V", platform::registry::MakeStringValue("y")}};
  });
  EXPECT_TRUE(written.ok) << written.error;
  EXPECT_EQ(home_.ReadFile(), kHeader + "\"V\"=\"y\"\n\"T\"=\"x\"\n\"W\"=dword:00000006\n\n");

  // The access mask holds as for single values.
  TRegistry readOnly;
  readOnly.SetAccess(platform::KEY_READ);
  const auto denied = readOnly.WriteValues(kKey, [](const platform::registry::KeyValues&) {
    return TRegistry::NamedValues{{"V", platform::registry::MakeDWordValue(1)}};
  });
  EXPECT_FALSE(denied.ok);
  // Without write access, WriteValues fails with this text instead of raising.
  EXPECT_EQ(denied.error, "the registry object was not given write access");
  TRegistry writeOnly;
  writeOnly.SetAccess(platform::KEY_WRITE);
  // Without read access, the key reads as unreadable with no values, and the file stays as the
  // last write left it.
  EXPECT_FALSE(writeOnly.ReadKey(kKey).readable);
  EXPECT_FALSE(writeOnly.ReadKey(kKey).values.Find("T").has_value());
  EXPECT_EQ(home_.ReadFile(), kHeader + "\"V\"=\"y\"\n\"T\"=\"x\"\n\"W\"=dword:00000006\n\n");
}

}  // namespace
