#include "core/text_helpers.h"

#include <algorithm>
#include <mutex>
#include <random>

#include "core/cp1252.h"
#include "core/program_reset.h"

namespace tb {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Length of the UTF-8 character at text[i]; a stray byte stands alone.
size_t CharLength(std::string_view text, size_t i) {
  return Utf8Left(text.substr(i), 1).size();
}

template <typename Fn>
void ForEachChar(std::string_view text, Fn&& fn) {
  for (size_t i = 0; i < text.size();) {
    const size_t len = CharLength(text, i);
    fn(text.substr(i, len));
    i += len;
  }
}

// One generator and the last result of RandomIntNoRepeat, for the whole program.
struct RandomState {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
  int32_t previous = 0;
};

RandomState& Random() {
  static RandomState state;
  return state;
}

bool IsAsciiAlnum(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UrlEncode(std::string_view text, bool plusForSpace) {
  std::string out;
  for (char ch : Utf8ToCp1252(text)) {
    const auto b = static_cast<uint8_t>(ch);
    if (IsAsciiAlnum(b)) {
      out += ch;
    } else if (b == ' ') {
      out += plusForSpace ? "+" : "%20";
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string ExtractTaggedSection(std::string_view text, std::string_view startTag,
                                 std::string_view endTag) {
  const size_t start = text.find(startTag);
  if (start == std::string_view::npos) return {};
  const size_t end = text.find(endTag, start);
  const size_t body = start + startTag.size();
  if (end == std::string_view::npos || end < body) return {};
  return std::string(text.substr(body, end - body));
}

std::string TextAfter(std::string_view text, std::string_view separator) {
  const size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::string(text);
  if (at >= text.size()) return {};
  return std::string(text.substr(at + CharLength(text, at)));
}

std::string TextAfterLast(std::string_view text, std::string_view separator) {
  const size_t at = text.rfind(separator);
  if (at == std::string_view::npos) return std::string(text);
  if (at >= text.size()) return {};
  return std::string(text.substr(at + CharLength(text, at)));
}

std::string GetLastFolderName(std::string& path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  const size_t at = path.rfind('/');
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return AsciiUpper(a) == AsciiUpper(b);
}

std::string UpperLastThree(std::string_view path) {
  return AsciiUpper(path.substr(path.size() - std::min<size_t>(path.size(), 3)));
}

bool OneOf(std::string_view text, std::initializer_list<const char*> set) {
  for (const char* t : set) {
    if (text == t) return true;
  }
  return false;
}

std::string MaskAccentedLetters(std::string_view text) {
  static constexpr std::string_view kMasked[] = {
      "Š", "Å", "Ï", "Û", "å", "ï", "ú", "š", "Æ", "Ñ", "Ü", "æ", "ð", "û", "Ð", "Ç", "Ò",
      "Ý", "ç", "ñ", "ý", "Ž", "È", "Ó", "Þ", "è", "ò", "ý", "ž", "É", "Ô", "ß", "é", "ó",
      "þ", "À", "Ê", "Õ", "à", "ê", "ô", "ÿ", "Á", "Ë", "Ö", "á", "ë", "õ", "ƒ", "Â", "Ì",
      "Ø", "â", "ì", "ö", "Ã", "Í", "Ù", "ã", "í", "ø", "Ä", "Î", "Ú", "ä", "î", "ù", "'"};
  std::string out;
  ForEachChar(text, [&](std::string_view ch) {
    const bool masked = std::find(std::begin(kMasked), std::end(kMasked), ch) != std::end(kMasked);
    out += masked ? std::string_view("?") : ch;
  });
  return out;
}

std::string RemoveLetters(std::string_view text) {
  std::string out;
  ForEachChar(text, [&](std::string_view ch) {
    // Only a well-formed character has a code; a stray byte is kept as it is.
    const int code = IsValidUtf8(ch) ? static_cast<uint8_t>(Utf8ToCp1252(ch)[0]) : 0;
    const bool letter = (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code >= 192;
    if (!letter) out += ch;
  });
  return out;
}

std::string RandomLetterDigitString(int count) {
  static constexpr char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string out;
  if (count <= 0) return out;
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  std::uniform_int_distribution<int> pick(0, 61);
  for (int i = 0; i < count; ++i) out += kAlphabet[pick(r.engine)];
  return out;
}

std::string RandomAlnumString(int count) {
  std::string out;
  if (count <= 0) return out;
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  std::uniform_int_distribution<int> pick(0, 126);
  while (static_cast<int>(out.size()) < count) {
    const int code = pick(r.engine);
    if (IsAsciiAlnum(code)) out += static_cast<char>(code);
  }
  return out;
}

int32_t RandomIntNoRepeat(int32_t min, int32_t max) {
  if (max < min) return 0;
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  std::uniform_int_distribution<int32_t> pick(min, max);
  int32_t value = pick(r.engine);
  while (min != max && value == r.previous) value = pick(r.engine);
  r.previous = value;
  return value;
}

void ResetRandomIntNoRepeat() {
  RandomState& r = Random();
  std::lock_guard lock(r.mutex);
  r.previous = 0;
}
const ProgramStateReset kRandomIntNoRepeatReset("RandomIntNoRepeat", ResetRandomIntNoRepeat);

uint8_t PackVudurUziduzuFlags(const VudurUziduzuSwitches& s) {
  return static_cast<uint8_t>(1 | (s.intro ? 2 : 0) | (s.variation == 2 ? 4 : 0) |
                              (s.percussion ? 8 : 0));
}

VudurUziduzuSwitches UnpackVudurUziduzuFlags(uint8_t flags) {
  return {(flags & 2) != 0, (flags & 4) != 0 ? 2 : 1, (flags & 8) != 0};
}

void SplitRgbColor(int32_t color, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const auto v = static_cast<uint32_t>(color);
  blue = static_cast<uint8_t>(v >> 16);
  green = static_cast<uint8_t>(v >> 8);
  red = static_cast<uint8_t>(v);
}

}  // namespace tb
