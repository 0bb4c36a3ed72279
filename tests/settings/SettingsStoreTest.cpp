// The settings key as the engine and the dialog use it: the first-run rule, the load order,
// the value routines, against the real file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempConfigHome.h"
#include "platform/Registry.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

namespace {

using settings::kBrandName;
using settings::kSSName;
using settings::SettingsValues;
using settings_test::TempConfigHome;

const std::string kKeyHeader =
    "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n";

const std::string kFirstRunFile =
    "REGEDIT4\n"
    "\n" +
    kKeyHeader +
    "\"Brightness\"=dword:00000100\n"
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

// A user's key, every value unlike its default, one line per value in table order.
const std::vector<std::string> kStoredLines = {
    "\"Brightness\"=dword:000000c0",
    "\"SoundVolume\"=dword:00000040",
    "\"TDegree\"=\"c\"",
    "\"WeatherCode\"=\"BRXX0953\"",
    "\"RSS_Url\"=\"http://127.0.0.1:8080/feed?a=1&b=\\\"q\\\"\"",
    "\"ShowTime\"=dword:00000001",
    "\"ShowWeather\"=dword:00000001",
    "\"ShowNews\"=dword:00000000",
    "\"ShowBlack\"=dword:00000001",
    "\"UseProxy\"=dword:00000001",
    "\"Proxy\"=\"proxy.example\"",
    "\"Port\"=\"abc\"",
};
const std::vector<std::string> kStoredFields = {
    "192", "64", "c", "BRXX0953", "http://127.0.0.1:8080/feed?a=1&b=\"q\"", "1", "1", "0", "1",
    "1",   "proxy.example", "abc"};

// The stored key with the line of `name` left out or replaced by `replacement`.
std::string StoredFile(const std::string& name = "", const std::string& replacement = "") {
  std::string file = "REGEDIT4\n\n" + kKeyHeader;
  for (const std::string& line : kStoredLines) {
    if (!name.empty() && line.starts_with("\"" + name + "\"=")) {
      if (!replacement.empty()) file += replacement + "\n";
    } else {
      file += line + "\n";
    }
  }
  return file + "\n";
}

// The fields in table order as text, so whole loads compare in one assertion.
std::vector<std::string> Fields(const SettingsValues& v) {
  return {std::to_string(v.Brightness), std::to_string(v.SoundVolume), v.TDegree,
          v.WeatherCode,                v.RSS_Url,                     std::to_string(v.ShowTime),
          std::to_string(v.ShowWeather), std::to_string(v.ShowNews),   std::to_string(v.ShowBlack),
          std::to_string(v.UseProxy),   v.Proxy,                       v.Port};
}

// Values that no load produces, to see which fields a load touched.
SettingsValues Sentinel() {
  SettingsValues v;
  v.Brightness = v.SoundVolume = v.ShowTime = v.ShowWeather = v.ShowNews = v.ShowBlack =
      v.UseProxy = 7777;
  v.TDegree = v.WeatherCode = v.RSS_Url = v.Proxy = v.Port = "sentinel";
  return v;
}

std::size_t IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < settings::kValueNames.size(); ++i) {
    if (settings::kValueNames[i] == name) return i;
  }
  return settings::kValueNames.size();
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += field + ";";
  return text;
}

std::string LoadError(SettingsValues& values) {
  try {
    settings::LoadSettings(kBrandName, kSSName, values);
  } catch (const platform::ERegistryException& error) {
    return error.what();
  }
  return "";
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempConfigHome home_;
};

TEST_F(SettingsStoreTest, FirstRunWritesTheTwelveDefaultsWithTheirTypes) {
  SettingsValues values = Sentinel();
  settings::LoadSettings(kBrandName, kSSName, values);

  EXPECT_EQ(Fields(values), Fields(settings::DefaultSettings()));
  EXPECT_EQ(Fields(values), (std::vector<std::string>{
                                "256", "200", "f", "20001",
                                "http://news.google.com/news?ned=us&topic=w&output=rss", "0",
                                "0", "0", "0", "0", "", ""}));
  EXPECT_EQ(home_.ReadFile(), kFirstRunFile);

  platform::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Velmora Software\\Lagoonia Screensaver", false));
  int texts = 0;
  int integers = 0;
  for (std::string_view name : settings::kValueNames) {
    const auto type = registry.GetDataType(std::string(name));
    texts += type == platform::TRegDataType::rdString;
    integers += type == platform::TRegDataType::rdInteger;
  }
  EXPECT_EQ(texts, 5);
  EXPECT_EQ(integers, 7);
  EXPECT_TRUE(registry.ValueExists("Proxy"));
  EXPECT_TRUE(registry.ValueExists("Port"));
  EXPECT_EQ(registry.ReadString("Proxy"), "");
  EXPECT_EQ(registry.ReadString("Port"), "");
}

