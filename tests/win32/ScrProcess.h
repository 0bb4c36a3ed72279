#pragma once
// lagoonia.scr started as Windows starts a screensaver, for the end-to-end tests.
#include <cstdint>
#include <string>

namespace win32_test {

class ScrProcess {
 public:
  // Starts the program with the command-line arguments `arguments` ("/s", "/p 1234").
  explicit ScrProcess(const std::string& arguments);
  ~ScrProcess();  // ends the program if it still runs
  ScrProcess(const ScrProcess&) = delete;
  ScrProcess& operator=(const ScrProcess&) = delete;

  // The exit code once the program has ended within `milliseconds`; -1 if it still runs.
  long WaitForExit(unsigned long milliseconds);
  std::uint32_t Id() const { return id_; }

 private:
  void* process_ = nullptr;
  std::uint32_t id_ = 0;
};

// A top-level window of the process `id` that is visible, with the title `title` when one is
// given; 0 when none appears within `milliseconds`.
std::uintptr_t WaitForWindow(std::uint32_t id, const std::wstring& title, unsigned long milliseconds);

// Types a key as the user would (to the window that has the input).
void PressKey(unsigned virtualKey);

}  // namespace win32_test
