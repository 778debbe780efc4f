#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>

#include "controls/window_helpers.h"
#include "platform/os/local_socket.h"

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

using os::LocalSocket;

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

// Only a process of this user may talk to the instance, and only this user's instance may
// receive a command line.
Probe ProbeRunningInstance(const std::string& path) {
  const LocalSocket socket = os::ConnectLocalSocket(path, std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
  if (!socket.IsOpen()) return Probe::NobodyListens;
  return socket.PeerIsThisUser() ? Probe::ThisUser : Probe::OtherUser;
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
  Connection(CopyDataReceiver& receiver, LocalSocket socket)
      : receiver_(receiver), socket_(std::move(socket)), reader_(LongestCommandLine()),
        readable_(new QSocketNotifier(socket_.Descriptor(), QSocketNotifier::Read, &receiver)) {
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
      const ssize_t n = ::recv(socket_.Descriptor(), chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      // The sender went away before its message was whole.
      if (n <= 0) return receiver_.Finished(this);
      size_t used = 0;
      const auto status = reader_.Feed(chunk, size_t(n), &used);
      if (status == CopyDataReader::Status::Bad) return receiver_.Finished(this);
      if (status == CopyDataReader::Status::Done) {
        // One message per connection: what follows it is not read.
        ::send(socket_.Descriptor(), &kTaken, 1, MSG_NOSIGNAL);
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
  LocalSocket socket_;
  CopyDataReader reader_;
  QSocketNotifier* readable_;
};

CopyDataReceiver::CopyDataReceiver(LocalSocket listening, std::string path)
    : listening_(std::move(listening)),
      accepting_(std::make_unique<QSocketNotifier>(listening_.Descriptor(), QSocketNotifier::Read)),
      path_(std::move(path)) {
  connect(accepting_.get(), &QSocketNotifier::activated, this, &CopyDataReceiver::AcceptConnections);
  runningReceiver = this;
}

CopyDataReceiver::~CopyDataReceiver() {
  if (runningReceiver == this) runningReceiver = nullptr;
  connections_.clear();
  accepting_.reset();
  listening_ = LocalSocket();
  ::unlink(path_.c_str());
}

CopyDataReceiver* CopyDataReceiver::Running() { return runningReceiver; }

void CopyDataReceiver::AcceptConnections() {
  for (LocalSocket socket = os::AcceptLocalSocket(listening_); socket.IsOpen(); socket = os::AcceptLocalSocket(listening_)) {
    if (!socket.PeerIsThisUser()) continue;  // closed unread
    connections_.push_back(std::make_unique<Connection>(*this, std::move(socket)));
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
  LocalSocket listening = os::ListenLocalSocket(socketPath);
  if (!listening.IsOpen()) {
    // A socket left by an instance that ended without closing it.
    ::unlink(socketPath.c_str());
    listening = os::ListenLocalSocket(socketPath);
    if (!listening.IsOpen()) return;
  }
  receiver_.reset(new CopyDataReceiver(std::move(listening), socketPath));
  outcome_ = Outcome::First;
}

bool ForwardCommandLine(const std::string& socketPath, const std::string& commandLine,
                        int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const LocalSocket socket = os::ConnectLocalSocket(socketPath, deadline);
  if (!socket.IsOpen() || !socket.PeerIsThisUser()) return false;
  char reply = 0;
  return socket.SendAll(EncodeCopyData({3, 255, commandLine}), deadline) && socket.ReceiveByte(reply, deadline) &&
         reply == kTaken;
}

}  // namespace tb
