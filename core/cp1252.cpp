/*
 * Converts between Windows-1252 and UTF-8 and cuts UTF-8 text at character borders. DecodeOne
 * judges each sequence, and its length 0 for a malformed one lets each caller choose its answer: a
 * question mark, U+FFFD, a refusal or one stray byte. Every loop moves on by at least one byte, so
 * bad input cannot stall it.
 */
#include "core/cp1252.h"

#include <cstdint>
#include <cstring>

namespace tb {
namespace {

// Code points of 0x80..0x9F; the undefined bytes keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};


// Length of the well-formed sequence at text[i] and its code point; 0 when malformed.
size_t DecodeOne(std::string_view text, size_t i, char32_t& cp) {
  // The caller makes sure that i is inside the text. After a return of 0, cp may hold a half-built
  // value and must not be used.
  const auto b0 = static_cast<uint8_t>(text[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, min = 0x80, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, min = 0x800, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    // A continuation byte with no lead before it, or a lead from 0xF8 up.
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    cp = (cp << 6) | (b & 0x3F);
  }
  // min catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

char ToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int k = 0; k < 32; ++k) {
    // The euro sign is entry 0 and gives 0x80; U+0081 is entry 1 and gives its own byte back.
    if (kHigh[k] == cp) return static_cast<char>(0x80 + k);
  }
  return '?';
}

// How many bytes from text[i] on are plain ASCII, most of any text: eight at a time.
size_t AsciiRun(std::string_view text, size_t i) {
  const size_t start = i;
  for (uint64_t eight = 0; text.size() - i >= sizeof eight; i += sizeof eight) {
    // Copied, because the address need not be aligned for a 64-bit read.
    std::memcpy(&eight, text.data() + i, sizeof eight);
    // A set top bit in any of the eight bytes stops the leap; the loop below then finds the exact
    // place.
    if ((eight & 0x8080808080808080ull) != 0) break;
  }
  while (i < text.size() && static_cast<uint8_t>(text[i]) < 0x80) ++i;
  return i - start;
}

// Bytes of the character starting at text[i]; a malformed byte stands alone.
size_t CharBytes(std::string_view text, size_t i) {
  char32_t cp;
  const size_t len = DecodeOne(text, i, cp);
  return len ? len : 1;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (size_t i = 0; i < bytes.size();) {
    const size_t run = AsciiRun(bytes, i);
    out.append(bytes.substr(i, run));
    i += run;
    if (i < bytes.size()) {
      const auto b = static_cast<uint8_t>(bytes[i++]);
      // The ASCII run has ended here, so b is at least 0x80 and the index stays within 0 to 31.
      AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    const size_t len = DecodeOne(utf8, i, cp);
    if (len == 0) {
      out += '?';
      ++i;
    } else {
      out += ToCp1252(cp);
      i += len;
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    i += AsciiRun(text, i);
    // The ASCII run may reach the end, where DecodeOne would have no byte to read.
    if (i == text.size()) break;
    char32_t cp;
    const size_t len = DecodeOne(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string ReplaceInvalidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    const size_t len = DecodeOne(bytes, i, cp);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string DecodeText(std::string_view bytes) {
  // One malformed sequence anywhere makes the whole text count as 1252; the two are never mixed.
  if (!IsValidUtf8(bytes)) return Cp1252ToUtf8(bytes);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return std::string(bytes);
}

size_t Utf8Length(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); i += CharBytes(utf8, i)) ++n;
  return n;
}

std::string Utf8Left(std::string_view utf8, size_t n) {
  size_t i = 0;
  // Ends at whichever comes first, so an n beyond the length gives the whole text.
  for (; i < utf8.size() && n > 0; --n) i += CharBytes(utf8, i);
  return std::string(utf8.substr(0, i));
}

std::string Utf8CutToBytes(std::string_view utf8, size_t maxBytes) {
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t len = CharBytes(utf8, i);
    // With "aé" and a limit of 2, the second character would end at byte 3, so only "a" is kept.
    if (i + len > maxBytes) break;
    i += len;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace tb
