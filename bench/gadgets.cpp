// The gadget row per frame: the panel, the clock, the weather gadget with its icons and the news
// ticker, drawn onto the back surface of a 1024 x 768 engine in memory; time per frame and heap
// allocations per frame once the fonts and glyphs are warm. The ticker creeps a line of 2,000
// characters or one of 4,000,000 (a huge feed): a summary line compares the two, since a
// frame should cost the same whatever the line's length.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/TVss.h"
#include "gadgets/TVGC.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/Application.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/fake/ManualTimerService.h"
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

constexpr std::size_t kShortLine = 2000;
constexpr std::size_t kLongLine = 4000000;

// A line of news titles of `length` bytes with accents, the degree sign and Japanese, as feeds
// give them.
std::string NewsLine(std::size_t length) {
  const std::string titles[] = {"Storm over the reef, boats back in harbour", "Z\xC3\xBCrich: 75\xB0 and sunny",
                                "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\xA9\xE6\xB0\x97",
                                "Island ferry timetable changes next week", "Coral survey finds new growth"};
  std::string line = "  ***  ";
  for (int i = 0; line.size() < length; ++i) line += titles[i % 5] + "  ***  ";
  line.resize(length);
  return line;
}

struct GadgetRow {
  explicit GadgetRow(std::size_t lineLength = kShortLine) : application({&windows, &display, &timers, nullptr}) {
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
    ticker->SetRssLine(NewsLine(lineLength));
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

// The offsets between which the ticker is kept, so that both lines fill the band in every
// frame measured: the same glyphs to draw, whatever the line's length.
constexpr int kFirstOffset = 600;
constexpr int kLastOffset = 8000;

// Argument: the length of the ticker's line.
void GadgetRowFrame(benchmark::State& state) {
  GadgetRow row(static_cast<std::size_t>(state.range(0)));
  row.Frame();  // warm: fonts opened, glyphs rendered and cached, the line measured
  row.ticker->ScrollOffset = kFirstOffset;
  const long long before = bench::g_allocations.load();
  for (auto _ : state) {
    row.Frame();
    if (row.ticker->ScrollOffset > kLastOffset) row.ticker->ScrollOffset = kFirstOffset;
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Each line runs several times; the summary takes the fastest run of each, the one least
// disturbed by other work on the shared machine, in processor time.
constexpr int kRepetitions = 5;

BENCHMARK(GadgetRowFrame)->Arg(kShortLine)->Arg(kLongLine)->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)->ComputeStatistics("min", Minimum)->DisplayAggregatesOnly(true);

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

// Prints the console report, then the frame's cost with each line and their ratio.
class LineLengthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred) {
        best_[run.run_name.args] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    const auto find = [&](std::size_t length) {
      const auto found = best_.find(std::to_string(length));
      return found == best_.end() ? 0.0 : found->second;
    };
    const double shortLine = find(kShortLine);
    const double longLine = find(kLongLine);
    if (shortLine == 0 || longLine == 0) {
      std::printf("gadgets summary: not both lines ran, no ratio\n");
      return;
    }
    const double ratio = longLine / shortLine;
    constexpr double kGoal = 1.10;
    std::printf("gadgets summary (fastest of %d runs, processor us per frame): %zu-character line %.1f, "
                "%zu-character line %.1f\n",
                kRepetitions, kShortLine, shortLine, kLongLine, longLine);
    std::printf("  long / short = %.2f (goal <= %.2f): %s\n", ratio, kGoal, ratio <= kGoal ? "PASS" : "MISS");
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  LineLengthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintSummary();
  return 0;
}
