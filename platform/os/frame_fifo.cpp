#include "platform/os/frame_fifo.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tb::os {
namespace {

// Writes with SIGPIPE blocked on this thread, and takes back a SIGPIPE the write raised, so
// a reader that went away never ends the program.
ssize_t WriteWithoutSigpipe(int fd, const uint8_t* data, size_t n) {
  sigset_t pipeOnly, old, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  const ssize_t written = write(fd, data, n);
  const int error = errno;
  if (written < 0 && error == EPIPE && !wasPending) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return written;
}

int SystemPipeLimit() {
  int limit = 0;
  if (FILE* f = fopen("/proc/sys/fs/pipe-max-size", "r")) {
    if (fscanf(f, "%d", &limit) != 1) limit = 0;
    fclose(f);
  }
  return limit;
}

}  // namespace

FrameFifo::~FrameFifo() { Close(); }

bool FrameFifo::Create(const std::string& path, size_t bufferBytes) {
  std::lock_guard lock(mutex_);
  CloseLocked();
  unlink(path.c_str());
  if (mkfifo(path.c_str(), 0600) != 0) return false;
  path_ = path;
  bufferBytes_ = bufferBytes;
  created_ = true;
  readerGone_ = false;
  return true;
}

bool FrameFifo::IsCreated() const {
  std::lock_guard lock(mutex_);
  return created_;
}

bool FrameFifo::WriteWhole(const uint8_t* data, size_t n) {
  std::lock_guard lock(mutex_);
  if (!created_ || readerGone_ || n == 0) return false;
  if (fd_ < 0) {
    // Fails with ENXIO until a reader has opened its end.
    fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    // Without the right to exceed the system's limit, the limit itself is the most there is.
    if (fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(bufferBytes_)) < 0) fcntl(fd_, F_SETPIPE_SZ, SystemPipeLimit());
  }
  const int capacity = fcntl(fd_, F_GETPIPE_SZ);
  int queued = 0;
  if (capacity < 0 || ioctl(fd_, FIONREAD, &queued) != 0) return false;
  if (size_t(capacity) < size_t(queued) + n) return false;
  const ssize_t written = WriteWithoutSigpipe(fd_, data, n);
  if (written == static_cast<ssize_t>(n)) return true;
  if (written < 0 && errno == EAGAIN) return false;
  // The reader went away, or took part of a frame: it is not written to again.
  close(fd_);
  fd_ = -1;
  readerGone_ = true;
  return false;
}

void FrameFifo::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void FrameFifo::CloseLocked() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (created_) unlink(path_.c_str());
  created_ = false;
  readerGone_ = false;
}

}  // namespace tb::os
