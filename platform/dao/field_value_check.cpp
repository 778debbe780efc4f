/*
 * Converts a value to what a field of the given type stores, or throws a DaoError with the
 * matching number. Null and blank text for a number field are settled first, so the conversions by
 * type below never meet them.
 */
#include "platform/dao/field_value_check.h"

#include <cmath>
#include <cstdint>

namespace tb::dao {
namespace {

constexpr int kFieldTooSmall = 3163;

[[noreturn]] void TooLong() {
  throw DaoError(kFieldTooSmall, "The field is too small to accept the amount of data you attempted to add.");
}

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "É", stored as C3 89, counts
// once.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

Value WholeNumber(const Value& v, int64_t low, int64_t high) {
  const double d = v.AsDouble();
  // The half unit of slack lets 255.4 through to round to 255 in a byte field. 255.5 passes too
  // but rounds to 256, which the second check refuses. Infinities and huge numbers stop here,
  // before the conversion to an integer.
  if (!std::isfinite(d) || d < double(low) - 0.5 || d > double(high) + 0.5) throw DaoError(6, "Overflow");
  const int64_t n = Value(d).AsLong();
  if (n < low || n > high) throw DaoError(6, "Overflow");
  return Value(n);
}

}  // namespace

Value CheckedFieldValue(const FieldDef& field, const Value& value) {
  if (value.IsNull()) return value;
  const bool number = field.Type == kBoolean || field.Type == kByte || field.Type == kInteger ||
                      field.Type == kLong || field.Type == kDouble;
  if (number && value.IsText() && value.AsText().find_first_not_of(" \t") == std::string::npos) return Value();
  if (number && value.IsBlob()) throw DaoError(kTypeMismatch, "Type mismatch");
  switch (field.Type) {
    case kBoolean: return Value(int64_t{value.AsBool() ? 1 : 0});
    case kByte: return WholeNumber(value, 0, 255);
    case kInteger: return WholeNumber(value, INT16_MIN, INT16_MAX);
    case kLong: return WholeNumber(value, INT32_MIN, INT32_MAX);
    case kDouble: return Value(value.AsDouble());
    case kBinary: {
      const std::string& bytes = value.IsBlob() || value.IsText() ? value.RawBytes() : value.AsText();
      if (field.Size > 0 && bytes.size() > size_t(field.Size)) TooLong();
      return Value::Blob(bytes);
    }
    default: {
      const std::string text = value.AsText();
      if (field.Type == kText && field.Size > 0 && Utf8Length(text) > size_t(field.Size)) TooLong();
      return Value(text);
    }
  }
}

}  // namespace tb::dao
