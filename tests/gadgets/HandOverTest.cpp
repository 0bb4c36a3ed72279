// The values the feed refresh writes on the main thread while the frame thread draws: a reader
// sees the old or the new value whole. Run under ThreadSanitizer, this also shows that no access
// races.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "GadgetFixture.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"

namespace gadget_test {
namespace {

TEST_F(GadgetFixture, FeedValuesWrittenOnAnotherThreadWhileFramesAreDrawn) {
  auto* weather = MakeGadget<TVGW>(571, 698);
  weather->WeatherPicVCL = MakeWeatherSheet();
  auto* ticker = MakeGadget<TVGR>(0, 698);
  const std::string lines[] = {std::string(400, 'x') + " ***", "A  ***  B  ***  C"};
  std::atomic<bool> stop{false};
  std::thread feed([&] {
    for (int i = 0; !stop.load(); ++i) {
      weather->SetTodayCode(i % 2 == 0 ? 3200 : 30);
      weather->SetTomorrowCode(i % 3);
      weather->SetTodayNow(i % 2 == 0 ? "75" : "-12");
      weather->SetTomorrowHi(i % 2 == 0 ? "81" : "NA");
      weather->SetTomorrowLow(i % 2 == 0 ? "60" : "NA");
      ticker->SetRssLine(lines[i % 2]);
      ticker->SetNameNews(i % 2 == 0 ? "World" : "Island News");
    }
  });
  for (int frame = 0; frame < 300; ++frame) {
    weather->DrawGadgetWeather();
    ticker->DrawRssNews();
    const std::int32_t code = weather->GetTodayCode();
    EXPECT_TRUE(code == 48 || code == 30 || code == 3200) << code;
    const std::string now = weather->GetTodayNow();
    EXPECT_TRUE(now == "NA" || now == "75" || now == "-12") << now;
    const std::string line = ticker->GetRssLine();
    EXPECT_TRUE(line == lines[0] || line == lines[1] || line == "*** Not Available Now ***");
  }
  stop = true;
  feed.join();
}

TEST_F(GadgetFixture, WithoutASheetTheCodesAreNotClamped) {
  auto* weather = MakeGadget<TVGW>(571, 698);
  weather->WeatherPicVCL = nullptr;
  weather->SetTodayCode(3200);
  // Without a sheet nothing more is drawn, so nothing is clamped either.
  weather->DrawGadgetWeather();
  EXPECT_EQ(weather->GetTodayCode(), 3200);
}

}  // namespace
}  // namespace gadget_test
