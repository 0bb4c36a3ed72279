// The settings key as the engine and the dialog use it: the first run, the completion of a
// key that lacks values, the value routines and the save of several values, against the real
// file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempConfigHome.h"
#include "platform/Registry.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsNotices.h"
#include "settings/SettingsSave.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "support/FileReplaceCounter.h"
#include "support/FileSizeLimit.h"
#include "support/StderrPipe.h"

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

// The stored key with the line of `name` left out or replaced by `replacement`, and `added`
// (if any) after the key's last value.
std::string StoredFile(const std::string& name = "", const std::string& replacement = "",
                       const std::string& added = "") {
  std::string file = "REGEDIT4\n\n" + kKeyHeader;
  for (const std::string& line : kStoredLines) {
    if (!name.empty() && line.starts_with("\"" + name + "\"=")) {
      if (!replacement.empty()) file += replacement + "\n";
    } else {
      file += line + "\n";
    }
  }
  if (!added.empty()) file += added + "\n";
  return file + "\n";
}

// The line of `name` as a first run writes it.
std::string DefaultLine(const std::string& name) {
  const std::size_t start = kFirstRunFile.find("\"" + name + "\"=");
  return kFirstRunFile.substr(start, kFirstRunFile.find('\n', start) - start);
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

// The notice of a load that replaced `names` and wrote them back.
std::string RepairNotice(const std::filesystem::path& file, const std::string& names) {
  return "lagoonia: settings: " + file.string() + ": replaced missing or invalid " + names +
         " with their defaults\n";
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempConfigHome home_;
};

TEST_F(SettingsStoreTest, FirstRunWritesTheTwelveDefaultsWithTheirTypesInOneWrite) {
  std::filesystem::create_directories(home_.Folder());
  test_support::FileReplaceCounter writes(home_.File());
  SettingsValues values = Sentinel();
  testing::internal::CaptureStderr();
  const settings::LoadOutcome outcome = settings::LoadSettings(kBrandName, kSSName, values);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a first run is nothing to tell";
  EXPECT_EQ(writes.Count(), 1) << "the key and its twelve values in one write";
  EXPECT_TRUE(outcome.firstRun);
  EXPECT_EQ(outcome.replaced.size(), 12u);
  EXPECT_EQ(outcome.saveError, "");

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
  testing::internal::CaptureStderr();
  settings::LoadSettings(kBrandName, kSSName, values);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(Fields(values), kStoredFields);
  EXPECT_EQ(home_.ReadFile(), StoredFile());
  EXPECT_EQ(settings_test::IdentityOf(home_.File()), before);
  EXPECT_EQ(home_.FolderEntries(), entries);  // not even a lock file
}

// A value missing from the key or stored with another type never stops a load: it takes its
// default, the completed key is written back (a replaced line in its place, a missing one
// after the key's last value, every other line byte for byte) and the load says which value,
// in which file.
TEST_F(SettingsStoreTest, MissingOrInvalidValueTakesItsDefaultAndIsWrittenBack) {
  struct Case {
    const char* name;
    std::string replacement;  // empty: the value is absent
  };
  const std::vector<Case> cases = {
      {"Brightness", ""},
      {"SoundVolume", ""},
      {"TDegree", ""},
      {"RSS_Url", ""},
      {"ShowTime", ""},
      {"UseProxy", ""},
      {"Port", ""},
      {"Brightness", "\"Brightness\"=\"256\""},
      {"ShowNews", "\"ShowNews\"=hex:01,00,00,00"},
      {"ShowBlack", "\"ShowBlack\"=dword:1x"},
      {"ShowWeather", "\"ShowWeather\"=1"},
      {"TDegree", "\"TDegree\"=dword:00000063"},
      {"Port", "\"Port\"=dword:00000050"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (" " + c.replacement));
    home_.WriteFile(StoredFile(c.name, c.replacement));
    test_support::FileReplaceCounter writes(home_.File());

    SettingsValues values = Sentinel();
    testing::internal::CaptureStderr();
    const settings::LoadOutcome outcome = settings::LoadSettings(kBrandName, kSSName, values);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), RepairNotice(home_.File(), c.name));

    std::vector<std::string> expected = kStoredFields;
    expected[IndexOf(c.name)] = Fields(settings::DefaultSettings())[IndexOf(c.name)];
    EXPECT_EQ(Fields(values), expected);
    EXPECT_EQ(outcome.replaced, std::vector<std::string_view>{c.name});
    EXPECT_FALSE(outcome.firstRun);
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(home_.ReadFile(), c.replacement.empty()
                                    ? StoredFile(c.name, "", DefaultLine(c.name))
                                    : StoredFile(c.name, DefaultLine(c.name)));

    // Complete now: the next load reads it as it is and has nothing to say.
    const auto identity = settings_test::IdentityOf(home_.File());
    SettingsValues again = Sentinel();
    testing::internal::CaptureStderr();
    settings::LoadSettings(kBrandName, kSSName, again);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Fields(again), expected);
    EXPECT_EQ(settings_test::IdentityOf(home_.File()), identity);
  }
}

