// The gadget row composed on the scene as the form draws it (background, panel, clock, weather,
// ticker at their places on 1024 x 768), checked for its texts in their colours. With
// LAGOONIA_SCREENSHOT_DIR set, the frames are also written there as PNG files to look at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "GadgetFixture.h"
#include "gadgets/TVGC.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/PngWriter.h"

namespace gadget_test {
namespace {

// Builds the gadget row from resource pictures and draws it layer by layer at its screen places,
// from the full background up to the ticker.
struct PanelFixture : GadgetFixture {
  template <typename Sprite>
  Sprite* Place(const char* picture, int x, int y, int width, int height, bool transparency) {
    auto* sprite = MakeComponent<Sprite>(form);
    sprite->SetParent(engine);
    std::string error;
    EXPECT_TRUE(sprite->Picture.LoadFromResource(picture, error)) << picture << ": " << error;
    sprite->SetStretching(true);
    sprite->SetShowX(x);
    sprite->SetShowY(y);
    sprite->SetOriginalWidth(width);
    sprite->SetOriginalHeight(height);
    sprite->CreateDXImage();
    sprite->SetTransparency(transparency);
    return sprite;
  }

  void Compose(bool showBlack) {
    background = Place<TVIM>("VIM1", 0, 0, 1024, 768, false);
    // The panel is opaque only in the black pass, so its black shows. In the other pass the
    // background shows through it.
    panel = Place<TVIM>("VIM2GadgetPanel", 0, 698, 1024, 70, !showBlack);
    clock = Place<TVGC>("VGC1", 907, 698, 117, 69, true);
    clock->SetLocalClock(time);
    weather = Place<TVGW>("VGW1", 571, 698, 336, 69, true);
    // The weather gadget draws its icons from a separate sheet, which it gets after being placed.
    weather->WeatherPicVCL = MakeWeatherSheet();
    ticker = Place<TVGR>("VGR1", 0, 698, 572, 69, true);
  }

  Pixels Frame() {
    Draw();
    return Back();
  }
  // Order is layering: each gadget's image goes first, then its text is drawn over it, so texts
  // are never covered.
  void Draw() {
    background->DrawImage();
    panel->DrawImage();
    clock->DrawImage();
    clock->DrawGadgetClock();
    weather->DrawImage();
    weather->DrawGadgetWeather();
    ticker->DrawImage();
    ticker->DrawRssNews();
  }

  void Save(const Pixels& pixels, const std::string& name) {
    const char* folder = getenv("LAGOONIA_SCREENSHOT_DIR");
    // With the variable unset or empty nothing is written, so the test checks the same pixels
    // either way.
    if (folder == nullptr || *folder == '\0') return;
    std::string error;
    EXPECT_TRUE(platform::WritePng(std::string(folder) + "/" + name, pixels, kScreenWidth, kScreenHeight, error))
        << error;
  }

  // How many pixels of `area` have exactly `colour`.
  static int Count(const Pixels& pixels, RECT area, std::uint32_t colour) {
    int count = 0;
    // Masking off the top byte compares only the red, green and blue of each pixel.
    for (std::uint32_t pixel : Region(pixels, area)) count += (pixel & 0xFFFFFF) == colour;
    return count;
  }

  FakeClock time;
  TVIM* background = nullptr;
  TVIM* panel = nullptr;
  TVGC* clock = nullptr;
  TVGW* weather = nullptr;
  TVGR* ticker = nullptr;
};

TEST_F(PanelFixture, TheRowShowsEveryTextInItsPlaceAndColour) {
  for (const bool showBlack : {true, false}) {
    SCOPED_TRACE(showBlack ? "black panel" : "scene through the panel");
    Compose(showBlack);
    time.time = {22, 45, 3};
    // Only the black pass uses a 12-hour format, so only it has a grey designator. The designator
    // check below expects grey exactly when showBlack is true.
    clock->SetTimeFormat(platform::TimeFormat(showBlack ? "h:mm tt" : "HH:mm"));
    weather->SetTodayCode(32);
    weather->SetTomorrowCode(11);
    weather->SetTodayNow("75");
    weather->SetTomorrowLow("60");
    weather->SetTomorrowHi("81");
    ticker->SetNameNews("Lagoon Herald");
    ticker->SetRssLine("  ***  Storm over the reef, boats back in harbour  ***  Z\xC3\xBCrich: 75\xB0 and sunny  ***  "
                       "Island ferry timetable changes next week  ***  ");
    // Runs many frames first, so the checks look at a row that has been running rather than at its
    // first frame.
    for (int frame = 0; frame < 180; ++frame) Draw();
    time.time.second = 4;  // a new second: the colon shows
    const Pixels pixels = Frame();
    Save(pixels, showBlack ? "gadget-row-black.png" : "gadget-row-scene.png");

    // Rectangles are in screen coordinates. The weather ones are offset from the gadget's x of
    // 571, and the clock band starts at 911.
    EXPECT_GT(Count(pixels, RECT{911, 726, 1017, 748}, 0xFFFFFF), 40) << "clock digits";
    EXPECT_EQ(Count(pixels, RECT{911, 726, 1017, 748}, 0x808080) > 10, showBlack) << "designator";
    EXPECT_GT(Count(pixels, RECT{571 + 153, 727, 571 + 200, 747}, 0xFFFFFF), 20) << "today";
    EXPECT_GT(Count(pixels, RECT{571 + 265, 727, 571 + 330, 747}, 0xFFFFFF), 20) << "tomorrow";
    // The news title is grey 0x999999 in the upper band of the ticker, above the white news line.
    EXPECT_GT(Count(pixels, RECT{90, 705, 300, 721}, 0x999999), 20) << "title";
    EXPECT_GT(Count(pixels, RECT{15, 728, 560, 744}, 0xFFFFFF), 100) << "news line";
  }
}

}  // namespace
}  // namespace gadget_test
