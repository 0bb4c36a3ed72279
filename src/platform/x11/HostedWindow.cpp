#include "platform/x11/HostedWindow.h"

#include "platform/Backends.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/StandardError.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/x11/XPixelLayout.h"

namespace platform {
namespace {

// Xlib's default handlers end the process. A window that the daemon destroys while we draw
// gives BadWindow, BadDrawable or BadMatch errors: expected, so they pass quietly; anything
// else is worth a line on standard error, never an exit.
int QuietXError(Display* display, XErrorEvent* error) {
  switch (error->error_code) {
    case BadWindow:
    case BadDrawable:
    case BadMatch:
    case BadGC:
    case BadValue:
      return 0;
    default: {
      char text[256] = {};
      XGetErrorText(display, error->error_code, text, sizeof text);
      platform::LogLine("X error: " + std::string(text) + " (request " + std::to_string(error->request_code) + ")");
      return 0;
    }
  }
}

int QuietXIOError(Display*) { return 0; }

}  // namespace

// Our own connection to the X server, used on the main thread only. A lost connection (the
// server went away with the session) asks for the same clean exit as SIGTERM.
class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) throw std::runtime_error("Cannot open the display");
    XSetErrorHandler(QuietXError);
    XSetIOErrorHandler(QuietXIOError);
    XSetIOErrorExitHandler(display_, &XConnection::ConnectionLost, this);
  }
  ~XConnection() {
    if (gc_ != nullptr && !lost_) XFreeGC(display_, gc_);
    // A lost connection cannot be closed any more; the process is ending anyway.
    if (!lost_) XCloseDisplay(display_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool Lost() const { return lost_; }

  // The window's size and visual now; false once it is gone.
  bool Attributes(Window window, XWindowAttributes& attributes) {
    if (lost_) return false;
    return XGetWindowAttributes(display_, window, &attributes) != 0;
  }

  // Shows `area` of the window-sized picture and fills the rest of the window black.
  void Put(Window window, const XWindowAttributes& attributes, std::vector<std::uint32_t>& pixels,
           int imageWidth, int imageHeight, int areaX, int areaY, int areaWidth, int areaHeight) {
    if (lost_) return;
    if (gc_ == nullptr) gc_ = XCreateGC(display_, window, 0, nullptr);
    XSetForeground(display_, gc_, BlackPixelOfScreen(attributes.screen));
    const XRectangle bars[4] = {
        {0, 0, static_cast<unsigned short>(imageWidth), static_cast<unsigned short>(areaY)},
        {0, static_cast<short>(areaY + areaHeight), static_cast<unsigned short>(imageWidth),
         static_cast<unsigned short>(imageHeight - areaY - areaHeight)},
        {0, static_cast<short>(areaY), static_cast<unsigned short>(areaX), static_cast<unsigned short>(areaHeight)},
        {static_cast<short>(areaX + areaWidth), static_cast<short>(areaY),
         static_cast<unsigned short>(imageWidth - areaX - areaWidth), static_cast<unsigned short>(areaHeight)}};
    for (const XRectangle& bar : bars) {
      if (bar.width > 0 && bar.height > 0) XFillRectangle(display_, window, gc_, bar.x, bar.y, bar.width, bar.height);
    }
    XImage* image = XCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(imageWidth),
                                 static_cast<unsigned>(imageHeight), 32, imageWidth * 4);
    if (image != nullptr) {
      if (image->bits_per_pixel == 32) {
        ConvertToPixelLayout(*image, *attributes.visual, reinterpret_cast<std::uint8_t*>(pixels.data()),
                             static_cast<std::ptrdiff_t>(imageWidth) * 4, areaX, areaY, areaWidth, areaHeight);
        XPutImage(display_, window, gc_, image, areaX, areaY, areaX, areaY, static_cast<unsigned>(areaWidth),
                  static_cast<unsigned>(areaHeight));
      } else if (!warnedDepth_) {
        warnedDepth_ = true;
        platform::LogLine("the window's visual (" + std::to_string(image->bits_per_pixel) +
                          " bits per pixel) is not supported");
      }
      image->data = nullptr;  // the pixels belong to the vector
      XDestroyImage(image);
    }
    XFlush(display_);
  }

 private:
  static void ConnectionLost(Display*, void* self) {
    static_cast<XConnection*>(self)->lost_ = true;
    std::raise(SIGTERM);
  }

  Display* display_;
  GC gc_ = nullptr;
  bool lost_ = false;
  bool warnedDepth_ = false;
};

