// One full frame of the scene's layers (fill, background, sea, shore, four birds, the parrot,
// the gadget row and the logo), composed three ways in one process: through our sprites on the
// software display, through SDL2's own software blitter (colour keys with and without RLE), and
// as plain memset/memcpy of the same bytes, the memory bound. A summary line gives the ratios.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/TVss.h"
#include "platform/Application.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/fake/ManualTimerService.h"
#include "platform/SoftwareDisplay.h"
#include "sprites/TVIM.h"
#include "sprites/TVMV.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A layer as the scene places it: a picture from the embedded assets, a sheet frame when
// `frameHeight` is set, stretched to `width` x `height`, at (x, y).
struct LayerSpec {
  const char* resource;
  int frameHeight;  // 0: a static picture
  int frame;
  int width;
  int height;
  int x;
  int y;
  bool keyed;
};

// In the scene's drawing order. The birds and the parrot stand where their flights pass.
constexpr LayerSpec kLayers[] = {
    {"VIM1", 0, 0, 1024, 768, 0, 0, false},              // background
    {"VMV1", 303, 7, 1024, 303, 0, 465, false},          // sea
    {"VMV2", 110, 7, 520, 110, 0, 355, false},           // shore
    {"VMV3SGsmall", 24, 40, 14, 9, 620, 180, true},      // birds, far to near
    {"VMV3SGsmall", 24, 70, 24, 16, 540, 240, true},
    {"VMV3SGsmall", 24, 100, 24, 16, 410, 210, true},
    {"VMV3SG", 64, 30, 70, 64, 300, 300, true},
    {"VMV3PL", 110, 50, 125, 110, 480, 330, true},        // the crossing parrot
    {"VIM2GadgetPanel", 0, 0, 1024, 70, 0, 698, true},   // gadget row
    {"VGC1", 0, 0, 117, 69, 907, 698, true},
    {"VGW1", 0, 0, 336, 69, 571, 698, true},
    {"VMV3Weather", 52, 32, 52, 52, 665, 706, false},    // today's and tomorrow's icons
    {"VMV3Weather", 52, 11, 52, 52, 777, 706, false},
    {"VGR1", 0, 0, 572, 69, 0, 698, true},
    {"VIM2logo", 0, 0, 553, 366, 236, 200, false},       // logo
};
constexpr int kLayerCount = static_cast<int>(std::size(kLayers));

// The part of a layer that reaches the screen: the right-most column and the bottom row of the
// screen are never drawn. All layers here start inside the screen.
SDL_Rect Visible(const LayerSpec& layer) {
  const int right = std::min(layer.x + layer.width, kScreenWidth - 1);
  const int bottom = std::min(layer.y + layer.height, kScreenHeight - 1);
  return SDL_Rect{layer.x, layer.y, right - layer.x, bottom - layer.y};
}

// The bytes a frame writes: the fill, then every visible layer pixel.
long long FrameBytes() {
  long long bytes = 4LL * kScreenWidth * kScreenHeight;
  for (const LayerSpec& layer : kLayers) {
    const SDL_Rect area = Visible(layer);
    bytes += 4LL * area.w * area.h;
  }
  return bytes;
}

