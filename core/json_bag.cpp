#include "core/json_bag.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/cp1252.h"

namespace tb {

namespace {

// 2^96 - 1, the largest decimal mantissa.
constexpr std::string_view kMaxMantissa = "79228162514264337593543950335";

bool DigitsAbove(const std::string& digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() > limit.size();
  return digits > limit;
}

// Drops the last digit, rounding half away from zero.
void DropLastDigit(std::string& digits) {
  const bool up = digits.back() >= '5';
  digits.pop_back();
  if (!up) return;
  size_t i = digits.size();
  while (i > 0) {
    --i;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

void AppendHex4(std::string& out, unsigned unit) {
  static const char* hex = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

// Code units that must not stand raw in our output: invisible, joining and bidi controls.
bool NeedsUnicodeEscape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x34F || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || c == 0x2060 || (c >= 0xFE01 && c <= 0xFE0F) ||
         c == 0xFEFF || c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF);
}

// One code point from UTF-8 (surrogates encoded on their own are accepted, so a lone
// surrogate read from a \u escape survives a round trip); a broken byte gives U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return cp;
}


void AppendEscaped(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + text.size() / 2 + 2);
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = DecodeUtf8(text, i);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c >= 0x10000) {
      const char32_t v = c - 0x10000;
      AppendHex4(out, 0xD800 + (v >> 10));
      AppendHex4(out, 0xDC00 + (v & 0x3FF));
    } else if (NeedsUnicodeEscape(c)) {
      AppendHex4(out, c);
    } else {
      AppendUtf8(out, c);
    }
  }
  out += '"';
}

std::string LowerGeneral(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, v);
  std::string s(buf);
  for (char& ch : s) {
    if (ch == 'E') ch = 'e';
  }
  return s;
}

std::string CurrencyText(JsonCurrency c) {
  const bool neg = c.tenThousandths < 0;
  const auto mag = neg ? -static_cast<unsigned long long>(c.tenThousandths)
                       : static_cast<unsigned long long>(c.tenThousandths);
  std::string s = std::to_string(mag / 10000);
  if (unsigned long long frac = mag % 10000; frac != 0) {
    std::string f = std::to_string(frac);
    f.insert(0, 4 - f.size(), '0');
    while (f.back() == '0') f.pop_back();
    s += '.' + f;
  }
  return neg ? "-" + s : s;
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (AsciiLower(text[pos + k]) != word[k]) return false;
  }
  return true;
}

}  // namespace

// ---- decimals ----

bool JsonDecimal::FromText(std::string_view text, JsonDecimal& out) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  std::string digits;
  long fracDigits = 0;
  bool anyDigit = false;
  bool dot = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (!(digits.empty() && c == '0')) digits += c;
      if (dot) ++fracDigits;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNeg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) expNeg = text[i++] == '-';
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 100000) return false;
    }
    if (expNeg) exponent = -exponent;
  }
  if (i != text.size()) return false;

  // Leading zeros of the fraction were not kept in digits: they still count in the scale.
  long scale = fracDigits - exponent;
  if (digits.empty()) {
    out = JsonDecimal{};
    return true;
  }
  if (scale < 0) {
    if (static_cast<long>(digits.size()) - scale > 29) return false;
    digits.append(static_cast<size_t>(-scale), '0');
    scale = 0;
  }
  // Far below the smallest step: rounds to zero.
  if (scale - static_cast<long>(digits.size()) > 29) {
    out = JsonDecimal{};
    return true;
  }
  while (scale > 0 && (scale > 28 || DigitsAbove(digits, kMaxMantissa))) {
    DropLastDigit(digits);
    --scale;
    if (digits.empty()) {  // every digit dropped away: the value rounds to zero
      out = JsonDecimal{};
      return true;
    }
  }
  if (DigitsAbove(digits, kMaxMantissa)) return false;
  unsigned __int128 m = 0;
  for (char c : digits) m = m * 10 + static_cast<unsigned>(c - '0');
  out.mantissa = m;
  out.scale = static_cast<uint8_t>(scale);
  out.negative = neg && m != 0;
  return true;
}

