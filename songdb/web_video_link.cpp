/*
 * Reads a link file up to the size limit, decodes it and hands out its lines, one line by index or
 * the unscrambled link.
 */
#include "songdb/web_video_link.h"

#include "core/cp1252.h"
#include "core/md5_digest.h"
#include "platform/os/input_file.h"

namespace tb {

std::vector<std::string> ReadYoutubeLinkLines(const std::string& path) {
  const std::string text = DecodeText(os::InputFile(path).Read(0, kLargestLinkFile));
  if (text.find("\r\n") == std::string::npos) return {};
  std::vector<std::string> lines;
  size_t start = 0;
  // A closing CR LF adds no empty line at the end, while a last line without one is still kept.
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

std::string ReadYoutubeSongInfo(const std::string& path, int line) {
  const std::vector<std::string> lines = ReadYoutubeLinkLines(path);
  return line >= 0 && size_t(line) < lines.size() ? lines[size_t(line)] : std::string();
}

std::string ReadYoutubeLink(const std::string& path) {
  const std::string text = DecodeText(os::InputFile(path).Read(0, kLargestLinkFile));
  // Without a CR LF the search gives npos, and the whole text is taken as the link.
  return UnscrambleText(text.substr(0, text.find("\r\n")));
}

}  // namespace tb
