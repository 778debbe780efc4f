/*
 * Removes or inserts bytes by building an edited copy of the file and committing it over the
 * original. Both functions turn the 1-based position into an offset, copy the part before it,
 * leave out or add bytes, copy the rest and commit last. A return before Commit leaves the
 * original in place.
 */
#include "core/byte_file_edit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/os/files.h"

namespace tb {
namespace {

// Also the size the callers give their buffer; CopyRange reads up to this much without checking
// it.
constexpr size_t kBlock = 262144;

class Source {
 public:
  explicit Source(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Source() {
    if (fd_ >= 0) ::close(fd_);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  int fd() const { return fd_; }
  // Size of a regular file; -1 for anything else.
  int64_t Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
  }

 private:
  int fd_;
};

// Copies length bytes from offset; a read that brings nothing ends the copy as a failure
// instead of trying the same offset again.
bool CopyRange(int fd, int64_t offset, int64_t length, os::AtomicFile& out,
               std::vector<char>& buffer) {
  // A length of 0 succeeds without touching fd, which lets InsertBytesInFile pass the -1 of a
  // missing file.
  while (length > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(length, kBlock));
    const ssize_t n = ::pread(fd, buffer.data(), want, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (!out.Write(std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
    offset += n;
    length -= n;
  }
  return true;
}

}  // namespace

bool DeleteBytesFromFile(std::string_view path, int32_t position, int32_t count) {
  if (position < 1 || count < 0) return false;
  const std::string target(path);
  Source in(target);
  const int64_t size = in.Size();
  if (size < 0) return false;
  const int64_t w = int64_t{position} - 1;
  if (count == 0 || w >= size) return true;  // nothing to remove
  // Summed in 64 bits, so a large position and count cannot overflow. For "abcdef", position 3 and
  // count 2, w is 2 and r is 4: "ab" and "ef" are copied.
  const int64_t r = w + count;

  std::vector<char> buffer(kBlock);
  os::AtomicFile out(target);
  return out.ok() && CopyRange(in.fd(), 0, w, out, buffer) &&
         (r >= size || CopyRange(in.fd(), r, size - r, out, buffer)) && out.Commit();
}

bool InsertBytesInFile(std::string_view path, const std::vector<uint8_t>& bytes,
                       int32_t position) {
  if (position < 1) return false;
  const std::string target(path);
  Source in(target);
  // Stays 0 for a missing file, which is then built like an empty one. Any other failure to open
  // is refused, so an unreadable file is not replaced.
  int64_t size = 0;
  if (in.fd() >= 0) {
    size = in.Size();
    if (size < 0) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  const int64_t at = int64_t{position} - 1;
  // For "abc" and position 6, at is 5 and head is 3: three bytes, two zeros, then the new bytes,
  // with nothing left to copy.
  const int64_t head = std::min(at, size);

  std::vector<char> buffer(kBlock);
  os::AtomicFile out(target);
  if (!out.ok() || !CopyRange(in.fd(), 0, head, out, buffer)) return false;
  // A position past the end leaves a gap of zeros, as writing there always did.
  if (at > size && !out.Write(std::string(static_cast<size_t>(at - size), '\0'))) return false;
  if (!out.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    return false;
  }
  return CopyRange(in.fd(), head, size - head, out, buffer) && out.Commit();
}

}  // namespace tb
