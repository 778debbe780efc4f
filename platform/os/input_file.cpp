#include "platform/os/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tb::os {
namespace {

// A FIFO is not opened at all: a reader that comes and goes would let its writer start and
// then break its pipe. Opened with O_NONBLOCK so that one swapped in after the look cannot
// hold the open either. The flag stays: reads of a regular file do not heed it, and a file
// system that does has it cleared at its first refusal.
int OpenRegular(const std::string& path, int64_t& size) {
  struct stat looked {};
  if (::stat(path.c_str(), &looked) != 0) return -1;
  if (!S_ISREG(looked.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  size = st.st_size;
  return fd;
}

ssize_t ReadAt(int fd, char* to, size_t n, int64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, to, n, offset);
    if (got >= 0) return got;
    if (errno == EAGAIN) {
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || !(flags & O_NONBLOCK) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return got;
    } else if (errno != EINTR) {
      return got;
    }
  }
}

}  // namespace

InputFile::InputFile(const std::string& path) : stream_(&buffer_) {
  fd_ = OpenRegular(path, size_);
  buffer_.Attach(fd_);
  if (fd_ < 0) stream_.setstate(std::ios::badbit);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string InputFile::Read(int64_t offset, size_t n) {
  if (fd_ < 0 || offset < 0 || offset >= size_) return {};
  std::string out(size_t(std::min<int64_t>(int64_t(n), size_ - offset)), '\0');
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ReadAt(fd_, out.data() + done, out.size() - done, offset + int64_t(done));
    if (got <= 0) break;
    done += size_t(got);
  }
  out.resize(done);  // a file that shrank while read is taken as it stands
  return out;
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const int64_t at = bufferStart_ + (egptr() - eback());
  const ssize_t got = fd_ < 0 ? -1 : ReadAt(fd_, data_, sizeof data_, at);
  if (got <= 0) return traits_type::eof();
  bufferStart_ = at;
  setg(data_, data_, data_ + got);
  return traits_type::to_int_type(*gptr());
}

std::streamsize InputFile::Buffer::xsgetn(char* s, std::streamsize n) {
  std::streamsize done = std::min<std::streamsize>(n, egptr() - gptr());
  if (done > 0) {  // before the first read the buffer is no memory at all
    std::memcpy(s, gptr(), size_t(done));
    gbump(int(done));
  }
  // What the buffer does not hold is read straight into the caller's memory.
  if (done < n && fd_ >= 0) {
    int64_t at = bufferStart_ + (gptr() - eback());
    while (done < n) {
      const ssize_t got = ReadAt(fd_, s + done, size_t(n - done), at);
      if (got <= 0) break;
      done += got;
      at += got;
    }
    bufferStart_ = at;
    setg(data_, data_, data_);
  }
  return done;
}

InputFile::Buffer::pos_type InputFile::Buffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                       std::ios_base::openmode mode) {
  const int64_t here = bufferStart_ + (gptr() - eback());
  int64_t base = here;
  if (dir == std::ios_base::beg) {
    base = 0;
  } else if (dir == std::ios_base::end) {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return pos_type(off_type(-1));
    base = st.st_size;
  }
  return seekpos(pos_type(base + off), mode);
}

InputFile::Buffer::pos_type InputFile::Buffer::seekpos(pos_type pos, std::ios_base::openmode) {
  const int64_t to = int64_t(off_type(pos));
  if (fd_ < 0 || to < 0) return pos_type(off_type(-1));
  // A seek inside what the buffer holds keeps it.
  if (to >= bufferStart_ && to <= bufferStart_ + (egptr() - eback())) {
    setg(eback(), eback() + (to - bufferStart_), egptr());
  } else {
    bufferStart_ = to;
    setg(data_, data_, data_);
  }
  return pos;
}

std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes) {
  InputFile file(path);
  if (!file.ok() || uint64_t(file.size()) > maxBytes) return std::nullopt;
  return file.Read(0, size_t(file.size()));
}

}  // namespace tb::os
