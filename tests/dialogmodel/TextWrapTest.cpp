// Word wrapping of the dialog's static texts, with one unit of width per byte.
#include <gtest/gtest.h>

#include "dialogmodel/TextWrap.h"

namespace {

std::vector<std::string> Wrap(std::string_view text, double width) {
  return dialog::WrapText(text, width, [](std::string_view part) { return static_cast<double>(part.size()); });
}

using Lines = std::vector<std::string>;

TEST(TextWrap, Cases) {
  const struct {
    const char* text;
    double width;
    Lines lines;
  } cases[] = {
      {"", 10, {}},
      {"   ", 10, {}},
      {"one", 10, {"one"}},
      {"one two", 7, {"one two"}},
      {"one two", 6, {"one", "two"}},
      {"one two three", 9, {"one two", "three"}},
      // A run of blanks at a break is dropped: filling blanks push the next word down.
      {"ab          cd", 5, {"ab", "cd"}},
      {"ab   cd", 7, {"ab   cd"}},
      // Blanks at the very start stay; trailing blanks are not drawn.
      {"  ab cd", 5, {"  ab", "cd"}},
      {"ab   ", 10, {"ab"}},
      // A word wider than the line stands alone.
      {"a verylongword b", 5, {"a", "verylongword", "b"}},
      {"verylongword", 3, {"verylongword"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << '"' << c.text << "\" in " << c.width;
}

TEST(TextWrap, TheNotesFallOnThreeLinesWhenTheFirstFits) {
  const std::string notes =
      "NOTES:  While screensaver is running, you can press:"
      "                                 - F2 - for obtaining the detailed information of news"
      "                        - F3 - for obtaining the detailed information of weather";
  const Lines expected{"NOTES:  While screensaver is running, you can press:",
                       "- F2 - for obtaining the detailed information of news",
                       "- F3 - for obtaining the detailed information of weather"};
  // Any width from the longest line up to where the second line would take in "- F3" too.
  for (const double width : {56.0, 60.0, 70.0, 77.0}) EXPECT_EQ(Wrap(notes, width), expected) << width;
}

}  // namespace
