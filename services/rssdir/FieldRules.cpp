/*
 * Checks the three kinds of directory field: category ids, display labels (category names and feed
 * titles) and feed addresses. Each function returns a message for the first rule the value breaks,
 * or nullopt when it passes. The checks run in a fixed order, so a value that breaks several rules
 * reports only the earliest. Labels are scanned byte by byte, and each multibyte character is
 * validated as a whole UTF-8 sequence by the local helper. Addresses are limited to printable
 * ASCII.
 */
#include "rssdir/FieldRules.h"

#include <cstddef>

namespace rssdir {
namespace {

// With at most nine digits and no leading zero, the largest accepted id is 999999999.
constexpr std::size_t kMaxIdDigits = 9;
constexpr std::size_t kMaxLabelBytes = 200;
constexpr std::size_t kMaxAddressBytes = 2000;

// DEL is counted along with the C0 range; bytes from 0x80 up are left to the UTF-8 check.
bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// Length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates, nothing
// beyond U+10FFFF), or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  // One row per sequence length: the range of lead bytes, the bits of the lead byte that carry
  // payload, the byte count, and the smallest code point that needs this many bytes (anything
  // smaller is an overlong form).
  struct Form {
    unsigned char first_lead, last_lead, payload_mask;
    std::size_t length;
    unsigned int smallest;
  };
  // Leads 0x80 to 0xc1 and 0xf5 to 0xff match no row, so they give 0. For example, "é" is c3 a9:
  // the first row gives code (0x03 << 6) | 0x29 = 0xe9, which is at least 0x80, so the length is
  // 2.
  static constexpr Form kForms[] = {
      {0xc2, 0xdf, 0x1f, 2, 0x80},
      {0xe0, 0xef, 0x0f, 3, 0x800},
      {0xf0, 0xf4, 0x07, 4, 0x10000},
  };
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  for (const Form& form : kForms) {
    if (lead < form.first_lead || lead > form.last_lead) continue;
    // A sequence cut off by the end of the text counts as malformed, not as a shorter one.
    if (at + form.length > text.size()) return 0;
    unsigned int code = lead & form.payload_mask;
    for (std::size_t i = 1; i < form.length; ++i) {
      if ((byte(at + i) & 0xc0u) != 0x80u) return 0;
      code = (code << 6) | (byte(at + i) & 0x3fu);
    }
    // For example, ed a0 80 decodes to 0xd800 and is refused here.
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // For example, f4 90 80 80 passes the lead range but decodes to 0x110000, which is above
    // 0x10ffff, so the result is 0.
    return code < form.smallest || code > 0x10ffff || surrogate ? 0 : form.length;
  }
  return 0;
}

}  // namespace

std::optional<std::string> ProblemWithCategoryId(std::string_view id) {
  if (id.empty()) return "the category id is empty";
  for (char c : id) {
    if (c < '0' || c > '9') return "the category id \"" + std::string(id) + "\" is not decimal digits";
  }
  // This comes before the leading-zero test, so "0" gets its own message while "00" is reported as
  // a leading zero.
  if (id == "0") return "the category id 0 is taken by the dialog's \"User Defined\"";
  if (id.front() == '0') return "the category id \"" + std::string(id) + "\" has a leading zero";
  if (id.size() > kMaxIdDigits) return "the category id \"" + std::string(id) + "\" is too long";
  return std::nullopt;
}

std::optional<std::string> ProblemWithLabel(std::string_view label) {
  if (label.empty()) return "the text is empty";
  // The limit counts bytes, not characters, so a name of multibyte characters reaches it sooner.
  if (label.size() > kMaxLabelBytes) return "the text is longer than 200 bytes";
  if (label.front() == ' ' || label.back() == ' ') {
    return "the text begins or ends with a blank (the dialog would show it)";
  }
  // `i` advances by whole sequences, so the ASCII tests only ever see lead bytes; continuation
  // bytes are all 0x80 or above and could never match them anyway.
  for (std::size_t i = 0; i < label.size();) {
    const auto byte = static_cast<unsigned char>(label[i]);
    if (IsControl(byte)) return "the text holds a control character";
    if (byte == '<' || byte == '>') return "the text holds \"<\" or \">\", which would break the lists";
    if (byte == '&') return "the text holds \"&\"; write \"and\" (names and titles are shown as they stand)";
    const std::size_t length = Utf8SequenceLength(label, i);
    if (length == 0) return "the text is not valid UTF-8";
    i += length;
  }
  return std::nullopt;
}

std::optional<std::string> ProblemWithAddress(std::string_view address) {
  std::string_view rest;
  if (address.starts_with("https://")) {
    rest = address.substr(8);
  } else if (address.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return "the address does not begin with \"http://\" or \"https://\"";
  }
  if (rest.empty() || rest.front() == '/') return "the address has no host";
  // The limit covers the whole address, scheme included.
  if (address.size() > kMaxAddressBytes) return "the address is longer than 2000 bytes";
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // This excludes space, DEL and every byte from 0x80 up, so an address can hold no UTF-8; "&"
    // is allowed and kept raw.
    if (byte <= 0x20 || byte >= 0x7f) {
      return "the address holds a blank, a control character or a non-ASCII byte";
    }
    if (std::string_view("<>\"\\^`{|}").find(c) != std::string_view::npos) {
      return std::string("the address holds \"") + c + "\", which is not allowed in an address";
    }
  }
  return std::nullopt;
}

}  // namespace rssdir
