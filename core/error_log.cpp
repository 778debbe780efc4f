#include "core/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "core/named_paths.h"
#include "core/text_conversions.h"

namespace tb {

void LogError(const PendingError& error, std::string_view extraInfo) {
  if (error.number == 0) return;
  try {
    const std::string folder = Paths().HistoryFolderPath;
    if (folder.empty()) return;  // no user tree yet: nowhere sensible to write
    // Led by a line break that is written only after a torn last line.
    std::string entry = "\r\n" + LocalTimeText(std::time(nullptr)) + " - Error: " +
                        std::to_string(error.number) + "\r\n";
    entry += "Description: " + error.description + "\r\n";
    entry += "LastDllError: " + std::to_string(error.lastDllError) + "\r\n";
    entry += "Source: " + error.source + "\r\n";
    entry += "ExtraInfo: " + std::string(extraInfo) + "\r\n";
    entry += std::string(50, '-') + "\r\n";

    const int saved = errno;
    const int fd = ::open((folder + "/error_log.txt").c_str(),
                          O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // A writer that died half way left its last line open: the entry starts on a line of
      // its own all the same.
      struct stat st {};
      char last = '\n';
      const bool torn = ::fstat(fd, &st) == 0 && st.st_size > 0 &&
                        ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
      std::string_view rest(entry);
      if (!torn) rest.remove_prefix(2);
      // One write, so that entries of two writers never interleave.
      while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<size_t>(n));
      }
      ::close(fd);
    }
    errno = saved;
  } catch (...) {
    // The log is a help for support; losing one entry must not disturb the caller.
  }
}

}  // namespace tb
