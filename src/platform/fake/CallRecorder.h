#pragma once
// The display layer's test double: attached to a software display, it records every call with
// its parameters ("primary.Flip(null,0)") and can make any call answer a chosen result instead
// of running.
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DisplayCallHook.h"

namespace platform {

class CallRecorder final : public DisplayCallHook {
 public:
  // The next `times` calls whose "object.Operation" or "Operation" equals `call` answer
  // `result` without running. Results queue up in the order given.
  void FailCall(const std::string& call, HRESULT result, int times = 1);

  // Records the call and returns the forced result, or DD_OK to let it run.
  HRESULT OnCall(const std::string& object, const std::string& operation, const std::string& args) override;
  // Records a call of another test double, which has no result to force.
  void Record(const std::string& object, const std::string& operation, const std::string& args);
  // Called with each recorded call as it happens (outside the recorder's lock), so a test can
  // look at the rest of the system at that moment.
  void SetObserver(std::function<void(const std::string& call)> observer);

  std::vector<std::string> Calls() const;
  // Calls whose text starts with `prefix`, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::map<std::string, std::deque<HRESULT>> forced_;
  std::function<void(const std::string&)> observer_;
};

}  // namespace platform
