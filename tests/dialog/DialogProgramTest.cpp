// The real program in the settings mode ("lagoonia /c") on the test's own X server, driven with
// real mouse and keyboard input (XTEST), over the real settings file in a temporary
// XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include "DialogLayout.h"
#include "SettingsFile.h"
#include "dialogmodel/MakersPage.h"
#include "platform/ImageDecode.h"
#include "platform/PngWriter.h"
#include "support/DecodedAsset.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/XSession.h"
#include "controlrules/FaderMapping.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using dialog_test::Box;
using dialog_test::Defaults;
using dialog_test::DialogLayout;
using dialog_test::SettingsFile;
using dialog_test::StoredValues;
using test_support::ProgramProcess;
using test_support::XSession;

constexpr const char* kCaption = "Screensaver Configuration";
enum CheckBox { kTransp, kTime, kWeather, kNews, kProxy };

using test_support::WaitUntil;

class DialogProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Real pointer and keys: on a server of our own, where no other test moves the pointer.
    test_support::ProcessXServer();
    layout_ = DialogLayout::Probe();
  }

  void Start(const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<std::string> environment{"XDG_CONFIG_HOME=" + file_.Home().string()};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    program_ = std::make_unique<ProgramProcess>(LAGOONIA_EXE, std::vector<std::string>{"/c"}, environment);
    window_ = WaitForDialog();
    ASSERT_NE(window_, 0u) << "no dialog window; " << program_->ErrorOutput();
    origin_ = x_.Origin(window_);
    // Wait for the first drawing: the OK button's picture is there.
    ASSERT_TRUE(WaitUntil([this] { return ButtonShown(); }));
  }

  // The dialog's window: the one of that name with the dialog's size.
  Window WaitForDialog() {
    Window found = 0;
    WaitUntil([&] {
      for (Window window : x_.AllWindows()) {
        XWindowAttributes attributes{};
        if (x_.NameOf(window) == kCaption && XGetWindowAttributes(x_.Raw(), window, &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width == 539 && attributes.height == 576) {
          found = window;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  std::vector<std::uint32_t> Screen() { return x_.Pixels(window_, 539, 576); }
  static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * 539 + x];
  }

  bool ButtonShown() {
    const platform::DecodedImage off = test_support::DecodedAsset("BTOKoff");
    if (off.pixels.empty()) return false;
    const auto pixels = Screen();
    return At(pixels, layout_.ok.x + 38, layout_.ok.y + 13) == off.pixels[13 * static_cast<std::size_t>(off.width) + 38];
  }

  // True when every opaque pixel of the knob picture is on screen with the knob at `value`.
  bool KnobShownAt(const Box& fader, int value) {
    const platform::DecodedImage knob = test_support::DecodedAsset("FaderKnob");
    const std::uint32_t key = knob.pixels[static_cast<std::size_t>(knob.height - 1) * knob.width];
    const int left = fader.x + widgets::FaderKnobLeft(fader.w, knob.width, value);
    const int top = fader.y + widgets::FaderKnobTop(fader.h, knob.height);
    const auto pixels = Screen();
    for (int y = 0; y < knob.height; ++y) {
      for (int x = 0; x < knob.width; ++x) {
        const std::uint32_t want = knob.pixels[static_cast<std::size_t>(y) * knob.width + x];
        if (want != key && At(pixels, left + x, top + y) != want) return false;
      }
    }
    return true;
  }

  // A check box is checked when its square holds the black check mark.
  bool Checked(CheckBox which) {
    const Box& box = layout_.checkBoxes[which];
    const auto pixels = Screen();
    int black = 0;
    for (int y = box.y + 6; y < box.y + 12; ++y) {
      for (int x = box.x + 6; x < box.x + 12; ++x) black += At(pixels, x, y) == 0 ? 1 : 0;
    }
    return black > 0;
  }

  // An edit field is empty when nothing but its white ground lies inside its frame.
  bool EditEmpty(const Box& edit) {
    const auto pixels = Screen();
    for (int y = edit.y + 3; y < edit.y + edit.h - 3; ++y) {
      for (int x = edit.x + 3; x < edit.x + edit.w - 3; ++x) {
        if (At(pixels, x, y) != 0xFFFFFF) return false;
      }
    }
    return true;
  }

  int RootX(int x) const { return origin_.first + x; }
  int RootY(int y) const { return origin_.second + y; }
  void ClickAt(const Box& box) { x_.Click(RootX(box.CentreX()), RootY(box.CentreY())); }
  void ShowTab(int index) { ClickAt(layout_.tabs[static_cast<std::size_t>(index)]); }

  // Drags the fader's knob from where it stands at `value` to window x-coordinate `toX`.
  void DragKnob(const Box& fader, int value, int toX) {
    const int knobCentre = fader.x + widgets::FaderKnobLeft(fader.w, 34, value) + 17;
    x_.Drag(RootX(knobCentre), RootY(fader.CentreY()), RootX(toX), RootY(fader.CentreY()), 12);
  }

  void Type(const Box& edit, const std::string& text) {
    ClickAt(edit);
    x_.TypeText(window_, text);
  }

  void PressOkAndWaitForTheEnd() {
    ClickAt(layout_.ok);
    EXPECT_EQ(program_->WaitExit(60s), 0) << program_->ErrorOutput();
  }

  static DialogLayout layout_;
  SettingsFile file_;
  XSession x_;
  std::unique_ptr<ProgramProcess> program_;
  Window window_ = 0;
  std::pair<int, int> origin_;
};

DialogLayout DialogProgram::layout_;

TEST_F(DialogProgram, FirstRunShowsAndStoresTheDefaultsBeforeAnyInput) {
  ASSERT_FALSE(file_.Exists());
  Start();
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_TRUE(KnobShownAt(layout_.brightness, 256));
  EXPECT_TRUE(KnobShownAt(layout_.sound, 200));
  EXPECT_FALSE(KnobShownAt(layout_.sound, 256)) << "the knob check tells places apart";
  EXPECT_TRUE(Checked(kTransp));
  for (const CheckBox box : {kTime, kWeather, kNews, kProxy}) EXPECT_FALSE(Checked(box)) << box;
  ShowTab(3);
  EXPECT_TRUE(WaitUntil([&] { return EditEmpty(layout_.proxyServer); }));
  EXPECT_TRUE(EditEmpty(layout_.port));
  EXPECT_EQ(file_.Load(), Defaults()) << "showing writes nothing more";
}

TEST_F(DialogProgram, EachTabShowsItsPageUnderTheHeaderPictures) {
  Start();
  const auto banner = test_support::DecodedAsset("Image1");
  const auto laptop = test_support::DecodedAsset("Image2");
  const auto ground = test_support::DecodedAsset("FaderGround");
  const auto pixelOf = [](const platform::DecodedImage& picture, int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
  };
  for (int tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    ShowTab(tab);
    // The page shows: the brightness track only on the first, the port field only on the last
    // (the Weather page's white unit list lies where the port field does).
    const Box& track = layout_.brightness;
    ASSERT_TRUE(WaitUntil([&] {
      const auto pixels = Screen();
      const bool trackShown = At(pixels, track.x + 2, track.y + 2) == pixelOf(ground, 2, 2);
      const bool portShown = At(pixels, layout_.port.x + 5, layout_.port.y + 5) == 0xFFFFFF;
      return trackShown == (tab == 0) && portShown == (tab == 1 || tab == 3);
    }));
    const auto pixels = Screen();
    // The banner from (-1, -1), cut by the window's edges.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 40}, std::pair{537, 88}, std::pair{538, 5}}) {
      EXPECT_EQ(At(pixels, x, y), pixelOf(banner, x + 1, y + 1)) << x << "," << y;
    }
    // The laptop at (336, 12), its white keyed out over the banner and the form's colour.
    int keyed = 0;
    int wrong = 0;
    for (int y = 0; y < laptop.height; ++y) {
      for (int x = 0; x < laptop.width; ++x) {
        const std::uint32_t own = pixelOf(laptop, x, y);
        const int wx = 336 + x;
        const int wy = 12 + y;
        std::uint32_t below = 0x6B7085;  // RGB(107, 112, 133)
        if (wy <= 88) below = pixelOf(banner, wx + 1, wy + 1);
        if (own == 0xFFFFFF) ++keyed;
        wrong += At(pixels, wx, wy) != (own == 0xFFFFFF ? below : own) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "laptop pixels not as the picture over its background";
    EXPECT_GT(keyed, 1000) << "the picture has white to key out";
    std::string error;
    platform::WritePng((std::filesystem::temp_directory_path() / ("lagoonia-dialog-tab-" + std::to_string(tab + 1) + ".png")).string(), pixels, 539, 576, error);
  }
  ClickAt(layout_.cancel);
  EXPECT_EQ(program_->WaitExit(60s), 0);
}

TEST_F(DialogProgram, OkRightAwayWritesBackExactlyTheDefaults) {
  Start();
  const std::string firstRun = file_.Bytes();
  PressOkAndWaitForTheEnd();
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_EQ(file_.Bytes(), firstRun);
}

TEST_F(DialogProgram, CancelAndTheCloseBoxAfterChangingEveryControlWriteNothing) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    Start();
    const std::string before = file_.Bytes();
    DragKnob(layout_.brightness, 256, layout_.brightness.x + 40);
    DragKnob(layout_.sound, 200, layout_.sound.x + 100);
    EXPECT_FALSE(KnobShownAt(layout_.brightness, 256)) << "the drag moved the knob";
    for (const Box& box : layout_.checkBoxes) ClickAt(box);
    EXPECT_TRUE(WaitUntil([&] { return !Checked(kTransp) && Checked(kTime) && Checked(kProxy); }));
    ShowTab(3);
    Type(layout_.proxyServer, "proxy.example");
    Type(layout_.port, "8080");
    EXPECT_TRUE(WaitUntil([&] { return !EditEmpty(layout_.port); }));
    if (closeBox) {
      x_.SendDeleteWindow(window_);
    } else {
      ClickAt(layout_.cancel);
    }
    EXPECT_EQ(program_->WaitExit(60s), 0);
    EXPECT_EQ(file_.Bytes(), before);
  }
}

TEST_F(DialogProgram, TheTransparencyBoxShowsAndSavesTheInverseOfShowBlack) {
  const struct {
    int stored;
    bool click;
    bool shown;
    int saved;
  } cases[] = {{0, false, true, 0}, {1, false, false, 1}, {1, true, true, 0}, {0, true, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ShowBlack " << c.stored << (c.click ? ", clicked" : ""));
    StoredValues values = Defaults();
    values["ShowBlack"] = c.stored;
    file_.Store(values);
    Start();
    EXPECT_EQ(Checked(kTransp), c.stored == 0);
    if (c.click) ClickAt(layout_.checkBoxes[kTransp]);
    EXPECT_TRUE(WaitUntil([&] { return Checked(kTransp) == c.shown; }));
    PressOkAndWaitForTheEnd();
    EXPECT_EQ(file_.Load().at("ShowBlack"), dialog_test::StoredValue(c.saved));
  }
}

TEST_F(DialogProgram, TypedProxyTextsAreSavedAsTyped) {
  Start();
  ShowTab(3);
  Type(layout_.port, "abc");
  Type(layout_.proxyServer, "proxy.example");
  ClickAt(layout_.checkBoxes[kProxy]);  // on another tab: stays unchanged
  PressOkAndWaitForTheEnd();
  StoredValues expected = Defaults();
  expected["Port"] = std::string("abc");
  expected["Proxy"] = std::string("proxy.example");
  EXPECT_EQ(file_.Load(), expected);
}

TEST_F(DialogProgram, TheBrightnessFaderDraggedFullyLeftSaves0AndFullyRight256) {
  const struct {
    int stored;
    int toX;
    int saved;
  } cases[] = {
      {256, layout_.brightness.x - 60, 0},                          // beyond the left end, off the window
      {0, layout_.brightness.x + layout_.brightness.w + 200, 256},  // beyond the right end
      {128, layout_.brightness.x + 17, 0},                          // the knob's centre at the track's start
      {0, layout_.brightness.x + 182, 256},                         // ... and at its end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.stored << " to x " << c.toX);
    StoredValues values = Defaults();
    values["Brightness"] = c.stored;
    file_.Store(values);
    Start();
    ASSERT_TRUE(KnobShownAt(layout_.brightness, c.stored));
    DragKnob(layout_.brightness, c.stored, c.toX);
    EXPECT_TRUE(WaitUntil([&] { return KnobShownAt(layout_.brightness, c.saved); }));
    PressOkAndWaitForTheEnd();
    StoredValues expected = values;
    expected["Brightness"] = c.saved;
    EXPECT_EQ(file_.Load(), expected);
  }
}

TEST_F(DialogProgram, TheLinkOpensTheMakersPageAndTheDialogStays) {
  const auto log = file_.Home() / "opened";
  // The user's browser is what xdg-open starts: a recording one, first on the program's PATH.
  const auto bin = file_.Home() / "bin";
  std::filesystem::create_directories(bin);
  const auto opener = bin / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << ".part'\nmv '"
                        << log.string() << ".part' '" << log.string() << "'\n";
  chmod(opener.c_str(), 0755);
  Start({"PATH=" + bin.string() + ":" + std::getenv("PATH")});
  ClickAt(layout_.link);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(log); }));
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, dialog::kMakersPageAddress);
  EXPECT_TRUE(program_->Running());
  ClickAt(layout_.cancel);
  EXPECT_EQ(program_->WaitExit(60s), 0);
}

