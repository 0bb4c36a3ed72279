// Text on surfaces (decoding, font sizes, clipping) and the timer thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/DeviceContext.h"
#include "platform/TextEngine.h"
#include "platform/ThreadTimerService.h"
#include "support/WaitUntil.h"

namespace {

// Each call to NextCharacter reads one character from `position` and moves `position` past the
// bytes it used, so the loop ends only because every call moves it forward by at least one.
std::u32string Decode(const std::string& bytes) {
  std::u32string characters;
  for (std::size_t position = 0; position < bytes.size();) {
    characters += platform::TextEngine::NextCharacter(bytes, position);
  }
  return characters;
}

// A byte that starts a complete, valid UTF-8 sequence is read with the rest of that sequence. Any
// other byte is read alone as Windows-1252. For example, the truncated "\xE2\x80" gives U+00E2 and
// then U+20AC for 0x80.
TEST(TextDecoding, Utf8WhereValidAndWindows1252ForEveryOtherByte) {
  const struct {
    std::string bytes;
    std::u32string characters;
  } cases[] = {
      {"75\xB0", U"75\u00B0"},                       // degree sign byte
      {"Z\xC3\xBCrich", U"Z\u00FCrich"},             // UTF-8
      {"Z\xFCrich", U"Z\u00FCrich"},                 // Windows-1252
      {"\x93quoted\x94", U"\u201Cquoted\u201D"},
      {"\x80", U"\u20AC"},
      {"\xE2\x80\x99", U"\u2019"},
      {"\xE2\x80", U"\u00E2\u20AC"},                 // truncated sequence: bytes one by one
      {"\xC0\xAF", U"\u00C0\u00AF"},                 // overlong
      {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},       // surrogate
      {"\xF0\x9F\x8C\xB4", U"\U0001F334"},
      {"\xF4\x90\x80\x80", U"\u00F4\u0090\u20AC\u20AC"},  // beyond U+10FFFF
  };
  for (const auto& row : cases) EXPECT_EQ(Decode(row.bytes), row.characters) << row.bytes;
}

struct TextFixture : ::testing::Test {
  // Members are built in the order they are declared, so engine, pixels and view already exist
  // when dc is given them.
  TextFixture() : pixels(200 * 60, 0), view{pixels.data(), 200, 60, 200}, dc(engine, view) {}
  platform::TextEngine engine;
  std::vector<std::uint32_t> pixels;
  platform::PixelView view;
  DeviceContext dc;

