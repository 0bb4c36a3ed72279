// lagoonia.scr as Windows starts it, on the screen of this test run: /s shows the living scene
// and writes the twelve settings on a first run, and Escape ends it with exit code 0; /p waits
// for a window of ours to be visible and ends; /a ends as its mode says; /c shows the settings
// dialog, owned by the window that /c:<number> names.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ScrProcess.h"
#include "ScreenPixels.h"
#include "platform/PngWriter.h"
#include "platform/win32/RegistryKey.h"
#include "settings/SettingsKeys.h"
#include "support/WaitUntil.h"

namespace {

using win32_test::ScrProcess;

constexpr std::uint32_t kCurrentUser = 0x80000001;
const std::string kSettingsKey = settings::SettingsKeyPath(settings::kBrandName, settings::kSSName);

std::size_t SettingsCount() {
  unsigned long error = 0;
  auto key = platform::win32::RegistryKey::Open(kCurrentUser, kSettingsKey, KEY_READ, error);
  return key ? key->Values().size() : 0;
}

void RemoveSettings() {
  unsigned long error = 0;
  ASSERT_TRUE(platform::win32::RegistryKey::DeleteTree(kCurrentUser, kSettingsKey, error));
}

double MeanBrightness(const win32_test::ScreenPixels& screen) {
  double sum = 0;
  for (const std::uint32_t p : screen.pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum / (3.0 * static_cast<double>(screen.pixels.size()));
}

std::size_t ChangedPixels(const win32_test::ScreenPixels& a, const win32_test::ScreenPixels& b) {
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  return changed;
}

// Where a test keeps its screenshots for people to look at (LAGOONIA_SCREENSHOT_DIR).
void KeepScreenshot(const win32_test::ScreenPixels& screen, const std::string& name) {
  const char* folder = std::getenv("LAGOONIA_SCREENSHOT_DIR");
  if (folder == nullptr) return;
  std::string error;
  platform::WritePng(std::string(folder) + "/" + name, screen.pixels, screen.width, screen.height, error);
}

TEST(ScrProgramTest, RunShowsTheLivingSceneAndEscapeEndsIt) {
  RemoveSettings();
  ScrProcess scr("/s");
  ASSERT_NE(win32_test::WaitForWindow(scr.Id(), L"", 30000), 0u) << "no window of the run";
  // The window shows black until the first frame, which a loaded machine may take a while to draw.
  win32_test::ScreenPixels first;
  test_support::WaitUntil(
      [&] {
        first = win32_test::ReadScreen();
        return MeanBrightness(first) > 20.0;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(250));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const win32_test::ScreenPixels second = win32_test::ReadScreen();
  KeepScreenshot(first, "run-1.png");
  KeepScreenshot(second, "run-2.png");
  EXPECT_GT(MeanBrightness(first), 20.0) << "the scene is not black";
  // The sea and the birds move: a good share of the screen changes between two looks.
  EXPECT_GT(ChangedPixels(first, second), first.pixels.size() / 100);
  EXPECT_EQ(SettingsCount(), 12u);
  EXPECT_EQ(scr.WaitForExit(0), -1) << "the run ended by itself";

  win32_test::PressKey(VK_ESCAPE);
  EXPECT_EQ(scr.WaitForExit(15000), 0);
}

// A small window of ours, as the display control panel's preview pane.
class PreviewPane {
 public:
  PreviewPane() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"LagooniaTestPreviewPane";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"Preview", WS_POPUP, 100, 100, 154, 116, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~PreviewPane() { DestroyWindow(window_); }
  HWND Get() const { return window_; }
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

 private:
  HWND window_;
};

// What the picture looks like in the pane is checked in the backend's own test (ForeignWindowTest):
// under Wine, drawing into another process's window does not reach the screen.
TEST(ScrProgramTest, PreviewWaitsUntilTheGivenWindowIsVisibleThenEnds) {
  PreviewPane pane;
  ASSERT_NE(pane.Get(), nullptr);
  ScrProcess scr("/p " + std::to_string(reinterpret_cast<std::uintptr_t>(pane.Get())));
  for (int i = 0; i < 10; ++i) {
    pane.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(scr.WaitForExit(0), -1) << "ended before the window was visible";
  ShowWindow(pane.Get(), SW_SHOWNOACTIVATE);
  UpdateWindow(pane.Get());
  pane.Pump();
  EXPECT_EQ(scr.WaitForExit(10000), 0);
}

TEST(ScrProgramTest, PreviewOfAWindowThatIsGoneEnds) {
  HWND gone = nullptr;
  {
    PreviewPane pane;
    gone = pane.Get();
  }
  ScrProcess scr("/p " + std::to_string(reinterpret_cast<std::uintptr_t>(gone)));
  EXPECT_EQ(scr.WaitForExit(10000), 0);
}

TEST(ScrProgramTest, PreviewWithoutAWindowNumberEndsWithTheExceptionReport) {
  ScrProcess scr("/p abc");
  const std::uintptr_t report = win32_test::WaitForWindow(scr.Id(), L"Lagoonia", 20000);
  ASSERT_NE(report, 0u) << "no message box";
  PostMessageW(reinterpret_cast<HWND>(report), WM_CLOSE, 0, 0);
  EXPECT_EQ(scr.WaitForExit(15000), 0);
}

TEST(ScrProgramTest, SettingsModeShowsTheDialogWhichWritesTheDefaultsOnAFirstRun) {
  RemoveSettings();
  // A number that names no window: the dialog has no owner.
  ScrProcess scr("/c:1234");
  const std::uintptr_t dialog = win32_test::WaitForWindow(scr.Id(), L"Screensaver Configuration", 20000);
  ASSERT_NE(dialog, 0u) << "no window titled \"Screensaver Configuration\"";
  EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(dialog), GW_OWNER), nullptr);
  EXPECT_EQ(SettingsCount(), 12u);
  PostMessageW(reinterpret_cast<HWND>(dialog), WM_CLOSE, 0, 0);
  EXPECT_EQ(scr.WaitForExit(15000), 0);
}

// The display control panel's "Settings" button starts the program with /c:<its window>.
TEST(ScrProgramTest, SettingsModeIsOwnedByTheGivenWindowAndDisablesItWhileOpen) {
  PreviewPane panel;
  ShowWindow(panel.Get(), SW_SHOWNOACTIVATE);
  ScrProcess scr("/c:" + std::to_string(reinterpret_cast<std::uintptr_t>(panel.Get())));
  std::uintptr_t dialog = 0;
  for (int i = 0; i < 200 && dialog == 0; ++i) {
    panel.Pump();
    dialog = win32_test::WaitForWindow(scr.Id(), L"Screensaver Configuration", 100);
  }
  ASSERT_NE(dialog, 0u) << "no window titled \"Screensaver Configuration\"";
  EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(dialog), GW_OWNER), panel.Get());
  EXPECT_FALSE(IsWindowEnabled(panel.Get())) << "the owner takes input while the dialog is open";
  PostMessageW(reinterpret_cast<HWND>(dialog), WM_CLOSE, 0, 0);
  long code = -1;
  for (int i = 0; i < 300 && code == -1; ++i) {
    panel.Pump();
    code = scr.WaitForExit(50);
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(IsWindowEnabled(panel.Get())) << "the owner stays disabled after the dialog closed";
}

TEST(ScrProgramTest, PasswordChangeCallsTheSystemsDialogAndEnds) {
  PreviewPane owner;
  ScrProcess scr("/a " + std::to_string(reinterpret_cast<std::uintptr_t>(owner.Get())));
  // MPR.DLL is there: its password dialog is called, and the program ends without a message.
  long code = -1;
  for (int i = 0; i < 300 && code == -1; ++i) {
    owner.Pump();
    code = scr.WaitForExit(50);
  }
  EXPECT_EQ(code, 0);
}

}  // namespace
