#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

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
bool PeerIsThisUser(qintptr fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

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

Probe ProbeRunningInstance(const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(500)) return Probe::NobodyListens;
  const Probe probe = PeerIsThisUser(socket.socketDescriptor()) ? Probe::ThisUser : Probe::OtherUser;
  socket.abort();
  return probe;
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

CopyDataReceiver::CopyDataReceiver(std::unique_ptr<QLocalServer> server, std::string path)
    : server_(std::move(server)), path_(std::move(path)) {
  connect(server_.get(), &QLocalServer::newConnection, this, &CopyDataReceiver::AcceptConnections);
  runningReceiver = this;
}

CopyDataReceiver::~CopyDataReceiver() {
  if (runningReceiver == this) runningReceiver = nullptr;
  server_->close();  // also removes the socket file
}

CopyDataReceiver* CopyDataReceiver::Running() { return runningReceiver; }

void CopyDataReceiver::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(socket->socketDescriptor())) {
      socket->abort();
      continue;
    }
    auto reader = std::make_shared<CopyDataReader>(LongestCommandLine());
    const auto readMore = [this, socket, reader] {
      while (socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(64 * 1024);
        size_t used = 0;
        const auto status = reader->Feed(chunk.constData(), size_t(chunk.size()), &used);
        if (status == CopyDataReader::Status::Bad) {
          socket->abort();
          return;
        }
        if (status == CopyDataReader::Status::Done) {
          // One message per connection: what follows it is not read.
          const CopyDataMessage message = reader->Message();
          socket->write(&kTaken, 1);
          socket->flush();
          socket->disconnectFromServer();
          ReadCopyDataMessage(message);
          return;
        }
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, readMore);
    readMore();  // bytes may have come with the connection itself
  }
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
  const QString path = QString::fromStdString(socketPath);
  FolderLock lock(socketPath);
  switch (ProbeRunningInstance(path)) {
    case Probe::ThisUser:
      outcome_ = Outcome::AnotherRuns;
      return;
    case Probe::OtherUser:
      return;  // somebody else holds our name: run, but receive nothing
    case Probe::NobodyListens:
      break;
  }
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    // A socket left by an instance that ended without closing it.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) return;
  }
  receiver_.reset(new CopyDataReceiver(std::move(server), socketPath));
  outcome_ = Outcome::First;
}

bool ForwardCommandLine(const std::string& socketPath, const std::string& commandLine,
                        int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  const auto left = [&deadline] { return int(std::max<qint64>(0, deadline.remainingTime())); };
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath));
  if (!socket.waitForConnected(left())) return false;
  if (!PeerIsThisUser(socket.socketDescriptor())) return false;
  const std::string bytes = EncodeCopyData({3, 255, commandLine});
  socket.write(bytes.data(), qint64(bytes.size()));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(left())) return false;
  }
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(left())) return false;
  }
  char reply = 0;
  return socket.read(&reply, 1) == 1 && reply == kTaken;
}

}  // namespace tb
