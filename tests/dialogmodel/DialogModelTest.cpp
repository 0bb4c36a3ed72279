// The dialog's logic without a window: the model over a recording view, with the real
// settings file in a temporary XDG_CONFIG_HOME. Load, first-run defaults, save, a save that
// fails, cancel, the link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "dialogmodel/FakeDialogView.h"
#include "dialog/SettingsFile.h"
#include "dialogmodel/DialogModel.h"
#include "dialogmodel/MakersPage.h"
#include "platform/fake/RecordingUrlOpener.h"

namespace {

using dialog::DialogCheck;
using dialog::DialogFader;
using dialog::DialogField;
using dialog_test::Defaults;
using dialog_test::FakeDialogView;
using dialog_test::SettingsFile;
using dialog_test::StoredValues;

// A user's key: every value unlike its default.
StoredValues Custom() {
  // Every value differs from its default, so a comparison with Custom catches any setting taken
  // from the defaults instead of the file.
  return {{"Brightness", 10},
          {"SoundVolume", 20},
          {"TDegree", std::string("c")},
          {"WeatherCode", std::string("BRXX0953")},
          {"RSS_Url", std::string("http://feeds.example/x?a=1&b=2")},
          {"ShowTime", 1},
          {"ShowWeather", 1},
          {"ShowNews", 1},
          {"ShowBlack", 1},
          {"UseProxy", 1},
          {"Proxy", std::string("proxy.example")},
          {"Port", std::string("8080")}};
}

class DialogModelTest : public ::testing::Test {
 protected:
  // Points the settings path at the temporary home, so the model's loads and saves use the test's
  // file.
  DialogModelTest() { setenv("XDG_CONFIG_HOME", file_.Home().c_str(), 1); }

  // What the view and the working values hold, named as the settings.
  StoredValues Shown() const {
    const dialog::WorkingValues& values = model_.Values();
    // A check box is compared as the 0 or 1 the file stores.
    const auto flag = [this](DialogCheck box) { return std::int32_t{view_.Checked(box) ? 1 : 0}; };
    return {{"Brightness", view_.FaderValue(DialogFader::Brightness)},
            {"SoundVolume", view_.FaderValue(DialogFader::SoundVolume)},
            {"TDegree", values.TDegree},
            {"WeatherCode", values.WeatherCode},
            {"RSS_Url", values.RSS_Url},
            {"ShowTime", flag(DialogCheck::ShowTime)},
            {"ShowWeather", flag(DialogCheck::ShowWeather)},
            {"ShowNews", flag(DialogCheck::ShowNews)},
            {"ShowBlack", 1 - flag(DialogCheck::Transparency)},
            {"UseProxy", flag(DialogCheck::UseProxy)},
            {"Proxy", view_.FieldText(DialogField::ProxyServer)},
            {"Port", view_.FieldText(DialogField::ProxyPort)}};
  }

  // OK as the views run it: a failure is shown in a box, not thrown.
  void ClickOk() { model_.Guarded([this] { model_.BTOKClick(); }); }

