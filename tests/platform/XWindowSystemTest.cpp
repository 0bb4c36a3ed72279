// The X11 side of the platform layer on real X servers of the test's own: the pixel format, the
// error trap of each connection, a window's picture drawn through shared memory and through
// the socket, and the window system of a hosted run, which sleeps until it has work and ends
// the run when its window goes.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/FrameScaler.h"
#include "platform/PublishedFrame.h"
#include "platform/x11/HostedWindowSystem.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XPixelFormat.h"
#include "platform/x11/XWindowTarget.h"
#include "support/PrivateXServer.h"
#include "support/StderrPipe.h"
#include "support/XSession.h"

#include <X11/extensions/XShm.h>

namespace {

using namespace std::chrono_literals;
using test_support::XSession;

constexpr unsigned long kBackground = 0x123456;

// --- the pixel format ------------------------------------------------------------------------

struct FormatCase {
  const char* what;
  unsigned long red, green, blue;
  int byteOrder;
  std::uint32_t colour;
  unsigned long value;      // Value(colour)
  std::uint32_t converted;  // the word Convert makes of it
};

TEST(XPixelFormat, OurColoursBecomeEachVisualsPixels) {
  const int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  const int swapped = native == LSBFirst ? MSBFirst : LSBFirst;
  const FormatCase cases[] = {
      {"RGB", 0xFF0000, 0xFF00, 0xFF, native, 0x123456, 0x123456, 0x123456},
      {"BGR", 0xFF, 0xFF00, 0xFF0000, native, 0x123456, 0x563412, 0x563412},
      {"RGB, other byte order", 0xFF0000, 0xFF00, 0xFF, swapped, 0x123456, 0x123456, 0x56341200},
      {"5-6-5", 0xF800, 0x7E0, 0x1F, native, 0xFF8040, 0xFC08, 0xFC08},
      {"10 bits a channel", 0x3FF00000, 0xFFC00, 0x3FF, native, 0xFF0080, 0x3FC00200, 0x3FC00200},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    Visual visual{};
    visual.red_mask = c.red;
    visual.green_mask = c.green;
    visual.blue_mask = c.blue;
    XImage image{};
    image.byte_order = c.byteOrder;
    const platform::XPixelFormat format(visual, image);
    EXPECT_EQ(format.Value(c.colour), c.value);
    EXPECT_EQ(format.Native(), std::string(c.what) == "RGB");
    // Only the area changes: a 3 x 2 picture, its middle top and right top pixels converted.
    std::uint32_t pixels[6] = {c.colour, c.colour, c.colour, c.colour, c.colour, c.colour};
    format.Convert(reinterpret_cast<std::uint8_t*>(pixels), 12, 1, 0, 2, 1);
    EXPECT_EQ(pixels[0], c.colour);
    EXPECT_EQ(pixels[1], c.converted);
    EXPECT_EQ(pixels[2], c.converted);
    EXPECT_EQ(pixels[3], c.colour);
  }
}

// --- the error trap ---------------------------------------------------------------------------

// The id of a window that existed and is gone.
Window GoneWindow(XSession& x) {
  const Window window = x.CreateWindow(10, 10);
  x.Destroy(window);
  return window;
}

TEST(XConnection, EachConnectionSeesOnlyTheErrorsOfItsOwnRequests) {
  test_support::ProcessXServer();
  XSession x;
  const Window gone = GoneWindow(x);
  auto first = platform::XConnection::Open();
  auto second = platform::XConnection::Open();
  ASSERT_TRUE(first && second);
  XWindowAttributes attributes{};
  EXPECT_FALSE(first->Checked([&] { return XGetWindowAttributes(first->Raw(), gone, &attributes) != 0; }));
  EXPECT_TRUE(second->Checked([&] { return XGetWindowAttributes(second->Raw(), second->Root(), &attributes) != 0; }));
  EXPECT_TRUE(first->Checked([&] { return XGetWindowAttributes(first->Raw(), first->Root(), &attributes) != 0; }))
      << "an old failure does not stick to later requests";
  EXPECT_TRUE(first->Vanished(gone));
  EXPECT_FALSE(second->Vanished(gone));
}

TEST(XConnection, ErrorsOfAVanishedWindowAreNotedQuietlyAndOthersAreSaid) {
  test_support::ProcessXServer();
  XSession x;
  const Window gone = GoneWindow(x);
  auto connection = platform::XConnection::Open();
  ASSERT_TRUE(connection);
  test_support::StderrPipe error;
  XMapWindow(connection->Raw(), gone);
  XSync(connection->Raw(), False);
  EXPECT_TRUE(connection->Vanished(gone));
  EXPECT_EQ(error.Text(), "");

  test_support::StderrPipe other;
  XFreePixmap(connection->Raw(), gone);  // not a pixmap
  XSync(connection->Raw(), False);
  EXPECT_NE(other.Text().find("lagoonia: X error: BadPixmap"), std::string::npos);
  EXPECT_FALSE(connection->Lost());
}

TEST(XConnection, AServerThatGoesAwayLeavesTheConnectionLostAndTheProcessRunning) {
  const std::string shared = test_support::ProcessXServer().Display();
  auto server = std::make_unique<test_support::PrivateXServer>();
  auto connection = platform::XConnection::Open();
  setenv("DISPLAY", shared.c_str(), 1);
  ASSERT_TRUE(connection);
  server.reset();
  // Reading finds the end of the connection (writing first would raise SIGPIPE instead).
  XEventsQueued(connection->Raw(), QueuedAfterReading);
  EXPECT_TRUE(connection->Lost());
  EXPECT_FALSE(connection->Checked([] { return true; }));
}

// --- a window's picture -----------------------------------------------------------------------

// A 16 x 12 frame of distinct colours, optionally dimmed to half.
platform::PublishedFrame Frame(bool dimmed) {
  std::vector<std::uint32_t> pixels(16 * 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      pixels[y * 16 + x] = (static_cast<std::uint32_t>(x * 16 + 8) << 16) | (static_cast<std::uint32_t>(y * 20 + 10) << 8) |
                           static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF);
    }
  }
  platform::PublishedFrame frame;
  frame.Reset(16, 12);
  frame.Store(pixels.data(), 16, 12, 16);
  if (dimmed) {
    DDGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(i * 128);
    frame.gamma.SetRamp(ramp);
  }
  return frame;
}

