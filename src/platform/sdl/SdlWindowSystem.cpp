#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/Backends.h"
#include "platform/sdl/SdlBlackCover.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/x11/HostedWindowSystem.h"

namespace platform {
namespace {

unsigned VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<unsigned>(key - SDLK_F1);
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<unsigned>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<unsigned>(key - SDLK_0);
  switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    default: return 0;
  }
}

// Keys that type a control character but no text.
int ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return -1;
  }
}

}  // namespace

SdlWindowSystem::SdlWindowSystem(const Options& options)
    : options_(options), stopWatching_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!stopWatching_.Valid()) throw std::runtime_error("Cannot wait for events");
  // SIGTERM and SIGINT are read by a thread of ours (SDL's handler only marks them for the
  // next time the main thread wakes, which may be long: frames never wake it).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A screensaver must never keep the desktop from blanking or the monitor from sleeping.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window framebuffer (X11 shared memory) is far cheaper here than a GL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A TrueColor visual: frames keep their colours in screenshots and screen recorders, and
  // brightness is our own software ramp instead of a DirectColor colormap.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("Cannot open the display: ") + SDL_GetError());
  }
  frameEvent_ = SDL_RegisterEvents(2);
  wakeEvent_ = frameEvent_ + 1;
  signalWatcher_ = std::thread([this] { WatchSignals(); });
}

SdlWindowSystem::~SdlWindowSystem() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stopWatching_.Get(), &one, sizeof one);
  signalWatcher_.join();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowSystem::WatchSignals() {
  pollfd watched[2] = {{signals_.Descriptor(), POLLIN, 0}, {stopWatching_.Get(), POLLIN, 0}};
  for (;;) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    if (signals_.Take()) {
      SDL_Event event{};
      event.type = SDL_QUIT;
      SDL_PushEvent(&event);  // wakes the main thread
    }
  }
}

std::unique_ptr<NativeWindow> SdlWindowSystem::CreateWindow(WindowEvents& events) {
  auto window = std::make_unique<SdlWindow>(*this, events, options_.windowed);
  windows_[window->Id()] = window.get();
  return window;
}

void SdlWindowSystem::Forget(SdlWindow* window) {
  std::erase_if(windows_, [&](const auto& entry) { return entry.second == window; });
}

void SdlWindowSystem::AddCover(SdlBlackCover& cover) { covers_[cover.Id()] = &cover; }

void SdlWindowSystem::ForgetCover(SdlBlackCover& cover) {
  std::erase_if(covers_, [&](const auto& entry) { return entry.second == &cover; });
}

SdlWindow* SdlWindowSystem::WindowById(std::uint32_t id) const {
  auto found = windows_.find(id);
  return found != windows_.end() ? found->second : nullptr;
}

SdlWindowSystem::Route SdlWindowSystem::RouteOf(std::uint32_t id) const {
  if (SdlWindow* window = WindowById(id)) return Route{.window = window};
  auto found = covers_.find(id);
  if (found == covers_.end()) return Route{};
  SdlBlackCover& cover = *found->second;
  return Route{.window = &cover.Owner(), .cover = &cover, .offsetX = cover.OffsetX(), .offsetY = cover.OffsetY()};
}

void SdlWindowSystem::PumpEvents(ApplicationEvents& application, bool wait) {
  SDL_Event event;
  bool got = wait ? SDL_WaitEvent(&event) == 1 : SDL_PollEvent(&event) == 1;
  while (got) {
    Dispatch(&event, application);
    got = SDL_PollEvent(&event) == 1;
  }
}

void SdlWindowSystem::Wake() {
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void SdlWindowSystem::PostTask(std::function<void()> task) {
  if (tasks_.Post(std::move(task))) Wake();
}

void SdlWindowSystem::Dispatch(const void* raw, ApplicationEvents& application) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  if (event.type == frameEvent_) {
    if (SdlWindow* window = WindowById(event.user.windowID)) window->ShowFrame();
    return;
  }
  if (event.type == wakeEvent_) {
    tasks_.RunAll([this] { Wake(); });
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      application.ApplicationQuitRequested();
      break;
    case SDL_KEYDOWN:
      if (SdlWindow* window = RouteOf(event.key.windowID).window) {
        if (const unsigned key = VirtualKey(event.key.keysym.sym)) window->Events().WindowKeyDown(key);
        // The handler may have closed and destroyed the window.
        if ((window = RouteOf(event.key.windowID).window) != nullptr) {
          if (const int character = ControlCharacter(event.key.keysym.sym); character >= 0) {
            window->Events().WindowKeyPress(static_cast<char>(character));
          }
        }
      }
      break;
    case SDL_TEXTINPUT:
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        // Looked up for each character: a handler may have closed the window.
        SdlWindow* window = RouteOf(event.text.windowID).window;
        if (window == nullptr) break;
        if (static_cast<unsigned char>(*c) < 0x80) window->Events().WindowKeyPress(*c);
      }
      break;
    case SDL_MOUSEMOTION: {
      // A cover's mouse is in the scene window's coordinates: the movement rule sees one
      // surface across all the displays.
      const Route route = RouteOf(event.motion.windowID);
      if (route.window != nullptr) {
        route.window->Events().WindowMouseMove(event.motion.x + route.offsetX, event.motion.y + route.offsetY);
      }
      break;
    }
    case SDL_WINDOWEVENT: {
      const Route route = RouteOf(event.window.windowID);
      if (route.window == nullptr) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: application.ApplicationActivated(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: application.ApplicationDeactivated(); break;
        case SDL_WINDOWEVENT_CLOSE: route.window->Events().WindowCloseRequest(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (route.cover != nullptr) {
            route.cover->Paint();
          } else if (event.window.event != SDL_WINDOWEVENT_SHOWN) {
            route.window->Invalidate();
            route.window->ShowFrame();
          }
          break;
        default: break;
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindowSystem::ShowMessageBox(const std::string& caption, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

int SdlWindowSystem::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursorCount_;
}

std::unique_ptr<WindowSystem> CreateWindowSystem(const WindowSystemOptions& options) {
  // A daemon's window is drawn in over X alone: SDL's video would only poll for events there.
  if (options.hostWindow != 0) return std::make_unique<HostedWindowSystem>(options.hostWindow);
  return std::make_unique<SdlWindowSystem>(SdlWindowSystem::Options{.windowed = options.windowed});
}

}  // namespace platform
