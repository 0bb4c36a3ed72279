/*
 * ReadScreen copies the primary screen into a 32-bit DIB section and returns its pixels row by row
 * from the top left, each as 0xRRGGBB.
 */
#include "ScreenPixels.h"

#include <windows.h>

namespace win32_test {

ScreenPixels ReadScreen() {
  ScreenPixels screen;
  screen.width = GetSystemMetrics(SM_CXSCREEN);
  screen.height = GetSystemMetrics(SM_CYSCREEN);
  screen.pixels.assign(static_cast<std::size_t>(screen.width) * screen.height, 0);
  HDC desktop = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(desktop);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = screen.width;
  // A negative height makes the DIB top-down, so pixel (x, y) sits at index y * width + x.
  info.bmiHeader.biHeight = -screen.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, screen.width, screen.height, desktop, 0, 0, SRCCOPY);
  // GDI may batch the copy, so it is flushed before the bits are read.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  // The mask clears the top byte, which BitBlt leaves undefined, so pixels compare equal to plain
  // colour values.
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = pixels[i] & 0xFFFFFF;
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, desktop);
  return screen;
}

}  // namespace win32_test
