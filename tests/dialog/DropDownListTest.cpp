// The drop-down list's entries as it shows them in its open list, without opening it.
#include <gtest/gtest.h>

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>

#include <string>
#include <vector>

#include "dialog/ChoiceItems.h"
#include "dialog/DropDownList.h"
#include "support/PrivateXServer.h"

namespace {

TEST(DropDownListTest, EntriesAreTheTextsAsTheirLabelTypeShowsThem) {
  test_support::ProcessXServer();
  Fl_Double_Window window(200, 40);
  dialog::DropDownList list(0, 0, 200, 20);
  window.end();
  {
    // The toolkit's label type: the entries' doubled '&' is one.
    dialog::ChoiceItems items(list);
    for (const char* text : {"Fish & Chips", "Bost/Laskar", "A && B", "@x"}) items.Add(text);
    items.Publish();
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"Fish & Chips", "Bost/Laskar", "A && B", "@x"}));
  }
  EXPECT_TRUE(list.Entries().empty()) << "no menu, no entries";
  // A label type of the dialog's own draws the text as it stands, '&&' included.
  Fl_Menu_Item literal[3]{};
  literal[0].text = "B&&B / _x_";
  literal[1].text = "Plain";
  for (int i = 0; i < 2; ++i) literal[i].labeltype(FL_FREE_LABELTYPE);
  list.menu(literal);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"B&&B / _x_", "Plain"}));
  list.menu(nullptr);
}

}  // namespace
