#pragma once
// The display layer over software surfaces of 32-bit pixels. Flips hand the finished front
// surface to the presenter of the window that took the display. A call hook attached to the
// driver (the tests' recorder) sees every call and can make any call fail.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/DisplayCallHook.h"
#include "platform/DisplayDriver.h"

namespace platform {

struct SoftwareDisplayState;

// How the test double writes a window in its call records.
std::string WindowText(HWND window);

class SoftwareDisplayDriver final : public DisplayDriver {
 public:
  struct Options {
    int monitors = 1;
    int enumeratedDevices = 1;  // devices reported by DirectDrawEnumerateExA
    bool enumerationAvailable = true;
    bool gammaSupported = true;
    // Drawn off-screen surfaces kept packed where that saves memory; the pixels are the same
    // either way.
    bool packDrawnSurfaces = true;
  };

  SoftwareDisplayDriver();
  explicit SoftwareDisplayDriver(const Options& options);
  ~SoftwareDisplayDriver() override;

  HRESULT DirectDrawCreate(const GUID* device, IDirectDraw** result, void* outer) override;
  HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD flags) override;
  int MonitorCount() override;

  // Attaches the test double (or detaches it with null). The recorder must outlive the calls.
  void AttachRecorder(DisplayCallHook* recorder);
  // The system takes the memory of every surface: they report DDERR_SURFACELOST until restored.
  void LoseSurfaces();
  // Surfaces alive now, of every DirectDraw object of this driver.
  int LiveSurfaces() const;
  // Memory that the pixels of those surfaces hold.
  std::size_t PixelBytes() const;
  // Memory kept, beside those, for the next off-screen surfaces to be drawn; let go at a flip.
  std::size_t SpareBytes() const;

 private:
  Options options_;
  std::shared_ptr<SoftwareDisplayState> state_;
};

}  // namespace platform
