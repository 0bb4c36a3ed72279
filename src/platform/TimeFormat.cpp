/*
 * Time pictures in Windows notation are split into tokens, their seconds are removed, and the
 * picture is rebuilt from what remains; Write then turns the tokens into text in a caller's buffer
 * without allocating. PictureFromStrftime translates a strftime format into the same notation,
 * quoting literal letters so that Tokenize reads them back as text. The usual path is format, then
 * PictureFromStrftime, then the constructor, then Write on each tick.
 */
#include "platform/TimeFormat.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// These letters are fields in a picture; to appear as themselves they must be quoted.
constexpr std::string_view kPictureLetters = "hHmst";
constexpr int kMaxExpansionDepth = 4;  // %X may name %r, which names its own format

// Appends to a fixed buffer, dropping what does not fit and keeping room for the NUL.
class BoundedWriter {
 public:
  explicit BoundedWriter(std::span<char> out) : out_(out) {}
  void Put(std::string_view text) {
    for (char c : text) {
      // One byte is always kept free for the NUL: an 8-byte buffer holds at most 7 characters, and
      // an empty span receives nothing.
      if (length_ + 1 >= out_.size()) return;
      out_[length_++] = c;
    }
  }
  void Number(int value, bool padded) {
    // Values are clamped to 0..99. Padded 5 is written "05", unpadded 5 is "5", and 23 is "23"
    // either way.
    value = std::clamp(value, 0, 99);
    if (padded || value >= 10) Put(std::string_view(&kDigits[value / 10], 1));
    Put(std::string_view(&kDigits[value % 10], 1));
  }
  std::size_t Finish() {
    if (!out_.empty()) out_[length_] = '\0';
    return length_;
  }

 private:
  static constexpr char kDigits[] = "0123456789";
  std::span<char> out_;
  std::size_t length_ = 0;
};

// A picture letter is wrapped in quotes ('s' becomes "'s'") so it reads back as text. A quote
// itself is dropped, because the notation has no escape for it.
void AppendLiteral(std::string& picture, char c) {
  if (kPictureLetters.find(c) != std::string_view::npos) {
    picture += '\'';
    picture += c;
    picture += '\'';
  } else if (c != '\'') {
    picture += c;
  }
}

void AppendStrftime(std::string& picture, std::string_view format, std::string_view ampmFormat,
                    std::string_view timeFormat, int depth) {
  if (depth > kMaxExpansionDepth) return;
  const auto expand = [&](std::string_view inner) {
    AppendStrftime(picture, inner, ampmFormat, timeFormat, depth + 1);
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      AppendLiteral(picture, format[i]);
      continue;
    }
    bool unpadded = false;
    ++i;
    while (i < format.size() && std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
      unpadded = unpadded || format[i] == '-' || format[i] == '_';
      ++i;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    // A '%' at the very end, or one followed only by flags, ends the translation.
    if (i >= format.size()) return;
    switch (format[i]) {
      case 'H': picture += unpadded ? "H" : "HH"; break;
      case 'k': picture += "H"; break;
      case 'I':
      case 'l': picture += "h"; break;
      case 'M': picture += unpadded ? "m" : "mm"; break;
      case 'S': picture += unpadded ? "s" : "ss"; break;
      case 'p':
      case 'P': picture += "tt"; break;
      case 'r': expand(ampmFormat.empty() ? "%I:%M:%S %p" : ampmFormat); break;
      case 'T': expand("%H:%M:%S"); break;
      case 'R': expand("%H:%M"); break;
      case 'X': expand(timeFormat.empty() ? "%H:%M:%S" : timeFormat); break;
      case 'n':
      case 't': picture += ' '; break;
      case '%': picture += '%'; break;
      default: break;  // dates, zones and the like have no place in a time of day
    }
  }
}

}  // namespace

TimeFormat::TimeFormat(std::string_view picture, std::string am, std::string pm)
    : tokens_(Tokenize(picture)), am_(std::move(am)), pm_(std::move(pm)) {
  RemoveSeconds(tokens_);
  picture_ = Describe(tokens_);
}

std::string TimeFormat::PictureFromStrftime(std::string_view format, std::string_view ampmFormat,
                                            std::string_view timeFormat) {
  std::string picture;
  AppendStrftime(picture, format, ampmFormat, timeFormat, 0);
  // A dropped directive at either end ("%T %Z") leaves a space that would lengthen the text.
  const std::size_t first = picture.find_first_not_of(' ');
  // A format made only of dropped directives gives "".
  if (first == std::string::npos) return {};
  return picture.substr(first, picture.find_last_not_of(' ') - first + 1);
}

