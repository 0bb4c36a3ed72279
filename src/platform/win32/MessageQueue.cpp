/*
 * Runs the main thread's message loop for the registered desktop windows, plus a hidden
 * message-only window that Wake posts to from any thread. Pump first handles what window
 * procedures recorded, optionally blocks until input arrives, then drains the queue. Quit and wake
 * messages become DesktopEvents calls. Frame, key, character and mouse-move messages for
 * registered windows go straight to the window's input and are never dispatched. Every other
 * message is dispatched, and the records it produces are handled right after that dispatch, so
 * handlers run in Pump's frame rather than inside a window procedure.
 */
#include "platform/win32/MessageQueue.h"

#include <windows.h>

#include "platform/win32/DesktopWindow.h"

namespace platform::win32 {
namespace {

// WM_APP and above are free for the program's own messages, so these two cannot clash with system
// ones.
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT kFrameMessage = WM_APP + 2;
constexpr const wchar_t* kMessageWindowClass = L"LagooniaMessages";

}  // namespace

unsigned MessageQueue::FrameMessage() { return kFrameMessage; }

MessageQueue::MessageQueue() {
  // Our windows measure the screen in its real pixels, not in scaled ones.
  SetProcessDPIAware();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kMessageWindowClass;
  RegisterClassW(&windowClass);
  // HWND_MESSAGE makes a message-only window: it takes posted messages but is never shown.
  // DefWindowProcW is enough because Pump takes its wake message before dispatch.
  messageWindow_ = CreateWindowExW(0, kMessageWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
}

MessageQueue::~MessageQueue() {
  if (messageWindow_ != nullptr) DestroyWindow(static_cast<HWND>(messageWindow_));
}

void MessageQueue::Wake() { PostMessageW(static_cast<HWND>(messageWindow_), kWakeMessage, 0, 0); }

// The entry is erased only while the handle still maps to this window, so a handle already taken
// over by another window keeps its entry. Records naming the window are dropped, so HandleRecorded
// is not handed it afterwards.
void MessageQueue::Unregister(void* handle, DesktopWindow* window) {
  auto found = windows_.find(handle);
  if (found != windows_.end() && found->second == window) windows_.erase(found);
  std::erase_if(recorded_, [&](const RecordedMessage& message) { return message.window == window; });
}

DesktopWindow* MessageQueue::WindowOf(void* handle) const {
  auto found = windows_.find(handle);
  return found != windows_.end() ? found->second : nullptr;
}

void MessageQueue::HandleRecorded(DesktopEvents& events) {
  while (!recorded_.empty()) {
    // The record is copied and popped before its handler runs, so a handler that throws has
    // already consumed it. Records a handler adds are picked up by the same loop.
    const RecordedMessage message = recorded_.front();
    recorded_.pop_front();
    switch (message.kind) {
      case Recorded::Activated: events.Activated(); break;
      case Recorded::Deactivated: events.Deactivated(); break;
      case Recorded::QuitRequested: events.QuitRequested(); break;
      case Recorded::Close:
        if (message.window != nullptr) message.window->Input().CloseRequest();
        break;
    }
  }
}

void MessageQueue::Pump(DesktopEvents& events, bool wait) {
  HandleRecorded(events);
  MSG message{};
  // PM_NOREMOVE only looks. MWMO_INPUTAVAILABLE makes the wait return even for input already seen
  // by an earlier peek, so a message left in the queue cannot stall the wait.
  if (wait && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The loop goes on after a quit, so the rest of the queue is still drained in this call.
    if (message.message == WM_QUIT) {
      events.QuitRequested();
      continue;
    }
    if (message.hwnd == messageWindow_ && message.message == kWakeMessage) {
      events.Woken();
      continue;
    }
    DesktopWindow* window = WindowOf(message.hwnd);
    if (window != nullptr) {
      switch (message.message) {
        case kFrameMessage:
          window->FrameRequestTaken();
          window->Input().ShowFrame();
          continue;
        case WM_KEYDOWN:
          TranslateMessage(&message);  // the typed character follows as WM_CHAR
          window->Input().KeyDown(static_cast<unsigned>(message.wParam));
          continue;
        case WM_CHAR:
          // Only characters below 0x80 reach KeyPress. Any other character message is dropped
          // without dispatch.
          if (message.wParam < 0x80) window->Input().KeyPress(static_cast<char>(message.wParam));
          continue;
        case WM_MOUSEMOVE:
          // The casts to short keep negative coordinates, e.g. a low word of 0xFFFB gives -5
          // rather than 65531.
          window->Input().MouseMove(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)));
          continue;
        default:
          break;
      }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // The dispatch may have run a window procedure that called Record, so its records are handled
    // before the next message.
    HandleRecorded(events);
  }
}

}  // namespace platform::win32
