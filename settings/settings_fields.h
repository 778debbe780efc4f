#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The value files of the settings layer are streams of fields: a comma or a line break ends
// a field, a field in double quotes runs to its closing quote (commas and line breaks
// included) and whatever follows that quote up to the next separator is passed over.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}
  // The next field, spaces around an unquoted one trimmed; false at the end of the text.
  bool Next(std::string& field);
  // The same as a view into the text: nothing copied for a field only looked at.
  bool Next(std::string_view& field);
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Whole numbers: an optional "-" and decimal digits, nothing else, within min..max.
bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value);
// "#TRUE#" or "#FALSE#".
bool ParseBoolean(std::string_view text, bool& value);
// A finite decimal number with "." whatever the locale (an exponent is accepted).
bool ParseSingle(std::string_view text, float& value);

std::string FormatBoolean(bool value);
// The shortest text that reads back as the same value, "." as the decimal point.
std::string FormatSingle(float value);

// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace tb
