/*
 * Decides whether text can be accepted as an options file or as a list of SysEx messages, without
 * changing any setting. The options check walks the known rows beside the file's fields and stops
 * at the first mismatch. The SysEx check evens out line ends and then tests the text line by line.
 */
#include "options/options_file_checks.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "core/cp1252.h"
#include "settings/options_rows.h"
#include "settings/settings_fields.h"

namespace tb {

namespace {

// Only the parser's verdict counts and the parsed value is dropped. The range follows the kind:
// 40000 fits a Long but not an Integer.
bool ValueFits(OptionKind kind, const std::string& text) {
  int64_t number = 0;
  bool flag = false;
  float single = 0;
  switch (kind) {
    case OptionKind::Long: return ParseWholeNumber(text, INT32_MIN, INT32_MAX, number);
    case OptionKind::Integer: return ParseWholeNumber(text, INT16_MIN, INT16_MAX, number);
    case OptionKind::Byte: return ParseWholeNumber(text, 0, 255, number);
    case OptionKind::Boolean: return ParseBoolean(text, flag);
    case OptionKind::Single: return ParseSingle(text, single);
    case OptionKind::String: return true;
  }
  return false;
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsSysExMessage(std::string_view line) {
  // Messages of n bytes take 3n - 1 characters, so "F0 F7" has 5. This also ensures the two
  // characters that the check of the last byte reads.
  if (line.empty() || (line.size() + 1) % 3 != 0) return false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (i % 3 == 2) {
      if (c != ' ') return false;
    } else if (!IsHexDigit(c)) {
      return false;
    }
  }
  const auto byteAt = [line](size_t at) {
    std::string b(line.substr(at, 2));
    for (char& c : b) c = char(std::toupper(static_cast<unsigned char>(c)));
    return b;
  };
  return byteAt(0) == "F0" && byteAt(line.size() - 2) == "F7";
}

}  // namespace

bool IsReadableOptionsFile(std::string_view bytes) {
  const std::string text = DecodeText(bytes);
  FieldReader reader(text);
  for (const OptionRow& row : OptionRows()) {
    // Rows from the first one with a version onward are not checked, so a file that ends before
    // them still passes.
    if (row.version != 0) break;
    std::string value, label;
    if (!reader.Next(value) || !reader.Next(label)) return false;
    if (label != row.label || !ValueFits(row.kind, value)) return false;
  }
  return true;
}

bool IsSongStartSysExText(std::string_view text) {
  std::string normal;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normal += text[i];
  }
  if (!normal.empty() && normal.back() == '\n') normal.pop_back();
  if (normal.empty()) return true;
  size_t start = 0;
  // The test includes the end position so that an empty line left there is still examined and
  // refused: "F0 F7" followed by two line ends fails.
  while (start <= normal.size()) {
    const size_t end = normal.find('\n', start);
    const std::string_view line =
        std::string_view(normal).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!IsSysExMessage(line)) return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace tb