// What an interrupted first run or a hand edit leaves: a key with a few values among other
// keys and lines of every kind. One write completes it and changes nothing else.
TEST_F(SettingsStoreTest, KeyWithFewValuesIsCompletedInOneWriteKeepingEveryOtherLine) {
  const std::string otherKey =
      "; kept by hand\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
      "\"ShowTime\"=dword:00000005\n"
      "\n";
  const std::string before = "REGEDIT4\n\n" + otherKey + kKeyHeader +
                             "\"Brightness\"=dword:000000c0\n"
                             "\"Future\"=hex(b):01,00,00,00,00,00,00,00\n"
                             "\"ShowTime\"=256\n"
                             "\"RSS_Url\"=\"http://127.0.0.1/rss\"\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Other Saver]\n"
                             "\"Port\"=\"1\"\n"
                             "\n";
  home_.WriteFile(before);
  test_support::FileReplaceCounter writes(home_.File());

  SettingsValues values = Sentinel();
  testing::internal::CaptureStderr();
  settings::LoadSettings(kBrandName, kSSName, values);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            RepairNotice(home_.File(),
                         "SoundVolume, TDegree, WeatherCode, ShowTime, ShowWeather, ShowNews, "
                         "ShowBlack, UseProxy, Proxy, Port"));
  EXPECT_EQ(writes.Count(), 1);
  EXPECT_EQ(Fields(values), (std::vector<std::string>{"192", "200", "f", "20001", "http://127.0.0.1/rss", "0",
                                                      "0", "0", "0", "0", "", ""}));
  EXPECT_EQ(home_.ReadFile(), "REGEDIT4\n\n" + otherKey + kKeyHeader +
                                  "\"Brightness\"=dword:000000c0\n"
                                  "\"Future\"=hex(b):01,00,00,00,00,00,00,00\n"
                                  "\"ShowTime\"=dword:00000000\n"
                                  "\"RSS_Url\"=\"http://127.0.0.1/rss\"\n" +
                                  DefaultLine("SoundVolume") + "\n" + DefaultLine("TDegree") + "\n" +
                                  DefaultLine("WeatherCode") + "\n" + DefaultLine("ShowWeather") + "\n" +
                                  DefaultLine("ShowNews") + "\n" + DefaultLine("ShowBlack") + "\n" +
                                  DefaultLine("UseProxy") + "\n" + DefaultLine("Proxy") + "\n" +
                                  DefaultLine("Port") + "\n" +
                                  "\n"
                                  "[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Other Saver]\n"
                                  "\"Port\"=\"1\"\n"
                                  "\n");
}

