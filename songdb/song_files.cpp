#include "songdb/song_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include <cerrno>
#include <filesystem>

#include "platform/os/files.h"

namespace tb {

namespace fs = std::filesystem;

namespace {

bool CheckedCopy(const std::string& from, const std::string& to, bool durable) {
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) return false;  // a copy onto its own source would empty it
  return os::CopyFileAtomic(from, to, durable, true);
}

}  // namespace

bool CopyVerified(const std::string& from, const std::string& to) { return CheckedCopy(from, to, true); }

bool VerifiedCopies::Copy(const std::string& from, const std::string& to) {
  if (!CheckedCopy(from, to, false)) return false;
  folders_.insert(fs::path(to).parent_path().string());
  return true;
}

bool VerifiedCopies::Sync() {
  bool synced = true;
  for (const std::string& folder : folders_) {
    // One flush of the folder's file system: the copies' bytes and their names together.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0) ::close(fd);
    synced = synced && flushed;
  }
  folders_.clear();
  return synced;
}

bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  const int error = errno;
  if (error == EINVAL || error == ENOSYS) {
    // A file system without the no-replace rename: a second name, then the first one goes.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    return unlink(from.c_str()) == 0;
  }
  std::error_code ec;
  if (error != EXDEV || fs::exists(fs::symlink_status(to, ec))) return false;
  if (!CopyVerified(from, to)) return false;
  if (fs::remove(from, ec)) return true;
  fs::remove(to, ec);  // the source stays: so does only one of the two
  return false;
}

bool PlaceNoReplace(const std::string& from, const std::string& to) {
  std::error_code ec;
  // A file is never a second name of itself: its removal would take the only one.
  if (fs::weakly_canonical(from, ec) == fs::weakly_canonical(to, ec)) return false;
  if (link(from.c_str(), to.c_str()) == 0) return true;
  // The second name of a move that was cut short: the file is there already.
  if (errno == EEXIST) return fs::equivalent(from, to, ec);
  // Another file system (or one without hard links): a verified copy, never over a file.
  if ((errno != EXDEV && errno != EPERM && errno != ENOTSUP) || fs::exists(fs::symlink_status(to, ec))) return false;
  return CopyVerified(from, to);
}

bool MoveToTrash(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.moveToTrash();
}

}  // namespace tb
