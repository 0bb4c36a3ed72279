/*
 * Keeps one window's picture and sends frames into it. Open checks over an XConnection that the
 * window exists. Show then reads the queued events, has Prepare make a picture of the window's
 * current size (shared memory first, the socket otherwise), lets the scaler draw, converts the
 * drawn area and sends it. Changes of size, exposures, the window's end and shared-picture
 * completions all arrive through ReadEvents and set the state that Show consults. Release undoes
 * either kind of picture, both on a change of size and at destruction.
 */
#include "platform/x11/XWindowTarget.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <string>

#include "platform/StandardError.h"

namespace platform {
namespace {

// A completion that has not come after this many frames never will: the request failed. The
// picture is written again rather than never.
constexpr int kBusyChecksBeforeGivingUp = 5;

// StructureNotify brings the window's ConfigureNotify and DestroyNotify; Exposure brings Expose.
constexpr long kWindowEvents = StructureNotifyMask | ExposureMask;

}  // namespace

std::unique_ptr<XWindowTarget> XWindowTarget::Open(std::uint64_t id) {
  std::unique_ptr<XConnection> x = XConnection::Open();
  if (!x) return nullptr;
  const auto window = static_cast<Window>(id);
  XWindowAttributes attributes{};
  // The events are asked for first, so that no change of size falls between the answer and them.
  const bool exists = x->Checked([&] {
    XSelectInput(x->Raw(), window, kWindowEvents);
    return XGetWindowAttributes(x->Raw(), window, &attributes) != 0;
  });
  // A window without a visual is treated as no window.
  if (!exists || attributes.visual == nullptr) return nullptr;
  return std::unique_ptr<XWindowTarget>(new XWindowTarget(std::move(x), window, attributes));
}

XWindowTarget::XWindowTarget(std::unique_ptr<XConnection> x, Window window, const XWindowAttributes& attributes)
    : x_(std::move(x)),
      window_(window),
      visual_(attributes.visual),
      depth_(attributes.depth),
      width_(attributes.width),
      height_(attributes.height),
      sharedMemory_(XShmQueryExtension(x_->Raw()) != 0) {
  // Without MIT-SHM completionType_ stays 0, which ReadEvents takes as no completion to look for.
  if (sharedMemory_) completionType_ = XShmGetEventBase(x_->Raw()) + ShmCompletion;
  XGCValues values{};
  values.graphics_exposures = False;  // no NoExpose event after each picture to read and drop
  gc_ = XCreateGC(x_->Raw(), window_, GCGraphicsExposures, &values);
}

XWindowTarget::~XWindowTarget() {
  Release();
  // On a lost connection no request is sent, so the GC is not freed.
  if (!x_->Lost()) XFreeGC(x_->Raw(), gc_);
}

// Three signals count: a DestroyNotify was read, the connection broke, or an X error named the
// window.
bool XWindowTarget::Gone() const { return gone_ || x_->Lost() || x_->Vanished(window_); }

void XWindowTarget::Withdraw() {
  if (Gone()) return;
  Display* display = x_->Raw();
  // The result is not needed: Checked catches an X error here instead of letting it end the
  // process.
  x_->Checked([&] { return XWithdrawWindow(display, window_, DefaultScreen(display)) != 0; });
}

void XWindowTarget::ReadEvents() {
  Display* display = x_->Raw();
  // Only what has already arrived: reading never waits here.
  while (!x_->Lost() && XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    // The completion type is an extension's event number known only at run time, so it cannot be a
    // case label and is tested first.
    if (completionType_ != 0 && event.type == completionType_) {
      pending_ = false;
      busyChecks_ = 0;
      continue;
    }
    switch (event.type) {
      case ConfigureNotify:
        // Only the window's own size is kept; the next Prepare makes a picture of it.
        if (event.xconfigure.window == window_) {
          width_ = event.xconfigure.width;
          height_ = event.xconfigure.height;
        }
        break;
      case Expose:
        // Any exposure makes the next frame shown cover the whole window, bars included.
        fullRedraw_ = true;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == window_) gone_ = true;
        break;
      default:
        break;
    }
  }
}

void XWindowTarget::Show(const PublishedFrame& frame) {
  ReadEvents();
  if (Gone() || !frame.Showable() || !Prepare()) return;
  // The whole window stays marked for a redraw until one is shown.
  if (Busy()) return;
  // Example: the first frame after Prepare is full because Prepare set fullRedraw_; a frame of new
  // dimensions is full because the scaler must lay it out again.
  const bool full = fullRedraw_ || !scaler_.LaidOutFor(frame.width, frame.height);
  const std::ptrdiff_t pitch = image_->bytes_per_line;
  if (full) {
    scaler_.Layout(image_->width, image_->height, frame.width, frame.height);
    // Zeroing the whole picture draws the black bars around the scaled area.
    std::memset(image_->data, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(image_->height));
  }
  scaler_.Draw(frame.pixels.data(), frame.gamma, Pixels(), pitch);
  // Only the scaled area is converted. The bars stay zero, and zero stays zero under any channel
  // placement or byte swap.
  format_->Convert(Pixels(), pitch, scaler_.X(), scaler_.Y(), scaler_.Width(), scaler_.Height());
  if (full) {
    Send(0, 0, image_->width, image_->height);
  } else {
    Send(scaler_.X(), scaler_.Y(), scaler_.Width(), scaler_.Height());
  }
  // This is reached only after a send, so a Busy return or a failed Prepare leaves the full redraw
  // due.
  fullRedraw_ = false;
}

