/*
 * Opens web addresses in a browser and starts programs that outlive the call. OpenUrl trims and
 * checks the address, picks Chrome from PATH or falls back to xdg-open, and hands both to
 * StartDetachedProgram as separate arguments.
 */
#include "platform/os/open_url.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/os/process.h"

namespace tb::os {
namespace {

bool IsWebAddress(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos || url.size() == colon + 3) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return false;
  // One argument of plain address characters: no blank or control character splits it.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

// The result points into text, which must outlive it; OpenUrl copies it at once.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return "";
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    // Without a further colon the count is npos, which takes all that is left as the last folder.
    const std::string_view folder = rest.substr(0, colon);
    // Empty entries, as in "/usr/bin::/bin", are skipped rather than read as the current folder.
    if (!folder.empty()) {
      const std::string candidate = std::string(folder) + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

std::string GetChromePath() { return FindProgramOnPath("google-chrome"); }

void OpenUrl(const std::string& url) {
  const std::string address(Trimmed(url));
  if (!IsWebAddress(address)) return;
  std::string browser = GetChromePath();
  if (browser.empty()) browser = "xdg-open";
  StartDetachedProgram({browser, address});
}

bool StartDetachedProgram(const std::vector<std::string>& argv) {
  // The program runs on by itself; its output is drained and it is reaped when it ends.
  return ConsoleProcess().Start(argv).error == 0;
}

}  // namespace tb::os