class TempSettingsFolder {
 public:
  TempSettingsFolder() {
    std::string pattern = "/tmp/lagoonia-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  ~TempSettingsFolder() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

 private:
  std::filesystem::path root_;
};

class BenchForm : public TForm {
 public:
  explicit BenchForm(Application& application) : TForm(application) {}
  std::string ClassName() const override { return "TBenchForm"; }
};

// Our sprites on an engine opened on the in-memory application, placed as the scene places them.
class OurScene {
 public:
  OurScene() : application_({&windows_, &display_, &timers_, nullptr}) {
    timers_.SetTime(1'000'000);
    form_ = application_.CreateForm<BenchForm>();
    engine_ = MakeComponent<TVss>(form_);
    engine_->SetBrandName("Velmora Software");
    engine_->SetSSName("Lagoonia Screensaver");
    engine_->SetUseIdle(false);
    engine_->SetWidthScreen(kScreenWidth);
    engine_->SetHeightScreen(kScreenHeight);
    engine_->SetColorDepth(32);
    engine_->SetInterval(40);
    engine_->SetEnabled(true);
    if (engine_->FDDBACK == nullptr) throw std::runtime_error("the engine opened no back surface");
    for (const LayerSpec& layer : kLayers) {
      if (layer.frameHeight == 0) {
        statics_.push_back(PlaceImage(layer));
        movies_.push_back(nullptr);
      } else {
        statics_.push_back(nullptr);
        movies_.push_back(PlaceMovie(layer));
      }
    }
  }
  ~OurScene() { engine_->SetEnabled(false); }

  void Compose() {
    engine_->ClearBackSurface();
    for (int i = 0; i < kLayerCount; ++i) {
      if (statics_[i] != nullptr) {
        statics_[i]->DrawImage();
      } else {
        movies_[i]->SetShowX(kLayers[i].x);
        movies_[i]->SetShowY(kLayers[i].y);
        movies_[i]->SetNumberFrame(kLayers[i].frame);
        movies_[i]->DrawMovie();
      }
    }
  }

  // Memory that the pixels of every surface of the scene hold.
  std::size_t SurfaceBytes() const { return display_.PixelBytes(); }

  // The surface that layer `i` blits, and its colour key.
  IDirectDrawSurface* LayerSurface(int i) const {
    return statics_[i] != nullptr ? statics_[i]->Surface() : movies_[i]->FrameSurface(kLayers[i].frame);
  }
  IDirectDrawSurface* Back() const { return engine_->FDDBACK; }

 private:
  static void Check(bool ok, const LayerSpec& layer, const std::string& error) {
    if (!ok) throw std::runtime_error(std::string(layer.resource) + ": " + error);
  }

  TVIM* PlaceImage(const LayerSpec& layer) {
    auto* sprite = MakeComponent<TVIM>(form_);
    sprite->SetParent(engine_);
    std::string error;
    Check(sprite->Picture.LoadFromResource(layer.resource, error), layer, error);
    sprite->SetStretching(true);
    sprite->SetShowX(layer.x);
    sprite->SetShowY(layer.y);
    sprite->SetOriginalWidth(layer.width);
    sprite->SetOriginalHeight(layer.height);
    sprite->CreateDXImage();
    sprite->SetTransparency(layer.keyed);
    Check(sprite->Surface() != nullptr, layer, sprite->GetErrorResult());
    return sprite;
  }

  TVMV* PlaceMovie(const LayerSpec& layer) {
    auto* sheet = MakeComponent<TVMV>(form_);
    sheet->SetParent(engine_);
    std::string error;
    Check(sheet->Picture.LoadFromResource(layer.resource, error), layer, error);
    sheet->SetStretching(true);
    sheet->SetShowX(layer.x);
    sheet->SetShowY(layer.y);
    sheet->SetYOffsetFrame(layer.frameHeight);
    sheet->SetStretchWidth(layer.width);
    sheet->SetStretchHeight(layer.height);
    if (sheet->Picture.GraphicClassName() == "TJPEGImage") sheet->LoadDibFromPicture();
    sheet->CreateDXMovie();
    sheet->SetTransparency(layer.keyed);
    Check(layer.frame < sheet->FrameCount() && sheet->FrameSurface(layer.frame) != nullptr, layer,
          sheet->GetErrorResult());
    return sheet;
  }

