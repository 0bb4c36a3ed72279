#pragma once
// The entry points of the display layer: creating the DirectDraw object, enumerating display
// devices, counting monitors.
#include "platform/DDraw.h"

namespace platform {

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;
  // A DirectDraw object on a device, or on the primary display driver when `device` is null.
  virtual HRESULT DirectDrawCreate(const GUID* device, IDirectDraw** result, void* outer) = 0;
  // E_FAIL when the platform has no device enumeration ("ddraw.dll" missing).
  virtual HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context,
                                         DWORD flags) = 0;
  virtual int MonitorCount() = 0;
};

}  // namespace platform
