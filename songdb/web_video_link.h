#pragma once
#include <string>

namespace tb {

// A web-video link file (.ytb): CR LF lines, 0 the link in the program's scrambled form, 1
// title, 2 artist, 3 author, 4 the extra value the import keeps as key.
// The line of that index; "" when the file has no CR LF or not that many lines.
std::string ReadYoutubeSongInfo(const std::string& path, int line);
// The link of the first line, unscrambled.
std::string ReadYoutubeLink(const std::string& path);

}  // namespace tb