TEST_F(SettingsStoreTest, SecondLoadReadsTheDefaultsBackWithoutWriting) {
  SettingsValues first;
  settings::LoadSettings(kBrandName, kSSName, first);
  const auto before = settings_test::IdentityOf(home_.File());

  SettingsValues second = Sentinel();
  settings::LoadSettings(kBrandName, kSSName, second);
  EXPECT_EQ(Fields(second), Fields(first));
  EXPECT_EQ(settings_test::IdentityOf(home_.File()), before);
}

TEST_F(SettingsStoreTest, StoredKeyIsReadAsStoredAndTheFileIsLeftAlone) {
  home_.WriteFile(StoredFile());
  const auto before = settings_test::IdentityOf(home_.File());
  const auto entries = home_.FolderEntries();

  SettingsValues values = Sentinel();
  settings::LoadSettings(kBrandName, kSSName, values);

  EXPECT_EQ(Fields(values), kStoredFields);
  EXPECT_EQ(home_.ReadFile(), StoredFile());
  EXPECT_EQ(settings_test::IdentityOf(home_.File()), before);
  EXPECT_EQ(home_.FolderEntries(), entries);  // not even a lock file
}

TEST_F(SettingsStoreTest, AbsentTextLoadsAsEmptyAndNothingIsWritten) {
  for (const char* name : {"TDegree", "WeatherCode", "RSS_Url", "Proxy", "Port"}) {
    SCOPED_TRACE(name);
    home_.WriteFile(StoredFile(name));
    const auto before = settings_test::IdentityOf(home_.File());

    SettingsValues values = Sentinel();
    EXPECT_EQ(LoadError(values), "");

    std::vector<std::string> expected = kStoredFields;
    expected[IndexOf(name)] = "";
    EXPECT_EQ(Fields(values), expected);
    EXPECT_EQ(home_.ReadFile(), StoredFile(name));
    EXPECT_EQ(settings_test::IdentityOf(home_.File()), before);
  }
}

