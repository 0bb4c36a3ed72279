/*
 * Builds the Proxy tab's bold heading, two captions and two text fields at fixed offsets from the
 * client origin; owner_ keeps the widgets, and the tab's pointers only name them.
 */
#include "dialog/ProxyTab.h"

#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"

namespace dialog {
namespace {

// Fields get a sunken white box and the form's font, set apart from the page colour of the labels
// around them.
Fl_Input& MakeEdit(WidgetOwner& owner, int x, int y, int w, int h, const DialogFonts& fonts) {
  Fl_Input& edit = owner.Make<Fl_Input>(x, y, w, h);
  edit.textfont(fonts.verdana);
  edit.textsize(kFormFontSize);
  edit.box(FL_DOWN_BOX);
  edit.color(FL_WHITE);
  return edit;
}

}  // namespace

ProxyTab::ProxyTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts) : TabSheet4(sheet) {
  const int x = originX;
  const int y = originY;
  Label22 = &MakeLabel(owner_, x + 183, y + 107, 133, 16, "Setup HTTP Proxy:", fonts.verdanaBold, kFormFontSize,
                       TextColor());
  Label23 = &MakeLabel(owner_, x + 81, y + 156, 90, 16, "Proxy Server:", fonts.verdana, kFormFontSize,
                       TextColor());
  // Both captions end just left of their fields: 81 + 90 = 171 and 138 + 33 = 171, five pixels
  // before the fields at 176.
  Edit1ProxyServer = &MakeEdit(owner_, x + 176, y + 153, 239, 21, fonts);
  Label24 = &MakeLabel(owner_, x + 138, y + 197, 33, 16, "Port:", fonts.verdana, kFormFontSize, TextColor());
  Edit2Port = &MakeEdit(owner_, x + 176, y + 195, 46, 21, fonts);
}

}  // namespace dialog
