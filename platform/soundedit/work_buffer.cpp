#include "platform/soundedit/work_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/temporary_files.h"

namespace tb::soundedit {

WorkBuffer::~WorkBuffer() {
  if (data_) munmap(data_, capacity_ * sizeof(float));
  if (lockFd_ >= 0) unlink(path_.c_str());
  if (fd_ >= 0) close(fd_);
  if (lockFd_ >= 0) close(lockFd_);
}

bool WorkBuffer::Reserve(size_t samples) {
  if (samples <= capacity_) return true;
  if (lockFd_ < 0) {
    const os::TemporaryFile t = os::CreateTemporaryFor(folder_ + "/sound.work");
    if (t.fd < 0) {
      error_ = "The work file could not be made in " + folder_ + ": " + std::strerror(errno);
      return false;
    }
    // Mapped for reading too, which the temporary's own descriptor is not; that one keeps
    // the lock that tells the sweep the file is in use.
    lockFd_ = t.fd;
    path_ = t.path;
    fd_ = open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = "The work file could not be opened: " + std::string(std::strerror(errno));
      return false;
    }
  }
  // Grown in steps of at least half again, so that a decode of unknown length remaps rarely.
  const size_t want = std::max({samples, capacity_ + capacity_ / 2, size_t(1) << 16});
  const size_t bytes = want * sizeof(float);
  if (ftruncate(fd_, off_t(bytes)) != 0) {
    error_ = std::string("The work file could not grow: ") + std::strerror(errno);
    return false;
  }
  void* p = data_ ? mremap(data_, capacity_ * sizeof(float), bytes, MREMAP_MAYMOVE)
                  : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) {
    error_ = std::string("The work file could not be mapped: ") + std::strerror(errno);
    return false;
  }
  data_ = static_cast<float*>(p);
  capacity_ = want;
  return true;
}

bool WorkBuffer::Resize(size_t samples) {
  if (!Reserve(samples)) return false;
  if (samples > size_) std::fill(data_ + size_, data_ + samples, 0.0f);
  size_ = samples;
  return true;
}

}  // namespace tb::soundedit