std::string JsonDecimal::ToText() const {
  std::string digits;
  unsigned __int128 m = mantissa;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string s = digits.substr(0, digits.size() - scale);
  std::string frac = digits.substr(digits.size() - scale);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) s += '.' + frac;
  return (negative && mantissa != 0) ? "-" + s : s;
}

// ---- serialising ----

class JsonBag::Writer {
 public:
  explicit Writer(const JsonBag& top)
      : ws_(top.whitespace_), indent_(top.indent_ < 0 ? 0 : top.indent_), nl_(top.newLine_) {
    out_.reserve(512);
  }

  void Bag(const JsonBag& bag, int level) {
    if (level >= kMaxDepth) throw std::invalid_argument("JSON nesting too deep");
    out_ += bag.isArray_ ? '[' : '{';
    if (bag.members_.empty()) {
      out_ += bag.isArray_ ? ']' : '}';
      return;
    }
    // Names that differ only in bytes that are no UTF-8 are written alike. Of each written
    // name only the last member goes out, where reading the text back would put it, so the
    // text reads back to a bag that writes the same text.
    const size_t count = bag.members_.size();
    std::vector<std::string> names;
    std::vector<bool> shadowed(count, false);
    if (!bag.isArray_) {
      names.resize(count);
      std::unordered_set<std::string_view> later;
      for (size_t k = count; k-- > 0;) {
        AppendEscaped(names[k], bag.members_[k].name);
        if (!later.insert(names[k]).second) shadowed[k] = true;
      }
    }
    bool first = true;
    for (size_t k = 0; k < count; ++k) {
      if (shadowed[k]) continue;
      if (!first) out_ += ',';
      first = false;
      if (ws_) {
        out_ += nl_;
        out_.append(static_cast<size_t>(indent_) * (level + 1), ' ');
      }
      if (!bag.isArray_) {
        out_ += names[k];
        out_ += ':';
      }
      Value(bag.members_[k].value, level + 1);
    }
    if (ws_) {
      out_ += nl_;
      out_.append(static_cast<size_t>(indent_) * level, ' ');
    }
    out_ += bag.isArray_ ? ']' : '}';
  }

  void Value(const JsonValue& v, int level) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, JsonEmpty> || std::is_same_v<T, JsonNull>) {
            out_ += "null";
          } else if constexpr (std::is_same_v<T, bool>) {
            out_ += x ? "true" : "false";
          } else if constexpr (std::is_same_v<T, double>) {
            // JSON has no infinity or NaN; null keeps the document readable.
            out_ += std::isfinite(x) ? LowerGeneral(x, 15) : "null";
          } else if constexpr (std::is_same_v<T, float>) {
            out_ += std::isfinite(x) ? LowerGeneral(x, 7) : "null";
          } else if constexpr (std::is_same_v<T, JsonDecimal>) {
            out_ += x.ToText();
          } else if constexpr (std::is_same_v<T, JsonCurrency>) {
            out_ += CurrencyText(x);
          } else if constexpr (std::is_same_v<T, std::string>) {
            AppendEscaped(out_, x);
          } else if constexpr (std::is_same_v<T, std::shared_ptr<JsonBag>>) {
            if (x) {
              Bag(*x, level);
            } else {
              out_ += "null";
            }
          } else {
            out_ += std::to_string(x);
          }
        },
        v);
  }

  std::string Take() { return std::move(out_); }

 private:
  bool ws_;
  int indent_;
  std::string nl_;
  std::string out_;
};

// ---- parsing ----

class JsonBag::Parser {
 public:
  explicit Parser(std::string_view text) : t_(text) {}

  void Top(JsonBag& bag) {
    SkipSpace();
    if (p_ >= t_.size()) return;
    if (t_[p_] == '{') {
      Object(bag, 1);
    } else if (t_[p_] == '[') {
      bag.isArray_ = true;
      Array(bag, 1);
    }
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw std::invalid_argument(std::string("Invalid JSON: ") + what + " at character " +
                                std::to_string(p_ + 1));
  }
  void SkipSpace() {
    while (p_ < t_.size() && IsJsonSpace(t_[p_])) ++p_;
  }
  void NeedMore(const char* what) {
    if (p_ >= t_.size()) Fail(what);
  }