// A failed read stops the load: the fields before it hold what was read, the failing field
// and the ones after keep their old values, and nothing is written.
TEST_F(SettingsStoreTest, UnreadableIntegerStopsTheLoadAtThatValue) {
  struct Case {
    const char* name;
    std::string replacement;  // empty: the value is absent
    std::string error;
  };
  const std::vector<Case> cases = {
      {"Brightness", "", "Failed to get data for 'Brightness'"},
      {"SoundVolume", "", "Failed to get data for 'SoundVolume'"},
      {"ShowTime", "", "Failed to get data for 'ShowTime'"},
      {"UseProxy", "", "Failed to get data for 'UseProxy'"},
      {"Brightness", "\"Brightness\"=\"256\"", "Invalid data type for 'Brightness'"},
      {"ShowNews", "\"ShowNews\"=hex:01,00,00,00", "Invalid data type for 'ShowNews'"},
      {"ShowBlack", "\"ShowBlack\"=dword:1x", "Invalid data type for 'ShowBlack'"},
      {"TDegree", "\"TDegree\"=dword:00000063", "Invalid data type for 'TDegree'"},
      {"Port", "\"Port\"=dword:00000050", "Invalid data type for 'Port'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (" " + c.replacement));
    const std::string file = StoredFile(c.name, c.replacement);
    home_.WriteFile(file);
    const auto before = settings_test::IdentityOf(home_.File());

    SettingsValues values = Sentinel();
    EXPECT_EQ(LoadError(values), c.error);

    std::vector<std::string> expected = Fields(Sentinel());
    for (std::size_t i = 0; i < IndexOf(c.name); ++i) expected[i] = kStoredFields[i];
    EXPECT_EQ(Fields(values), expected);
    EXPECT_EQ(home_.ReadFile(), file);
    EXPECT_EQ(settings_test::IdentityOf(home_.File()), before);
  }
}

TEST_F(SettingsStoreTest, ValueRoutinesReportOnlyWhetherTheKeyOpened) {
  std::int32_t number = 4242;
  std::string text = "untouched";
  EXPECT_FALSE(settings::ReadRKey(kBrandName, kSSName, "Brightness", number));
  EXPECT_FALSE(settings::ReadAKey(kBrandName, kSSName, "Proxy", text));
  EXPECT_EQ(number, 4242);
  EXPECT_EQ(text, "untouched");
  EXPECT_FALSE(std::filesystem::exists(home_.ConfigHome()));  // reads create nothing

  EXPECT_TRUE(settings::WriteAKey(kBrandName, kSSName, "Proxy", "cache.lan"));
  EXPECT_TRUE(settings::ReadAKey(kBrandName, kSSName, "Proxy", text));
  EXPECT_EQ(text, "cache.lan");
  // The key opens, so the result is true though the text is absent; it reads as empty.
  EXPECT_TRUE(settings::ReadAKey(kBrandName, kSSName, "Port", text));
  EXPECT_EQ(text, "");
  EXPECT_THROW(settings::ReadRKey(kBrandName, kSSName, "Brightness", number),
               platform::ERegistryException);
  EXPECT_EQ(number, 4242);

  EXPECT_TRUE(settings::WriteRKey(kBrandName, kSSName, "Brightness", -5));
  EXPECT_TRUE(settings::ReadRKey(kBrandName, kSSName, "Brightness", number));
  EXPECT_EQ(number, -5);
  EXPECT_EQ(home_.ReadFile(), "REGEDIT4\n\n" + kKeyHeader +
                                  "\"Proxy\"=\"cache.lan\"\n"
                                  "\"Brightness\"=dword:fffffffb\n\n");
}

TEST_F(SettingsStoreTest, BrandAndProductNameTheKey) {
  EXPECT_EQ(settings::SettingsKeyPath("Velmora Software", "Lagoonia Screensaver"),
            "SOFTWARE\\Velmora Software\\Lagoonia Screensaver");
  home_.WriteFile(StoredFile());
  EXPECT_TRUE(settings::WriteRKey("Other Maker", "Other Saver", "Brightness", 12));

  SettingsValues ours = Sentinel();
  settings::LoadSettings(kBrandName, kSSName, ours);
  EXPECT_EQ(Fields(ours), kStoredFields);

  std::int32_t number = 0;
  EXPECT_TRUE(settings::ReadRKey("Other Maker", "Other Saver", "Brightness", number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(home_.ReadFile(), StoredFile() +
                                  "[HKEY_CURRENT_USER\\SOFTWARE\\Other Maker\\Other Saver]\n"
                                  "\"Brightness\"=dword:0000000c\n\n");
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptBesideTheNewDefaults) {
  const std::string garbage = std::string("\x7f" "ELF\x02\x01\x01\0\0binary", 15) + "\xff\xfe";
  home_.WriteFile(garbage);

  testing::internal::CaptureStderr();
  SettingsValues values = Sentinel();
  settings::LoadSettings(kBrandName, kSSName, values);
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_EQ(Fields(values), Fields(settings::DefaultSettings()));
  EXPECT_EQ(home_.ReadFile(), kFirstRunFile);
  std::string aside;
  for (const std::string& name : home_.FolderEntries()) {
    if (name.starts_with("registry.reg.corrupt-")) aside = name;
  }
  ASSERT_FALSE(aside.empty()) << "entries: " << home_.FolderEntries().size();
  EXPECT_EQ(settings_test::ReadBytes(home_.Folder() / aside), garbage);
  EXPECT_NE(said.find(home_.File().string() + "' is not a REGEDIT4"), std::string::npos) << said;
  EXPECT_NE(said.find((home_.Folder() / aside).string()), std::string::npos) << said;
}

// A run must go on when its settings cannot be saved: the first-run writes fail without an
// error and the defaults stay in memory. Also as a user without root's rights, so that the
// folder's permissions really stop the writes.
TEST_F(SettingsStoreTest, FirstRunInAnUnwritablePlaceGoesOnWithTheDefaults) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const std::vector<Case> cases = {
      {"folder without write permission",
       [&] {
         std::filesystem::create_directories(home_.ConfigHome());
         chmod(home_.ConfigHome().c_str(), 0555);
       }},
      {"corrupt file in a folder without write permission",
       [&] {
         home_.WriteFile("not a registry file\n");
         chmod(home_.File().c_str(), 0644);
         chmod(home_.Folder().c_str(), 0555);
         chmod(home_.ConfigHome().c_str(), 0555);
       }},
      {"a file where the folder should be",
       [&] { settings_test::WriteBytes(home_.ConfigHome(), "in the way"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    home_.Reset();
    c.prepare();
    const auto fileBefore = home_.ReadFile();

    const std::string outcome = settings_test::RunUnprivileged([] {
      SettingsValues values = Sentinel();
      settings::LoadSettings(kBrandName, kSSName, values);
      const bool written = settings::WriteRKey(kBrandName, kSSName, "Brightness", 1);
      return Joined(Fields(values)) + (written ? " written" : " not written");
    });
    EXPECT_EQ(outcome, Joined(Fields(settings::DefaultSettings())) + " not written");
    EXPECT_EQ(home_.ReadFile(), fileBefore);
  }
}

TEST_F(SettingsStoreTest, SavingIntoAnUnwritableFolderRaisesTheSetDataError) {
  home_.WriteFile(StoredFile());
  chmod(home_.File().c_str(), 0644);
  chmod(home_.Folder().c_str(), 0555);

  const std::string outcome = settings_test::RunUnprivileged([] {
    SettingsValues values = Sentinel();
    settings::LoadSettings(kBrandName, kSSName, values);  // reading needs no write access
    std::string result = Joined(Fields(values));
    try {
      settings::WriteRKey(kBrandName, kSSName, "Brightness", 10);
      result += " no error";
    } catch (const platform::ERegistryException& error) {
      result += std::string(" ") + error.what();
    }
    return result;
  });
  EXPECT_EQ(outcome, Joined(kStoredFields) + " Failed to set data for 'Brightness'");
  EXPECT_EQ(home_.ReadFile(), StoredFile());
}

}  // namespace
