/*
 * Starts lagoonia.scr through CreateProcessW with a Windows path and keeps only the process handle
 * and id. WaitForExit and the destructor both work through that handle; the destructor ends a
 * program that still runs. WaitForWindow polls the top-level windows for a visible one owned by
 * the process id. PressKey injects system keyboard input.
 */
#include "ScrProcess.h"

#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace win32_test {
namespace {

// The program's path as Windows sees it: this machine's files are drive Z: under Wine.
std::wstring ProgramPath() {
  // Each char of LAGOONIA_EXE is widened on its own, so only ASCII paths come out right.
  // "/b/lagoonia.scr" becomes "Z:\b\lagoonia.scr".
  std::wstring path = L"Z:";
  for (const char c : std::string(LAGOONIA_EXE)) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

struct WindowSearch {
  DWORD process;
  const std::wstring* title;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<WindowSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Returning TRUE moves on to the next window; FALSE, below, stops the enumeration at the first
  // match.
  if (process != search.process || !IsWindowVisible(window)) return TRUE;
  if (!search.title->empty()) {
    wchar_t title[256] = {};
    // Titles longer than 255 characters are cut off, so they never match.
    GetWindowTextW(window, title, 256);
    if (*search.title != title) return TRUE;
  }
  search.found = window;
  return FALSE;
}

}  // namespace

ScrProcess::ScrProcess(const std::string& arguments) {
  const std::wstring program = ProgramPath();
  // The program path is quoted so spaces in it do not split the command line. The arguments are
  // widened byte by byte.
  std::wstring line = L"\"" + program + L"\" " + std::wstring(arguments.begin(), arguments.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION information{};
  // line.data() is passed as a writable buffer because CreateProcessW may change the command line
  // it is given.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &information)) {
    throw std::runtime_error("cannot start lagoonia.scr: error " + std::to_string(GetLastError()));
  }
  // The thread handle is never used, so it is closed at once.
  CloseHandle(information.hThread);
  process_ = information.hProcess;
  id_ = information.dwProcessId;
}

ScrProcess::~ScrProcess() {
  // A zero wait only asks whether the process still runs. A running one is ended with code 1 and
  // given up to 5 s to go before the handle closes.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

long ScrProcess::WaitForExit(unsigned long milliseconds) {
  // Both a timeout and a failed wait give -1.
  if (WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return static_cast<long>(code);
}

std::uintptr_t WaitForWindow(std::uint32_t id, const std::wstring& title, unsigned long milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // With 0 ms the deadline has already passed, so no search is made and 0 is returned.
  while (std::chrono::steady_clock::now() < deadline) {
    WindowSearch search{id, &title, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return reinterpret_cast<std::uintptr_t>(search.found);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

void PressKey(unsigned virtualKey) {
  INPUT keys[2] = {};
  keys[0].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = static_cast<WORD>(virtualKey);
  keys[1] = keys[0];
  // The second event is the same key released, so the key goes down and then up.
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

}  // namespace win32_test
