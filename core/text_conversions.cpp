#include "core/text_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/dialog_box.h"

namespace tb {
namespace {

// Splits UTF-8 text into characters; a stray byte is a character of its own.
template <typename Fn>
void ForEachChar(std::string_view text, Fn&& fn) {
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const auto b = static_cast<uint8_t>(text[i]);
    if (b >= 0xC0) {
      const size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      while (len < want && i + len < text.size() &&
             (static_cast<uint8_t>(text[i + len]) & 0xC0) == 0x80) {
        ++len;
      }
    }
    fn(text.substr(i, len));
    i += len;
  }
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  if (what.empty()) return text;
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size()) {
    out.append(text, from, at - from);
    out += with;
  }
  out.append(text, from);
  return out;
}


bool IsKeptByTrim(std::string_view ch) {
  if (ch.size() == 1) {
    const char c = ch[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  for (std::string_view v : {"ò", "è", "ù", "à", "ì", "Ò", "È", "Ù", "À", "Ì"}) {
    if (ch == v) return true;
  }
  return false;
}

}  // namespace

std::string_view TrimSpaces(std::string_view text, std::string_view chars) {
  return TrimSpaces(text, chars, chars);
}

std::string_view TrimSpaces(std::string_view text, std::string_view front, std::string_view back) {
  const size_t first = text.find_first_not_of(front);
  if (first == std::string_view::npos) return {};
  text.remove_prefix(first);
  return text.substr(0, text.find_last_not_of(back) + 1);
}

double LittleEndianBytesToNumber(const std::vector<uint8_t>& bytes, int first, int& last,
                                 bool isUnsigned) {
  if (bytes.empty()) return 0;
  if (last <= 0) last = static_cast<int>(bytes.size()) - 1;
  if (first > last || first < 0) {
    DialogBox().Query("Byte conversion Error!", DialogBox().OKOnly(), "", 0);
    return -1;
  }
  if (static_cast<size_t>(last) >= bytes.size()) return 0;
  double value = bytes[first];
  double factor = 1;
  for (int i = first + 1; i <= last; ++i) {
    factor *= 256;
    const int b = bytes[i];
    value += (i < last || b <= 127 || isUnsigned ? b : b - 256) * factor;
  }
  return value;
}

uint8_t BoolToByte(bool value) { return value ? 1 : 0; }
uint8_t BoolToByte(int vbValue) { return vbValue == -1 ? 1 : 0; }
bool ByteToBool(uint8_t value) { return value == 1; }

bool IsInvalidHexBytes(std::string_view text) {
  int c = 0;
  bool invalid = false;
  for (char ch : text) {
    ++c;
    const bool hex = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
    if ((c == 1 || c == 2) && !hex) invalid = true;
    if (ch == ' ') {
      if (c != 3) invalid = true;
      else c = 0;
    }
    if (ch == '|' && c == 3) c = 0;
    if (c == 3) invalid = true;
  }
  return invalid;
}

std::string EscapeSqlQuotes(std::string_view value) {
  return ReplaceAll(std::string(value), "'", "''");
}

std::string TrimToAlphanumeric(std::string_view text) {
  size_t begin = std::string_view::npos, end = 0, at = 0;
  ForEachChar(text, [&](std::string_view ch) {
    if (IsKeptByTrim(ch)) {
      if (begin == std::string_view::npos) begin = at;
      end = at + ch.size();
    }
    at += ch.size();
  });
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, end - begin));
}

std::string SanitizeFileName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    switch (c) {
      case '"': case '/': case '\\': case ':': case '*':
      case '?': case '<': case '>': case '|':
        c = '_';
        break;
      default:
        break;
    }
  }
  return out;
}

std::string CleanCsvField(std::string_view text, std::string_view separator) {
  std::string out;
  for (char c : text) {
    if (c != '"' && c != '\0' && c != '\n' && c != '\r') out += c;
  }
  out = ReplaceAll(std::move(out), separator, "");
  for (char& c : out) {
    if (c == '*') c = ' ';
  }
  return std::string(TrimSpaces(out));
}

std::string NormalizeForSearch(std::string_view text) {
  struct Plain { std::string_view from; char to; };
  static constexpr Plain kPlain[] = {
      {"à", 'a'}, {"À", 'a'}, {"è", 'e'}, {"é", 'e'}, {"È", 'e'}, {"É", 'e'},
      {"ì", 'i'}, {"Ì", 'i'}, {"ò", 'o'}, {"Ò", 'o'}, {"ù", 'u'}, {"Ù", 'u'}};
  std::string out;
  ForEachChar(text, [&](std::string_view ch) {
    if (ch == " " || ch == "'" || ch == "_" || ch == "(" || ch == ")") return;
    for (const Plain& p : kPlain) {
      if (ch == p.from) {
        out += p.to;
        return;
      }
    }
    out += ch;
  });
  return out;
}

std::string StripAccents(std::string_view text) {
  // U+00C0 to U+00FF by their plain letters; "." keeps the character (Æ × Ð Þ ß æ ÷ ð þ).
  static constexpr std::string_view kPlain = "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y";
  std::string out;
  ForEachChar(text, [&](std::string_view ch) {
    if (ch.size() == 2) {
      const uint32_t cp = (uint32_t(uint8_t(ch[0]) & 0x1F) << 6) | (uint8_t(ch[1]) & 0x3F);
      if (cp >= 0xC0 && cp <= 0xFF && kPlain[cp - 0xC0] != '.') {
        out += kPlain[cp - 0xC0];
        return;
      }
    }
    out += ch;
  });
  return out;
}

void LongToRgbBytes(int32_t colour, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const auto v = static_cast<uint32_t>(colour);
  red = static_cast<uint8_t>(v & 255);
  green = static_cast<uint8_t>((v & 65280) >> 8);
  blue = static_cast<uint8_t>((v & 16711680) >> 16);
}

int32_t MulDivInt(int32_t a, int32_t b, int32_t c) {
  if (c == 0) throw std::domain_error("Division by zero");
  // Exact 64-bit arithmetic, so that a large product neither wraps nor loses digits.
  const int64_t p = int64_t{a} * b;
  int64_t q = p / c;
  const int64_t r = p % c;
  const int64_t twiceRest = 2 * (r < 0 ? -r : r);
  const int64_t divisor = c < 0 ? -int64_t{c} : c;
  if (twiceRest > divisor || (twiceRest == divisor && q % 2 != 0)) {
    q += (p < 0) != (c < 0) ? -1 : 1;
  }
  if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max()) {
    throw std::overflow_error("Overflow");
  }
  return static_cast<int32_t>(q);
}

std::string LocalTimeText(std::time_t time, const char* format) {
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) return {};
  char text[64];
  return std::strftime(text, sizeof text, format, &local) ? std::string(text) : std::string();
}

double LeadingValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (end == text.data()) return 0;
  if (err == std::errc::result_out_of_range || !std::isfinite(value)) value = std::numeric_limits<double>::max();
  return negative ? -value : value;
}

}  // namespace tb
