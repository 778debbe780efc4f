/*
 * Folds and matches file names against wildcard lists, reads a path's attributes, and writes or
 * copies files so that the target changes in one step. Name and pattern pass through the same
 * decoding and folding, so the matcher only compares code points. Writing and copying share one
 * path: a temporary file is opened, filled, read back if asked, and put in place by the commit,
 * which comes last. A failed write or commit drops the temporary and closes its descriptor, so
 * later writes and commits on that object return false.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>

#include "platform/os/temporary_files.h"

namespace tb::os {
namespace {

// Trailing slashes are dropped first, so "/a/b/" gives "b". The root "/" keeps its slash in the
// loop and then gives an empty name, which counts as not hidden.
std::string_view LastPiece(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// One code point at text[i]; a byte that starts no well-formed sequence stands for itself,
// moved out of the way of real characters.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t len = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07;
  }
  // A lead byte whose sequence would run past the end is treated like a stray byte. Only one byte
  // is consumed, so the bytes after it are decoded on their own. Values from 0x110000 up lie
  // beyond Unicode, and Fold returns them unchanged.
  if (len == 0 || i + len > text.size()) {
    ++i;
    return 0x110000 + b0;
  }
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0x110000 + b0;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) | 0x29
    // = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  return cp;
}

// Lower case for the scripts song names are written in: Latin, Greek, Cyrillic.
char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  // 0xD7 is the multiplication sign, which sits among the capitals and has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x137) return c | 1;
  // In these two ranges the capitals are odd, so 0x139 becomes 0x13A; in the ranges that use c | 1
  // they are even, so 0x100 becomes 0x101.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::u32string Folded(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out += Fold(NextCodePoint(text, i));
  return out;
}

// Works without recursion by remembering just the latest star and where its run of characters
// ends. With "a.b.c" against "*.c", the first dot matches but "b" is not "c", so the star takes
// one more character at a time until the second dot fits.
bool GlobMatch(const std::u32string& name, const std::u32string& pattern) {
  size_t n = 0, p = 0;
  size_t starP = std::u32string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u32string::npos) {
      // Backing up to the latest star is enough: what an earlier star took already let the pattern
      // reach this one, and this star can absorb whatever a longer earlier run would have.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::optional<FileAttributes> ReadFileAttributes(std::string_view path) {
  if (path.empty()) return std::nullopt;
  struct stat st {};
  // The copy supplies the terminating null that stat needs and a string_view does not promise.
  if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  FileAttributes a;
  a.directory = S_ISDIR(st.st_mode);
  a.regular = S_ISREG(st.st_mode);
  // Taken from the path as given, so a link's own name decides this while the other fields
  // describe its target.
  a.hidden = IsHiddenName(LastPiece(path));
  a.readOnly = (st.st_mode & S_IWUSR) == 0;
  return a;
}

bool IsHiddenName(std::string_view name) {
  return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::u32string FoldedName(std::string_view name) { return Folded(name); }

WildcardPatterns::WildcardPatterns(std::string_view patterns) {
  size_t start = 0;
  // An empty list or piece adds no pattern, so an empty list matches no name. Only leading spaces
  // are trimmed; one before a ";" stays part of its pattern.
  while (start <= patterns.size()) {
    auto end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    std::string_view one = patterns.substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    if (!one.empty()) {
      pieces_.push_back(Folded(one));
      // A trailing ".*" may also match nothing at all, dot included.
      const std::u32string& pattern = pieces_.back();
      // "song.*" is stored as "song.*" and "song". The substr copy is complete before push_back
      // may move the elements, after which the reference must not be used.
      if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, U".*") == 0)
        pieces_.push_back(pattern.substr(0, pattern.size() - 2));
    }
    start = end + 1;
  }
}

bool WildcardPatterns::Matches(const std::u32string& foldedName) const {
  for (const std::u32string& pattern : pieces_)
    if (GlobMatch(foldedName, pattern)) return true;
  return false;
}

bool WildcardMatch(std::string_view name, std::string_view patterns) {
  return WildcardPatterns(patterns).Matches(Folded(name));
}

AtomicFile::AtomicFile(std::string path, bool durable)
    : path_(std::move(path)), durable_(durable) {
  if (path_.empty() || path_.back() == '/') {
    errno = EISDIR;
    return;
  }
  // Rewriting through a link rewrites the file it points at and leaves the link alone.
  struct stat lst {};
  if (::lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // Resolved before the temporary is created, so that it is made for the real target and not for
    // the link's folder.
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  }
  TemporaryFile temp = CreateTemporaryFor(path_);
  fd_ = temp.fd;
  if (fd_ < 0) return;
  tempPath_ = std::move(temp.path);
  // The new file keeps the permissions of the one it replaces.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::fchmod(fd_, st.st_mode & 07777);
    durable_ = true;
  }
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Discard() {
  // Callers clean up after a failed call, so its errno is restored once the temporary is gone. If
  // unlink fails, its own errno stays and the path is kept, letting a later call or the destructor
  // try again. After a successful commit both members are empty and nothing is removed.
  const int saved = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  const bool gone = tempPath_.empty() || ::unlink(tempPath_.c_str()) == 0 || errno == ENOENT;
  if (!gone) return false;
  tempPath_.clear();
  errno = saved;
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Discard();
      return false;
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFile::Commit(bool replace) {
  if (fd_ < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (durable_ && ::fsync(fd_) != 0) {
    Discard();
    return false;
  }
  const int fd = fd_;
  // Cleared before the descriptor is handed over, so that a Discard after a failure only unlinks
  // the temporary and does not close that number again.
  fd_ = -1;
  if (!PlaceTemporary(fd, tempPath_, path_, replace)) {
    Discard();
    return false;
  }
  tempPath_.clear();
  if (!durable_) return true;
  // The rename itself is durable only once the folder is on disk too.
  const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // The target is already replaced here, so a folder that cannot be opened or synced does not turn
  // the result into false, which promises an untouched target.
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  return file.Write(bytes) && file.Commit();
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
  return WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

// Reads n bytes at offset from fd and compares them with expected.
bool ReadsBack(int fd, const char* expected, size_t n, off_t offset) {
  char back[64 * 1024];
  while (n > 0) {
    // pread takes its own offset, so no file position has to be kept between calls. An end of file
    // before n bytes counts as a difference.
    const ssize_t got = ::pread(fd, back, std::min(n, sizeof back), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || std::memcmp(back, expected, size_t(got)) != 0) return false;
    expected += got;
    n -= size_t(got);
    offset += got;
  }
  return true;
}

}  // namespace

bool CopyFileAtomic(const std::string& from, const std::string& to, bool durable, bool verify) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  // Returning before the AtomicFile exists means an unreadable source creates no temporary.
  if (in < 0) return false;
  AtomicFile out(to, durable);
  bool ok = out.ok();
  // The new file is written through a descriptor that cannot read.
  const int back = ok && verify ? ::open(out.TempPath().c_str(), O_RDONLY | O_CLOEXEC) : -1;
  ok = ok && (!verify || back >= 0);
  char buffer[64 * 1024];
  off_t copied = 0;
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    const size_t got = n > 0 ? size_t(n) : 0;
    // An interrupted read passes through as an empty piece: got is 0, the write and the comparison
    // have nothing to do, and the loop reads again. Otherwise copied is the offset where this
    // piece was just written.
    ok = (n > 0 || errno == EINTR) && out.Write(std::string_view(buffer, got)) &&
         (!verify || ReadsBack(back, buffer, got, copied));
    copied += off_t(got);
  }
  struct stat source {}, copy {};
  if (ok && verify) {
    // Catches a source that changed size meanwhile: if 100 bytes were copied and it now holds 120,
    // the copy fails before the commit.
    ok = ::fstat(in, &source) == 0 && ::fstat(back, &copy) == 0 && source.st_size == copied && copy.st_size == copied;
  }
  // A copy that waits for a later sync starts for the disk now, while the next one is made.
  if (ok && !durable) ::sync_file_range(out.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
  // Closing the descriptors may change errno, which the caller needs to learn why the copy failed.
  const int saved = errno;
  ::close(in);
  if (back >= 0) ::close(back);
  errno = saved;
  return ok && out.Commit();
}

}  // namespace tb::os
