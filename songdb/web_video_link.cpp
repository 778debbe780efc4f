#include "songdb/web_video_link.h"

#include "core/cp1252.h"
#include "core/md5_digest.h"
#include "platform/os/input_file.h"

namespace tb {
namespace {

// A link file holds five short lines; anything past this is not one.
constexpr size_t kLargestLinkFile = 64 * 1024;

std::string LineOf(const std::string& text, int line) {
  if (line < 0 || text.find("\r\n") == std::string::npos) return {};
  size_t start = 0;
  for (int i = 0; i < line; ++i) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return {};
    start = end + 2;
  }
  const size_t end = text.find("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string ReadYoutubeSongInfo(const std::string& path, int line) {
  return LineOf(DecodeText(os::InputFile(path).Read(0, kLargestLinkFile)), line);
}

std::string ReadYoutubeLink(const std::string& path) {
  const std::string text = DecodeText(os::InputFile(path).Read(0, kLargestLinkFile));
  return UnscrambleText(text.substr(0, text.find("\r\n")));
}

}  // namespace tb
