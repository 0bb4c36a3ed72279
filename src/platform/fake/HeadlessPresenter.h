#pragma once
// Keeps the last presented frame in memory, for tests and for the frame dump.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/FramePresenter.h"
#include "platform/SoftwareGamma.h"

namespace platform {

struct FrameSnapshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // as shown: after the gamma ramp
  std::uint64_t frameNumber = 0;      // frames presented so far; 0: none yet
};

class HeadlessPresenter final : public FramePresenter {
 public:
  bool BeginFullScreen(int width, int height) override;
  bool CoverScreen(int width, int height) override;
  void EndFullScreen() override;
  void Present(const std::uint32_t* pixels, int width, int height, int pitch) override;
  bool GetGammaRamp(DDGAMMARAMP& ramp) override;
  bool SetGammaRamp(const DDGAMMARAMP& ramp) override;
  bool CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) override;

  // From now on BeginFullScreen refuses, as a display without the mode would.
  void RefuseFullScreen();

  FrameSnapshot LastFrame() const;
  bool InFullScreen() const;
  bool CoversScreen() const;  // showing through CoverScreen
  int FullScreenWidth() const;
  int FullScreenHeight() const;
  std::uint64_t FramesPresented() const;

 private:
  mutable std::mutex mutex_;
  FrameSnapshot frame_;
  SoftwareGamma gamma_;
  bool fullScreen_ = false;
  bool refuseFullScreen_ = false;
  bool coversScreen_ = false;
  int modeWidth_ = 0;
  int modeHeight_ = 0;
};

}  // namespace platform
