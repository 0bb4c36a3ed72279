#pragma once
// What the static sprite and the sprite sheet share: the engine's surfaces they borrow, the
// position and size they are placed with (scaled from the 1024 x 768 design when stretching),
// the error text with its event, and the clipped copy onto the back surface.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/EngineSprite.h"
#include "platform/AtomicText.h"
#include "platform/DDraw.h"
#include "platform/TImage.h"

class TVss;

class SpriteBase : public TImage, public EngineSprite {
 public:
  using TNotifyEvent = std::function<void(TComponent& sender)>;

  void SetShowX(int value);
  void SetShowY(int value);
  int GetShowX() const { return ShowX; }
  int GetShowY() const { return ShowY; }
  void SetStretching(bool value) { Stretching = value; }
  void SetStretchWidth(int value) { StretchWidth = value; }
  void SetStretchHeight(int value) { StretchHeight = value; }
  void SetErrorResult(const std::string& text) { ErrorResult.Store(text); }
  std::string GetErrorResult() const { return *ErrorResult.Load(); }

  TNotifyEvent OnError;
  IDirectDraw* FDD = nullptr;  // borrowed from the engine
  IDirectDrawSurface* FDDBACK = nullptr;
  IDirectDrawSurface* FDDPRIM = nullptr;
  // Written by every drawing call; atomic, since a sheet's frames may be cut on several threads.
  std::atomic<HRESULT> LastResult{DD_OK};
  int ShowX = 0;
  int ShowY = 0;
  RECT SourceRect{};
  DWORD BltFlags = DDBLTFAST_NOCOLORKEY;
  bool Transparency = false;
  int StretchWidth = 100;
  int StretchHeight = 100;
  bool Stretching = false;

 protected:
  explicit SpriteBase(TComponent* owner) : TImage(owner) {}

  TVss* Engine() const;
  // Stores the error text, then fires OnError.
  void Report(std::string_view text);
  // A width or x designed for 1024 columns, or a height or y designed for 768 rows, on the
  // engine's screen, truncated; nothing without an engine.
  std::optional<int> ScaledToScreenWidth(int value) const;
  std::optional<int> ScaledToScreenHeight(int value) const;
  // Copies the engine's DirectDraw object, back and primary surface; false, reported, when the
  // engine lacks one of them.
  bool BorrowEngineSurfaces();
  // True, reported as "Lost surface", when the engine's primary surface is lost.
  bool PrimaryLost();
  // Creates an off-screen surface of width x height into `surface` and gives its device
  // context, to be released by the caller. On a failure the surface is released, the failure
  // reported with `createFailed` or `dcFailed`, and nullptr given. The result code is kept in
  // LastResult.
  HDC CreateOffscreenSurface(int width, int height, IDirectDrawSurface*& surface, const char* createFailed,
                             const char* dcFailed);
  // Copies SourceRect of `surface` to (ShowX, ShowY) on the back surface, clipped to the
  // screen, waiting while the blitter is busy; a failure is reported with `kind` ("BMP",
  // "MOV") in its text.
  void BlitToBack(IDirectDrawSurface* surface, const char* kind);

 private:
  platform::AtomicText ErrorResult;
};
