/*
 * Keeps a text log of calls and a queue of forced results for each call, all under one mutex.
 * OnCall records the call before it looks at the queues, so a call that is made to fail still
 * shows in the log. Record builds "object.Operation(args)" and passes it to the observer once the
 * lock is released. Clear empties the log and the queues but keeps the observer.
 */
#include "platform/fake/CallRecorder.h"

namespace platform {

void CallRecorder::FailCall(const std::string& call, HRESULT result, int times) {
  std::lock_guard lock(mutex_);
  // A `times` of zero or less queues nothing; a repeated FailCall adds its results behind those
  // already queued.
  for (int i = 0; i < times; ++i) forced_[call].push_back(result);
}

HRESULT CallRecorder::OnCall(const std::string& object, const std::string& operation,
                             const std::string& args) {
  Record(object, operation, args);
  std::lock_guard lock(mutex_);
  // The qualified key is tried first: with both "primary.Flip" and "Flip" queued, a flip on
  // primary uses up the qualified queue before the bare one answers.
  for (const std::string& key : {object + "." + operation, operation}) {
    auto found = forced_.find(key);
    if (found != forced_.end() && !found->second.empty()) {
      const HRESULT result = found->second.front();
      found->second.pop_front();
      return result;
    }
  }
  return DD_OK;
}

void CallRecorder::Record(const std::string& object, const std::string& operation, const std::string& args) {
  const std::string call = object + "." + operation + "(" + args + ")";
  // The observer is copied under the lock and called after it, so an observer that calls back into
  // the recorder does not deadlock on the non-recursive mutex.
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    observer = observer_;
  }
  if (observer) observer(call);
}

void CallRecorder::SetObserver(std::function<void(const std::string& call)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

std::vector<std::string> CallRecorder::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> CallRecorder::CallsStartingWith(const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> matching;
  for (const std::string& call : calls_) {
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  }
  return matching;
}

void CallRecorder::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  forced_.clear();
}

}  // namespace platform
