#pragma once
// A window's picture in memory shared with the X server. A frame is written into it and shown
// with one request that needs no answer: SDL's own window surface waits for the server after
// every update, and that wait is a wake-up of the main thread each frame. The server says when
// it has read the picture (a completion event, looked for without waiting); until then the
// picture is not written again.
// Main thread only, over a connection of its own.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class XShmTarget {
 public:
  // Nothing when the server shares no memory with us (a remote display) or cannot be reached.
  static std::unique_ptr<XShmTarget> Open(Window window);
  ~XShmTarget();
  XShmTarget(const XShmTarget&) = delete;
  XShmTarget& operator=(const XShmTarget&) = delete;

  // A picture of width x height, black; the same picture when the size is unchanged. False
  // when it cannot be made (the target is then unusable).
  bool Resize(int width, int height);

  // True while the server may still be reading the picture shown last.
  bool Busy();

  // Makes the whole picture black.
  void Clear();
  std::uint8_t* Pixels() const;
  std::ptrdiff_t Pitch() const;
  // Makes the area's 0x00RRGGBB pixels the window's own format.
  void Convert(int x, int y, int width, int height);
  // Shows the area of the picture at the same place in the window.
  void Show(int x, int y, int width, int height);

 private:
  XShmTarget(Display* display, Window window);
  void Release();

  Display* display_;
  Window window_;
  GC gc_ = nullptr;
  int completionType_ = 0;
  Visual* visual_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool attached_ = false;
  int busyChecks_ = 0;  // consecutive checks that found the last picture still being read
  bool pending_ = false;
};

}  // namespace platform
