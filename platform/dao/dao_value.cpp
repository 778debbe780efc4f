/*
 * Reads a stored field value as a number, a truth value, text or bytes, and throws DaoError where
 * its kind has no such reading. The numeric readings share one text parser, so AsLong, AsDouble
 * and AsBool accept the same texts.
 */
#include "platform/dao/dao_value.h"

#include <charconv>
#include <cmath>

namespace tb::dao {
namespace {

[[noreturn]] void NullError() { throw DaoError(kInvalidUseOfNull, "Invalid use of Null"); }
[[noreturn]] void MismatchError() { throw DaoError(kTypeMismatch, "Type mismatch"); }

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12abc", "1,5" and a blank text
// raise error 13. Parsing does not depend on the locale.
double TextToDouble(std::string_view text) {
  const std::string_view t = Trimmed(text);
  if (t == "True" || t == "TRUE" || t == "true") return -1;
  if (t == "False" || t == "FALSE" || t == "false") return 0;
  double d = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) MismatchError();
  return d;
}

}  // namespace

// A stored number is never empty, not even 0.
bool Value::IsEmpty() const {
  if (IsNull()) return true;
  if (const auto* s = std::get_if<std::string>(&v_)) return s->empty();
  if (const auto* b = std::get_if<Bytes>(&v_)) return b->data.empty();
  return false;
}

int64_t Value::AsLong() const {
  if (const auto* i = std::get_if<int64_t>(&v_)) return *i;
  if (const auto* d = std::get_if<double>(&v_)) {
    // The bound lies just below 2^63, about 9.22e18, past which the cast would be undefined; NaN
    // and the infinities are caught here too.
    if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18) throw DaoError(6, "Overflow");
    return static_cast<int64_t>(std::nearbyint(*d));  // halves to even, as Jet rounded
  }
  // Going through a double gives text the same rounding and overflow check: "2.5" becomes 2 and
  // "3.5" becomes 4.
  if (const auto* s = std::get_if<std::string>(&v_)) return Value(TextToDouble(*s)).AsLong();
  if (IsNull()) NullError();
  MismatchError();
}

double Value::AsDouble() const {
  if (const auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  if (const auto* s = std::get_if<std::string>(&v_)) return TextToDouble(*s);
  if (IsNull()) NullError();
  MismatchError();
}

// The text "0" is false and "0.5" true; Null throws instead of reading as false.
bool Value::AsBool() const { return AsDouble() != 0; }

std::string Value::AsText() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  if (const auto* i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v_)) {
    // C-locale decimal whatever locale the program runs in (printf would follow LC_NUMERIC).
    char buf[32];
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads "0.3". The longest result,
    // with sign, point and exponent, fits the 32 bytes.
    const auto result = std::to_chars(buf, buf + sizeof buf, *d, std::chars_format::general, 15);
    return std::string(buf, result.ptr);
  }
  if (const auto* b = std::get_if<Bytes>(&v_)) return b->data;
  // Only Null is left once the four other kinds have returned.
  NullError();
}

// The reference points into this value and holds only until the value is changed or destroyed.
const std::string& Value::RawBytes() const {
  if (const auto* b = std::get_if<Bytes>(&v_)) return b->data;
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  if (IsNull()) NullError();
  MismatchError();
}

}  // namespace tb::dao
