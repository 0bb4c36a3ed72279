// The settings in the real registry of Windows (here a Wine prefix made for the test run): the
// TRegistry round trip, the platform's error texts, and the first-run and repair rules of the
// settings load on the key HKEY_CURRENT_USER\SOFTWARE\Velmora Software\Lagoonia Screensaver.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/Registry.h"
#include "platform/win32/RegistryKey.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsSave.h"
#include "settings/SettingsValues.h"

namespace {

using platform::TRegistry;
using platform::win32::RawValue;
using platform::win32::RegistryKey;

// These constants are handed to RegistryKey, which works at the raw registry level, unlike
// TRegistry.
constexpr std::uint32_t kCurrentUser = 0x80000001;
constexpr std::uint32_t kAllAccess = 0xF003F;
// kRegSz and kRegDword are compared with RawValue::type to check how a value is stored.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegDword = 4;

// The same key path the settings load uses, so these tests see and clean up exactly its key.
const std::string kSettingsKey = settings::SettingsKeyPath(settings::kBrandName, settings::kSSName);

void RemoveKey(const std::string& path) {
  unsigned long error = 0;
  // The error code is streamed only so a failing delete shows it. An ASSERT in a void helper
  // records the failure and leaves the helper, not the test.
  ASSERT_TRUE(RegistryKey::DeleteTree(kCurrentUser, path, error)) << error;
}

// The key's values by name, as the registry holds them.
std::map<std::string, RawValue> ValuesOf(const std::string& path) {
  // A key that cannot be opened gives an empty map. Tests that then call at() on a name stop with
  // an exception.
  std::map<std::string, RawValue> values;
  unsigned long error = 0;
  if (auto key = RegistryKey::Open(kCurrentUser, path, kAllAccess, error)) {
    for (auto& [name, value] : key->Values()) values.emplace(name, value);
  }
  return values;
}

std::uint32_t DwordOf(const RawValue& value) {
  std::uint32_t number = 0;
  // This builds the number from the first four bytes, with bytes[3] as the most significant
  // (little-endian). For 200, stored as C8 00 00 00, only the last step adds 0xC8, giving 200. The
  // value must hold at least four bytes.
  for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.bytes[static_cast<std::size_t>(i)]);
  return number;
}

struct RegistryTest : ::testing::Test {
  // The key is removed both before and after each test, so every test starts with no settings key.
  void SetUp() override { RemoveKey(kSettingsKey); }
  void TearDown() override { RemoveKey(kSettingsKey); }
};

