#pragma once
// The dialog's fonts. The form was designed with Verdana and MS Sans Serif; here they are the
// installed faces closest to them in metrics: DejaVu Sans (drawn after Bitstream Vera, which
// shares Verdana's proportions) and Liberation Sans (Arial's metrics, like Microsoft Sans
// Serif). Sizes are given in pixels.
#include <FL/Enumerations.H>

namespace dialog {

struct DialogFonts {
  Fl_Font verdana;
  Fl_Font verdanaBold;
  Fl_Font msSansSerif;
};

// Registers the faces with the toolkit (again on every call, which is harmless) and returns
// their numbers.
DialogFonts RegisterDialogFonts();

}  // namespace dialog
