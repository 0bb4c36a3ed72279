#pragma once
// What the engine's close and restore passes call on the components of its owner form. The
// passes choose by the component's whole class name ("TVIM" or "TVMV", letter case ignored),
// so classes derived from the sprites are not reached.
class EngineSprite {
 public:
  virtual ~EngineSprite() = default;
  virtual void CloseDXImage() {}
  virtual void RestoreSurface() {}
  virtual void CloseDXMovie() {}
  virtual void RestoreSurfaces() {}
};