TEST_F(RegistryTest, ValuesWrittenReadBackWithTheirTypes) {
  {
    // The writer lives in its own scope, so it is gone before a second object opens the key
    // without create and reads back.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
    registry.WriteInteger("Brightness", 200);
    registry.WriteInteger("Negative", -5);
    registry.WriteString("TDegree", "c");
    // These bytes are UTF-8 text. Below, their stored form is compared byte for byte with
    // TextBytes of the same text.
    registry.WriteString("Place", "S\xC3\xA3o Paulo");  // UTF-8
    registry.WriteString("Empty", "");
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
  EXPECT_EQ(registry.ReadInteger("Brightness"), 200);
  EXPECT_EQ(registry.ReadInteger("Negative"), -5);
  EXPECT_EQ(registry.ReadString("TDegree"), "c");
  EXPECT_EQ(registry.ReadString("Place"), "S\xC3\xA3o Paulo");
  EXPECT_EQ(registry.ReadString("Empty"), "");
  // The type is reported from what is stored, not from how it was written.
  EXPECT_EQ(registry.GetDataType("Brightness"), platform::TRegDataType::rdInteger);
  EXPECT_EQ(registry.GetDataType("TDegree"), platform::TRegDataType::rdString);

  // What Windows' own tools see: a REG_DWORD of four bytes and a REG_SZ in UTF-16.
  const auto stored = ValuesOf(kSettingsKey);
  ASSERT_EQ(stored.count("Brightness"), 1u);
  EXPECT_EQ(stored.at("Brightness").type, kRegDword);
  EXPECT_EQ(DwordOf(stored.at("Brightness")), 200u);
  EXPECT_EQ(stored.at("Place").type, kRegSz);
  EXPECT_EQ(stored.at("Place").bytes, platform::win32::TextBytes("S\xC3\xA3o Paulo"));
}

TEST_F(RegistryTest, ReadErrorsCarryThePlatformsTexts) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  // Each name is written with the other type, so both reads below must fail on type rather than on
  // absence.
  registry.WriteString("Brightness", "256");
  registry.WriteInteger("TDegree", 1);
  struct Case {
    const char* name;
    bool integer;
    const char* message;
  };
  for (const Case& c : {Case{"Missing", true, "Failed to get data for 'Missing'"},
                        Case{"Brightness", true, "Invalid data type for 'Brightness'"},
                        Case{"TDegree", false, "Invalid data type for 'TDegree'"}}) {
    SCOPED_TRACE(c.name);
    try {
      if (c.integer) {
        // The result is discarded; only whether the read throws, and with which text, matters
        // here.
        registry.ReadInteger(c.name);
      } else {
        registry.ReadString(c.name);
      }
      ADD_FAILURE() << "no error";
    } catch (const platform::ERegistryException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // A missing name makes ReadInteger throw, but ReadString of the same name gives an empty text.
  EXPECT_EQ(registry.ReadString("Missing"), "");
}

// The object's access mask holds as where the registry is a file, whatever the key allows.
TEST_F(RegistryTest, ValuesNeedTheAccessTheObjectWasGiven) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
    registry.WriteInteger("V", 5);
    registry.WriteString("T", "x");
  }
  TRegistry readOnly;
  // SetAccess comes before OpenKey, so each object holds only the access it was given.
  readOnly.SetAccess(platform::KEY_READ);
  ASSERT_TRUE(readOnly.OpenKey(kSettingsKey, false));
  TRegistry writeOnly;
  writeOnly.SetAccess(platform::KEY_WRITE);
  ASSERT_TRUE(writeOnly.OpenKey(kSettingsKey, false));
  EXPECT_EQ(readOnly.ReadInteger("V"), 5);
  EXPECT_EQ(readOnly.ReadString("T"), "x");

  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // Each call must throw ERegistryException with exactly this text. A call that returns normally
  // is reported as "no error".
  const Case cases[] = {
      {"integer write without write access", [&] { readOnly.WriteInteger("V", 6); }, "Failed to set data for 'V'"},
      {"text write without write access", [&] { readOnly.WriteString("T", "y"); }, "Failed to set data for 'T'"},
      {"integer read without read access", [&] { writeOnly.ReadInteger("V"); }, "Failed to get data for 'V'"},
      {"text read without read access", [&] { writeOnly.ReadString("T"); }, "Failed to get data for 'T'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const platform::ERegistryException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }

  // Write access alone is enough to write. The raw check below also shows that the failed readOnly
  // write left "T" as "x".
  writeOnly.WriteInteger("V", 7);
  const auto stored = ValuesOf(kSettingsKey);
  EXPECT_EQ(DwordOf(stored.at("V")), 7u);
  EXPECT_EQ(platform::win32::TextOfBytes(stored.at("T").bytes), "x");
}

TEST_F(RegistryTest, MissingKeyOpensOnlyWhenItMayBeCreated) {
  TRegistry registry;
  // A failed open without create leaves no current key behind.
  EXPECT_FALSE(registry.OpenKey(kSettingsKey, false));
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_TRUE(registry.OpenKey(kSettingsKey, true));
  EXPECT_EQ(registry.CurrentPath(), kSettingsKey);
  // A fresh object opening without create proves the key really exists in the registry, not only
  // in the first object.
  TRegistry again;
  EXPECT_TRUE(again.OpenKey(kSettingsKey, false));
}

TEST_F(RegistryTest, FirstLoadWritesTheTwelveDefaults) {
  settings::SettingsValues values;
  // No key exists (see SetUp), so this is a first run: every value gets its default and is
  // written.
  const settings::LoadOutcome outcome = settings::LoadSettings(settings::kBrandName, settings::kSSName, values);
  EXPECT_TRUE(outcome.firstRun);
  EXPECT_TRUE(outcome.saveError.empty()) << outcome.saveError;
  EXPECT_EQ(values.Brightness, 256);
  EXPECT_EQ(values.SoundVolume, 200);
  const auto stored = ValuesOf(kSettingsKey);
  // Twelve stored values: the seven numbers and five texts checked below, each under a name in
  // kValueNames.
  ASSERT_EQ(stored.size(), 12u);
  for (const std::string_view name : settings::kValueNames) {
    SCOPED_TRACE(std::string(name));
    ASSERT_EQ(stored.count(std::string(name)), 1u);
  }
  const std::map<std::string, std::uint32_t> numbers = {
      {"Brightness", 256}, {"SoundVolume", 200}, {"ShowTime", 0}, {"ShowWeather", 0},
      {"ShowNews", 0},     {"ShowBlack", 0},     {"UseProxy", 0}};
  for (const auto& [name, number] : numbers) {
    SCOPED_TRACE(name);
    EXPECT_EQ(stored.at(name).type, kRegDword);
    EXPECT_EQ(DwordOf(stored.at(name)), number);
  }
  const std::map<std::string, std::string> texts = {{"TDegree", "f"},
                                                    {"WeatherCode", "20001"},
                                                    {"RSS_Url", std::string(settings::kDefaultRssUrl)},
                                                    {"Proxy", ""},
                                                    {"Port", ""}};
  for (const auto& [name, text] : texts) {
    SCOPED_TRACE(name);
    EXPECT_EQ(stored.at(name).type, kRegSz);
    EXPECT_EQ(platform::win32::TextOfBytes(stored.at(name).bytes), text);
  }
}

TEST_F(RegistryTest, LoadKeepsStoredValuesAndCompletesOnlyWhatIsMissing) {
  // Eleven values are written, leaving out only RSS_Url.
  settings::SaveSettings(settings::kBrandName, settings::kSSName,
                         {{"Brightness", 100}, {"SoundVolume", 50}, {"TDegree", std::string("c")},
                          {"WeatherCode", std::string("BRXX0953")}, {"ShowTime", 1}, {"ShowWeather", 1},
                          {"ShowNews", 1}, {"ShowBlack", 1}, {"UseProxy", 0}, {"Proxy", std::string("")},
                          {"Port", std::string("")}});
  // "RSS_Url" is missing; a Brightness of another type would be replaced the same way.
  settings::SettingsValues values;
  const settings::LoadOutcome outcome = settings::LoadSettings(settings::kBrandName, settings::kSSName, values);
  EXPECT_FALSE(outcome.firstRun);
  // Only the missing value is reported and rewritten; the ten stored ones stay as they were.
  ASSERT_EQ(outcome.replaced.size(), 1u);
  EXPECT_EQ(outcome.replaced[0], "RSS_Url");
  EXPECT_EQ(values.Brightness, 100);
  EXPECT_EQ(values.TDegree, "c");
  EXPECT_EQ(values.WeatherCode, "BRXX0953");
  EXPECT_EQ(values.RSS_Url, settings::kDefaultRssUrl);
  const auto stored = ValuesOf(kSettingsKey);
  // After the load the key is complete again, with the default RSS_Url added.
  EXPECT_EQ(stored.size(), 12u);
  EXPECT_EQ(DwordOf(stored.at("Brightness")), 100u);
  EXPECT_EQ(platform::win32::TextOfBytes(stored.at("RSS_Url").bytes), settings::kDefaultRssUrl);
}

TEST_F(RegistryTest, CompleteKeyIsNeverWritten) {
  settings::SettingsValues first;
  // This first load creates the complete key with its defaults.
  settings::LoadSettings(settings::kBrandName, settings::kSSName, first);
  // A value of another type is replaced; then the key is complete, and a load writes nothing.
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
    // A text under a name that should be a number counts as a wrong type.
    registry.WriteString("SoundVolume", "loud");
  }
  settings::SettingsValues repaired;
  // Only the wrongly typed value is replaced, with its default of 200, stored again as a DWORD.
  EXPECT_EQ(settings::LoadSettings(settings::kBrandName, settings::kSSName, repaired).replaced.size(), 1u);
  EXPECT_EQ(repaired.SoundVolume, 200);
  EXPECT_EQ(ValuesOf(kSettingsKey).at("SoundVolume").type, kRegDword);
  settings::SettingsValues again;
  // With nothing missing or mistyped, the load reports no replacement.
  EXPECT_TRUE(settings::LoadSettings(settings::kBrandName, settings::kSSName, again).replaced.empty());
}

}  // namespace
