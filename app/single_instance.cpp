#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "controls/window_helpers.h"

namespace tb {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr char kTaken = '\1';

void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetLe32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[at + i]);
  return v;
}

// Only a process of this user may talk to the instance, and only this user's instance may
// receive a command line.
bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

// A plain Unix socket: the check runs at every start, and Qt's local sockets would bring its
// network module's start-up with them.
using Clock = std::chrono::steady_clock;

bool SocketAddress(const std::string& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits for events on fd until the deadline; false when it passed or the wait failed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(left));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// The listening instance's socket, connected; -1 when nothing listens there before the deadline.
int ConnectTo(const std::string& path, Clock::time_point deadline) {
  sockaddr_un addr;
  if (!SocketAddress(path, addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A full queue of waiting connections answers "try again": the instance may be busy.
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if ((errno != EAGAIN && errno != EINTR) || Clock::now() >= deadline) {
      ::close(fd);
      return -1;
    }
    ::usleep(1000);
  }
  return fd;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Held while one start checks for a running instance and, finding none, starts listening.
class FolderLock {
 public:
  explicit FolderLock(const std::string& socketPath) {
    const std::string lockPath = socketPath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

enum class Probe { NobodyListens, ThisUser, OtherUser };

Probe ProbeRunningInstance(const std::string& path) {
  const Descriptor socket(ConnectTo(path, Clock::now() + std::chrono::milliseconds(500)));
  if (socket.get() < 0) return Probe::NobodyListens;
  return PeerIsThisUser(socket.get()) ? Probe::ThisUser : Probe::OtherUser;
}

// Listens at path, the socket file private to the user before anyone may connect; -1 when
// the file cannot be made.
int Listen(const std::string& path) {
  sockaddr_un addr;
  if (!SocketAddress(path, addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

CopyDataReceiver* runningReceiver = nullptr;

}  // namespace

std::string EncodeCopyData(const CopyDataMessage& message) {
  std::string out;
  out.reserve(kHeaderSize + message.text.size());
  PutLe32(out, message.dwData);
  PutLe32(out, message.wParam);
  PutLe32(out, static_cast<uint32_t>(message.text.size()));
  out += message.text;
  return out;
}

CopyDataReader::CopyDataReader(size_t maxText) : maxText_(maxText) {}

CopyDataReader::Status CopyDataReader::Feed(const char* data, size_t size, size_t* used) {
  size_t at = 0;
  if (!haveHeader_) {
    const size_t take = std::min(size, kHeaderSize - header_.size());
    header_.append(data, take);
    at += take;
    if (header_.size() < kHeaderSize) {
      *used = at;
      return Status::NeedMore;
    }
    message_.dwData = GetLe32(header_, 0);
    message_.wParam = GetLe32(header_, 4);
    length_ = GetLe32(header_, 8);
    haveHeader_ = true;
    if (length_ > maxText_) {
      *used = at;
      return Status::Bad;
    }
    message_.text.reserve(length_);
  }
  const size_t take = std::min(size - at, size_t(length_) - message_.text.size());
  message_.text.append(data + at, take);
  *used = at + take;
  return message_.text.size() == length_ ? Status::Done : Status::NeedMore;
}

size_t LongestCommandLine() {
  const long argMax = ::sysconf(_SC_ARG_MAX);
  return argMax > 0 ? size_t(argMax) : size_t(2) * 1024 * 1024;
}

std::string InstanceSocketPath() { return CopyDataSocketPath(kMainWindowTitle); }

// One sender's connection: its bytes are read as they arrive, up to one message. It ends,
// deleted by the receiver, as soon as its message is whole or broken, within ReadMore.
class CopyDataReceiver::Connection {
 public:
  Connection(CopyDataReceiver& receiver, int fd)
      : receiver_(receiver), socket_(fd), reader_(LongestCommandLine()),
        readable_(new QSocketNotifier(fd, QSocketNotifier::Read, &receiver)) {
    QObject::connect(readable_, &QSocketNotifier::activated, &receiver_, [this] { ReadMore(); });
  }
  ~Connection() {
    // Its signal may be under way: the notifier goes once Qt has left it.
    readable_->setEnabled(false);
    readable_->deleteLater();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void ReadMore() {
    char chunk[64 * 1024];
    for (;;) {
      const ssize_t n = ::recv(socket_.get(), chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      // The sender went away before its message was whole.
      if (n <= 0) return receiver_.Finished(this);
      size_t used = 0;
      const auto status = reader_.Feed(chunk, size_t(n), &used);
      if (status == CopyDataReader::Status::Bad) return receiver_.Finished(this);
      if (status == CopyDataReader::Status::Done) {
        // One message per connection: what follows it is not read.
        ::send(socket_.get(), &kTaken, 1, MSG_NOSIGNAL);
        const CopyDataMessage message = reader_.Message();
        CopyDataReceiver& receiver = receiver_;
        receiver.Finished(this);
        receiver.ReadCopyDataMessage(message);
        return;
      }
    }
  }

 private:
  CopyDataReceiver& receiver_;
  Descriptor socket_;
  CopyDataReader reader_;
  QSocketNotifier* readable_;
};

CopyDataReceiver::CopyDataReceiver(int listening, std::string path)
    : listening_(listening),
      accepting_(std::make_unique<QSocketNotifier>(listening, QSocketNotifier::Read)),
      path_(std::move(path)) {
  connect(accepting_.get(), &QSocketNotifier::activated, this, &CopyDataReceiver::AcceptConnections);
  runningReceiver = this;
}

CopyDataReceiver::~CopyDataReceiver() {
  if (runningReceiver == this) runningReceiver = nullptr;
  connections_.clear();
  accepting_.reset();
  ::close(listening_);
  ::unlink(path_.c_str());
}

CopyDataReceiver* CopyDataReceiver::Running() { return runningReceiver; }

void CopyDataReceiver::AcceptConnections() {
  for (;;) {
    const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!PeerIsThisUser(fd)) {
      ::close(fd);
      continue;
    }
    connections_.push_back(std::make_unique<Connection>(*this, fd));
    connections_.back()->ReadMore();
  }
}

void CopyDataReceiver::Finished(Connection* connection) {
  std::erase_if(connections_, [connection](const std::unique_ptr<Connection>& c) { return c.get() == connection; });
}

void CopyDataReceiver::ReadCopyDataMessage(const CopyDataMessage& message) {
  if (message.dwData != 3 || message.wParam != 255 || unhooked_) return;
  pending_.push_back(message.text);
  if (hooked_) HandPendingOn();
}

void CopyDataReceiver::HandPendingOn() {
  // One at a time and in order of arrival: a handler may pump events and let further
  // messages in behind the ones still waiting.
  if (handing_) return;
  handing_ = true;
  while (!pending_.empty() && hooked_) {
    const std::string text = pending_.front();
    pending_.erase(pending_.begin());
    handler_(text);
  }
  handing_ = false;
}

void CopyDataReceiver::HookCopyDataWindow(std::function<void(const std::string&)> handler) {
  handler_ = std::move(handler);
  hooked_ = true;
  unhooked_ = false;
  HandPendingOn();
}

void CopyDataReceiver::UnhookCopyDataWindow() {
  hooked_ = false;
  unhooked_ = true;
  pending_.clear();
}

InstanceClaim::InstanceClaim(const std::string& socketPath) {
  FolderLock lock(socketPath);
  switch (ProbeRunningInstance(socketPath)) {
    case Probe::ThisUser:
      outcome_ = Outcome::AnotherRuns;
      return;
    case Probe::OtherUser:
      return;  // somebody else holds our name: run, but receive nothing
    case Probe::NobodyListens:
      break;
  }
  int listening = Listen(socketPath);
  if (listening < 0) {
    // A socket left by an instance that ended without closing it.
    ::unlink(socketPath.c_str());
    listening = Listen(socketPath);
    if (listening < 0) return;
  }
  receiver_.reset(new CopyDataReceiver(listening, socketPath));
  outcome_ = Outcome::First;
}

bool ForwardCommandLine(const std::string& socketPath, const std::string& commandLine,
                        int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const Descriptor socket(ConnectTo(socketPath, deadline));
  if (socket.get() < 0 || !PeerIsThisUser(socket.get())) return false;
  const std::string bytes = EncodeCopyData({3, 255, commandLine});
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(socket.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return false;
    } else if (!WaitFor(socket.get(), POLLOUT, deadline)) {
      return false;
    }
  }
  char reply = 0;
  for (;;) {
    const ssize_t n = ::recv(socket.get(), &reply, 1, 0);
    if (n == 1) return reply == kTaken;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
    if (!WaitFor(socket.get(), POLLIN, deadline)) return false;
  }
}

}  // namespace tb