  void Object(JsonBag& bag, int depth) {
    ++p_;  // "{"
    for (;;) {
      SkipSpace();
      NeedMore("unexpected end of text in an object");
      const char c = t_[p_];
      if (c == '"') {
        std::string name = Text();
        SkipSpace();
        NeedMore("unexpected end of text after a member name");
        ++p_;  // the ":", or whatever stands in its place
        JsonValue v = Value(bag, depth);
        bag.SetItem(JsonKey(std::move(name)), std::move(v));
      } else if (c == ',') {
        ++p_;
      } else if (c == '}') {
        ++p_;
        return;
      } else {
        Fail("unexpected character in an object");
      }
    }
  }

  void Array(JsonBag& bag, int depth) {
    ++p_;  // "["
    for (;;) {
      SkipSpace();
      NeedMore("unexpected end of text in an array");
      const char c = t_[p_];
      if (c == ',') {
        ++p_;
      } else if (c == ']') {
        ++p_;
        return;
      } else {
        JsonValue v = Value(bag, depth);
        bag.SetItem(JsonKey(), std::move(v));
      }
    }
  }

  JsonValue Value(const JsonBag& parent, int depth) {
    SkipSpace();
    NeedMore("unexpected end of text where a value was expected");
    const char c = t_[p_];
    if (c == '"') return Text();
    if (c == '-' || (c >= '0' && c <= '9')) return Number(parent.decimalMode_);
    if (c == '{' || c == '[') {
      if (depth + 1 > kMaxDepth) Fail("nesting deeper than 512 levels");
      auto child = parent.NewChild(c == '[');
      if (c == '{') {
        Object(*child, depth + 1);
      } else {
        Array(*child, depth + 1);
      }
      return child;
    }
    if (MatchesNoCase(t_, p_, "null")) {
      p_ += 4;
      return JsonNull{};
    }
    if (MatchesNoCase(t_, p_, "true")) {
      p_ += 4;
      return true;
    }
    if (MatchesNoCase(t_, p_, "false")) {
      p_ += 5;
      return false;
    }
    // A stray letter, a "+", a second ":" or a cut-off literal: nothing can move past it.
    Fail("unexpected character where a value was expected");
  }

  JsonValue Number(bool decimalMode) {
    const size_t start = p_++;
    while (p_ < t_.size() && ((t_[p_] >= '0' && t_[p_] <= '9') || t_[p_] == '.')) ++p_;
    if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
      ++p_;
      while (p_ < t_.size() &&
             ((t_[p_] >= '0' && t_[p_] <= '9') || t_[p_] == '+' || t_[p_] == '-')) {
        ++p_;
      }
    }
    const std::string_view text = t_.substr(start, p_ - start);
    if (decimalMode) {
      JsonDecimal d;
      if (JsonDecimal::FromText(text, d)) return d;
      return std::string(text);
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v)) return v;
    return std::string(text);
  }

  std::string Text() {
    ++p_;  // opening quote
    std::string out;
    out.reserve(32);
    char32_t pendingHigh = 0;  // a high surrogate waiting for its low half
    auto flushHigh = [&] {
      if (pendingHigh) AppendUtf8(out, pendingHigh);
      pendingHigh = 0;
    };
    for (;;) {
      NeedMore("unexpected end of text inside a text");
      const char c = t_[p_++];
      if (c == '"') break;
      if (c != '\\') {
        flushHigh();
        out += c;
        continue;
      }
      NeedMore("unexpected end of text inside a text");
      const char e = AsciiLower(t_[p_++]);
      if (e == 'u') {
        if (t_.size() - p_ < 4) {
          p_ = t_.size();
          Fail("unexpected end of text inside a text");
        }
        int unit = 0;
        bool hex = true;
        for (int k = 0; k < 4; ++k) {
          const int h = HexValue(t_[p_ + k]);
          if (h < 0) hex = false;
          unit = unit * 16 + (h < 0 ? 0 : h);
        }
        p_ += 4;
        if (!hex) {
          flushHigh();
          out += 'u';
          continue;
        }
        const auto cu = static_cast<char32_t>(unit);
        if (cu >= 0xDC00 && cu <= 0xDFFF && pendingHigh) {
          AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (cu - 0xDC00));
          pendingHigh = 0;
        } else {
          flushHigh();
          if (cu >= 0xD800 && cu <= 0xDBFF) {
            pendingHigh = cu;
          } else {
            AppendUtf8(out, cu);
          }
        }
        continue;
      }
      flushHigh();
      switch (e) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: out += e; break;  // '"', '\\', '/' and unknown letters stand for themselves
      }
    }
    flushHigh();
    return out;
  }

  std::string_view t_;
  size_t p_ = 0;
};

