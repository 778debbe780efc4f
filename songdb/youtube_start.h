#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// The start point a video link's address holds: the text after "start=", "0" without one.
std::string YoutubeStartOf(const std::string& address);
// The address with a start point of seconds (1 to 3600) in place of the old one, or without
// any (0): the part before the character that precedes "start=", trimmed, then "?start=" and
// the number. Nothing when 0 is asked of an address without a start point.
std::optional<std::string> YoutubeAddressWithStart(const std::string& address, int64_t seconds);
// Writes the video link's address (its File) into the working database; false when it could
// not or the record is not of type YTB.
bool StoreSongAddress(int32_t songId, const std::string& address);

}  // namespace tb
