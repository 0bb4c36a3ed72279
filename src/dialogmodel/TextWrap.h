#pragma once
// Word wrapping for the dialog's static texts, as the system's text drawing breaks lines:
// words go on a line while they fit, a line breaks at a run of blanks and that run is
// dropped, so blanks written to fill a line out move the next word to a new line. Blanks at
// the very start of the text are kept. A word wider than the whole line stands on a line of
// its own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dialog {

using TextWidth = std::function<double(std::string_view)>;

std::vector<std::string> WrapText(std::string_view text, double width, const TextWidth& measure);

}  // namespace dialog
