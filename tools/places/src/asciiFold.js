'use strict';
// Turns source names into the plain ASCII names the tables carry.

// Letters that Unicode decomposition leaves alone, spelled the way English texts usually do.
const SPECIAL_LETTERS = new Map(Object.entries({
  'ß': 'ss', 'ẞ': 'SS', 'æ': 'ae', 'Æ': 'AE', 'œ': 'oe', 'Œ': 'OE', 'ø': 'o', 'Ø': 'O',
  'đ': 'd', 'Đ': 'D', 'ð': 'd', 'Ð': 'D', 'þ': 'th', 'Þ': 'Th', 'ł': 'l', 'Ł': 'L',
  'ı': 'i', 'İ': 'I', 'ħ': 'h', 'Ħ': 'H', 'ŧ': 't', 'Ŧ': 'T', 'ŋ': 'ng', 'Ŋ': 'Ng',
  'ə': 'e', 'Ə': 'E', 'ɨ': 'i', 'ʼ': "'", 'ʻ': "'", 'ʽ': "'", 'ʿ': "'", 'ʾ': "'",
  '‘': "'", '’': "'", '′': "'", '´': "'", '`': "'", '–': '-', '—': '-', '‐': '-', '‑': '-',
}));

// What a name may contain once folded. The brackets, backslash, caret, underscore and backquote
// are left out on purpose: they sit between the capitals and the small letters in ASCII, so
// they would sort differently depending on whether a comparison folds to upper or lower case.
const ALLOWED_NAME = /^[A-Za-z0-9][A-Za-z0-9 '().,/&-]*$/;

function asciiFold(text) {
  let folded = '';
  for (const ch of text.normalize('NFD')) {
    if (/\p{M}/u.test(ch)) continue;
    folded += SPECIAL_LETTERS.get(ch) ?? ch;
  }
  return folded.replace(/\s+/g, ' ').trim();
}

// The folded name, or null when it cannot be shown as plain ASCII within maxLength bytes.
function cleanName(text, maxLength) {
  const folded = asciiFold(text).replace(/^'+/, '').trim();
  if (folded.length === 0 || folded.length > maxLength) return null;
  return ALLOWED_NAME.test(folded) ? folded : null;
}

// Case-insensitive byte order, the order of the lists in the dialog.
function compareNames(a, b) {
  const la = a.toLowerCase();
  const lb = b.toLowerCase();
  if (la !== lb) return la < lb ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

module.exports = { asciiFold, cleanName, compareNames };