  SettingsFile file_;
  FakeDialogView view_;
  // Declared after view_, so the model is built after its view and destroyed before it.
  dialog::DialogModel model_{view_};
};

TEST_F(DialogModelTest, FirstRunWritesTheDefaultsAndShowsThem) {
  ASSERT_FALSE(file_.Exists());
  // With no file present, FormCreate writes the defaults and then shows them.
  model_.FormCreate();
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_EQ(Shown(), Defaults());
  // Follows from the defaults' ShowBlack, which the Transparency box inverts.
  EXPECT_TRUE(view_.Checked(DialogCheck::Transparency));
  EXPECT_EQ(model_.Values().BrandName, "Velmora Software");
  EXPECT_EQ(model_.Values().SSName, "Lagoonia Screensaver");
  EXPECT_TRUE(model_.Values().RssDirectoryNotFetched);
  EXPECT_TRUE(view_.open) << "the load closes nothing";
  EXPECT_TRUE(view_.messages.empty());
}

TEST_F(DialogModelTest, StoredValuesShowAsStoredAndTheTransparencyBoxIsTheInverseOfShowBlack) {
  const struct {
    std::int32_t showBlack;
    bool transparency;
  } cases[] = {{0, true}, {1, false}, {2, true}, {-1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.showBlack);
    StoredValues values = Custom();
    values["ShowBlack"] = c.showBlack;
    file_.Store(values);
    const std::string before = file_.Bytes();
    model_.FormCreate();
    EXPECT_EQ(view_.Checked(DialogCheck::Transparency), c.transparency);
    StoredValues shown = Custom();
    shown["ShowBlack"] = c.transparency ? 0 : 1;
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(model_.Values().Proxy, "proxy.example");
    EXPECT_EQ(model_.Values().Port, "8080");
    // A key that already has every value is not rewritten by the load.
    EXPECT_EQ(file_.Bytes(), before) << "a load of a complete key writes nothing";
  }
}

TEST_F(DialogModelTest, OkSavesWhatTheViewAndTheWorkingValuesHoldAndCloses) {
  file_.Store(Custom());
  model_.FormCreate();
  view_.faders[DialogFader::Brightness] = 0;
  view_.faders[DialogFader::SoundVolume] = 256;
  view_.checks[DialogCheck::Transparency] = true;
  view_.checks[DialogCheck::ShowTime] = false;
  view_.checks[DialogCheck::UseProxy] = false;
  // The proxy text is saved exactly as typed, with spaces kept, and the port text is not checked
  // to be a number.
  view_.fields[DialogField::ProxyServer] = "  spaced host ";
  view_.fields[DialogField::ProxyPort] = "abc";
  model_.Values().WeatherCode = "20002";
  model_.Values().TDegree = "C";
  model_.Values().RSS_Url = "http://typed.example/feed";
  ClickOk();
  StoredValues saved = Custom();
  saved["Brightness"] = 0;
  saved["SoundVolume"] = 256;
  // The Transparency box is checked, so ShowBlack is saved as 0.
  saved["ShowBlack"] = 0;
  saved["ShowTime"] = 0;
  saved["UseProxy"] = 0;
  saved["Proxy"] = std::string("  spaced host ");
  saved["Port"] = std::string("abc");
  saved["WeatherCode"] = std::string("20002");
  saved["TDegree"] = std::string("C");
  saved["RSS_Url"] = std::string("http://typed.example/feed");
  EXPECT_EQ(file_.Load(), saved);
  EXPECT_FALSE(view_.open);
  EXPECT_TRUE(view_.messages.empty());
}

TEST_F(DialogModelTest, OkRightAfterTheFirstRunWritesBackExactlyTheDefaults) {
  model_.FormCreate();
  // With the file gone, OK recreates it with every value, not only changed ones.
  std::filesystem::remove(file_.Path());
  ClickOk();
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_FALSE(view_.open);
}

TEST_F(DialogModelTest, CancelWritesNothing) {
  file_.Store(Custom());
  model_.FormCreate();
  const std::string before = file_.Bytes();
  view_.faders[DialogFader::Brightness] = 3;
  view_.checks[DialogCheck::ShowNews] = false;
  view_.fields[DialogField::ProxyPort] = "1";
  model_.Values().WeatherCode = "20002";
  // Cancel closes the dialog without writing, even after edits in the view and the working values.
  model_.BTCancelClick();
  EXPECT_FALSE(view_.open);
  EXPECT_EQ(file_.Bytes(), before);
}

TEST_F(DialogModelTest, AKeyLackingAValueLoadsCompletedAndOkKeepsEveryStoredValue) {
  // The settings file is recreated with one value missing at a time. FormCreate reloads it into
  // the same model, and open is reset because the previous OK closed the dialog.
  for (const char* missing : {"Brightness", "SoundVolume", "ShowBlack", "ShowTime", "UseProxy", "RSS_Url", "Port"}) {
    SCOPED_TRACE(missing);
    std::filesystem::remove(file_.Path());
    StoredValues values = Custom();
    values.erase(missing);
    file_.Store(values);
    view_.open = true;
    model_.FormCreate();
    StoredValues completed = Custom();
    completed[missing] = Defaults().at(missing);
    // The load fills the missing value with its default and writes it back, unlike a complete key.
    EXPECT_EQ(file_.Load(), completed);
    EXPECT_EQ(Shown(), completed);
    ClickOk();
    EXPECT_FALSE(view_.open);
    EXPECT_EQ(file_.Load(), completed);
  }
  EXPECT_TRUE(view_.messages.empty());
}

// A save that cannot be written shows a box naming the file and the reason; the dialog stays
// open with the user's edit and nothing is written; OK succeeds once the cause is gone. Where
// the load could not read the file, OK writes only what the user changed, never the defaults
// shown over what the file holds.
TEST_F(DialogModelTest, ASaveThatFailsShowsABoxAndTheDialogStaysWithItsEdits) {
  // In the first case the load cannot read the file and shows defaults, so the second OK writes
  // the defaults plus the edit. In the second case the second OK writes only Brightness over the
  // Custom file stored by unblock.
  const struct {
    const char* what;
    std::function<void()> block;
    std::string reason;
    std::function<void()> unblock;
    StoredValues saved;  // after the user's edit (Brightness 3) and the second OK
  } cases[] = {
      {"a file in place of the settings folder",
       [&] { std::ofstream(file_.Path().parent_path()) << "in the way"; },
       "cannot make the folder '" + file_.Path().parent_path().string() + "': Not a directory",
       [&] { std::filesystem::remove(file_.Path().parent_path()); }, Defaults()},
      {"a folder in place of the settings file", [&] { std::filesystem::create_directories(file_.Path()); },
       "cannot read it: Is a directory",
       [&] {
         std::filesystem::remove(file_.Path());
         file_.Store(Custom());
       },
       Custom()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings folder under the temporary home is removed, so each case starts with no folder
    // and no file.
    std::filesystem::remove_all(file_.Home() / "lagoonia");
    view_.messages.clear();
    view_.open = true;
    c.block();
    // A fresh model per case, so nothing loaded by the fixture's model carries over.
    dialog::DialogModel model(view_);
    model.FormCreate();
    view_.faders[DialogFader::Brightness] = 3;
    model.Guarded([&] { model.BTOKClick(); });
    // The box reads "The settings could not be saved to '<path>': <reason>." with exactly one
    // message per failed OK.
    EXPECT_EQ(view_.messages, std::vector<std::string>{"The settings could not be saved to '" +
                                                       file_.Path().string() + "': " + c.reason + "."});
    EXPECT_TRUE(view_.open);
    EXPECT_EQ(view_.FaderValue(DialogFader::Brightness), 3);

    c.unblock();
    model.Guarded([&] { model.BTOKClick(); });
    EXPECT_FALSE(view_.open);
    StoredValues saved = c.saved;
    saved["Brightness"] = 3;
    EXPECT_EQ(file_.Load(), saved);
  }
}

TEST_F(DialogModelTest, GuardedShowsWhatEscapesAHandlerEndingInAFullStop) {
  const struct {
    std::string thrown;
    std::vector<std::string> shown;
  } cases[] = {{"it broke", {"it broke."}}, {"it broke.", {"it broke."}}, {"", {""}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thrown);
    view_.messages.clear();
    // Guarded returns false when the handler throws and true when it returns.
    EXPECT_FALSE(model_.Guarded([&] { throw std::runtime_error(c.thrown); }));
    EXPECT_EQ(view_.messages, c.shown);
  }
  EXPECT_TRUE(model_.Guarded([] {}));
  // The one message left is the one from the last case.
  EXPECT_EQ(view_.messages.size(), 1u) << "a handler that returns shows nothing";
}

TEST_F(DialogModelTest, TheLinkOpensTheMakersPage) {
  platform::RecordingUrlOpener opener;
  model_.SetUrlOpener(opener);
  model_.Label5Click();
  // The link opens kMakersPageAddress through the opener set above and leaves the dialog open.
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{dialog::kMakersPageAddress});
  EXPECT_TRUE(view_.open);
}

}  // namespace
