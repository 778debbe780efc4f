/*
 * Opens, accepts and uses Unix stream sockets that never block in the kernel call itself. Sending
 * and receiving try the call first and poll only when it cannot go on, until the caller's
 * deadline. Connecting retries with short sleeps instead. Failure comes back as false or as a
 * closed LocalSocket, whose destructor releases any descriptor already made.
 */
#include "platform/os/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tb::os {
namespace {

// The terminating zero must fit too: with the 108 bytes Linux gives sun_path, the longest path has
// 107.
bool AddressOf(const std::string& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// Waits for events on fd until the deadline; false when it passed or the wait failed.
bool WaitFor(int fd, short events, LocalSocket::Deadline deadline) {
  for (;;) {
    // Worked out anew on each pass, so a poll cut short by a signal does not lengthen the wait.
    // Less than a millisecond left rounds to 0, which polls once without waiting.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left < 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(left));
    // An error or hang-up also counts as ready; the caller's next send or recv then reports it.
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// Reads errno, so it must come right after the failed call. An interrupted call counts too, and is
// simply tried again after the poll.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

LocalSocket::~LocalSocket() {
  if (fd_ >= 0) ::close(fd_);
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool LocalSocket::PeerIsThisUser() const {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

bool LocalSocket::SendAll(const std::string& bytes, Deadline deadline) const {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // The kernel may take only part, so sent moves on by what it took. MSG_NOSIGNAL turns a
    // vanished peer into an error rather than a SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
    } else if (!WouldBlock() || !WaitFor(fd_, POLLOUT, deadline)) {
      return false;
    }
  }
  return true;
}

bool LocalSocket::ReceiveByte(char& byte, Deadline deadline) const {
  for (;;) {
    const ssize_t n = ::recv(fd_, &byte, 1, 0);
    if (n == 1) return true;
    // Zero means the other end closed. It is tested first because recv sets no errno then.
    if (n == 0 || !WouldBlock() || !WaitFor(fd_, POLLIN, deadline)) return false;
  }
}

LocalSocket ConnectLocalSocket(const std::string& path, LocalSocket::Deadline deadline) {
  sockaddr_un addr;
  if (!AddressOf(path, addr)) return {};
  LocalSocket socket(NewSocket());
  if (!socket.IsOpen()) return {};
  // A full queue of waiting connections answers "try again": the listener may be busy.
  while (::connect(socket.Descriptor(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    // Any other error, such as a missing file or a refusal, returns at once. The deadline is
    // looked at after the attempt, so one attempt is made even when it has passed.
    if ((errno != EAGAIN && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return {};
    ::usleep(1000);
  }
  return socket;
}

LocalSocket ListenLocalSocket(const std::string& path) {
  sockaddr_un addr;
  if (!AddressOf(path, addr)) return {};
  LocalSocket socket(NewSocket());
  // Until listen() nobody can connect: the file is made private before that.
  if (!socket.IsOpen() || ::bind(socket.Descriptor(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(socket.Descriptor(), SOMAXCONN) != 0)
    return {};
  return socket;
}

LocalSocket AcceptLocalSocket(const LocalSocket& listening) {
  for (;;) {
    // An accepted socket does not inherit these flags from the listening one on Linux, so they are
    // asked for again.
    const int fd = ::accept4(listening.Descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return LocalSocket(fd);
  }
}

}  // namespace tb::os
