#include "settings/settings_fields.h"

#include <charconv>
#include <cmath>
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
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return false;
  const size_t n = text_.size();
  if (text_[pos_] == '"') {
    const size_t close = text_.find('"', pos_ + 1);
    const size_t end = close == std::string_view::npos ? n : close;
    field.assign(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end < n ? end + 1 : n;
    while (pos_ < n && text_[pos_] != ',' && !IsLineBreak(text_[pos_])) ++pos_;
  } else {
    size_t end = pos_;
    while (end < n && text_[end] != ',' && !IsLineBreak(text_[end])) ++end;
    field.assign(TrimSpaces(text_.substr(pos_, end - pos_), " \t"));
    pos_ = end;
  }
  if (pos_ < n && text_[pos_] == ',') {
    ++pos_;
  } else if (pos_ < n && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < n && text_[pos_] == '\n') ++pos_;
  } else if (pos_ < n && text_[pos_] == '\n') {
    ++pos_;
  }
  return true;
}

bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  text = TrimSpaces(text, " \t");
  if (text.empty() || text.size() > 20) return false;
  int64_t parsed = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, parsed);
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
  auto read = os::ReadInputFile(path, kLargestTextFile);
  if (!read) return false;
  bytes = std::move(*read);
  return true;
}

}  // namespace tb
