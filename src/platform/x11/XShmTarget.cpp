#include "platform/x11/XShmTarget.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/Xutil.h>

#include <cstring>

#include "platform/x11/XPixelLayout.h"

namespace platform {
namespace {

// A completion that has not come after this many checks (frames apart) never will: the
// request failed. The picture is written again rather than never.
constexpr int kBusyChecksBeforeGivingUp = 5;

bool trappedError = false;

int TrapError(Display*, XErrorEvent*) {
  trappedError = true;
  return 0;
}

// Runs `request` and waits for the server, with X errors caught instead of ending the process
// (the handler is process-wide, so only the main thread does this).
template <typename Request>
bool WithoutXErrors(Display* display, Request request) {
  trappedError = false;
  XErrorHandler previous = XSetErrorHandler(TrapError);
  const bool done = request();
  XSync(display, False);
  XSetErrorHandler(previous);
  return done && !trappedError;
}

}  // namespace

std::unique_ptr<XShmTarget> XShmTarget::Open(Window window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  if (!XShmQueryExtension(display)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<XShmTarget>(new XShmTarget(display, window));
}

XShmTarget::XShmTarget(Display* display, Window window)
    : display_(display), window_(window), completionType_(XShmGetEventBase(display) + ShmCompletion) {}

XShmTarget::~XShmTarget() {
  Release();
  if (gc_ != nullptr) XFreeGC(display_, gc_);
  XCloseDisplay(display_);
}

void XShmTarget::Release() {
  if (attached_) XShmDetach(display_, &segment_);
  if (image_ != nullptr) XDestroyImage(image_);  // a shared-memory image frees its structure only
  if (segment_.shmaddr != nullptr) shmdt(segment_.shmaddr);
  if (attached_) XSync(display_, False);
  attached_ = false;
  image_ = nullptr;
  segment_ = {};
  pending_ = false;
  busyChecks_ = 0;
}

bool XShmTarget::Resize(int width, int height) {
  if (image_ != nullptr && image_->width == width && image_->height == height) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  XWindowAttributes attributes;
  if (!WithoutXErrors(display_, [&] { return XGetWindowAttributes(display_, window_, &attributes) != 0; })) {
    return false;
  }
  visual_ = attributes.visual;
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr, &segment_,
                           static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image_ == nullptr) return false;
  if (image_->bits_per_pixel != 32) {
    Release();
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    Release();
    return false;
  }
  void* address = shmat(segment_.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    Release();
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(address);
  segment_.readOnly = False;
  attached_ = WithoutXErrors(display_, [&] { return XShmAttach(display_, &segment_) != 0; });
  // Marked for removal now: it goes away with the last user, however this process ends.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached_) {
    Release();
    return false;
  }
  if (gc_ == nullptr) {
    XGCValues values{};
    values.graphics_exposures = False;  // no NoExpose event after each picture to read and drop
    gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
  }
  Clear();
  return true;
}

bool XShmTarget::Busy() {
  if (!pending_) return false;
  XEvent event;
  while (XCheckTypedEvent(display_, completionType_, &event)) pending_ = false;
  if (pending_ && ++busyChecks_ >= kBusyChecksBeforeGivingUp) pending_ = false;
  if (!pending_) busyChecks_ = 0;
  return pending_;
}

void XShmTarget::Clear() {
  std::memset(image_->data, 0, static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height));
}

std::uint8_t* XShmTarget::Pixels() const { return reinterpret_cast<std::uint8_t*>(image_->data); }

std::ptrdiff_t XShmTarget::Pitch() const { return image_->bytes_per_line; }

void XShmTarget::Convert(int x, int y, int width, int height) {
  ConvertToPixelLayout(*image_, *visual_, Pixels(), Pitch(), x, y, width, height);
}

void XShmTarget::Show(int x, int y, int width, int height) {
  XShmPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(width),
               static_cast<unsigned>(height), True);
  XFlush(display_);
  pending_ = true;
}

}  // namespace platform