// ---- members ----

std::shared_ptr<JsonBag> JsonBag::NewChild(bool array) const {
  auto child = std::make_shared<JsonBag>();
  child->isArray_ = array;
  child->decimalMode_ = decimalMode_;
  child->whitespace_ = whitespace_;
  child->indent_ = indent_;
  child->newLine_ = newLine_;
  return child;
}

void JsonBag::CheckPosition(long position) const {
  if (position < 1 || position > COUNT()) throw std::out_of_range("Invalid JSON bag index");
}

long JsonBag::IndexOf(const JsonKey& key) const {
  if (key.IsName()) {
    if (isArray_) return -1;
    auto it = index_.find(key.Name());
    return it == index_.end() ? -1 : static_cast<long>(it->second);
  }
  if (key.IsPosition() && key.Position() >= 1 && key.Position() <= COUNT()) {
    return key.Position() - 1;
  }
  return -1;
}

void JsonBag::Reindex(size_t from) {
  if (isArray_) return;
  for (size_t i = from; i < members_.size(); ++i) index_[members_[i].name] = i;
}

JsonValue JsonBag::Item(const JsonKey& key) const {
  if (key.IsLeftOut()) throw std::invalid_argument("JSON bag key left out");
  if (key.IsName()) {
    const long i = IndexOf(key);
    return i < 0 ? JsonValue{} : members_[static_cast<size_t>(i)].value;
  }
  CheckPosition(key.Position());
  return members_[static_cast<size_t>(key.Position() - 1)].value;
}

void JsonBag::SetItem(const JsonKey& key, JsonValue value) {
  if (isArray_) {
    if (key.IsLeftOut() || (key.IsPosition() && key.Position() > COUNT())) {
      members_.push_back({std::string(), std::move(value)});
      return;
    }
    if (key.IsName()) throw std::invalid_argument("JSON array takes positions, not names");
    CheckPosition(key.Position());
    members_[static_cast<size_t>(key.Position() - 1)].value = std::move(value);
    return;
  }
  if (key.IsLeftOut()) throw std::invalid_argument("JSON object member needs a name");
  std::string name = key.IsName() ? key.Name() : std::to_string(key.Position());
  if (auto it = index_.find(name); it != index_.end()) {
    // A replaced member moves to the end of the order.
    const size_t at = it->second;
    members_.erase(members_.begin() + static_cast<long>(at));
    index_.erase(it);
    Reindex(at);
  }
  index_[name] = members_.size();
  members_.push_back({std::move(name), std::move(value)});
}

JsonValue JsonBag::CloneItem(const JsonKey& key) const {
  JsonValue v = Item(key);
  if (auto* bag = std::get_if<std::shared_ptr<JsonBag>>(&v); bag && *bag) return (*bag)->Clone();
  return v;
}

void JsonBag::SetCloneItem(const JsonKey& key, const JsonValue& value) {
  if (auto* bag = std::get_if<std::shared_ptr<JsonBag>>(&value); bag && *bag) {
    SetItem(key, (*bag)->Clone());
  } else {
    SetItem(key, value);
  }
}