std::uint64_t RootWindowId() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  const std::uint64_t root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

HostedWindow::HostedWindow(SdlWindowSystem& system, WindowEvents& events, std::uint64_t window)
    : system_(system), events_(events), window_(window), x_(std::make_unique<XConnection>()) {}

HostedWindow::~HostedWindow() { system_.ForgetHosted(this); }

bool HostedWindow::BeginFullScreen(int width, int height) {
  XWindowAttributes attributes;
  if (!x_->Attributes(static_cast<Window>(window_), attributes)) return false;
  std::lock_guard lock(frameMutex_);
  frame_.Reset(width, height);
  windowWidth_ = 0;
  showing_.store(true);
  return true;
}

void HostedWindow::EndFullScreen() {
  showing_.store(false);
  std::lock_guard lock(frameMutex_);
  frame_.gamma.SetRamp(SoftwareGamma::IdentityRamp());
}

void HostedWindow::Present(const std::uint32_t* pixels, int width, int height, int pitch) {
  {
    std::lock_guard lock(frameMutex_);
    frame_.Store(pixels, width, height, pitch);
  }
  // One event in the queue at a time: a slow main thread shows the newest frame, never a backlog.
  if (!framePending_.exchange(true)) {
    SDL_Event event{};
    event.type = system_.FrameEventType();
    event.user.code = SdlWindowSystem::kHostedFrameCode;
    SDL_PushEvent(&event);
  }
}

bool HostedWindow::GetGammaRamp(DDGAMMARAMP& ramp) {
  std::lock_guard lock(frameMutex_);
  ramp = frame_.gamma.Ramp();
  return true;
}

bool HostedWindow::SetGammaRamp(const DDGAMMARAMP& ramp) {
  std::lock_guard lock(frameMutex_);
  frame_.gamma.SetRamp(ramp);
  return true;
}

bool HostedWindow::CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  std::lock_guard lock(frameMutex_);
  return frame_.CopyShown(pixels, width, height);
}

void HostedWindow::ShowFrame() {
  framePending_.store(false);
  if (!showing_.load()) return;
  // Asked every frame: the daemon resizes the window when monitors come and go, and may
  // destroy it at any moment.
  XWindowAttributes attributes;
  if (!x_->Attributes(static_cast<Window>(window_), attributes)) return;
  if (attributes.width <= 0 || attributes.height <= 0) return;
  std::lock_guard lock(frameMutex_);
  if (!frame_.Showable()) return;
  if (attributes.width != windowWidth_ || attributes.height != windowHeight_ ||
      !scaler_.LaidOutFor(frame_.width, frame_.height)) {
    windowWidth_ = attributes.width;
    windowHeight_ = attributes.height;
    scaler_.Layout(windowWidth_, windowHeight_, frame_.width, frame_.height);
    image_.assign(static_cast<std::size_t>(windowWidth_) * windowHeight_, 0);
  }
  scaler_.Draw(frame_.pixels.data(), frame_.gamma, reinterpret_cast<std::uint8_t*>(image_.data()),
               static_cast<std::ptrdiff_t>(windowWidth_) * 4);
  x_->Put(static_cast<Window>(window_), attributes, image_, windowWidth_, windowHeight_, scaler_.X(), scaler_.Y(),
          scaler_.Width(), scaler_.Height());
}

}  // namespace platform
