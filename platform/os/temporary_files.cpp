#include "platform/os/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <set>

namespace tb::os {
namespace {

constexpr const char* kJournals[] = {"-journal", "-wal", "-shm"};

std::mutex recordMutex;
std::string recordPath;          // guarded by recordMutex
std::set<std::string> noted;     // the folders noted in this run, guarded by recordMutex
std::atomic<unsigned> counter{0};

// Random, so that no other run, now or later, names a temporary the same.
const std::string& RunPart() {
  static const std::string part = [] {
    std::random_device seed;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", seed(), seed());
    return std::string(text);
  }();
  return part;
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The record, open and locked; it is replaced only under the lock, so a writer that got the
// lock on a file replaced meanwhile opens the new one.
class LockedRecord {
 public:
  explicit LockedRecord(const std::string& path) {
    for (int attempt = 0; attempt < 10 && fd_ < 0; ++attempt) {
      fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
      if (fd_ < 0) return;
      struct stat st {};
      if (::flock(fd_, LOCK_EX) == 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0) return;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~LockedRecord() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedRecord(const LockedRecord&) = delete;
  LockedRecord& operator=(const LockedRecord&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

void NoteFolder(const std::string& folder) {
  std::lock_guard lock(recordMutex);
  if (recordPath.empty()) return;
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return;
  const std::string absolute(real);
  std::free(real);
  if (absolute.find('\n') != std::string::npos || !noted.insert(absolute).second) return;
  LockedRecord record(recordPath);
  if (record.fd() < 0) return;
  // One write a line; a line a kill cut short has no line end and is not read.
  const std::string line = absolute + "\n";
  if (::write(record.fd(), line.data(), line.size()) < 0) noted.erase(absolute);
}

TemporaryFile MakeTemporary(const std::string& target, bool note, bool folder = false) {
  const auto slash = target.rfind('/');
  const std::string where =
      slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty()) {
    errno = EISDIR;
    return {};
  }
  // Noted before it exists: a kill right after the creation leaves nothing unknown.
  if (note) NoteFolder(where);
  for (int attempt = 0; attempt < 100; ++attempt) {
    TemporaryFile t;
    t.path = where + "/" + std::string(kTemporaryPrefix) + RunPart() + "-" +
             std::to_string(counter++) + "." + name;
    if (folder) {
      t.fd = ::mkdir(t.path.c_str(), 0700) == 0
                 ? ::open(t.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                 : -1;
    } else {
      t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (t.fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    // A sweep that opened the new file before it was locked may have deleted it: then it is
    // made again. A file system without locks keeps it unlocked, and the sweep spares it.
    struct stat st {};
    if (::flock(t.fd, LOCK_EX) == 0 && ::fstat(t.fd, &st) == 0 && st.st_nlink == 0) {
      ::close(t.fd);
      continue;
    }
    return t;
  }
  errno = EEXIST;
  return {};
}

// Deletes the unlocked temporaries of one folder; busy tells that a locked one stays.
int SweepFolder(const std::string& folder, bool& busy) {
  int removed = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!StartsWith(name, kTemporaryPrefix)) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) continue;
    // A journal goes with the temporary it belongs to.
    bool journal = false;
    for (const char* tail : kJournals) {
      journal |= EndsWith(name, tail) && Exists(path.substr(0, path.size() - std::string_view(tail).size()));
    }
    if (journal) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ec;
      if (S_ISDIR(st.st_mode)) removed += int(std::filesystem::remove_all(path, ec) > 0);
      else if (::unlink(path.c_str()) == 0) ++removed;
      for (const char* tail : kJournals) removed += ::unlink((path + tail).c_str()) == 0;
    } else if (errno == EWOULDBLOCK) {
      busy = true;
    }
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

TemporaryFile CreateTemporaryFor(const std::string& target) { return MakeTemporary(target, true); }

TemporaryFile CreateTemporaryFolder(const std::string& inside, const std::string& name) {
  return MakeTemporary(inside + "/" + name, true, true);
}

void RememberTemporaryFolders(const std::string& recordFile) {
  std::lock_guard lock(recordMutex);
  recordPath = recordFile;
  noted.clear();
}

int SweepLeftTemporaries(const std::string& recordFile, const std::vector<std::string>& folders) {
  std::set<std::string> all;
  for (const std::string& f : folders) {
    if (!f.empty()) all.insert(f);
  }
  std::unique_ptr<LockedRecord> record;
  if (!recordFile.empty()) {
    record = std::make_unique<LockedRecord>(recordFile);
    std::string text;
    char buffer[4096];
    ssize_t n;
    off_t at = 0;
    while (record->fd() >= 0 && (n = ::pread(record->fd(), buffer, sizeof buffer, at)) > 0) {
      text.append(buffer, size_t(n));
      at += n;
    }
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      if (text[start] == '/') all.insert(text.substr(start, end - start));
    }
    const auto slash = recordFile.rfind('/');
    all.insert(slash == std::string::npos ? "." : slash == 0 ? "/" : recordFile.substr(0, slash));
  }
  int removed = 0;
  std::string kept;
  for (const std::string& folder : all) {
    bool busy = false;
    removed += SweepFolder(folder, busy);
    if (busy && folder.front() == '/') kept += folder + "\n";
  }
  if (record && record->fd() >= 0) {
    // Replaced whole under the lock; its own temporary is not noted, the sweep always sees
    // the record's folder.
    TemporaryFile t = MakeTemporary(recordFile, false);
    if (t.fd >= 0) {
      const bool written = kept.empty() || ::write(t.fd, kept.data(), kept.size()) == ssize_t(kept.size());
      if (!written || !PlaceTemporary(t.fd, t.path, recordFile, true)) ::unlink(t.path.c_str());
    }
  }
  return removed;
}

bool PlaceTemporary(int fd, const std::string& temporary, const std::string& target, bool replace) {
  // A second handle keeps the lock while the first is closed and checked.
  const int keep = ::dup(fd);
  bool placed = ::close(fd) == 0;
  if (placed && replace) {
    placed = ::rename(temporary.c_str(), target.c_str()) == 0;
  } else if (placed) {
    // A second name that fails on an existing target, then the temporary name goes.
    placed = ::link(temporary.c_str(), target.c_str()) == 0;
    if (placed) ::unlink(temporary.c_str());
  }
  const int saved = errno;
  if (keep >= 0) ::close(keep);
  errno = saved;
  return placed;
}

}  // namespace tb::os
