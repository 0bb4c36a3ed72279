#pragma once
// A connection to the test's X server (xvfb-run) to find windows by name, make windows, read
// their pixels and send real key and mouse input through XTEST.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

class XSession {
 public:
  XSession() : display_(Open()) {
    if (display_ == nullptr) throw std::runtime_error("no X display for the test");
  }
  ~XSession() { XCloseDisplay(display_); }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  Display* Raw() const { return display_; }

  // The name a window shows in its title (_NET_WM_NAME, else WM_NAME).
  std::string NameOf(Window window) {
    std::string name;
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success && data != nullptr) {
      name.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (!name.empty()) return name;
    }
    char* plain = nullptr;
    if (XFetchName(display_, window, &plain) != 0 && plain != nullptr) {
      name = plain;
      XFree(plain);
    }
    return name;
  }

  // Every window below the root, depth first.
  std::vector<Window> AllWindows() {
    std::vector<Window> found;
    Collect(DefaultRootWindow(display_), found);
    return found;
  }

  // Waits until a viewable window with exactly this name exists.
  std::optional<Window> WaitForWindow(const std::string& name,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      XSync(display_, False);
      for (Window window : AllWindows()) {
        XWindowAttributes attributes{};
        if (NameOf(window) == name && XGetWindowAttributes(display_, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
          return window;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  // A real key press and release (XTEST) with the keyboard focus on `window`.
  void PressKey(Window window, KeySym key) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

  void MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
  }

  Window CreateWindow(int width, int height, unsigned long background = 0x123456) {
    Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10,
                                        static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0,
                                        background);
    XSync(display_, False);
    return window;
  }

  void Map(Window window) {
    XMapRaised(display_, window);
    XSync(display_, False);
  }

  void Destroy(Window window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
  }

  // The window's pixels as 0x00RRGGBB, row by row.
  std::vector<std::uint32_t> Pixels(Window window, int width, int height) {
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (image == nullptr) return pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
  }

  // Real mouse buttons (XTEST): 1 left, 2 middle, 3 right.
  void PressButton(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
  }
  void ReleaseButton(unsigned button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
  }

  // Moves to (x, y) of the root window, then presses and releases `button` there.
  void Click(int x, int y, unsigned button = 1) {
    MovePointer(x, y);
    Pause();
    PressButton(button);
    Pause();
    ReleaseButton(button);
    Pause();
  }

  // Presses `button` at (fromX, fromY), moves in `steps` even steps to (toX, toY) and
  // releases there; all in root coordinates.
  void Drag(int fromX, int fromY, int toX, int toY, int steps = 10, unsigned button = 1) {
    MovePointer(fromX, fromY);
    Pause();
    PressButton(button);
    Pause();
    for (int step = 1; step <= steps; ++step) {
      MovePointer(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
      Pause();
    }
    ReleaseButton(button);
    Pause();
  }

  // Types plain ASCII letters, digits and punctuation with real key events.
  void TypeText(Window window, const std::string& text) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    for (const char c : text) {
      const KeySym key = static_cast<KeySym>(static_cast<unsigned char>(c));
      const KeyCode code = XKeysymToKeycode(display_, key);
      const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != key;
      const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
      if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
      XTestFakeKeyEvent(display_, code, True, CurrentTime);
      XTestFakeKeyEvent(display_, code, False, CurrentTime);
      if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
      XSync(display_, False);
    }
    Pause();
  }

  // The window's top-left corner in root coordinates.
  std::pair<int, int> Origin(Window window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
  }

  // What a window manager sends when the user clicks the close box.
  void SendDeleteWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
  }

  // Lets the other client take in what was sent.
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

 private:
  // An X server without -noreset restarts when its last client leaves and refuses connections
  // for a moment: try again briefly.
  static Display* Open() {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (Display* display = XOpenDisplay(nullptr)) return display;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
  }

  void Collect(Window parent, std::vector<Window>& found) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, parent, &root, &parentOut, &children, &count) == 0) return;
    for (unsigned i = 0; i < count; ++i) {
      found.push_back(children[i]);
      Collect(children[i], found);
    }
    if (children != nullptr) XFree(children);
  }

  Display* display_;
};

}  // namespace test_support