// What the window must show: the frame laid out by the scaler, black around it.
std::vector<std::uint32_t> Expected(const platform::PublishedFrame& frame, int width, int height) {
  platform::FrameScaler scaler;
  scaler.Layout(width, height, frame.width, frame.height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
  scaler.Draw(frame.pixels.data(), frame.gamma, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4);
  return pixels;
}

// Shows the frame until the window holds exactly `expected` (the server takes our events and
// pictures in its own time).
::testing::AssertionResult ShowsExactly(XSession& x, platform::XWindowTarget& target, Window window,
                                        const platform::PublishedFrame& frame, int width, int height) {
  const std::vector<std::uint32_t> expected = Expected(frame, width, height);
  std::vector<std::uint32_t> shown;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    target.Show(frame);
    XSync(x.Raw(), False);
    shown = x.Pixels(window, width, height);
    if (shown == expected) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(20ms);
  }
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) differing += shown[i] != expected[i];
  return ::testing::AssertionFailure() << differing << " of " << expected.size() << " pixels differ at "
                                       << width << " x " << height;
}

// Follows the window through a table of sizes, then its end.
void ExpectTheWindowShowsEveryFrameExactly(XSession& x) {
  const Window window = x.CreateWindow(16, 12, kBackground);
  x.Map(window);
  auto target = platform::XWindowTarget::Open(window);
  ASSERT_TRUE(target);
  const struct {
    const char* what;
    int width, height;
    bool dimmed;
  } sizes[] = {{"the frame's own size", 16, 12, false},
               {"wider: bars left and right", 40, 12, false},
               {"taller: bars above and below", 16, 40, true},
               {"scaled by an odd factor", 33, 25, false},
               {"smaller than the frame", 7, 9, true}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.what);
    XResizeWindow(x.Raw(), window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    XSync(x.Raw(), False);
    EXPECT_TRUE(ShowsExactly(x, *target, window, Frame(size.dimmed), size.width, size.height));
  }
  EXPECT_FALSE(target->Gone());
  x.Destroy(window);
  const platform::PublishedFrame frame = Frame(false);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!target->Gone() && std::chrono::steady_clock::now() < deadline) {
    target->Show(frame);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(target->Gone());
}

TEST(XWindowTarget, ThroughSharedMemoryTheWindowShowsEveryFrameExactly) {
  test_support::ProcessXServer();
  XSession x;
  ASSERT_TRUE(XShmQueryExtension(x.Raw()));
  ExpectTheWindowShowsEveryFrameExactly(x);
}

TEST(XWindowTarget, ThroughTheSocketTheWindowShowsEveryFrameExactly) {
  const std::string shared = test_support::ProcessXServer().Display();
  {
    test_support::PrivateXServer server("1280x1024x24", {"-extension", "MIT-SHM"});
    XSession x;
    ASSERT_FALSE(XShmQueryExtension(x.Raw()));
    ExpectTheWindowShowsEveryFrameExactly(x);
  }
  setenv("DISPLAY", shared.c_str(), 1);
}

TEST(XWindowTarget, AWindowThatDoesNotExistGivesNoTarget) {
  test_support::ProcessXServer();
  XSession x;
  EXPECT_FALSE(platform::XWindowTarget::Open(GoneWindow(x)));
}

