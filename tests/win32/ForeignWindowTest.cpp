// The preview's drawing into a window by its handle: nothing while the window is hidden, the
// picture unscaled at (0, 0) once it is visible, and a window that is gone is told apart.
#include <gtest/gtest.h>

#include <windows.h>
// Windows' headers make FindResource a macro; here it is the platform's function of that name.
#undef FindResource

#include "ScreenPixels.h"
#include "platform/ForeignWindow.h"
#include "platform/Resources.h"
#include "support/DecodedAsset.h"

namespace {

TEST(ForeignWindowTest, PreviewPictureLandsUnscaledInTheWindow) {
  const platform::DecodedImage picture = test_support::DecodedAsset("PREVIEWBMP");
  ASSERT_EQ(picture.width, 154);
  ASSERT_EQ(picture.height, 116);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = L"LagooniaTestPane";
  RegisterClassW(&windowClass);
  HWND pane = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP, 200, 150, 154, 116, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(pane, nullptr);
  const auto handle = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pane));

  auto display = platform::ForeignWindowDisplay::Open();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->State(handle), platform::ForeignWindowState::NotViewable);
  ShowWindow(pane, SW_SHOWNOACTIVATE);
  UpdateWindow(pane);
  EXPECT_EQ(display->State(handle), platform::ForeignWindowState::Viewable);
  // The preview draws every frame; a window that the system maps and clears a little later
  // (Wine's X11 driver does so on a busy machine) shows the picture from the next drawing on.
  std::size_t same = 0;
  for (int attempt = 0; attempt < 50 && same <= picture.pixels.size() * 95 / 100; ++attempt) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    ASSERT_TRUE(display->DrawPicture(handle, picture, 0, 0));
    const win32_test::ScreenPixels screen = win32_test::ReadScreen();
    same = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        same += screen.At(200 + x, 150 + y) == picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      }
    }
    if (same <= picture.pixels.size() * 95 / 100) Sleep(40);
  }
  EXPECT_GT(same, picture.pixels.size() * 95 / 100) << "the window does not show the preview picture";

  DestroyWindow(pane);
  EXPECT_EQ(display->State(handle), platform::ForeignWindowState::Gone);
  EXPECT_FALSE(display->DrawPicture(handle, picture, 0, 0));
}

}  // namespace
