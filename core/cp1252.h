#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tb {

// The one Windows-1252 codec of the program. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does,
// so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters outside Windows-1252, and bytes that are not UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view utf8);
// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);
// Received bytes as UTF-8 text: every byte that is not part of a well-formed sequence
// becomes U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view bytes);
// How text files are read: UTF-8 when valid (a leading byte-order mark dropped), else 1252.
std::string DecodeText(std::string_view bytes);

// Appends one code point as UTF-8 (a lone surrogate too: JSON escapes carry them through).
void AppendUtf8(std::string& out, char32_t cp);

// Number of characters (code points) of a UTF-8 text; a stray byte counts as one.
size_t Utf8Length(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string Utf8Left(std::string_view utf8, size_t n);
// The longest start of a UTF-8 text that fits in maxBytes without splitting a character.
std::string Utf8CutToBytes(std::string_view utf8, size_t maxBytes);

}  // namespace tb