// A key without ShowTime (an interrupted first run, a hand edit): the dialog opens without a
// message box, the load completes the key and says so on standard error, and OK keeps every
// stored value.
TEST_F(DialogProgram, AKeyWithoutShowTimeOpensWithoutAReportAndOkKeepsTheStoredValues) {
  StoredValues values = Defaults();
  values["RSS_Url"] = std::string("http://127.0.0.1:9/feed?a=1&b=2");
  values["WeatherCode"] = std::string("BRXX0953");
  values["Proxy"] = std::string("proxy.example");
  values["Port"] = std::string("3128");
  values["TDegree"] = std::string("c");
  values.erase("ShowTime");
  file_.Store(values);
  Start();
  EXPECT_EQ(program_->ErrorOutput(), "lagoonia: settings: " + file_.Path().string() +
                                         ": replaced missing or invalid ShowTime with their defaults\n");
  EXPECT_FALSE(Checked(kTime));
  ClickAt(layout_.checkBoxes[kNews]);
  EXPECT_TRUE(WaitUntil([&] { return Checked(kNews); }));
  PressOkAndWaitForTheEnd();
  StoredValues expected = values;
  expected["ShowTime"] = 0;
  expected["ShowNews"] = 1;
  EXPECT_EQ(file_.Load(), expected);
}

