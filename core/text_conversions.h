#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The value of bytes[first..last], lowest byte first, the last byte carrying the sign unless
// isUnsigned. last <= 0 means the whole array (and is set to its upper bound). A bad range
// shows "Byte conversion Error!" and gives -1; an index past the array gives 0.
double LittleEndianBytesToNumber(const std::vector<uint8_t>& bytes, int first, int& last,
                                 bool isUnsigned);

// Flags stored as one byte: 1 for true. The integer form takes only -1 as true.
uint8_t BoolToByte(bool value);
uint8_t BoolToByte(int vbValue);
bool ByteToBool(uint8_t value);

// Not "two upper-case hex digits, groups separated by one space or "|"".
bool IsInvalidHexBytes(std::string_view text);

// For text placed inside an SQL string literal: every apostrophe doubled.
std::string EscapeSqlQuotes(std::string_view value);

// Every text of a table emptied in place: most are empty already, and one emptied keeps its
// memory for the next.
template <typename Texts>
void EmptyTexts(Texts& texts) {
  for (std::string& text : texts) text.clear();
}

// The text without the characters of chars at either end: spaces unless given. The second
// form takes those of front from its start and those of back from its end.
std::string_view TrimSpaces(std::string_view text, std::string_view chars = " ");
std::string_view TrimSpaces(std::string_view text, std::string_view front, std::string_view back);

// Without the leading and trailing characters that are not letters, digits or ò è ù à ì.
std::string TrimToAlphanumeric(std::string_view text);

// The nine characters no file name may hold become "_".
std::string SanitizeFileName(std::string_view text);

// Safe as one field of a separated record: no quotes, NULs, line breaks or separators,
// "*" made a space, trimmed of spaces.
std::string CleanCsvField(std::string_view text, std::string_view separator);

// Without spaces, apostrophes, "_" and round brackets, grave and e-acute vowels made plain.
std::string NormalizeForSearch(std::string_view text);
// The accented Latin letters made their plain letters ("Ç" "C", "ñ" "n"); the rest unchanged.
std::string StripAccents(std::string_view text);

// The bytes of a BGR colour (red lowest); the top byte is ignored.
void LongToRgbBytes(int32_t colour, uint8_t& red, uint8_t& green, uint8_t& blue);

// a * b / c rounded half to even. Throws std::domain_error for c == 0 and
// std::overflow_error when the result does not fit 32 bits.
int32_t MulDivInt(int32_t a, int32_t b, int32_t c);

// A local time as text: by default the one form dates are stored in ("dd/mm/yyyy hh:mm:ss"),
// else the strftime format given. Empty when the time cannot be converted.
std::string LocalTimeText(std::time_t time, const char* format = "%d/%m/%Y %H:%M:%S");

// The number a text starts with (leading spaces skipped, C-locale form), 0 when it starts
// with none; a value too large to hold is clamped to the largest finite one.
double LeadingValue(std::string_view text);

}  // namespace tb
