// Reading the largest news document the client accepts (8 MiB) of 40,000 items whose tags carry
// attributes, as RSS 1.0 feeds write them: time per reading against the goal of 50 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "feeds/NewsFeed.h"
#include "platform/TNMHTTP.h"

namespace {

constexpr int kItems = 40000;
constexpr double kGoalMs = 50.0;

// An RDF feed of kItems items filled out with descriptions to the client's size limit.
std::string LargestFeed() {
  std::string head =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "<channel rdf:about=\"https://big.example/\"><title>Big &amp; busy</title><link>https://big.example/</link>"
      "</channel>\n";
  const std::string tail = "</rdf:RDF>\n";
  // The bytes left for items, shared evenly: if kMaxBody is 8 MiB (8,388,608 bytes), each item
  // gets about 209 bytes once the head and tail are taken off.
  const std::size_t budget = platform::TNMHTTP::kMaxBody - head.size() - tail.size();
  const std::size_t perItem = budget / kItems;
  std::string feed = head;
  // Reserved to the size limit up front, so the 40,000 appends do not reallocate the feed.
  feed.reserve(platform::TNMHTTP::kMaxBody);
  for (int i = 0; i < kItems; ++i) {
    std::string item = "<item rdf:about=\"https://big.example/" + std::to_string(i) + "\"><title>Headline " +
                       std::to_string(i) + ": AT&amp;T &#8217;s &lt;b&gt;news&lt;/b&gt;</title>"
                       "<link>https://big.example/" + std::to_string(i) + "</link><description>";
    const std::string close = "</description></item>\n";
    // Padding brings each item to exactly perItem bytes; when the markup alone already reaches
    // perItem, the item is left unpadded and longer than its share.
    if (item.size() + close.size() < perItem) item.append(perItem - item.size() - close.size(), 'x');
    feed += item + close;
  }
  return feed + tail;
}

// Built on first use and kept for the process, so building it stays out of the timing, and the
// summary reuses its size.
const std::string& Feed() {
  static const std::string feed = LargestFeed();
  return feed;
}

void ReadLargestFeed(benchmark::State& state) {
  const std::string& feed = Feed();
  std::size_t titles = 0;
  for (auto _ : state) {
    // The whole document is read again in every iteration; DoNotOptimize on the line's data keeps
    // that reading from being optimized away.
    const feeds::NewsReading reading = feeds::ReadNewsDocument(feed, "application/rdf+xml", "https://big.example/rss");
    titles = reading.titles.size();
    benchmark::DoNotOptimize(reading.line.data());
  }
  // The title count from the last reading, which the summary compares with kItems.
  state.counters["items"] = static_cast<double>(titles);
  state.counters["MiB"] = static_cast<double>(feed.size()) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(ReadLargestFeed)->Unit(benchmark::kMillisecond);

class GoalReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the last iteration run's wall time, which is in milliseconds because of the benchmark's
  // unit, and its item count, or 0 when that counter is absent.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        milliseconds_ = run.GetAdjustedRealTime();  // in the benchmark's unit, milliseconds
        items_ = run.counters.count("items") ? static_cast<long>(run.counters.at("items").value) : 0;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintSummary() const {
    // PASS needs both every item read (items_ equal to kItems) and a reading within 50 ms.
    std::printf("feeds summary: %ld items in %.1f MiB read in %.1f ms (goal <= %.0f ms): %s\n", items_,
                static_cast<double>(Feed().size()) / (1024.0 * 1024.0), milliseconds_, kGoalMs,
                items_ == kItems && milliseconds_ <= kGoalMs ? "PASS" : "MISS");
  }

 private:
  double milliseconds_ = 0;
  long items_ = 0;
};

}  // namespace

// The reporter is handed to the run so that it sees each result; its summary prints after all
// runs, and the exit code is 0 whatever it says.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintSummary();
  return 0;
}
