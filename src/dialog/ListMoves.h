#pragma once
// Where the arrow, page, Home and End keys move the selection of a list, apart from any window.
namespace dialog {

enum class ListMove { kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

// The entry `move` selects in a list of `count` entries whose open list shows `rows` rows at
// once; a page is one row less, so the entry at the edge stays in view. From no selection (-1)
// every move selects the first entry, but End the last. An empty list keeps -1.
int MovedSelection(int current, int count, ListMove move, int rows);

}  // namespace dialog