// --- the hosted run's window system ----------------------------------------------------------

struct EndRecorder : platform::ApplicationEvents {
  void ApplicationActivated() override {}
  void ApplicationDeactivated() override {}
  void ApplicationQuitRequested() override { ++ends; }
  std::atomic<int> ends{0};
};

long VoluntarySwitches(pid_t thread) {
  std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// The window system on a thread of its own, as the program's main thread runs it: made there
// (its signals are that thread's) and pumped with waiting until `stop` says so.
class PumpThread {
 public:
  using Stop = std::function<bool(EndRecorder&, platform::HostedWindowSystem&)>;

  PumpThread(Window window, Stop stop) {
    std::promise<void> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, window, stop, &ready] {
      platform::HostedWindowSystem system(window);
      system_ = &system;
      id_ = static_cast<pid_t>(syscall(SYS_gettid));
      ready.set_value();
      while (!abandoned_ && !stop(recorder_, system)) system.PumpEvents(recorder_, true);
      ended_.set_value();
    });
    started.wait();
  }
  ~PumpThread() {
    if (!Ended(0ms)) {
      // A failed test: the loop is let go.
      abandoned_ = true;
      system_->Wake();
    }
    thread_.join();
  }

  platform::HostedWindowSystem& System() { return *system_; }
  pid_t Id() const { return id_; }
  pthread_t Handle() { return thread_.native_handle(); }
  int Ends() const { return recorder_.ends; }
  // Whether the loop ended within `limit`.
  bool Ended(std::chrono::milliseconds limit) { return ended_future_.wait_for(limit) == std::future_status::ready; }

 private:
  EndRecorder recorder_;
  std::atomic<bool> abandoned_{false};
  std::promise<void> ended_;
  std::future<void> ended_future_ = ended_.get_future();
  platform::HostedWindowSystem* system_ = nullptr;
  pid_t id_ = 0;
  std::thread thread_;
};

bool EndAsked(EndRecorder& recorder, platform::HostedWindowSystem&) { return recorder.ends > 0; }

TEST(HostedWindowSystem, SleepsUntilATaskComesAndRunsItOnItsOwnThread) {
  test_support::ProcessXServer();
  XSession x;
  const Window window = x.CreateWindow(50, 50);
  x.Map(window);
  std::atomic<bool> done{false};
  std::atomic<pid_t> ranOn{0};
  PumpThread pump(window, [&](EndRecorder&, platform::HostedWindowSystem&) { return done.load(); });
  std::this_thread::sleep_for(100ms);
  // Idle, it sleeps: a loop that looked for work every millisecond would wake hundreds of times.
  const long before = VoluntarySwitches(pump.Id());
  std::this_thread::sleep_for(500ms);
  EXPECT_LE(VoluntarySwitches(pump.Id()) - before, 3);
  EXPECT_FALSE(pump.Ended(0ms));
  pump.System().PostTask([&] {
    ranOn = static_cast<pid_t>(syscall(SYS_gettid));
    done = true;
  });
  EXPECT_TRUE(pump.Ended(20s));
  EXPECT_EQ(ranOn.load(), pump.Id());
  EXPECT_EQ(pump.Ends(), 0);
}

TEST(HostedWindowSystem, SigtermAndSigintAskTheRunToEnd) {
  test_support::ProcessXServer();
  XSession x;
  const Window window = x.CreateWindow(50, 50);
  x.Map(window);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    PumpThread pump(window, EndAsked);
    pthread_kill(pump.Handle(), signal);
    EXPECT_TRUE(pump.Ended(20s));
    EXPECT_EQ(pump.Ends(), 1);
  }
}

TEST(HostedWindowSystem, TheWindowsEndAsksTheRunToEndOnce) {
  test_support::ProcessXServer();
  XSession x;
  const Window window = x.CreateWindow(50, 50);
  x.Map(window);
  // After the end was asked, the loop goes round twice more.
  int rounds = 0;
  PumpThread pump(window, [&](EndRecorder& recorder, platform::HostedWindowSystem& system) {
    if (recorder.ends == 0) return false;
    if (++rounds > 2) return true;
    system.Wake();
    return false;
  });
  x.Destroy(window);
  EXPECT_TRUE(pump.Ended(20s));
  EXPECT_EQ(pump.Ends(), 1);
}

TEST(HostedWindowSystem, AWindowGoneBeforeTheStartEndsTheRunAtOnce) {
  test_support::ProcessXServer();
  XSession x;
  const Window gone = GoneWindow(x);
  PumpThread pump(gone, EndAsked);
  EXPECT_TRUE(pump.Ended(20s));
  EXPECT_EQ(pump.Ends(), 1);
}

}  // namespace
