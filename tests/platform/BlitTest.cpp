// The blitter's fast loops (whole spans, four-lane keyed rows) held against their plain twins,
// and the twins against pictures worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PixelPattern.h"
#include "platform/Blit.h"
#include "platform/PlainPixels.h"

namespace {

using platform::PixelView;
using Pixels = std::vector<std::uint32_t>;

PixelView ViewOf(Pixels& pixels, int width, int height, int pitch) {
  return PixelView{pixels.data(), width, height, pitch};
}

// --- The plain twins, by hand ---------------------------------------------------------------

TEST(PlainPixels, FillWritesTheRectangleAndNothingElse) {
  // A 4 x 3 view whose rows lie 5 pixels apart: the fifth pixel of each row is not the view's.
  Pixels pixels(15, 9);
  platform::PlainFillPixels(ViewOf(pixels, 4, 3, 5), 1, 1, 3, 2, 7);
  EXPECT_EQ(pixels, (Pixels{9, 9, 9, 9, 9,  //
                            9, 7, 7, 7, 9,  //
                            9, 7, 7, 7, 9}));
}

TEST(PlainPixels, CopyTakesRowsByEachViewsPitch) {
  Pixels source{1, 2, 3, 0,  //
                4, 5, 6, 0};
  Pixels target(10, 9);
  platform::PlainCopyPixels(ViewOf(target, 4, 2, 5), 1, 0, ViewOf(source, 3, 2, 4), 1, 0, 2, 2);
  EXPECT_EQ(target, (Pixels{9, 2, 3, 9, 9,  //
                            9, 5, 6, 9, 9}));
}

TEST(PlainPixels, KeyedCopyKeepsTheTargetOnlyWhereAllThirtyTwoBitsMatchTheKey) {
  constexpr std::uint32_t kKey = 0x00FF00FF;
  Pixels source{kKey, kKey | 0x01000000u, kKey ^ 1u, 0, kKey};
  Pixels target(5, 9);
  platform::PlainCopyPixelsKeyed(ViewOf(target, 5, 1, 5), 0, 0, ViewOf(source, 5, 1, 5), 0, 0, 5, 1, kKey);
  EXPECT_EQ(target, (Pixels{9, kKey | 0x01000000u, kKey ^ 1u, 0, 9}));
}

// A copy within one buffer gives the target the source as it was before the copy, whichever
// way the two areas overlap.
struct OverlapCase {
  const char* name;
  int width, height;  // of the buffer (pitch = width)
  int sx, sy, dx, dy, w, h;
  bool keyed;  // key 2
  Pixels expected;
};

const Pixels kCounting{1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(PlainPixels, CopiesWithinOneBufferReadTheSourceBeforeOverwritingIt) {
  const OverlapCase cases[] = {
      {"right along a row", 9, 1, 0, 0, 2, 0, 4, 1, false, {1, 2, 1, 2, 3, 4, 7, 8, 9}},
      {"left along a row", 9, 1, 2, 0, 0, 0, 4, 1, false, {3, 4, 5, 6, 5, 6, 7, 8, 9}},
      {"right along a row, keyed", 9, 1, 0, 0, 2, 0, 4, 1, true, {1, 2, 1, 4, 3, 4, 7, 8, 9}},
      {"left along a row, keyed", 9, 1, 1, 0, 0, 0, 4, 1, true, {1, 3, 4, 5, 5, 6, 7, 8, 9}},
      {"down and right", 3, 3, 0, 0, 1, 1, 2, 2, false, {1, 2, 3, 4, 1, 2, 7, 4, 5}},
      {"up and left", 3, 3, 1, 1, 0, 0, 2, 2, false, {5, 6, 3, 8, 9, 6, 7, 8, 9}},
      {"down, keyed", 3, 3, 0, 0, 0, 1, 3, 2, true, {1, 2, 3, 1, 5, 3, 4, 5, 6}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels pixels = kCounting;
    const PixelView view = ViewOf(pixels, c.width, c.height, c.width);
    if (c.keyed) {
      platform::PlainCopyPixelsKeyed(view, c.dx, c.dy, view, c.sx, c.sy, c.w, c.h, 2);
    } else {
      platform::PlainCopyPixels(view, c.dx, c.dy, view, c.sx, c.sy, c.w, c.h);
    }
    EXPECT_EQ(pixels, c.expected);
  }
}

// --- The fast loops against the plain twins -------------------------------------------------

// A rectangle inside a buffer of patterned pixels: a guard row above and below, and either rows
// that follow each other without a gap (the rectangle spans the view) or rows with two pixels
// of the view on the left, two on the right and three beyond the view. `lead` pixels come
// before the view: leads 0 to 7 meet every alignment to 32 bytes (the allocation's own is 16).
struct Canvas {
  Canvas(int lead, int width, int height, bool gapped, std::uint32_t seed, std::uint32_t key)
      : x(gapped ? 2 : 0), y(1) {
    const int viewWidth = gapped ? width + 4 : width;
    const int pitch = gapped ? viewWidth + 3 : viewWidth;
    const int viewHeight = height + 2;
    storage = pixel_pattern::Filled(static_cast<std::size_t>(lead + viewHeight * pitch + 8), seed, key);
    view = PixelView{storage.data() + lead, viewWidth, viewHeight, pitch};
  }
  // The same pixels in a storage of its own.
  Canvas(const Canvas& other) : storage(other.storage), view(other.view), x(other.x), y(other.y) {
    view.pixels = storage.data() + (other.view.pixels - other.storage.data());
  }

  Pixels storage;
  PixelView view;
  int x;
  int y;
};

enum class Operation { Fill, Copy, CopyKeyed };

const char* NameOf(Operation operation) {
  switch (operation) {
    case Operation::Fill: return "fill";
    case Operation::Copy: return "copy";
    case Operation::CopyKeyed: return "keyed copy";
  }
  return "";
}

constexpr int kMaxWidth = 17;
constexpr int kLeads = 8;
constexpr std::uint32_t kKey = 0x00FF00FF;

struct BlitCase {
  Operation operation;
  int width, height, sourceLead, targetLead;
  bool sourceGapped, targetGapped;
  std::uint32_t value;  // the fill's value, or the key

  std::string Describe() const {
    return std::string(NameOf(operation)) + " " + std::to_string(width) + "x" + std::to_string(height) +
           ", source lead " + std::to_string(sourceLead) + (sourceGapped ? " gapped" : " contiguous") +
           ", target lead " + std::to_string(targetLead) + (targetGapped ? " gapped" : " contiguous") +
           ", value " + std::to_string(value);
  }
};

// Runs the case on two copies of the same target, fast and plain; true when they agree pixel
// for pixel over the whole buffer, guards included.
bool FastMatchesPlain(const BlitCase& c) {
  const Canvas source(c.sourceLead, c.width, c.height, c.sourceGapped, 11u + c.width, c.value);
  Canvas fast(c.targetLead, c.width, c.height, c.targetGapped, 23u + c.height, c.value);
  Canvas plain(fast);
  switch (c.operation) {
    case Operation::Fill:
      platform::FillPixels(fast.view, fast.x, fast.y, c.width, c.height, c.value);
      platform::PlainFillPixels(plain.view, plain.x, plain.y, c.width, c.height, c.value);
      break;
    case Operation::Copy:
      platform::CopyPixels(fast.view, fast.x, fast.y, source.view, source.x, source.y, c.width, c.height);
      platform::PlainCopyPixels(plain.view, plain.x, plain.y, source.view, source.x, source.y, c.width, c.height);
      break;
    case Operation::CopyKeyed:
      platform::CopyPixelsKeyed(fast.view, fast.x, fast.y, source.view, source.x, source.y, c.width, c.height,
                                c.value);
      platform::PlainCopyPixelsKeyed(plain.view, plain.x, plain.y, source.view, source.x, source.y, c.width,
                                     c.height, c.value);
      break;
  }
  return fast.storage == plain.storage;
}

// Every width from 0 to 17 (past four rounds of four lanes, and every tail), one to three rows,
// every alignment of source and target, rows with and without a gap. A fill has no source.
std::vector<BlitCase> AllCases(Operation operation, const std::vector<std::uint32_t>& values) {
  const int sourceLeads = operation == Operation::Fill ? 1 : kLeads;
  const int gapKinds = operation == Operation::Fill ? 2 : 4;
  std::vector<BlitCase> cases;
  for (std::uint32_t value : values) {
    for (int width = 0; width <= kMaxWidth; ++width) {
      for (int height = 1; height <= 3; ++height) {
        for (int sourceLead = 0; sourceLead < sourceLeads; ++sourceLead) {
          for (int targetLead = 0; targetLead < kLeads; ++targetLead) {
            for (int gaps = 0; gaps < gapKinds; ++gaps) {
              cases.push_back(BlitCase{operation, width, height, sourceLead, targetLead, (gaps & 2) != 0,
                                       (gaps & 1) != 0, value});
            }
          }
        }
      }
    }
  }
  return cases;
}

void ExpectFastMatchesPlain(const std::vector<BlitCase>& cases) {
  int failures = 0;
  for (const BlitCase& c : cases) {
    if (!FastMatchesPlain(c)) {
      ADD_FAILURE() << "fast and plain differ: " << c.Describe();
      if (++failures == 10) return;
    }
  }
}

TEST(Blit, FillMatchesThePlainFill) {
  // Zero and all ones are filled as bytes, the others as lanes.
  ExpectFastMatchesPlain(AllCases(Operation::Fill, {0u, 0xFFFFFFFFu, 0x01010101u, 0x00336699u, 0x80FF00FFu}));
}

TEST(Blit, CopyMatchesThePlainCopy) { ExpectFastMatchesPlain(AllCases(Operation::Copy, {kKey})); }

TEST(Blit, KeyedCopyMatchesThePlainKeyedCopy) {
  // Black, as the static sprites key, and a colour with a near miss in every lane.
  ExpectFastMatchesPlain(AllCases(Operation::CopyKeyed, {0u, kKey, 0xFF000000u}));
}

// Copies within one buffer, the target moved up to two pixels each way from the source.
TEST(Blit, CopiesWithinOneBufferMatchThePlainOnes) {
  int failures = 0;
  for (const bool keyed : {false, true}) {
    for (int width = 0; width <= kMaxWidth; ++width) {
      for (int height = 1; height <= 3; ++height) {
        for (int lead = 0; lead < kLeads; ++lead) {
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
              // Rows with a gap leave room to move sideways; without one only up and down.
              const bool gapped = dx != 0;
              Canvas fast(lead, width, height + 4, gapped, 5u + width, kKey);
              Canvas plain(fast);
              const auto run = [&](Canvas& canvas, bool plainTwin) {
                const int sx = canvas.x;
                const int sy = canvas.y + 2;
                if (keyed && plainTwin) {
                  platform::PlainCopyPixelsKeyed(canvas.view, sx + dx, sy + dy, canvas.view, sx, sy, width, height, kKey);
                } else if (keyed) {
                  platform::CopyPixelsKeyed(canvas.view, sx + dx, sy + dy, canvas.view, sx, sy, width, height, kKey);
                } else if (plainTwin) {
                  platform::PlainCopyPixels(canvas.view, sx + dx, sy + dy, canvas.view, sx, sy, width, height);
                } else {
                  platform::CopyPixels(canvas.view, sx + dx, sy + dy, canvas.view, sx, sy, width, height);
                }
              };
              run(fast, false);
              run(plain, true);
              if (fast.storage != plain.storage) {
                ADD_FAILURE() << (keyed ? "keyed " : "") << "copy within one buffer, " << width << "x" << height
                              << ", lead " << lead << ", moved " << dx << "," << dy;
                if (++failures == 10) return;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
