#include "platform/x11/HostedWindow.h"

#include "platform/x11/XWindowTarget.h"

namespace platform {

HostedWindow::HostedWindow(std::uint64_t window) : window_(window) {}

HostedWindow::~HostedWindow() = default;

bool HostedWindow::BeginFullScreen(int width, int height) {
  std::lock_guard lock(mutex_);
  if (!target_) target_ = XWindowTarget::Open(window_);
  if (!target_ || target_->Gone()) return false;
  frame_.Reset(width, height);
  target_->Invalidate();
  showing_ = true;
  return true;
}

void HostedWindow::EndFullScreen() {
  std::lock_guard lock(mutex_);
  showing_ = false;
  frame_.gamma.SetRamp(SoftwareGamma::IdentityRamp());
}

void HostedWindow::Present(const std::uint32_t* pixels, int width, int height, int pitch) {
  std::lock_guard lock(mutex_);
  frame_.Store(pixels, width, height, pitch);
  if (showing_) target_->Show(frame_);
}

bool HostedWindow::GetGammaRamp(DDGAMMARAMP& ramp) {
  std::lock_guard lock(mutex_);
  ramp = frame_.gamma.Ramp();
  return true;
}

bool HostedWindow::SetGammaRamp(const DDGAMMARAMP& ramp) {
  std::lock_guard lock(mutex_);
  frame_.gamma.SetRamp(ramp);
  return true;
}

bool HostedWindow::CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  std::lock_guard lock(mutex_);
  return frame_.CopyShown(pixels, width, height);
}

}  // namespace platform
