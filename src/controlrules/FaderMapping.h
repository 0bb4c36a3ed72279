#pragma once
// The fader's geometry as plain arithmetic, so it can be checked without a window. All
// divisions are on signed integers and truncate toward zero.

namespace widgets {

inline constexpr int kFaderMinimum = 0;
inline constexpr int kFaderMaximum = 256;

// The value for the pointer at control x-coordinate `x` while dragging:
// ((x - knobWidth / 2) * 256) / (groundWidth - knobWidth), clamped to 0..256.
// Without travel (a knob at least as wide as the track, or no pictures yet) there is no
// position to map, so the result is empty and the drag changes nothing.
struct FaderDragResult {
  bool mapped = false;
  int value = 0;
};
FaderDragResult FaderValueAt(int x, int groundWidth, int knobWidth);

// Where the knob is drawn inside a control of `width` x `height`. The value is taken as
// stored: a value beyond 256 puts the knob beyond the track's right end.
int FaderKnobLeft(int width, int knobWidth, int value);
int FaderKnobTop(int height, int knobHeight);

}  // namespace widgets
