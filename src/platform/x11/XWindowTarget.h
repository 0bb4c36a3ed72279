#pragma once
// Frames shown in one X window over a connection of the target's own, from the thread that
// presents them: scaled to the window with the aspect kept, black bars around, the brightness
// ramp applied. The picture goes through memory shared with the server where the server
// offers MIT-SHM (one request that needs no answer: SDL's window surface waits for the server
// after every update), and through the socket where it does not.
// The target learns what it needs from the server's events, read without waiting each time a
// frame is shown: the window's size (ConfigureNotify), exposures, the end of the window
// (DestroyNotify, or an X error naming it) and when the server has read the shared picture (a
// completion; until then the picture is not written again). Nothing ever blocks on the
// connection, so it wakes no thread.
// Used by one thread at a time: its owner's lock keeps the frame thread and the main thread
// apart.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FrameScaler.h"
#include "platform/PublishedFrame.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XPixelFormat.h"

namespace platform {

class XWindowTarget {
 public:
  // Nothing when no X display can be opened or the window does not exist.
  static std::unique_ptr<XWindowTarget> Open(std::uint64_t window);
  ~XWindowTarget();
  XWindowTarget(const XWindowTarget&) = delete;
  XWindowTarget& operator=(const XWindowTarget&) = delete;

  // Shows the frame: the whole window after a change of size, an exposure or Invalidate, else
  // only the frame's area. A frame that comes while the server still reads the last picture
  // is left out (the next one comes soon).
  void Show(const PublishedFrame& frame);
  // The next frame is drawn over the whole window, bars included.
  void Invalidate() { fullRedraw_ = true; }
  // The window was destroyed (or the connection to the server lost).
  bool Gone() const;
  // Takes the window (a top-level one) off the screen at once.
  void Withdraw();

 private:
  XWindowTarget(std::unique_ptr<XConnection> x, Window window, const XWindowAttributes& attributes);
  void ReadEvents();
  // A picture of the window's size; false when none can be had.
  bool Prepare();
  bool MakeSharedPicture();
  bool MakePlainPicture();
  void Release();
  // True while the server may still be reading the shared picture shown last.
  bool Busy();
  std::uint8_t* Pixels() const { return reinterpret_cast<std::uint8_t*>(image_->data); }
  void Send(int x, int y, int width, int height);

  std::unique_ptr<XConnection> x_;
  Window window_;
  Visual* visual_;
  int depth_;
  int width_;
  int height_;
  bool gone_ = false;
  bool fullRedraw_ = true;
  GC gc_ = nullptr;

  bool sharedMemory_;  // the server offers MIT-SHM and it has worked so far
  int completionType_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};  // the shared picture's memory
  bool attached_ = false;
  std::vector<std::uint32_t> plain_;  // the plain picture's memory
  std::optional<XPixelFormat> format_;
  bool pending_ = false;  // a shared picture was sent and its completion has not come
  int busyChecks_ = 0;    // consecutive frames that found it still being read
  bool warnedDepth_ = false;

  FrameScaler scaler_;
};

}  // namespace platform
