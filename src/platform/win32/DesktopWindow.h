#pragma once
// One top-level window on the Windows desktop, in plain terms: its input goes to a
// DesktopWindowInput on the main thread, and what it shows is a DIB section of the client
// area's size (the canvas), copied to the screen with BitBlt. Also the display's gamma ramp,
// the cursor and message boxes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::win32 {

class MessageQueue;

class DesktopWindowInput {
 public:
  virtual ~DesktopWindowInput() = default;
  virtual void KeyDown(unsigned virtualKey) = 0;
  virtual void KeyPress(char character) = 0;
  virtual void MouseMove(int x, int y) = 0;
  virtual void CloseRequest() = 0;
  // A frame was published for this window (RequestFrame); show it.
  virtual void ShowFrame() = 0;
};

class DesktopWindow {
 public:
  DesktopWindow(MessageQueue& queue, DesktopWindowInput& input);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  DesktopWindowInput& Input() { return input_; }
  MessageQueue& Queue() { return queue_; }
  void* Handle() const { return window_; }

  void SetCaption(const std::wstring& caption);
  void SetVisible(bool visible);
  void SetClientSize(int width, int height);
  void SetBorderless(bool borderless);
  void SetCursorHidden(bool hidden) { cursorHidden_ = hidden; }
  bool CursorHidden() const { return cursorHidden_; }

  // Borderless over the whole primary monitor, above every other window, with the input.
  void CoverPrimaryMonitor();
  // A window with a caption whose client area has this size, centred, with the input.
  void ShowWindowed(int width, int height);
  // Back to an ordinary window, no longer above the others.
  void LeaveScreen();

  // Any thread: asks the main thread to call the input's ShowFrame (one request at a time).
  void RequestFrame();
  void FrameRequestTaken();

  // The canvas, made (again) for the client area's size: false when the window has none.
  bool PrepareCanvas(int& width, int& height);
  std::uint8_t* CanvasPixels() const { return canvasPixels_; }
  std::ptrdiff_t CanvasPitch() const { return static_cast<std::ptrdiff_t>(canvasWidth_) * 4; }
  void ClearCanvas();
  // Copies this area of the canvas to the screen.
  void ShowCanvas(int x, int y, int width, int height);
  // The window procedure's WM_PAINT: the canvas as it stands.
  void Paint();

 private:
  void ReleaseCanvas();

  MessageQueue& queue_;
  DesktopWindowInput& input_;
  void* window_ = nullptr;  // HWND
  bool cursorHidden_ = false;
  long frameRequested_ = 0;  // interlocked
  void* canvasDc_ = nullptr;
  void* canvasBitmap_ = nullptr;
  void* canvasPrevious_ = nullptr;
  std::uint8_t* canvasPixels_ = nullptr;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
};

// The display's gamma ramp: 768 levels, red then green then blue. False where the display has
// none that can be read or set (the system also refuses ramps far from the identity).
bool ReadDisplayGamma(std::uint16_t* ramp);
bool WriteDisplayGamma(const std::uint16_t* ramp);

// ShowCursor: the system's display count after the change.
int ChangeCursorCount(bool show);
void ShowDesktopMessageBox(const std::wstring& caption, const std::wstring& text);

// The system timer's finest resolution while it lives, so the frame clock's sleeps end on time.
class FineTimerResolution {
 public:
  FineTimerResolution();
  ~FineTimerResolution();
  FineTimerResolution(const FineTimerResolution&) = delete;
  FineTimerResolution& operator=(const FineTimerResolution&) = delete;

 private:
  bool set_ = false;
};

}  // namespace platform::win32
