#pragma once
// The image control: a control that holds a picture.
#include "platform/Components.h"
#include "platform/TPicture.h"

class TImage : public TControl {
 public:
  using TControl::TControl;
  std::string ClassName() const override { return "TImage"; }

  TPicture Picture;
};