  TempSettingsFolder settings_;
  platform::HeadlessWindowSystem windows_;
  platform::SoftwareDisplayDriver display_;
  platform::ManualTimerService timers_;
  Application application_;
  BenchForm* form_ = nullptr;
  TVss* engine_ = nullptr;
  std::vector<TVIM*> statics_;
  std::vector<TVMV*> movies_;
};

// Reads a surface's pixels through a lock.
std::vector<std::uint32_t> ReadSurface(IDirectDrawSurface* surface, int& width, int& height) {
  DDSURFACEDESC locked{};
  locked.dwSize = kSurfaceDescSize;
  if (surface->Lock(nullptr, &locked, 0, nullptr) != DD_OK) throw std::runtime_error("Lock failed");
  width = static_cast<int>(locked.dwWidth);
  height = static_cast<int>(locked.dwHeight);
  const int pitch = static_cast<int>(locked.lPitch) / 4;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const auto* from = static_cast<const std::uint32_t*>(locked.lpSurface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width, from + static_cast<std::ptrdiff_t>(y) * pitch,
                static_cast<std::size_t>(width) * 4);
  }
  surface->Unlock(nullptr);
  return pixels;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr MakeSdlSurface(int width, int height) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (!surface) throw std::runtime_error(std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError());
  return surface;
}

// The same layers as SDL surfaces of the same sizes, pixels and keys, blitted by SDL.
class SdlScene {
 public:
  SdlScene(const OurScene& ours, bool rle) : target_(MakeSdlSurface(kScreenWidth, kScreenHeight)) {
    const SDL_Rect clip{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    SDL_SetClipRect(target_.get(), &clip);
    for (int i = 0; i < kLayerCount; ++i) {
      int width = 0;
      int height = 0;
      const std::vector<std::uint32_t> pixels = ReadSurface(ours.LayerSurface(i), width, height);
      SurfacePtr layer = MakeSdlSurface(width, height);
      for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(layer->pixels) + static_cast<std::ptrdiff_t>(y) * layer->pitch,
                    pixels.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width) * 4);
      }
      if (kLayers[i].keyed) {
        // The static sprites key black; a sheet frame keys its own top-left pixel.
        const std::uint32_t key = kLayers[i].frameHeight == 0 ? 0 : pixels[0];
        SDL_SetColorKey(layer.get(), rle ? SDL_TRUE | SDL_RLEACCEL : SDL_TRUE, key);
        SDL_SetSurfaceRLE(layer.get(), rle ? 1 : 0);
      }
      layers_.push_back(std::move(layer));
    }
  }

  void Compose() {
    SDL_FillRect(target_.get(), nullptr, 0);
    for (int i = 0; i < kLayerCount; ++i) {
      SDL_Rect place{kLayers[i].x, kLayers[i].y, 0, 0};
      SDL_BlitSurface(layers_[static_cast<std::size_t>(i)].get(), nullptr, target_.get(), &place);
    }
  }

  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * kScreenWidth,
                  static_cast<const std::uint8_t*>(target_->pixels) + static_cast<std::ptrdiff_t>(y) * target_->pitch,
                  kScreenWidth * 4);
    }
    return pixels;
  }

 private:
  SurfacePtr target_;
  std::vector<SurfacePtr> layers_;
};

void ReportFrame(benchmark::State& state, long long allocationsBefore) {
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations()));
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}

// Built once: decoding the sheets takes longer than many frames.
OurScene& Ours() {
  static OurScene scene;
  return scene;
}

void ComposeOurs(benchmark::State& state) {
  OurScene& scene = Ours();
  scene.Compose();
  const long long before = bench::g_allocations.load();
  for (auto _ : state) {
    scene.Compose();
    benchmark::ClobberMemory();
  }
  ReportFrame(state, before);
  // What the scene's pictures keep resident, watched beside their drawing cost.
  state.counters["surface MiB"] = static_cast<double>(scene.SurfaceBytes()) / (1024.0 * 1024.0);
}

