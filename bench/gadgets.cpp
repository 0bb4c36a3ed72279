// The gadget row per frame: the panel, the clock, the weather gadget with its icons and the news
// ticker creeping a 2,000-character line, drawn onto the back surface of a 1024 x 768 engine in
// memory; time per frame and heap allocations per frame once the fonts and glyphs are warm.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/TVss.h"
#include "gadgets/TVGC.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/Application.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/ManualTimerService.h"
#include "platform/SoftwareDisplay.h"
#include "sprites/TVIM.h"
#include "sprites/TVMV.h"

namespace {

class BenchForm : public TForm {
 public:
  explicit BenchForm(Application& application) : TForm(application) {}
  std::string ClassName() const override { return "TBenchForm"; }
};

// A settings folder of its own, so that opening the engine never touches the user's settings.
class ScratchConfigHome {
 public:
  ScratchConfigHome() {
    std::string pattern = "/tmp/lagoonia-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  ~ScratchConfigHome() {
    std::error_code error;
    if (!root_.empty()) std::filesystem::remove_all(root_, error);
  }

 private:
  std::filesystem::path root_;
};

// A 2,000-character line of news titles with accents and the degree sign, as feeds give them.
std::string NewsLine() {
  const std::string titles[] = {"Storm over the reef, boats back in harbour", "Z\xC3\xBCrich: 75\xB0 and sunny",
                                "Island ferry timetable changes next week", "Coral survey finds new growth"};
  std::string line = "  ***  ";
  for (int i = 0; line.size() < 2000; ++i) line += titles[i % 4] + "  ***  ";
  line.resize(2000);
  return line;
}

struct GadgetRow {
  GadgetRow() : application({&windows, &display, &timers, nullptr}) {
    form = application.CreateForm<BenchForm>();
    engine = MakeComponent<TVss>(form);
    engine->SetBrandName("Velmora Software");
    engine->SetSSName("Lagoonia Screensaver");
    engine->SetUseIdle(false);
    engine->SetWidthScreen(1024);
    engine->SetHeightScreen(768);
    engine->SetColorDepth(32);
    engine->SetInterval(40);
    engine->SetEnabled(true);

    panel = Place<TVIM>("VIM2GadgetPanel", 0, 698, 1024, 70);
    clock = Place<TVGC>("VGC1", 907, 698, 117, 69);
    sheet = MakeComponent<TVMV>(form);
    sheet->SetParent(engine);
    std::string error;
    sheet->Picture.LoadFromResource("VMV3Weather", error);
    sheet->SetStretching(true);
    sheet->SetYOffsetFrame(52);
    sheet->CreateDXMovie();
    weather = Place<TVGW>("VGW1", 571, 698, 336, 69);
    weather->WeatherPicVCL = sheet;
    weather->SetTodayCode(32);
    weather->SetTomorrowCode(11);
    weather->SetTodayNow("75");
    weather->SetTomorrowLow("60");
    weather->SetTomorrowHi("81");
    ticker = Place<TVGR>("VGR1", 0, 698, 572, 69);
    ticker->SetNameNews("Lagoon Herald");
    ticker->SetRssLine(NewsLine());
  }
  ~GadgetRow() { engine->SetEnabled(false); }

  template <typename Sprite>
  Sprite* Place(const char* picture, int x, int y, int width, int height) {
    auto* sprite = MakeComponent<Sprite>(form);
    sprite->SetParent(engine);
    std::string error;
    sprite->Picture.LoadFromResource(picture, error);
    sprite->SetStretching(true);
    sprite->SetShowX(x);
    sprite->SetShowY(y);
    sprite->SetOriginalWidth(width);
    sprite->SetOriginalHeight(height);
    sprite->CreateDXImage();
    sprite->SetTransparency(true);
    return sprite;
  }

  void Frame() {
    panel->DrawImage();
    clock->DrawImage();
    clock->DrawGadgetClock();
    weather->DrawImage();
    weather->DrawGadgetWeather();
    ticker->DrawImage();
    ticker->DrawRssNews();
  }

  ScratchConfigHome configHome;
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  Application application;
  BenchForm* form = nullptr;
  TVss* engine = nullptr;
  TVIM* panel = nullptr;
  TVGC* clock = nullptr;
  TVMV* sheet = nullptr;
  TVGW* weather = nullptr;
  TVGR* ticker = nullptr;
};

void GadgetRowFrame(benchmark::State& state) {
  GadgetRow row;
  row.Frame();  // warm: fonts opened, glyphs rendered and cached
  const long long before = bench::g_allocations.load();
  for (auto _ : state) row.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(GadgetRowFrame)->Unit(benchmark::kMicrosecond);

// The same row with a fresh text engine for the first frame, to show what warming up costs.
void GadgetRowFirstFrame(benchmark::State& state) {
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto row = std::make_unique<GadgetRow>();
    state.ResumeTiming();
    const long long before = bench::g_allocations.load();
    row->Frame();
    allocations += bench::g_allocations.load() - before;
    state.PauseTiming();
    row.reset();
    state.ResumeTiming();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(GadgetRowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