void XWindowTarget::Send(int x, int y, int width, int height) {
  // An empty area sends nothing and sets no wait for a completion.
  if (width <= 0 || height <= 0) return;
  Display* display = x_->Raw();
  if (attached_) {
    XShmPutImage(display, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), True);
    // Only a shared put asks for a completion. XPutImage carries the pixels in the request itself,
    // so a plain picture is never waited for.
    pending_ = true;
  } else {
    XPutImage(display, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  }
  // The requests go out now without waiting for any answer.
  XFlush(display);
}

bool XWindowTarget::Busy() {
  if (!pending_) return false;
  // Example: with a limit of 5, the first four frames that find no completion are skipped. The
  // fifth drops the wait and returns false, so that frame is drawn.
  if (++busyChecks_ >= kBusyChecksBeforeGivingUp) {
    pending_ = false;
    busyChecks_ = 0;
  }
  return pending_;
}

bool XWindowTarget::Prepare() {
  // A window of no size has nothing to draw into.
  if (width_ <= 0 || height_ <= 0) return false;
  if (image_ != nullptr && image_->width == width_ && image_->height == height_) return true;
  Release();
  fullRedraw_ = true;
  // A failed shared attempt has already released what it made.
  if (sharedMemory_ && MakeSharedPicture()) return true;
  // From now on through the socket: the server cannot read our memory (a remote display).
  sharedMemory_ = false;
  return MakePlainPicture();
}

bool XWindowTarget::MakeSharedPicture() {
  Display* display = x_->Raw();
  // The image gets no memory yet: the segment's size depends on the bytes_per_line that this call
  // works out.
  image_ = XShmCreateImage(display, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                           static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  if (image_ == nullptr) return false;
  // The scaler and XPixelFormat write 32-bit words, so other pixel sizes are refused.
  if (image_->bits_per_pixel != 32) {
    Release();
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height_);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    Release();
    return false;
  }
  void* address = shmat(segment_.shmid, nullptr, 0);
  // shmat returns (void*)-1 on failure. The segment is removed then, since nothing is attached to
  // it.
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    Release();
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(address);
  segment_.readOnly = False;
  // A server that cannot attach the segment answers with an X error, which Checked turns into
  // false.
  attached_ = x_->Checked([&] { return XShmAttach(display, &segment_) != 0; });
  // Marked for removal now: it goes away with its last user, however this process ends.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached_) {
    Release();
    return false;
  }
  // The format is taken from the image that was actually made, including its byte order.
  format_.emplace(*visual_, *image_);
  return true;
}

bool XWindowTarget::MakePlainPicture() {
  // There is one 32-bit word per pixel, which matches the width * 4 bytes per line and 32-bit
  // padding given to XCreateImage.
  plain_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  image_ = XCreateImage(x_->Raw(), visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                        reinterpret_cast<char*>(plain_.data()), static_cast<unsigned>(width_),
                        static_cast<unsigned>(height_), 32, width_ * 4);
  if (image_ == nullptr || image_->bits_per_pixel != 32) {
    // The warning is logged only once, although every later Prepare fails the same way.
    if (image_ != nullptr && !warnedDepth_) {
      warnedDepth_ = true;
      LogLine("the window's visual (" + std::to_string(image_->bits_per_pixel) + " bits per pixel) is not supported");
    }
    Release();
    return false;
  }
  format_.emplace(*visual_, *image_);
  return true;
}

void XWindowTarget::Release() {
  // On a lost connection no request is sent, but local memory is still freed.
  const bool live = !x_->Lost();
  if (image_ != nullptr) {
    // A shared image frees its structure only; a plain one's pixels belong to `plain_`.
    if (!plain_.empty()) image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
  }
  // XSync waits until the server has let go of the segment, and only then does this process detach
  // its own mapping.
  if (attached_ && live) {
    XShmDetach(x_->Raw(), &segment_);
    XSync(x_->Raw(), False);
  }
  if (segment_.shmaddr != nullptr) shmdt(segment_.shmaddr);
  segment_ = {};
  attached_ = false;
  plain_.clear();
  // shrink_to_fit gives the plain picture's memory back, not only its contents.
  plain_.shrink_to_fit();
  format_.reset();
  // A completion that comes later for the old picture only clears a flag that is already clear.
  pending_ = false;
  busyChecks_ = 0;
}

}  // namespace platform
