/*
 * Holds the presenter's state and the last shown frame, all under one mutex. Present passes each
 * source row through the software gamma ramp into the stored frame and counts the frame;
 * CopyLastFrame and LastFrame read that copy back. BeginFullScreen or CoverScreen enters full
 * screen and records the mode size. EndFullScreen clears both flags and resets the ramp to
 * identity.
 */
#include "platform/fake/HeadlessPresenter.h"

namespace platform {

bool HeadlessPresenter::BeginFullScreen(int width, int height) {
  std::lock_guard lock(mutex_);
  // Once refusing, the mode size and the full-screen flag keep their earlier values.
  if (refuseFullScreen_) return false;
  fullScreen_ = true;
  modeWidth_ = width;
  modeHeight_ = height;
  // This only reserves capacity; Present resizes the buffer to the frame that is actually shown.
  frame_.pixels.reserve(static_cast<std::size_t>(width) * height);
  return true;
}

bool HeadlessPresenter::CoverScreen(int width, int height) {
  std::lock_guard lock(mutex_);
  fullScreen_ = true;
  coversScreen_ = true;
  modeWidth_ = width;
  modeHeight_ = height;
  return true;
}

void HeadlessPresenter::RefuseFullScreen() {
  std::lock_guard lock(mutex_);
  refuseFullScreen_ = true;
}

bool HeadlessPresenter::CoversScreen() const {
  std::lock_guard lock(mutex_);
  return coversScreen_;
}

void HeadlessPresenter::EndFullScreen() {
  std::lock_guard lock(mutex_);
  fullScreen_ = false;
  coversScreen_ = false;
  // Frames presented after leaving full screen pass through unchanged.
  gamma_.SetRamp(SoftwareGamma::IdentityRamp());
}

void HeadlessPresenter::Present(const std::uint32_t* pixels, int width, int height, int pitch) {
  std::lock_guard lock(mutex_);
  frame_.width = width;
  frame_.height = height;
  frame_.pixels.resize(static_cast<std::size_t>(width) * height);
  // `pitch` is counted in pixels, because it offsets a uint32_t pointer, and the stored frame is
  // packed at `width` per row. For 640 x 480 at pitch 1024, source row 2 starts at pixel 2048 and
  // lands at 1280.
  for (int y = 0; y < height; ++y) {
    gamma_.Apply(pixels + static_cast<std::ptrdiff_t>(y) * pitch,
                 frame_.pixels.data() + static_cast<std::ptrdiff_t>(y) * width, width);
  }
  ++frame_.frameNumber;
}

bool HeadlessPresenter::GetGammaRamp(DDGAMMARAMP& ramp) {
  std::lock_guard lock(mutex_);
  ramp = gamma_.Ramp();
  return true;
}

bool HeadlessPresenter::SetGammaRamp(const DDGAMMARAMP& ramp) {
  std::lock_guard lock(mutex_);
  gamma_.SetRamp(ramp);
  return true;
}

bool HeadlessPresenter::CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  std::lock_guard lock(mutex_);
  // Before the first Present there is nothing to copy, and the outputs are left untouched.
  if (frame_.frameNumber == 0) return false;
  pixels = frame_.pixels;
  width = frame_.width;
  height = frame_.height;
  return true;
}

FrameSnapshot HeadlessPresenter::LastFrame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

bool HeadlessPresenter::InFullScreen() const {
  std::lock_guard lock(mutex_);
  return fullScreen_;
}

int HeadlessPresenter::FullScreenWidth() const {
  std::lock_guard lock(mutex_);
  return modeWidth_;
}

int HeadlessPresenter::FullScreenHeight() const {
  std::lock_guard lock(mutex_);
  return modeHeight_;
}

std::uint64_t HeadlessPresenter::FramesPresented() const {
  std::lock_guard lock(mutex_);
  return frame_.frameNumber;
}

}  // namespace platform
