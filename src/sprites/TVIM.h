#pragma once
// The static sprite: a picture copied once into an off-screen surface of its own (resized when
// asked), then copied onto the engine's back surface at its position every frame, clipped to
// the screen and optionally with black keyed out.
#include <functional>
#include <string>

#include "engine/EngineSprite.h"
#include "platform/DDraw.h"
#include "platform/AtomicText.h"
#include "platform/TImage.h"

class TVss;

class TVIM : public TImage, public EngineSprite {
 public:
  using TNotifyEvent = std::function<void(TComponent& sender)>;

  explicit TVIM(TComponent* owner);
  ~TVIM() override;
  std::string ClassName() const override { return "TVIM"; }

  void CreateDXImage();
  void DrawImage();
  void DrawImageFunc();
  void RestoreSurface() override;
  void CloseDXImage() override;

  void SetShowX(int value);
  void SetShowY(int value);
  int GetShowX() const { return ShowX; }
  int GetShowY() const { return ShowY; }
  void SetStretching(bool value) { Stretching = value; }
  void SetStretchWidth(int value) { StretchWidth = value; }
  void SetStretchHeight(int value) { StretchHeight = value; }
  void SetOriginalWidth(int value);
  void SetOriginalHeight(int value);
  void SetTransparency(bool value);
  void SetErrorResult(const std::string& text) { ErrorResult.Store(text); }
  std::string GetErrorResult() const { return *ErrorResult.Load(); }

  // The sprite's size: the stretch size when stretching, the picture's own size otherwise.
  int SpriteWidth() const { return Stretching ? StretchWidth : Picture.Width(); }
  int SpriteHeight() const { return Stretching ? StretchHeight : Picture.Height(); }
  IDirectDrawSurface* Surface() const { return FSurface; }

  TNotifyEvent OnError;
  IDirectDraw* FDD = nullptr;         // borrowed from the engine
  IDirectDrawSurface* FDDBACK = nullptr;
  IDirectDrawSurface* FDDPRIM = nullptr;
  HRESULT LastResult = DD_OK;
  int ShowX = 0;
  int ShowY = 0;
  RECT SourceRect{};
  DWORD BltFlags = DDBLTFAST_NOCOLORKEY;
  bool Transparency = false;
  int StretchWidth = 100;
  int StretchHeight = 100;
  bool Stretching = false;
  int OriginalWidth = 100;
  int OriginalHeight = 100;

 protected:
  TVss* Engine() const;
  void Report(const char* text);
  void Report(const std::string& text);

 private:
  void PutPicture(HDC dc);

  platform::AtomicText ErrorResult;
  IDirectDrawSurface* FSurface = nullptr;  // owned
};
