#pragma once
// Fonts and brushes that give themselves back to GDI when they go.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace dialog::win32 {

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;

// A font of `pixels` character height (the em, without the leading).
Font MakeFont(const wchar_t* face, int pixels, bool bold = false, bool underline = false);
Brush MakeBrush(COLORREF color);

}  // namespace dialog::win32
