// The display layer per frame: clearing and flipping 1024 x 768 into memory, and presenting
// through SDL's window framebuffer (upload and show), each with the heap allocations counted.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/SoftwareDisplay.h"

namespace {

// Ignores every window event; the headless window and the SDL window both need a receiver, and
// these benchmarks react to none.
struct NullEvents : platform::WindowEvents {
  void WindowKeyDown(unsigned) override {}
  void WindowKeyPress(char) override {}
  void WindowMouseMove(int, int) override {}
  void WindowCloseRequest() override {}
};

// Ignores the application events that PumpEvents reports, so pumping only serves to show frames.
struct NullApplication : platform::ApplicationEvents {
  void ApplicationActivated() override {}
  void ApplicationDeactivated() override {}
  void ApplicationQuitRequested() override {}
};

// Opens the software driver in exclusive full screen at 1024 x 768 x 32 and builds a flipping
// primary with one back buffer; each Frame then fills the back buffer and flips it.
struct Chain {
  explicit Chain(NativeWindow& window) {
    driver.DirectDrawCreate(nullptr, &ddraw, nullptr);
    ddraw->SetCooperativeLevel(&window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    ddraw->SetDisplayMode(1024, 768, 32);
    DDSURFACEDESC description{};
    description.dwSize = kSurfaceDescSize;
    description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    description.dwBackBufferCount = 1;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ddraw->CreateSurface(&description, &primary, nullptr);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    primary->GetAttachedSurface(&caps, &back);
  }
  // Releases in the reverse order of creation: the back buffer belongs to the primary, and the
  // primary to the DirectDraw object.
  ~Chain() {
    SafeRelease(back);
    SafeRelease(primary);
    SafeRelease(ddraw);
  }
  // A colour fill with no destination rectangle covers the whole back buffer, so one call writes
  // all 1024 x 768 pixels before Flip presents them.
  void Frame(DWORD colour) {
    DDBLTFX fill{kBltFxSize, colour};
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
    primary->Flip(nullptr, 0);
  }
  platform::SoftwareDisplayDriver driver;
  IDirectDraw* ddraw = nullptr;
  IDirectDrawSurface* primary = nullptr;
  IDirectDrawSurface* back = nullptr;
};

// The allocations made since `before`, divided by the iterations: 0 new allocations over 10,000
// frames reports 0.
void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void ClearAndFlipIntoMemory(benchmark::State& state) {
  NullEvents events;
  platform::HeadlessWindow window(events);
  Chain chain(window);
  chain.Frame(0);  // warm: the presenter sizes its copy once
  const long long before = bench::g_allocations.load();
  DWORD colour = 0;
  for (auto _ : state) chain.Frame(++colour);
  ReportAllocations(state, before);
  // Each frame fills 1024 * 768 * 4 = 3,145,728 bytes.
  state.SetBytesProcessed(state.iterations() * 1024LL * 768 * 4);
}
BENCHMARK(ClearAndFlipIntoMemory);

// Argument 0 opens a window and 1 goes full screen; when the SDL window system throws on opening,
// the run is skipped with its message instead of ending the program.
void PresentThroughSdlFramebuffer(benchmark::State& state) {
  std::unique_ptr<platform::SdlWindowSystem> windows;
  try {
    windows = std::make_unique<platform::SdlWindowSystem>(
        platform::SdlWindowSystem::Options{.windowed = state.range(0) == 0});
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  NullEvents events;
  NullApplication application;
  auto window = windows->CreateWindow(events);
  Chain chain(*window);
  // One frame is drawn and pumped before counting, so the first presentation's one-time work stays
  // out of the loop's allocations.
  chain.Frame(0);
  windows->PumpEvents(application, false);
  const long long before = bench::g_allocations.load();
  DWORD colour = 0;
  for (auto _ : state) {
    chain.Frame(++colour);
    windows->PumpEvents(application, false);  // the main thread shows the published frame
  }
  ReportAllocations(state, before);
}
// 0: a 1024 x 768 window (a copy); 1: full screen on the virtual display (scaled).
BENCHMARK(PresentThroughSdlFramebuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