bool JsonBag::ItemIsJSON(const JsonKey& key) const {
  const long i = IndexOf(key);
  if (i < 0) return false;
  const auto* bag = std::get_if<std::shared_ptr<JsonBag>>(&members_[static_cast<size_t>(i)].value);
  return bag && *bag;
}

std::string JsonBag::ItemJSON(const JsonKey& key) const {
  JsonValue v = Item(key);
  if (auto* bag = std::get_if<std::shared_ptr<JsonBag>>(&v); bag && *bag) return (*bag)->JSON();
  return "";
}

void JsonBag::SetItemJSON(const JsonKey& key, std::string_view json) {
  auto child = NewChild(false);
  child->SetJSON(json);
  SetItem(key, std::move(child));
}

std::string JsonBag::JSON() const {
  Writer w(*this);
  w.Bag(*this, 0);
  return w.Take();
}

void JsonBag::SetJSON(std::string_view json) {
  CLEAR();
  Parser(json).Top(*this);
}

std::string JsonBag::name(long position) const {
  CheckPosition(position);
  return isArray_ ? std::to_string(position) : members_[static_cast<size_t>(position - 1)].name;
}

// Settings reach every nested bag already held; the depth bound guards against a bag that
// was stored inside itself.
void JsonBag::ApplyDown(const std::function<void(JsonBag&)>& set, int depth) {
  set(*this);
  if (depth >= kMaxDepth) return;
  for (const Member& m : members_) {
    if (auto* bag = std::get_if<std::shared_ptr<JsonBag>>(&m.value); bag && *bag) {
      (*bag)->ApplyDown(set, depth + 1);
    }
  }
}

void JsonBag::SetDecimalMode(bool on) {
  ApplyDown([on](JsonBag& b) { b.decimalMode_ = on; }, 0);
}
void JsonBag::SetWhitespace(bool on) {
  ApplyDown([on](JsonBag& b) { b.whitespace_ = on; }, 0);
}
void JsonBag::SetWhitespaceIndent(int16_t spaces) {
  ApplyDown([spaces](JsonBag& b) { b.indent_ = spaces; }, 0);
}
void JsonBag::SetWhitespaceNewLine(std::string newLine) {
  ApplyDown([&newLine](JsonBag& b) { b.newLine_ = newLine; }, 0);
}

void JsonBag::SetIsArray(bool on) {
  if (members_.empty()) isArray_ = on;
}

std::shared_ptr<JsonBag> JsonBag::AddNewArray(const JsonKey& key) {
  auto child = NewChild(true);
  SetItem(key, child);
  return child;
}

std::shared_ptr<JsonBag> JsonBag::AddNewObject(const JsonKey& key) {
  auto child = NewChild(false);
  SetItem(key, child);
  return child;
}

void JsonBag::CLEAR() {
  members_.clear();
  index_.clear();
  isArray_ = false;
}

std::shared_ptr<JsonBag> JsonBag::Clone() const { return CloneAt(0); }

std::shared_ptr<JsonBag> JsonBag::CloneAt(int depth) const {
  if (depth >= kMaxDepth) throw std::invalid_argument("JSON nesting too deep");
  auto copy = NewChild(isArray_);
  for (const Member& m : members_) {
    JsonValue v = m.value;
    if (auto* bag = std::get_if<std::shared_ptr<JsonBag>>(&v); bag && *bag) {
      v = (*bag)->CloneAt(depth + 1);
    }
    copy->SetItem(isArray_ ? JsonKey() : JsonKey(m.name), std::move(v));
  }
  return copy;
}

bool JsonBag::Exists(const JsonKey& key) const { return IndexOf(key) >= 0; }

std::vector<JsonValue> JsonBag::NewEnum() const {
  std::vector<JsonValue> values;
  values.reserve(members_.size());
  for (const Member& m : members_) values.push_back(m.value);
  return values;
}

void JsonBag::Remove(const JsonKey& key) {
  const long i = IndexOf(key);
  if (i < 0) return;
  const auto at = static_cast<size_t>(i);
  if (!isArray_) index_.erase(members_[at].name);
  members_.erase(members_.begin() + i);
  Reindex(at);
}

}  // namespace tb
