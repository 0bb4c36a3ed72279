// Brightness through the display's gamma ramp, loudness through the master volume.
#include <algorithm>

#include "engine/TVss.h"
#include "platform/Application.h"

void TVss::SetBrightnessEnabled(bool value) {
  if (value == FGammaEnabled) return;
  if (!value) {
    FGammaEnabled = false;
    SafeRelease(FGammaControl);
    return;
  }
  // Without an open display there is nothing to dim.
  if (FDDPRIM == nullptr || FDD == nullptr) return;
  if (FDDPRIM->IsLost() != DD_OK) {
    FGammaEnabled = false;
    Report("Lost surface", false);
    return;
  }
  DDCAPS caps{};
  caps.dwSize = kCapsSize;
  if (FDD->GetCaps(&caps, nullptr) == DD_OK && (caps.dwCaps2 & DDCAPS2_PRIMARYGAMMA) != 0) {
    FGammaEnabled = true;
    if (FDDPRIM->QueryGammaControl(&FGammaControl) != DD_OK) FGammaControl = nullptr;
  } else {
    FGammaEnabled = false;
  }
}

// Fills and sets the three ramps, entry i being i times the channel's step. Entries past 16
// bits (steps above 257) are held at full level rather than wrapping to dark.
bool TVss::ApplyRamp(int red, int green, int blue) {
  DDGAMMARAMP ramp{};
  if (FGammaControl == nullptr || FGammaControl->GetGammaRamp(0, &ramp) < 0) {
    Report("Cannot GetGammaRamp", true);
    return false;
  }
  auto level = [](int i, int step) {
    return static_cast<std::uint16_t>(std::clamp(i * step, 0, 65535));
  };
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = level(i, red);
    ramp.green[i] = level(i, green);
    ramp.blue[i] = level(i, blue);
  }
  if (FGammaControl->SetGammaRamp(0, &ramp) < 0) {
    Report("Cannot SetGammaRamp", true);
    return false;
  }
  SetBrightnessEnabled(false);
  return true;
}

void TVss::SetRGB(int value) {
  SetBrightnessEnabled(true);
  if (!FGammaEnabled) return;
  FSettings.Brightness = value;
  ApplyRamp(value, value, value);
}

void TVss::SetLinearRGB(int red, int green, int blue) {
  SetBrightnessEnabled(true);
  if (!FGammaEnabled) return;
  ApplyRamp(red, green, blue);
}

bool TVss::SetMasterMixVolume(unsigned level) {
  platform::SoundPlayer* mixer = FOwnerForm->App().Sound();
  if (mixer == nullptr) return false;
  const std::uint32_t value = (static_cast<std::uint32_t>(level) * 65535u) >> 8;
  return mixer->SetMasterVolume(value);
}
