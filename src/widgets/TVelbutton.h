#pragma once
// A push button drawn only from two pictures: `Ground_off` while released and `Ground_on`
// while a mouse button is held on it. The pictures carry the label; no focus, no keyboard.
// Every release of any mouse button fires `OnClick`, also when the pointer has left the
// button: there is no cancelling by moving away.
#include <functional>

#include <FL/Fl_Widget.H>

#include "platform/ImageDecode.h"
#include "controlrules/ButtonState.h"
#include "widgets/SkinPicture.h"

class TVelbutton : public Fl_Widget {
 public:
  // Made 100 x 100; each picture assigned then gives the size, so the last one decides.
  TVelbutton(int x, int y);

  // Null is ignored.
  void SetGround_on(const platform::DecodedImage* picture);
  void SetGround_off(const platform::DecodedImage* picture);
  const widgets::SkinPicture& Ground_on() const { return groundOn_; }
  const widgets::SkinPicture& Ground_off() const { return groundOff_; }

  // Whatever the flag, both pictures are switched to keying out their bottom-left colour.
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }

  bool Pressed() const { return pressed_; }

  std::function<void(TVelbutton& sender)> OnClick;

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  // Repaints and takes the state the event leads to, clicking when it says so.
  void Apply(widgets::ButtonEvent event);

  widgets::SkinPicture groundOn_;
  widgets::SkinPicture groundOff_;
  bool pressed_ = false;
  bool transparent_ = false;
};
