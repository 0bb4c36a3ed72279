/*
 * Builds the Configuration tab's controls into the open sheet at fixed offsets from the client
 * origin, each made through owner_, which keeps them while the public pointers only name them. The
 * two faders sit beside their captions with a small "Max" under each right end. The gadget and
 * proxy check boxes and the notes text follow, placed relative to the "Gadgets" group box, which
 * end() closes once they are made.
 */
#include "dialog/ConfigurationTab.h"

#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"
#include "dialogmodel/DialogTexts.h"

namespace dialog {
namespace {

// Only a position is given; the ground and knob pictures come from the dialog's shared set, and
// the page colour fills whatever the pictures leave uncovered.
TVHFADER& MakeFader(WidgetOwner& owner, int x, int y, const DialogPictures& pictures) {
  TVHFADER& fader = owner.Make<TVHFADER>(x, y);
  fader.SetGround(&pictures.FaderGround);
  fader.SetKnob(&pictures.FaderKnob);
  fader.color(PageColor());
  return fader;
}

// copy_label gives the box its own copy of the text, so the caller's string need not outlive the
// call.
Fl_Check_Button& MakeCheckBox(WidgetOwner& owner, int x, int y, int w, int h, const char* text,
                              const DialogFonts& fonts) {
  Fl_Check_Button& box = owner.Make<Fl_Check_Button>(x, y, w, h);
  box.copy_label(text);
  box.labelfont(fonts.verdana);
  box.labelsize(kFormFontSize);
  box.labelcolor(FL_BLACK);
  // A box of its own colour, so that a change repaints its background and not only its text.
  box.box(FL_FLAT_BOX);
  box.color(PageColor());
  box.selection_color(FL_BLACK);
  return box;
}

}  // namespace

ConfigurationTab::ConfigurationTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts,
                                   const DialogPictures& pictures)
    : TabSheet1(sheet) {
  const int x = originX;
  const int y = originY;
  // Each caption ends just before its fader: 82 + 115 = 197 against the fader at 200, and 98 + 99
  // = 197 against 201.
  Label1 = &MakeLabel(owner_, x + 82, y + 16, 115, 16, "Video Brightness:", fonts.verdana, kFormFontSize,
                      TextColor());
  FD_BRIGHT = &MakeFader(owner_, x + 200, y + 13, pictures);
  Label4 = &MakeLabel(owner_, x + 377, y + 36, 23, 13, "Max", fonts.verdana, kSmallFontSize, FL_BLACK);
  Label2 = &MakeLabel(owner_, x + 98, y + 66, 99, 16, "Sound Volume:", fonts.verdana, kFormFontSize,
                      TextColor());
  FD_SOUND = &MakeFader(owner_, x + 201, y + 61, pictures);
  Label3 = &MakeLabel(owner_, x + 377, y + 84, 23, 13, "Max", fonts.verdana, kSmallFontSize, FL_BLACK);

  // The group box's corner; the controls inside are placed from it, so "Show Time" lands at x + 87
  // + 86 = x + 173.
  const int gx = x + 87;
  const int gy = y + 103;
  // The box is made before the controls it frames, and end() below comes only after the last of
  // them.
  GroupBox1 = &owner_.Make<TGroupBox>(gx, gy, 323, 223, " Gadgets ");
  GroupBox1->labelfont(fonts.verdana);
  GroupBox1->labelsize(kFormFontSize);
  GroupBox1->labelcolor(TextColor());
  GroupBox1->color(PageColor());
  CheckBox1transp = &MakeCheckBox(owner_, gx + 15, gy + 18, 297, 17, "Transparency of background", fonts);
  CheckBox2time = &MakeCheckBox(owner_, gx + 86, gy + 49, 97, 17, "Show Time", fonts);
  CheckBox2weather = &MakeCheckBox(owner_, gx + 86, gy + 76, 226, 17, "Show Weather Information", fonts);
  CheckBox2news = &MakeCheckBox(owner_, gx + 86, gy + 103, 168, 17, "Show News Channel", fonts);
  CheckBox1Proxy = &MakeCheckBox(owner_, gx + 86, gy + 129, 179, 17, "Use HTTP Proxy", fonts);
  // The notes use the smaller sans-serif face, in the 306 by 44 area at the bottom of the box.
  StaticText2 = &owner_.Make<TStaticText>(gx + 7, gy + 169, 306, 44, kNotesText);
  StaticText2->labelfont(fonts.msSansSerif);
  StaticText2->labelsize(kSmallFontSize);
  StaticText2->labelcolor(TextColor());
  GroupBox1->end();
}

}  // namespace dialog
