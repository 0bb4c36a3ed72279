#pragma once
// The animated sprite sheet: one tall picture of equal frame bands, cut once into an
// off-screen surface per frame (resized when asked); each frame the chosen frame is copied
// onto the engine's back surface, clipped like the static sprite, keyed by its own top-left
// pixel.
#include <array>
#include <string>

#include "sprites/SpriteBase.h"

class TVMV : public SpriteBase {
 public:
  static constexpr int kMaxFrames = 200;

  explicit TVMV(TComponent* owner);
  ~TVMV() override;
  std::string ClassName() const override { return "TVMV"; }

  // PrepareDXMovie then CutFrames.
  void CreateDXMovie();
  // Checks the sheet and fixes its frame count and size; false (with a report) when no frames
  // are to be cut.
  bool PrepareDXMovie();
  // Makes and fills a surface for each frame in [first, end). It touches only those frames,
  // the picture and the display, so once PrepareDXMovie has run, disjoint ranges may be cut on
  // threads of their own at once, as long as nothing else uses the sheet until they are done.
  void CutFrames(int first, int end);
  void Create1Surface(int frame, int width, int height, TPictureRows& rows);
  void DrawMovie();
  void DrawImageFunc();
  void SetTransparency(bool on);
  void DDSetColorKey(IDirectDrawSurface*& surface, COLORREF colour, int frame);
  DWORD DDColorMatch(IDirectDrawSurface* surface, COLORREF colour);
  void RestoreSurfaces() override;
  void CloseDXMovie() override;

  void SetNumberFrame(int value) { NumberFrame = value; }
  int GetNumberFrame() const { return NumberFrame; }
  void SetYOffsetFrame(int value);
  int GetYOffsetFrame() const { return OriginalHeight; }
  // A copy of the decoded picture, from which a JPEG sheet cuts its frames.
  void SetDibBitmap(const platform::DecodedImage* bitmap);
  // The decoded picture for a JPEG sheet without a copy of it: the frames are cut from the
  // picture as it is decoded, band by band, at creation and again at a restore.
  void LoadDibFromPicture();
  bool DibLoaded() const { return dibLoaded_; }

  // The frame size: the stretch size when stretching, else picture width x frame height.
  int FrameWidth() const { return Stretching ? StretchWidth : Picture.Width(); }
  int FrameHeight() const { return Stretching ? StretchHeight : OriginalHeight; }
  int FrameCount() const { return frameCount_; }
  IDirectDrawSurface* FrameSurface(int frame) const { return surfaces_[static_cast<std::size_t>(frame)]; }

  int NumberFrame = 0;
  int OriginalHeight = 0;  // the frame band's height in picture rows

 private:
  void PutFrame(HDC dc, int frame, TPictureRows& rows);

  int frameCount_ = 0;
  int surfaceWidth_ = 0;   // fixed by CreateDXMovie
  int surfaceHeight_ = 0;
  bool fromDib_ = false;
  bool dibLoaded_ = false;
  bool dibFromPicture_ = false;
  platform::DecodedImage dibBitmap_;
  std::array<IDirectDrawSurface*, kMaxFrames> surfaces_{};  // owned; unused slots null
};
