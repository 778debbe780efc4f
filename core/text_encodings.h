#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Received bytes (a body, a tag) as text; what is not UTF-8 becomes U+FFFD.
std::string Utf8BytesToText(std::string_view bytes);

// The text cut down to what Windows-1252 holds ("?" for the rest), zero characters dropped.
std::string TextToAnsiNoNul(std::string_view text);

// The UTF-8 bytes of a text, every byte outside "(" to "~" as %XX. Safe on whole URLs.
std::string UrlEncodeUtf8(std::string_view text);

struct UrlParts {
  std::string scheme;
  std::string host;
  int32_t port = 0;  // 0 when none is given
  std::string path;  // starts with "/"
  std::string query; // after the "?", without it
};
UrlParts ParseUrl(std::string_view url);

// The named references of HTML 4 that the pages we read use, then &#32; to &#126;.
std::string DecodeHtmlEntities(std::string_view text);

// "#RRGGBB" of a colour with red in the lowest byte.
std::string ColorToHtmlHex(int32_t color);

// zlib compression of the first sourceLength bytes of source (all of it when below 1).
// Returns the zlib code; on failure destination is empty. Throws std::invalid_argument
// "SourceLength > length of SourceBytes" when asked for more bytes than source holds.
int32_t ZlibCompressBytes(std::vector<uint8_t>& destination, int32_t& destinationLength,
                          const std::vector<uint8_t>& source, int32_t sourceLength);

}  // namespace tb
