/*
 * Splits text into fields and converts them to and from whole numbers, booleans and floats.
 * FieldReader walks a text it does not own and moves its position past one separator per field.
 * The parsers trim blanks, demand that the whole field matches and write the result only on
 * success, so a caller's earlier value survives a bad field.
 */
#include "settings/settings_fields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "platform/os/input_file.h"

namespace tb {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool FieldReader::Next(std::string& field) {
  std::string_view view;
  if (!Next(view)) return false;
  field.assign(view);
  return true;
}

// The view points into the reader's text, which must outlive it. For example, the text a , "b,c"x
// yields a and then b,c, with the x dropped.
bool FieldReader::Next(std::string_view& field) {
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* at = begin + pos_;
  while (at < end && IsBlank(*at)) ++at;
  // A separator at the very end opens no further field: "a," gives one field, while "a,,b" gives
  // three with an empty one between.
  if (at >= end) {
    pos_ = text_.size();
    return false;
  }
  if (*at == '"') {
    const auto* quote = static_cast<const char*>(std::memchr(at + 1, '"', size_t(end - at - 1)));
    // Without a closing quote the field takes all the remaining text, line breaks included.
    const char* close = quote ? quote : end;
    field = std::string_view(at + 1, size_t(close - at - 1));
    at = close < end ? close + 1 : end;
    while (at < end && *at != ',' && !IsLineBreak(*at)) ++at;
  } else {
    const char* stop = at;
    while (stop < end && *stop != ',' && !IsLineBreak(*stop)) ++stop;
    // The blanks in front are passed already: only those behind are left to trim.
    const char* last = stop;
    while (last > at && IsBlank(last[-1])) --last;
    field = std::string_view(at, size_t(last - at));
    at = stop;
  }
  if (at < end && *at == ',') {
    ++at;
  } else if (at < end && *at == '\r') {
    // CR LF counts as one break; taken singly, the LF would produce an extra empty field.
    ++at;
    if (at < end && *at == '\n') ++at;
  } else if (at < end && *at == '\n') {
    ++at;
  }
  pos_ = size_t(at - begin);
  return true;
}

bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  text = TrimSpaces(text, " \t");
  // The longest 64-bit value, -9223372036854775808, has exactly 20 characters.
  if (text.empty() || text.size() > 20) return false;
  int64_t parsed = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, parsed);
  // Comparing end with last refuses trailing characters as in "12a"; ec reports overflow.
  if (ec != std::errc() || end != last || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

bool ParseBoolean(std::string_view text, bool& value) {
  text = TrimSpaces(text, " \t");
  if (text == "#TRUE#") {
    value = true;
    return true;
  }
  if (text == "#FALSE#") {
    value = false;
    return true;
  }
  return false;
}

bool ParseSingle(std::string_view text, float& value) {
  text = TrimSpaces(text, " \t");
  if (text.empty()) return false;
  float parsed = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", hence the test for a finite value.
  if (ec != std::errc() || end != last || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string FormatBoolean(bool value) { return value ? "#TRUE#" : "#FALSE#"; }

std::string FormatSingle(float value) {
  if (value == 0) return "0";  // no "-0"
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "0";
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  // The read is bounded by kLargestTextFile, and bytes is left untouched when it fails.
  auto read = os::ReadInputFile(path, kLargestTextFile);
  if (!read) return false;
  bytes = std::move(*read);
  return true;
}

}  // namespace tb
