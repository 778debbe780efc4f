#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Percent-encoding of the Windows-1252 bytes of a text (a character outside 1252 is "?"):
// only ASCII letters and digits stay; a blank is "+" when plusForSpace, else %20.
std::string UrlEncode(std::string_view text, bool plusForSpace);

// What lies between the first startTag and the next endTag; empty when either is missing.
std::string ExtractTaggedSection(std::string_view text, std::string_view startTag,
                                 std::string_view endTag);
// What follows the first (last) occurrence of a one-character separator; the whole text
// when it does not occur.
std::string TextAfter(std::string_view text, std::string_view separator);
std::string TextAfterLast(std::string_view text, std::string_view separator);
// Drops one trailing "/" from path itself, then gives the last piece.
std::string GetLastFolderName(std::string& path);

// Only a-z change: file types, device names and chord names compare in ASCII.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
// The last three characters upper-cased (the whole text when shorter): a file's type.
std::string UpperLastThree(std::string_view path);
// Whether the text is one of these, exactly: a file type among a kind's types.
bool OneOf(std::string_view text, std::initializer_list<const char*> set);

// &, <, > and " as HTML's entities.
std::string HtmlEscaped(std::string_view text);

// Each accented letter of the masked list, and the apostrophe, becomes "?".
std::string MaskAccentedLetters(std::string_view text);
// Without A-Z, a-z and the Windows-1252 letters of codes 192 to 255.
std::string RemoveLetters(std::string_view text);

// count characters of a-z, A-Z and 0-9, uniformly drawn; empty for count <= 0.
std::string RandomLetterDigitString(int count);
std::string RandomAlnumString(int count);
// A whole number in min..max that differs from the last one this returned (unless the range
// holds one value); 0 when max < min. The last result is shared by every caller.
int32_t RandomIntNoRepeat(int32_t min, int32_t max);
void ResetRandomIntNoRepeat();  // back to the start-up state (tests)

// The style player's switches, stored with a song as one byte.
struct VudurUziduzuSwitches {
  bool intro = false;
  int variation = 1;  // 1 or 2
  bool percussion = false;
};
uint8_t PackVudurUziduzuFlags(const VudurUziduzuSwitches& switches);
VudurUziduzuSwitches UnpackVudurUziduzuFlags(uint8_t flags);

// The bytes of a colour 0x00BBGGRR.
void SplitRgbColor(int32_t color, uint8_t& red, uint8_t& green, uint8_t& blue);

}  // namespace tb
