#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace tb {

// A link file holds five short lines; anything past this is not one.
constexpr size_t kLargestLinkFile = 64 * 1024;

// A web-video link file (.ytb): CR LF lines, 0 the link in the program's scrambled form, 1
// title, 2 artist, 3 author, 4 the extra value the import keeps as key.
// Its lines; none when the file has no CR LF.
std::vector<std::string> ReadYoutubeLinkLines(const std::string& path);
// The line of that index; "" when the file has no CR LF or not that many lines.
std::string ReadYoutubeSongInfo(const std::string& path, int line);
// The link of the first line, unscrambled.
std::string ReadYoutubeLink(const std::string& path);

}  // namespace tb
