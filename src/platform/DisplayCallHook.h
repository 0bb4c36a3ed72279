#pragma once
// How a test double watches the software display: it sees every call with its parameters
// before it runs, and may answer a chosen result in its place.
#include <string>

#include "platform/DDraw.h"

namespace platform {

class DisplayCallHook {
 public:
  virtual ~DisplayCallHook() = default;
  // DD_OK lets the call run; any other result is returned instead of running it.
  virtual HRESULT OnCall(const std::string& object, const std::string& operation, const std::string& args) = 0;
};

}  // namespace platform
