/*
 * Computes which index a navigation key selects, clamping every move to the list's first and last
 * entries.
 */
#include "dialog/ListMoves.h"

#include <algorithm>

namespace dialog {

int MovedSelection(int current, int count, ListMove move, int rows) {
  if (count <= 0) return -1;
  const int last = count - 1;
  if (move == ListMove::kHome) return 0;
  if (move == ListMove::kEnd) return last;
  if (current < 0 || current > last) return 0;
  // With 16 rows a page is 15 entries, so Page Up from 20 gives 5; a page never drops below 1, so
  // even 0 or 1 rows still move.
  const int page = std::max(1, rows - 1);
  const int step = move == ListMove::kUp     ? -1
                   : move == ListMove::kDown ? 1
                   : move == ListMove::kPageUp ? -page
                                               : page;
  return std::clamp(current + step, 0, last);
}

}  // namespace dialog
