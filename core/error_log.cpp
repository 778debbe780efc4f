#include "core/error_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "platform/os/files.h"

namespace tb {
namespace {

// The log is written again whole under a temporary name and renamed over the old one: a
// writer killed half way leaves the log as it was, never an entry cut short. Writers take
// turns by a lock on the folder, so that no entry is lost between two of them.
void AppendEntry(const std::string& log, const std::string& folder, std::string_view entry) {
  const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return;
  ::flock(lock, LOCK_EX);
  os::AtomicFile out(log);
  bool ok = out.ok();
  char last = '\n';
  const int in = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    char buffer[64 * 1024];
    ssize_t n;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0 && out.Write(std::string_view(buffer, size_t(n)));
      if (ok) last = buffer[n - 1];
    }
    ::close(in);
  }
  // A log whose last line was left open (by an older writer, or by hand): the entry starts on
  // a line of its own all the same.
  if (last == '\n') entry.remove_prefix(2);
  if (ok && out.Write(entry)) out.Commit();
  ::close(lock);
}

std::mutex g_pendingMutex;
PendingError g_pending;
const ProgramStateReset kResetPending("core.pending_error", [] { g_pending = {}; });

}  // namespace

PendingError TakePendingError() {
  std::lock_guard lock(g_pendingMutex);
  return std::exchange(g_pending, PendingError{});
}

void LogError(const PendingError& error, std::string_view extraInfo) {
  if (error.number == 0) return;
  {
    std::lock_guard lock(g_pendingMutex);
    g_pending = error;
  }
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
    AppendEntry(folder + "/error_log.txt", folder, entry);
    errno = saved;
  } catch (...) {
    // The log is a help for support; losing one entry must not disturb the caller.
  }
}

}  // namespace tb
