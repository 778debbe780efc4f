#pragma once
#include <chrono>
#include <string>

namespace tb::os {

// A stream socket of this machine named by a file (a Unix socket), non-blocking, closed with
// the object. Plain system calls: a check at every start should not bring a network
// library's start-up with it.
class LocalSocket {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  LocalSocket() = default;
  explicit LocalSocket(int fd) : fd_(fd) {}
  ~LocalSocket();
  LocalSocket(LocalSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  LocalSocket& operator=(LocalSocket&& other) noexcept;
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // The process at the other end runs as this user.
  bool PeerIsThisUser() const;
  // All of bytes sent before the deadline.
  bool SendAll(const std::string& bytes, Deadline deadline) const;
  // One byte received before the deadline; false when the other end closed or time ran out.
  bool ReceiveByte(char& byte, Deadline deadline) const;

 private:
  int fd_ = -1;
};

// Connected to whoever listens at path; closed when nobody does before the deadline.
LocalSocket ConnectLocalSocket(const std::string& path, LocalSocket::Deadline deadline);
// Listening at path, its file private to this user before anyone may connect; closed when
// the file cannot be made (one is there already, or the path is too long).
LocalSocket ListenLocalSocket(const std::string& path);
// The next connection waiting on a listening socket; closed when none waits.
LocalSocket AcceptLocalSocket(const LocalSocket& listening);

}  // namespace tb::os
