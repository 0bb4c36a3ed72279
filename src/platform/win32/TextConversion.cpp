// Named encodings through Windows' code pages.
#include "platform/TextConversion.h"

#include <windows.h>

#include <array>
#include <cctype>
#include <string>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// One label of the table and the Windows code page it names.
struct CodePageName {
  std::string_view name;
  UINT codePage;
};

// Labels are matched after lowering, so every entry is lower case; several labels share a page, as
// "sjis" and "cp932" both give 932.
constexpr std::array<CodePageName, 44> kCodePages = {{
    {"utf-8", CP_UTF8}, {"utf8", CP_UTF8},
    {"us-ascii", 20127}, {"ascii", 20127},
    {"koi8-r", 20866}, {"koi8-u", 21866},
    {"shift_jis", 932}, {"shift-jis", 932}, {"sjis", 932}, {"windows-31j", 932}, {"cp932", 932},
    {"ms_kanji", 932}, {"euc-jp", 20932}, {"iso-2022-jp", 50220},
    {"gb2312", 936}, {"gbk", 936}, {"cp936", 936}, {"x-gbk", 936}, {"euc-cn", 936}, {"gb18030", 54936},
    {"big5", 950}, {"big5-hkscs", 950}, {"cp950", 950},
    {"euc-kr", 949}, {"ks_c_5601-1987", 949}, {"cp949", 949},
    {"ibm866", 866}, {"cp866", 866}, {"cp437", 437}, {"ibm437", 437}, {"cp850", 850},
    {"tis-620", 874}, {"windows-874", 874}, {"iso-8859-11", 874},
    {"macintosh", 10000}, {"x-mac-roman", 10000},
    {"iso-8859-1", 28591}, {"latin1", 28591}, {"iso-8859-13", 28603}, {"iso-8859-15", 28605},
    {"iso-8859-8-i", 28598}, {"iso-8859-16", 28606}, {"iso-8859-10", 28600}, {"iso-8859-14", 28604},
}};

// Casts through unsigned char because std::tolower must not get a negative value other than EOF,
// which bytes above 0x7F would be as char.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The code page of a charset label; 0 when there is none.
UINT CodePageOf(std::string_view charset) {
  // Lowered once, so "UTF-8" and "utf-8" find the same entry.
  const std::string name = Lower(charset);
  for (const CodePageName& entry : kCodePages) {
    if (entry.name == name) return entry.codePage;
  }
  // iso-8859-2 to iso-8859-9, windows-1250 to windows-1258 (also cp1250...).
  const auto numbered = [&](std::string_view prefix, int low, int high, UINT base) -> UINT {
    if (name.rfind(prefix, 0) != 0) return 0;
    const std::string digits = name.substr(prefix.size());
    // At most four digits keeps std::stoi from overflowing on a long run of digits.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int number = std::stoi(digits);
    // Pages in a family are consecutive: "iso-8859-5" gives 28592 + (5 - 2) = 28595 and "CP1251"
    // gives 1250 + 1 = 1251; "iso-8859-1" never gets here, as the table matched it.
    return number >= low && number <= high ? base + static_cast<UINT>(number - low) : 0;
  };
  if (UINT page = numbered("iso-8859-", 2, 9, 28592)) return page;
  if (UINT page = numbered("windows-", 1250, 1258, 1250)) return page;
  if (UINT page = numbered("cp", 1250, 1258, 1250)) return page;
  return 0;
}

// One character's bytes as UTF-16, or U+FFFD when the code page does not allow them.
void AppendCharacter(UINT codePage, const char* bytes, int length, std::wstring& out) {
  wchar_t wide[4];
  // MB_ERR_INVALID_CHARS makes the call return 0 for bytes the page does not map instead of
  // substituting, so each such character becomes one U+FFFD.
  const int written = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, wide, 4);
  if (written > 0) {
    out.append(wide, static_cast<std::size_t>(written));
  } else {
    out += L'\xFFFD';
  }
}

}  // namespace

std::optional<std::string> ConvertToUtf8(std::string_view bytes, std::string_view charset) {
  // An empty charset and an unknown or unusable page both give nullopt; empty bytes with a known
  // page give an empty string.
  if (charset.empty()) return std::nullopt;
  const UINT codePage = CodePageOf(charset);
  CPINFO info{};
  if (codePage == 0 || !IsValidCodePage(codePage) || !GetCPInfo(codePage, &info)) return std::nullopt;
  std::wstring wide;
  wide.reserve(bytes.size());
  // Single-byte pages go byte by byte, so one unmapped byte costs one character only; euc-jp
  // (20932) is kept off the pair path and converted whole below.
  if (info.MaxCharSize == 1) {
    for (const char& byte : bytes) AppendCharacter(codePage, &byte, 1, wide);
  } else if (info.MaxCharSize == 2 && codePage != 20932) {
    // Double-byte code pages: a lead byte and the byte after it make one character.
    for (std::size_t i = 0; i < bytes.size();) {
      // A lead byte at the very end has no partner and is passed alone, so it becomes U+FFFD.
      const int length = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      AppendCharacter(codePage, bytes.data() + i, length, wide);
      i += static_cast<std::size_t>(length);
    }
  } else {
    // Multi-byte and stateful encodings, whole: the system puts its own mark for bad bytes.
    const int size = static_cast<int>(bytes.size());
    // Only UTF-8 and gb18030 (54936) accept MB_ERR_INVALID_CHARS here; the other pages on this
    // path need flags of 0.
    const DWORD strict = codePage == CP_UTF8 || codePage == 54936 ? MB_ERR_INVALID_CHARS : 0;
    int length = MultiByteToWideChar(codePage, strict, bytes.data(), size, nullptr, 0);
    DWORD flags = strict;
    // A strict count of 0 for non-empty input means invalid bytes; counting again without the flag
    // lets the system replace them instead of losing the whole text.
    if (length == 0 && size > 0) {
      flags = 0;
      length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    }
    wide.resize(static_cast<std::size_t>(length));
    // Converts with the flags of the count that succeeded, so the length matches.
    if (length > 0) MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length);
  }
  return win32::Narrow(wide);
}

}  // namespace platform