// Settings that cannot be saved (here a file where the settings folder belongs, which stops
// root as well as anyone): OK shows a message box naming the file and the reason, and the
// dialog stays open until the user leaves it.
TEST_F(DialogProgram, OkUnderAReadOnlyConfigFolderShowsABoxNamingTheFileAndTheDialogStays) {
  const auto folder = file_.Path().parent_path();
  std::ofstream(folder) << "in the way";
  Start();
  ClickAt(layout_.ok);
  std::optional<Window> box;
  ASSERT_TRUE(WaitUntil([&] {
    for (Window window : x_.AllWindows()) {
      XWindowAttributes attributes{};
      if (x_.NameOf(window) == kCaption && XGetWindowAttributes(x_.Raw(), window, &attributes) != 0 &&
          attributes.map_state == IsViewable && attributes.width != 539) {
        box = window;
        return true;
      }
    }
    return false;
  })) << "no message box";
  const std::string reported = "Screensaver Configuration: The settings could not be saved to '" +
                               file_.Path().string() + "': cannot make the folder '" + folder.string() +
                               "': Not a directory.\n";
  EXPECT_TRUE(WaitUntil([&] { return program_->ErrorOutput().find(reported) != std::string::npos; }))
      << program_->ErrorOutput();
  x_.PressKey(*box, XK_Return);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(program_->Running());
  EXPECT_EQ(WaitForDialog(), window_) << "the dialog is still shown";
  ClickAt(layout_.cancel);
  EXPECT_EQ(program_->WaitExit(60s), 0);
  EXPECT_FALSE(std::filesystem::is_directory(folder));
}

}  // namespace