// When the completion cannot be written, the run goes on with the defaults in memory for the
// values it lacks, the file stays as it was, and a run's notices say so once however often
// it loads. Two places where writing fails: a folder without write permission (for a user
// without root's rights) and a full disk (a file size limit, which binds root too).
TEST_F(SettingsStoreTest, CompletionThatCannotBeWrittenUsesTheDefaultsInMemoryAndSaysSoOnce) {
  const std::string file = StoredFile("ShowTime");
  std::vector<std::string> expected = kStoredFields;
  expected[IndexOf("ShowTime")] = "0";
  const std::string notice = "lagoonia: settings: " + home_.File().string() +
                             ": missing or invalid ShowTime: their defaults are used for this run only, since the file "
                             "could not be written (";
  // Two loads with one run's notices, then one with notices of its own: the notice each time
  // a new one is told.
  const auto loadThrice = [&] {
    std::string result;
    settings::SettingsNotices run;
    for (int load = 0; load < 3; ++load) {
      settings::SettingsNotices single;
      SettingsValues values = Sentinel();
      const settings::LoadOutcome outcome =
          settings::LoadSettings(kBrandName, kSSName, values, load < 2 ? run : single);
      result += Joined(Fields(values)) + " " + outcome.saveError + "\n";
    }
    return result;
  };

  {
    SCOPED_TRACE("read-only folder");
    home_.WriteFile(file);
    chmod(home_.File().c_str(), 0644);
    chmod(home_.Folder().c_str(), 0555);
    const std::string lock = (home_.Folder() / "registry.reg.lock").string();
    const std::string outcome = settings_test::RunUnprivileged([&] {
      testing::internal::CaptureStderr();
      const std::string loads = loadThrice();
      return loads + testing::internal::GetCapturedStderr();
    });
    const std::string reason = "cannot lock '" + lock + "': Permission denied";
    const std::string line = Joined(expected) + " " + reason + "\n";
    EXPECT_EQ(outcome, line + line + line + notice + reason + ")\n" + notice + reason + ")\n");
    EXPECT_EQ(home_.ReadFile(), file);
    chmod(home_.Folder().c_str(), 0755);
  }
  {
    SCOPED_TRACE("full disk");
    home_.Reset();
    home_.WriteFile(file);
    test_support::StderrPipe said;
    std::string loads;
    {
      test_support::FileSizeLimit fullDisk;
      loads = loadThrice();
    }
    const std::string reason = "cannot write the new file: File too large";
    const std::string line = Joined(expected) + " " + reason + "\n";
    EXPECT_EQ(loads, line + line + line);
    EXPECT_EQ(said.Text(), notice + reason + ")\n" + notice + reason + ")\n");
    EXPECT_EQ(home_.ReadFile(), file);
    EXPECT_EQ(home_.FolderEntries(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}))
        << "no temporary file left behind";
  }
}

// A settings file that exists but cannot be read (here a folder in its place, which stops
// root too): the defaults are used, nothing is written over it, and that is said once.
TEST_F(SettingsStoreTest, UnreadableFileGivesTheDefaultsAndIsLeftAlone) {
  std::filesystem::create_directories(home_.File());
  settings::SettingsNotices run;
  testing::internal::CaptureStderr();
  for (int load = 0; load < 2; ++load) {
    SettingsValues values = Sentinel();
    const settings::LoadOutcome outcome = settings::LoadSettings(kBrandName, kSSName, values, run);
    EXPECT_EQ(Fields(values), Fields(settings::DefaultSettings()));
    EXPECT_FALSE(outcome.fileRead);
    EXPECT_EQ(outcome.saveError, "") << "no write was tried";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "lagoonia: cannot read the settings file '" + home_.File().string() +
                "': Is a directory; its settings are not used.\n");
  EXPECT_TRUE(std::filesystem::is_directory(home_.File()));
  EXPECT_EQ(home_.FolderEntries(), std::vector<std::string>{"registry.reg"});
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

// A run must go on when its settings cannot be saved: the first-run write fails without an
// error, the defaults stay in memory, and the load says so. Also as a user without root's
// rights, so that the folder's permissions really stop the writes.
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
      testing::internal::CaptureStderr();
      settings::LoadSettings(kBrandName, kSSName, values);
      const std::string said = testing::internal::GetCapturedStderr();
      const bool written = settings::WriteRKey(kBrandName, kSSName, "Brightness", 1);
      const bool told = said.find(": the default settings could not be written (") != std::string::npos;
      return Joined(Fields(values)) + (written ? " written" : " not written") + (told ? ", told" : ", silent");
    });
    EXPECT_EQ(outcome, Joined(Fields(settings::DefaultSettings())) + " not written, told");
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