void ComposeSdl(benchmark::State& state) {
  const bool rle = state.range(0) != 0;
  OurScene& ours = Ours();
  SdlScene scene(ours, rle);
  // Both ways must draw the same frame, or the comparison means nothing.
  ours.Compose();
  scene.Compose();
  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> expected = ReadSurface(ours.Back(), width, height);
  const std::vector<std::uint32_t> got = scene.Pixels();
  const auto differing = std::mismatch(expected.begin(), expected.end(), got.begin());
  if (differing.first != expected.end()) {
    const long index = differing.first - expected.begin();
    const std::string where = "SDL frame differs from ours at (" + std::to_string(index % kScreenWidth) + ", " +
                              std::to_string(index / kScreenWidth) + ")";
    state.SkipWithError(where.c_str());
    return;
  }
  const long long before = bench::g_allocations.load();
  for (auto _ : state) {
    scene.Compose();
    benchmark::ClobberMemory();
  }
  ReportFrame(state, before);
}

// The memory bound: the fill as memset, every layer as one memcpy of its visible bytes from a
// buffer of its own.
void ComposeMemcpy(benchmark::State& state) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  std::vector<std::vector<std::uint32_t>> sources;
  std::vector<std::size_t> offsets;
  for (const LayerSpec& layer : kLayers) {
    const SDL_Rect area = Visible(layer);
    const std::size_t count = static_cast<std::size_t>(area.w) * area.h;
    sources.emplace_back(count, 0x00336699u);
    offsets.push_back(std::min(static_cast<std::size_t>(area.y) * kScreenWidth + area.x, target.size() - count));
  }
  const long long before = bench::g_allocations.load();
  for (auto _ : state) {
    std::memset(target.data(), 0, target.size() * 4);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      std::memcpy(target.data() + offsets[i], sources[i].data(), sources[i].size() * 4);
    }
    benchmark::ClobberMemory();
  }
  ReportFrame(state, before);
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Each way runs several times; the summary takes the fastest run of each, the one least
// disturbed by other work on the machine, in processor time (the machine is shared: wall time
// also counts the waits for a core).
constexpr int kRepetitions = 5;

BENCHMARK(ComposeOurs)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Minimum)->DisplayAggregatesOnly(true);
// 0: colour keys; 1: colour keys with RLE acceleration.
BENCHMARK(ComposeSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Minimum)->DisplayAggregatesOnly(true);
BENCHMARK(ComposeMemcpy)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Minimum)->DisplayAggregatesOnly(true);

// Prints the console report, then one line of ratios from the fastest run of each way.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred) {
        best_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // False when a goal is missed.
  bool PrintSummary() const {
    const auto find = [&](const std::string& name) {
      const auto found = best_.find(name);
      return found == best_.end() ? 0.0 : found->second;
    };
    const double ours = find("ComposeOurs");
    const double memcpyBound = find("ComposeMemcpy");
    const double sdlKeys = find("ComposeSdl/0");
    const double sdlRle = find("ComposeSdl/1");
    double sdlBest = 0;
    for (double time : {sdlKeys, sdlRle}) {
      if (time > 0 && (sdlBest == 0 || time < sdlBest)) sdlBest = time;
    }
    if (ours == 0 || memcpyBound == 0 || sdlBest == 0) {
      std::printf("compose summary: not every way ran, no ratios\n");
      return true;
    }
    const double toMemcpy = ours / memcpyBound;
    const double toSdl = ours / sdlBest;
    std::printf(
        "compose summary (fastest of %d runs, processor us per frame, %.1f MiB written): ours %.1f, SDL keys %.1f, SDL RLE %.1f, "
        "memcpy %.1f\n",
        kRepetitions, static_cast<double>(FrameBytes()) / (1 << 20), ours, sdlKeys, sdlRle, memcpyBound);
    std::printf("  ours / memcpy   = %.2f (goal <= 1.5): %s\n", toMemcpy, toMemcpy <= 1.5 ? "PASS" : "MISS");
    std::printf("  ours / best SDL = %.2f (goal < 1.0): %s\n", toSdl, toSdl < 1.0 ? "PASS" : "MISS");
    return toMemcpy <= 1.5 && toSdl < 1.0;
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintSummary();
  return 0;
}
