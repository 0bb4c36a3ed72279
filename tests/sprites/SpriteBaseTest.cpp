// What the static sprite and the sprite sheet do alike, held against both kinds: borrowing the
// engine's surfaces, reporting an error with the sprite as the sender, a lost display, and the
// scaling of positions from the 1024 x 768 design.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SpriteFixture.h"

namespace sprite_test {
namespace {

// Encodes the position so each copied pixel can be traced to its source. For example, (5, 6) gives
// 0x100000 + 6*256 + 5 = 0x100605, which is never 0.
std::uint32_t Marker(int x, int y) { return static_cast<std::uint32_t>(0x100000 + y * 256 + x); }

// Lets each test run the same steps over both TVIM and TVMV.
struct Kind {
  const char* name;
  std::function<SpriteBase*(SpriteFixture&)> make;  // placed on the engine, not yet created
  std::function<void(SpriteBase&)> create;
  std::function<void(SpriteBase&)> draw;
};

std::vector<Kind> Kinds() {
  return {
      {"TVIM", [](SpriteFixture& f) -> SpriteBase* { return f.Make<TVIM>(MakePicture(8, 8, Marker)); },
       [](SpriteBase& s) { static_cast<TVIM&>(s).CreateDXImage(); },
       [](SpriteBase& s) { static_cast<TVIM&>(s).DrawImage(); }},
      {"TVMV",
       [](SpriteFixture& f) -> SpriteBase* {
         TVMV* sheet = f.Make<TVMV>(MakePicture(8, 16, Marker));
         sheet->SetYOffsetFrame(8);
         return sheet;
       },
       [](SpriteBase& s) { static_cast<TVMV&>(s).CreateDXMovie(); },
       [](SpriteBase& s) { static_cast<TVMV&>(s).DrawMovie(); }},
  };
}

// Counts OnError and remembers its sender while it lives.
struct ErrorWatch {
  // The handler captures `this`, which is why copying is deleted.
  explicit ErrorWatch(SpriteBase& sprite) : sprite(sprite) {
    sprite.OnError = [this](TComponent& sender) {
      ++count;
      this->sender = &sender;
    };
  }
  // Clears the handler so the sprite never calls into a destroyed watch.
  ~ErrorWatch() { sprite.OnError = nullptr; }
  ErrorWatch(const ErrorWatch&) = delete;
  ErrorWatch& operator=(const ErrorWatch&) = delete;

  SpriteBase& sprite;
  int count = 0;
  TComponent* sender = nullptr;
};

TEST_F(SpriteFixture, WithoutAnOpenDisplayBothKindsReportTheMissingObjectAsTheSender) {
  // With the engine disabled, the sprite has no display object to borrow.
  engine->SetEnabled(false);
  for (const Kind& kind : Kinds()) {
    SpriteBase* sprite = kind.make(*this);
    ErrorWatch watch(*sprite);
    kind.create(*sprite);
    EXPECT_EQ(sprite->GetErrorResult(), "FDD==NULL") << kind.name;
    EXPECT_EQ(watch.count, 1) << kind.name;
    EXPECT_EQ(watch.sender, sprite) << kind.name;
    EXPECT_EQ(sprite->FDD, nullptr) << kind.name;
  }
}

TEST_F(SpriteFixture, BothKindsBorrowTheEnginesSurfacesAndReportALostDisplay) {
  for (const Kind& kind : Kinds()) {
    SpriteBase* sprite = kind.make(*this);
    kind.create(*sprite);
    EXPECT_EQ(sprite->GetErrorResult(), "") << kind.name;
    // After creation, the sprite holds the engine's own three surface pointers.
    EXPECT_EQ(sprite->FDD, engine->FDD) << kind.name;
    EXPECT_EQ(sprite->FDDBACK, engine->FDDBACK) << kind.name;
    EXPECT_EQ(sprite->FDDPRIM, engine->FDDPRIM) << kind.name;

    ErrorWatch watch(*sprite);
    display.LoseSurfaces();
    kind.draw(*sprite);
    EXPECT_EQ(sprite->GetErrorResult(), "Lost surface") << kind.name;
    EXPECT_EQ(watch.count, 1) << kind.name;
    EXPECT_EQ(watch.sender, sprite) << kind.name;
    // The error text is cleared by hand afterwards, so the next check sees only the second draw's
    // result.
    engine->IsLostRestore();
    sprite->SetErrorResult("");
    FillBack(0);
    sprite->ShowX = 3;
    sprite->ShowY = 4;
    kind.draw(*sprite);
    EXPECT_EQ(sprite->GetErrorResult(), "") << kind.name;
    // The count is still 1, so the draw after the restore raised no error.
    EXPECT_EQ(watch.count, 1) << kind.name;
    // The sprite is placed at (3, 4), so its pixel (5, 6) lands at back pixel (8, 10).
    EXPECT_EQ(BackPixel(Back(), 3 + 5, 4 + 6), Marker(5, 6)) << kind.name;
  }
}

TEST_F(SpriteFixture, BothKindsScalePositionsOnlyWhenStretching) {
  engine->SetEnabled(false);
  // The engine is disabled first so that the screen reopens at the new size.
  OpenScreen(800, 600);
  for (const Kind& kind : Kinds()) {
    SpriteBase* sprite = kind.make(*this);
    sprite->SetShowX(907);
    sprite->SetShowY(698);
    EXPECT_EQ(sprite->GetShowX(), 907) << kind.name;
    EXPECT_EQ(sprite->GetShowY(), 698) << kind.name;
    // Values set before stretching stayed unscaled, so they are set again after it is switched on.
    sprite->SetStretching(true);
    sprite->SetShowX(907);
    sprite->SetShowY(698);
    // The positions scale by 800/1024 and 600/768: 907*800/1024 = 708.6 becomes 708, and
    // 698*600/768 = 545.3 becomes 545.
    EXPECT_EQ(sprite->GetShowX(), 708) << kind.name;
    EXPECT_EQ(sprite->GetShowY(), 545) << kind.name;
    sprite->SetShowX(-1);
    // -1*800/1024 = -0.78, which truncates toward zero to 0.
    EXPECT_EQ(sprite->GetShowX(), 0) << kind.name << ": truncated toward zero";
  }
}

}  // namespace
}  // namespace sprite_test
