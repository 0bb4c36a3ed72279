#pragma once
// Waits for something another thread, process or server does: polls the condition until it
// holds or the limit has passed, and says which.
#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(30),
                      std::chrono::milliseconds step = std::chrono::milliseconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace test_support
