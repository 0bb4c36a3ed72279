#pragma once
// The static sprite: a picture copied once into an off-screen surface of its own (resized when
// asked), then copied onto the engine's back surface at its position every frame, clipped to
// the screen and optionally with black keyed out.
#include <string>

#include "sprites/SpriteBase.h"

class TVIM : public SpriteBase {
 public:
  explicit TVIM(TComponent* owner);
  ~TVIM() override;
  std::string ClassName() const override { return "TVIM"; }

  void CreateDXImage();
  void DrawImage();
  void DrawImageFunc();
  void RestoreSurface() override;
  void CloseDXImage() override;

  void SetOriginalWidth(int value);
  void SetOriginalHeight(int value);
  void SetTransparency(bool value);

  // The sprite's size: the stretch size when stretching, the picture's own size otherwise.
  int SpriteWidth() const { return Stretching ? StretchWidth : Picture.Width(); }
  int SpriteHeight() const { return Stretching ? StretchHeight : Picture.Height(); }
  IDirectDrawSurface* Surface() const { return FSurface; }

  int OriginalWidth = 100;
  int OriginalHeight = 100;

 private:
  void PutPicture(HDC dc);

  IDirectDrawSurface* FSurface = nullptr;  // owned
};