  // Counts the columns in [from, to) that hold any nonzero pixel; the break counts each column
  // once however many pixels it has lit.
  int LitColumns(int from, int to) {
    int lit = 0;
    for (int x = from; x < to; ++x) {
      for (int y = 0; y < 60; ++y) {
        if (pixels[y * 200 + x] != 0) {
          ++lit;
          break;
        }
      }
    }
    return lit;
  }
};

TEST_F(TextFixture, APositiveHeightIsTheCellHeightAndBoldIsWider) {
  // The height 22 is positive, and the test expects a measured cell height (size.cy) of exactly
  // 22.
  HFONT regular = CreateFontA(&dc, 22, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 2, 2, "Arial");
  HFONT bold = CreateFontA(&dc, 22, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial");
  ASSERT_NE(regular, nullptr);
  // The same arguments give back the same handle, not a new font.
  EXPECT_EQ(CreateFontA(&dc, 22, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial"), bold);  // cached
  SIZE size{};
  SelectObject(&dc, regular);
  ASSERT_TRUE(GetTextExtentPoint32A(&dc, "22:45", 5, &size));
  EXPECT_EQ(size.cy, 22);
  const LONG regularWidth = size.cx;
  SelectObject(&dc, bold);
  GetTextExtentPoint32A(&dc, "22:45", 5, &size);
  EXPECT_GT(size.cx, regularWidth);
  EXPECT_GT(size.cx, 40);
  EXPECT_LT(size.cx, 80);
}

// The surface starts all black, so edge pixels blended toward white are grey; the loop accepts
// those and rejects any tinted pixel.
TEST_F(TextFixture, TransparentTextDrawsOnlyGlyphsInTheTextColour) {
  SetBkMode(&dc, TRANSPARENT);
  SetTextColor(&dc, RGB(255, 255, 255));
  TextOutA(&dc, 10, 10, "MMM", 3);
  int white = 0;
  for (std::uint32_t p : pixels) white += p == 0xFFFFFF;
  EXPECT_GT(white, 20);
  for (std::uint32_t p : pixels) {
    const std::uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    ASSERT_TRUE(r == g && g == b) << std::hex << p;  // grey levels of white over black only
  }
}

// The text starts at x 20, left of the clip's 50..90. The test expects no ink outside the clip and
// more than 30 of its 40 columns lit.
TEST_F(TextFixture, ClippedOutputStaysInsideItsRectangle) {
  SetBkMode(&dc, TRANSPARENT);
  SetTextColor(&dc, RGB(255, 255, 255));
  const RECT clip{50, 0, 90, 60};
  const std::string line = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  ExtTextOutA(&dc, 20, 20, ETO_CLIPPED, &clip, line.data(), static_cast<unsigned>(line.size()), nullptr);
  EXPECT_EQ(LitColumns(0, 50), 0);
  EXPECT_EQ(LitColumns(90, 200), 0);
  EXPECT_GT(LitColumns(50, 90), 30);
}

TEST_F(TextFixture, TextOffTheSurfaceIsClippedSafely) {
  // OPAQUE also fills the text's background, so the positions near and far past each edge test
  // clipping of the filled cell as well as the glyphs. The test checks only that the calls return
  // and the buffer keeps its size.
  SetBkMode(&dc, OPAQUE);
  for (int x : {-5000, -30, 190, 5000}) {
    for (int y : {-5000, -10, 55, 5000}) TextOutA(&dc, x, y, "Lagoonia \xB0\xE2\x80\x99", 12);
  }
  EXPECT_EQ(pixels.size(), 200u * 60u);
}

TEST(ThreadTimers, TicksComeOnAnotherThreadAndKillWaitsForTheTickInProgress) {
  platform::ThreadTimerService timers;
  struct State {
    std::atomic<int> ticks{0};
    std::atomic<bool> inTick{false};
    std::thread::id thread;
  } state;
  // The callback sleeps 15 ms with inTick set, so the spin below catches a tick in progress.
  // timeKillEvent is expected to return only after that tick ends.
  auto callback = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto& s = *reinterpret_cast<State*>(user);
    s.inTick = true;
    s.thread = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    ++s.ticks;
    s.inTick = false;
  };
  const UINT id = timers.timeSetEvent(2, 0, callback, reinterpret_cast<DWORD_PTR>(&state), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(test_support::WaitUntil([&] { return state.ticks >= 2; }));
  while (!state.inTick) std::this_thread::yield();
  EXPECT_EQ(timers.timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_FALSE(state.inTick);
  EXPECT_NE(state.thread, std::this_thread::get_id());
  // After the kill, no tick may arrive in 30 ms. A second kill of the same id, and a 0 ms delay,
  // are both refused.
  const int ticks = state.ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(state.ticks, ticks);
  EXPECT_EQ(timers.timeKillEvent(id), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timers.timeSetEvent(0, 0, callback, 0, TIME_PERIODIC), 0u);
}

TEST(ThreadTimers, ATimerKilledFromItsOwnCallbackStops) {
  platform::ThreadTimerService timers;
  struct State {
    platform::ThreadTimerService* timers;
    std::atomic<UINT> id{0};
    std::atomic<int> ticks{0};
  } state{&timers};
  // The callback kills its own timer on its first tick. With a 1 ms period, 20 ms of waiting would
  // show further ticks if the kill from inside the callback had not stopped them.
  auto callback = [](UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto& s = *reinterpret_cast<State*>(user);
    ++s.ticks;
    s.timers->timeKillEvent(id);
  };
  state.id = timers.timeSetEvent(1, 0, callback, reinterpret_cast<DWORD_PTR>(&state), TIME_PERIODIC);
  ASSERT_TRUE(test_support::WaitUntil([&] { return state.ticks >= 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(state.ticks, 1);
}

}  // namespace
