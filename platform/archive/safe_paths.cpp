/*
 * Cleans entry names, checks where a path would land, and writes a file so that its target changes
 * only by a final rename. CleanEntryName looks at the text alone, while StaysInsideFolder also
 * asks the file system. An ExtractedFile keeps an open descriptor and a temporary path: Write
 * fills the file, Commit moves it into place, and Discard, which the destructor also runs, drops
 * what was not committed.
 */
#include "platform/archive/safe_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/temporary_files.h"

namespace tb::archive {

namespace {

bool Forbidden(unsigned char c) {
  // Bytes from 0x80 up pass, so UTF-8 names stay whole.
  if (c < 0x20) return true;
  switch (c) {
    case '"': case '<': case '>': case '|': case ':': case '*': case '?': case '\\': case '/':
      return true;
    default:
      return false;
  }
}

std::string CleanPart(std::string_view part) {
  if (part == "." || part == "..") return "_";
  std::string out(part);
  for (char& c : out) {
    if (Forbidden(static_cast<unsigned char>(c))) c = '_';
  }
  return out;
}

}  // namespace

std::string CleanEntryName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t start = 0;
  while (true) {
    size_t end = name.find_first_of("/\\", start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
    out += CleanPart(part);
    if (end == std::string_view::npos) break;
    out += '/';
    start = end + 1;
  }
  // An empty first part leaves its separator in front: "/a\..\b:c" is joined as "/a/_/b_c" and
  // becomes "_a/_/b_c".
  if (!out.empty() && out[0] == '/') out[0] = '_';
  return out;
}

bool StaysInsideFolder(const std::string& folder, std::string_view relative) {
  if (!relative.empty() && relative[0] == '/') return false;
  // An empty folder means the current one; joined as it is, it would make "/part", a path from the
  // root.
  std::string walked = folder.empty() ? std::string(".") : folder;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    bool last = end == std::string_view::npos;
    std::string_view part = relative.substr(start, last ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (last) break;  // the last part may be anything: it is replaced, never followed
    if (!part.empty() && part != ".") {
      walked += '/';
      walked += part;
      struct stat st {};
      if (lstat(walked.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return false;
      }
    }
    start = end + 1;
  }
  return true;
}

ExtractedFile::ExtractedFile(std::string path) : path_(std::move(path)) {
  if (path_.empty() || path_.back() == '/') {
    errno = EISDIR;
    return;
  }
  os::TemporaryFile temp = os::CreateTemporaryFor(path_);
  fd_ = temp.fd;
  if (fd_ >= 0) tempPath_ = std::move(temp.path);
}

ExtractedFile::~ExtractedFile() { Discard(); }

void ExtractedFile::Discard() {
  // close and unlink may set errno, and the caller still needs the code of the failure before
  // them.
  const int saved = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  errno = saved;
}

bool ExtractedFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ExtractedFile::Commit() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  // From here the descriptor is PlaceTemporary's: Discard after a failure only unlinks, and a
  // second Commit returns false.
  fd_ = -1;
  if (!os::PlaceTemporary(fd, tempPath_, path_, true)) {
    Discard();
    return false;
  }
  tempPath_.clear();
  return true;
}

}  // namespace tb::archive
