#pragma once
// A connection of ours to the X server, and the program's one trap for X errors. Xlib hands
// every protocol error of the process to one handler; ours finds the connection by its Display
// and leaves the error there, so each connection knows what went wrong with its own requests
// and nothing is kept in globals. Errors of a window that another program destroyed are
// expected (a daemon may take its window away at any moment): they are noted, never printed,
// never fatal. A lost connection marks the connection lost instead of ending the process.
// A connection is used by one thread at a time.
#include <X11/Xlib.h>

#include <memory>
#include <vector>

namespace platform {

class XConnection {
 public:
  // Nothing when no X display can be opened.
  static std::unique_ptr<XConnection> Open();
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* Raw() const { return display_; }
  // The descriptor to wait on for the server's events.
  int Descriptor() const { return ConnectionNumber(display_); }
  Window Root() const { return DefaultRootWindow(display_); }

  // Runs `request` (which returns false when it failed by itself) and waits for the server's
  // answer; false when an X error came for it or the connection is lost.
  template <typename Request>
  bool Checked(Request&& request) {
    if (lost_) return false;
    trapFrom_ = NextRequest(display_);
    trapFailed_ = false;
    const bool done = request();
    XSync(display_, False);
    trapFrom_ = 0;
    return done && !trapFailed_ && !lost_;
  }

  // True once an X error said that this window (or drawable) does not exist.
  bool Vanished(XID resource) const;
  bool Lost() const { return lost_; }

 private:
  explicit XConnection(Display* display);
  static XConnection* Of(Display* display);
  static int HandleError(Display* display, XErrorEvent* error);
  static int HandleIOError(Display* display);
  static void ConnectionLost(Display* display, void* self);
  void Note(const XErrorEvent& error);

  Display* display_;
  unsigned long trapFrom_ = 0;  // first request of the running Checked call; 0: none
  bool trapFailed_ = false;
  bool lost_ = false;
  std::vector<XID> vanished_;
};

}  // namespace platform
