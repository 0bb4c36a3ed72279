#pragma once
// A horizontal slider drawn only from two pictures: the track (`Ground`) and a knob (`Knob`,
// its bottom-left colour transparent) that slides along it. `Value` runs from 0 (knob at the
// left end) to 256 (right end). No focus, no keyboard, no text.
//
// A press of any mouse button starts dragging and a release ends it; every pointer move while
// dragging maps the pointer to a value (clamped to 0..256) and fires `OnValueChanged`, even
// when the value stays the same. Setting `Value` in code stores it unclamped and fires nothing.
#include <cstdint>
#include <functional>

#include <FL/Fl_Widget.H>

#include "platform/ImageDecode.h"
#include "widgets/SkinPicture.h"

class TVHFADER : public Fl_Widget {
 public:
  // Made 100 x 100; a `Ground` picture then gives the size.
  TVHFADER(int x, int y);

  // Null is ignored. The control takes the track picture's size.
  void SetGround(const platform::DecodedImage* picture);
  // Null is ignored. The size stays.
  void SetKnob(const platform::DecodedImage* picture);
  const widgets::SkinPicture& Ground() const { return ground_; }
  const widgets::SkinPicture& Knob() const { return knob_; }

  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t value);

  bool Dragging() const { return dragging_; }

  std::function<void(TVHFADER& sender)> OnValueChanged;

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  void DragTo(int controlX);

  widgets::SkinPicture ground_;
  widgets::SkinPicture knob_;
  std::int32_t value_ = 256;
  bool dragging_ = false;
};