// OK's save: one write of all its values, replacing stored ones in place and adding new ones
// in the order given.
TEST_F(SettingsStoreTest, SaveWritesItsValuesInOneWriteInTheOrderGiven) {
  settings::SaveSettings(kBrandName, kSSName, {});
  EXPECT_FALSE(std::filesystem::exists(home_.ConfigHome())) << "nothing to save writes nothing";

  std::filesystem::create_directories(home_.Folder());
  test_support::FileReplaceCounter writes(home_.File());
  settings::SaveSettings(kBrandName, kSSName,
                         {{"ShowTime", 1}, {"Brightness", 5}, {"Proxy", std::string("cache.lan")}});
  EXPECT_EQ(writes.Count(), 1);
  EXPECT_EQ(home_.ReadFile(), "REGEDIT4\n\n" + kKeyHeader +
                                  "\"ShowTime\"=dword:00000001\n"
                                  "\"Brightness\"=dword:00000005\n"
                                  "\"Proxy\"=\"cache.lan\"\n\n");

  home_.WriteFile(StoredFile());
  settings::SaveSettings(kBrandName, kSSName, {{"Port", std::string("8080")}, {"Brightness", 7}});
  EXPECT_EQ(writes.Count(), 2);
  std::string expected = StoredFile("Port", "\"Port\"=\"8080\"");
  expected.replace(expected.find(kStoredLines[0]), kStoredLines[0].size(), "\"Brightness\"=dword:00000007");
  EXPECT_EQ(home_.ReadFile(), expected);
}

// A save that cannot be written raises an error that names the file and the reason, and
// writes nothing. Each way of failing stops root too.
TEST_F(SettingsStoreTest, SaveThatCannotBeWrittenNamesTheFileAndTheReasonAndWritesNothing) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string reason;
    bool fullDisk = false;
  };
  const std::vector<Case> cases = {
      {"a file where the config folder should be",
       [&] { settings_test::WriteBytes(home_.ConfigHome(), "in the way"); },
       "cannot make the folder '" + home_.Folder().string() + "': Not a directory"},
      {"a folder where the settings file should be",
       [&] { std::filesystem::create_directories(home_.File()); }, "cannot read it: Is a directory"},
      {"a full disk", [&] { home_.WriteFile(StoredFile()); }, "cannot write the new file: File too large", true},
  };
  // What stands at the settings file's place.
  const auto settingsFile = [&] {
    return std::filesystem::is_directory(home_.File()) ? std::optional<std::string>("(a folder)") : home_.ReadFile();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    home_.Reset();
    c.prepare();
    const auto before = settingsFile();
    std::string error;
    {
      std::optional<test_support::FileSizeLimit> fullDisk;
      if (c.fullDisk) fullDisk.emplace();
      try {
        settings::SaveSettings(kBrandName, kSSName, {{"Brightness", 1}, {"Proxy", std::string("p")}});
      } catch (const platform::ERegistryException& raised) {
        error = raised.what();
      }
    }
    EXPECT_EQ(error, "The settings could not be saved to '" + home_.File().string() + "': " + c.reason);
    EXPECT_EQ(settingsFile(), before);
  }
}

}  // namespace