// Example: "h:mm tt" becomes Hour12, Text ":", MinutePadded, Text " ", Designator. Neighbouring
// literal characters join into one Text token. A quote with no closing quote runs to the end of
// the picture. A run of two or more of the same letter is the padded or whole form, so "hhh" is
// one padded hour.
std::vector<TimeFormat::Token> TimeFormat::Tokenize(std::string_view picture) {
  std::vector<Token> tokens;
  const auto addText = [&](std::string_view text) {
    if (text.empty()) return;
    if (tokens.empty() || tokens.back().field != Field::Text) tokens.push_back(Token{});
    tokens.back().text += text;
  };
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      const std::size_t end = picture.find('\'', i + 1);
      const std::size_t stop = end == std::string_view::npos ? picture.size() : end;
      addText(picture.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    if (kPictureLetters.find(c) == std::string_view::npos) {
      addText(picture.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    i += run;
    const bool two = run >= 2;
    Field field = Field::Text;
    switch (c) {
      case 'h': field = two ? Field::Hour12Padded : Field::Hour12; break;
      case 'H': field = two ? Field::Hour24Padded : Field::Hour24; break;
      case 'm': field = two ? Field::MinutePadded : Field::Minute; break;
      case 's': field = two ? Field::SecondPadded : Field::Second; break;
      default: field = two ? Field::Designator : Field::DesignatorLetter; break;
    }
    tokens.push_back(Token{field, {}});
  }
  return tokens;
}

// Each seconds field is removed together with the whole Text token before it, or the one after it
// when there is none before. For example, "h:mm:ss tt" loses ":" and "ss" and becomes "h:mm tt".
// After erasing at i - 1, i steps back so that it points at the token that followed.
void TimeFormat::RemoveSeconds(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size();) {
    if (tokens[i].field != Field::Second && tokens[i].field != Field::SecondPadded) {
      ++i;
      continue;
    }
    if (i > 0 && tokens[i - 1].field == Field::Text) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) - 1, tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      --i;
    } else if (i + 1 < tokens.size() && tokens[i + 1].field == Field::Text) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Rebuilds a picture from tokens, passing literal text through AppendLiteral so that Tokenize
// would read it back as the same text.
std::string TimeFormat::Describe(const std::vector<Token>& tokens) {
  std::string picture;
  for (const Token& token : tokens) {
    switch (token.field) {
      case Field::Text:
        for (char c : token.text) AppendLiteral(picture, c);
        break;
      case Field::Hour12: picture += "h"; break;
      case Field::Hour12Padded: picture += "hh"; break;
      case Field::Hour24: picture += "H"; break;
      case Field::Hour24Padded: picture += "HH"; break;
      case Field::Minute: picture += "m"; break;
      case Field::MinutePadded: picture += "mm"; break;
      case Field::Second: picture += "s"; break;
      case Field::SecondPadded: picture += "ss"; break;
      case Field::DesignatorLetter: picture += "t"; break;
      case Field::Designator: picture += "tt"; break;
    }
  }
  return picture;
}

std::size_t TimeFormat::Write(const WallTime& time, std::span<char> out) const {
  BoundedWriter writer(out);
  // Hour 0 is written as 12 and hour 13 as 1. Hours 0 to 11 take the AM designator and 12 to 23
  // take PM. An empty designator writes nothing.
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  const std::string& designator = time.hour < 12 ? am_ : pm_;
  for (const Token& token : tokens_) {
    switch (token.field) {
      case Field::Text: writer.Put(token.text); break;
      case Field::Hour12: writer.Number(hour12, false); break;
      case Field::Hour12Padded: writer.Number(hour12, true); break;
      case Field::Hour24: writer.Number(time.hour, false); break;
      case Field::Hour24Padded: writer.Number(time.hour, true); break;
      case Field::Minute: writer.Number(time.minute, false); break;
      case Field::MinutePadded: writer.Number(time.minute, true); break;
      case Field::Second: writer.Number(time.second, false); break;
      case Field::SecondPadded: writer.Number(time.second, true); break;
      case Field::DesignatorLetter: writer.Put(std::string_view(designator).substr(0, 1)); break;
      case Field::Designator: writer.Put(designator); break;
    }
  }
  return writer.Finish();
}

}  // namespace platform
