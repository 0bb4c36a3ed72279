#pragma once
// Colours and sizes of the dialog, in one place.
#include <FL/Enumerations.H>

namespace dialog {

inline constexpr int kClientWidth = 539;
inline constexpr int kClientHeight = 576;

inline Fl_Color FormColor() { return fl_rgb_color(107, 112, 133); }
// The form's font colour, which its labels take over.
inline Fl_Color TextColor() { return fl_rgb_color(89, 93, 114); }
inline Fl_Color HeaderTextColor() { return fl_rgb_color(200, 202, 210); }
// The tab pages and the controls on them.
inline Fl_Color PageColor() { return fl_rgb_color(236, 237, 241); }
inline Fl_Color TabColor() { return fl_rgb_color(196, 199, 211); }

inline constexpr int kFormFontSize = 13;
inline constexpr int kSmallFontSize = 11;

}  // namespace dialog
