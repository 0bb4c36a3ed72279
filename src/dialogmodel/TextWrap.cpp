/*
 * Breaks text into lines by measuring, for each candidate line, the whole span from the line's
 * start to the end of its next word.
 */
#include "dialogmodel/TextWrap.h"

namespace dialog {

std::vector<std::string> WrapText(std::string_view text, double width, const TextWidth& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;  // end of the last word that fits on this line
    std::size_t scan = start;
    while (scan < text.size()) {
      std::size_t wordStart = scan;
      while (wordStart < text.size() && text[wordStart] == ' ') ++wordStart;
      std::size_t wordEnd = wordStart;
      while (wordEnd < text.size() && text[wordEnd] != ' ') ++wordEnd;
      if (wordEnd == wordStart) break;  // only blanks remain
      // The first word of a line is taken without measuring; for example, "ab cd" where only "ab"
      // fits gives the line "ab", then "cd".
      if (end != start && measure(text.substr(start, wordEnd - start)) > width) break;
      end = wordEnd;
      scan = wordEnd;
    }
    if (end == start) break;
    lines.emplace_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return lines;
}

}  // namespace dialog
