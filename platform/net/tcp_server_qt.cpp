// The library TBNetwork: the TCP server on Qt Network, mapped at the first server
// (tcp_server.cpp).
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/net/tcp_server.h"

namespace tb::net {
namespace {

// A callback runs from a copy: the connection it belongs to may be destroyed inside it.
void Call(const std::function<void()>& callback) {
  if (!callback) return;
  const std::function<void()> copy = callback;
  copy();
}

class QtConnection : public TcpConnection {
 public:
  explicit QtConnection(QTcpSocket* socket) : socket_(socket) {
    socket_->setParent(nullptr);
    QObject::connect(socket_, &QTcpSocket::readyRead, &context_, [this] { Call(onReadyRead); });
    QObject::connect(socket_, &QTcpSocket::disconnected, &context_, [this] { Call(onDisconnected); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, &context_, [this](QAbstractSocket::SocketError) { Call(onError); });
  }
  ~QtConnection() override {
    if (!socket_) return;
    socket_->disconnect(&context_);
    // A close that waits for its unsent bytes ends in its own time.
    if (socket_->state() == QAbstractSocket::ClosingState) {
      QObject::connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    } else {
      socket_->abort();
      socket_->deleteLater();
    }
  }

  bool Connected() const override { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }
  int Descriptor() const override { return socket_ ? static_cast<int>(socket_->socketDescriptor()) : -1; }
  std::string PeerAddress() const override {
    if (!socket_) return {};
    const QHostAddress address = socket_->peerAddress();
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return (ok ? QHostAddress(v4) : address).toString().toStdString();
  }
  int64_t BytesToWrite() const override { return socket_ ? socket_->bytesToWrite() : 0; }
  int64_t BytesAvailable() const override { return socket_ ? socket_->bytesAvailable() : 0; }
  bool Write(std::string_view bytes) override {
    return socket_ && socket_->write(bytes.data(), static_cast<qint64>(bytes.size())) >= 0;
  }
  std::string ReadAll() override { return socket_ ? socket_->readAll().toStdString() : std::string(); }
  void SetReadBufferSize(int64_t bytes) override {
    if (socket_) socket_->setReadBufferSize(bytes);
  }
  void CloseAfterSending() override {
    if (socket_) socket_->disconnectFromHost();
  }
  void Abort() override {
    if (socket_) socket_->abort();
  }
  std::string ErrorString() const override { return socket_ ? socket_->errorString().toStdString() : std::string(); }

 private:
  QPointer<QTcpSocket> socket_;
  QObject context_;  // the receiver of the socket's signals, gone with the connection
};

class QtServer : public TcpServer {
 public:
  QtServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Call(onNewConnection); });
  }
  bool Listen(const std::string& address, uint16_t port) override {
    QHostAddress host;
    return host.setAddress(QString::fromStdString(address)) && server_.listen(host, port);
  }
  void Close() override { server_.close(); }
  bool Listening() const override { return server_.isListening(); }
  uint16_t Port() const override { return server_.serverPort(); }
  std::unique_ptr<TcpConnection> NextPending() override {
    QTcpSocket* socket = server_.nextPendingConnection();
    if (!socket) return nullptr;
    return std::make_unique<QtConnection>(socket);
  }

 private:
  QTcpServer server_;
};

}  // namespace
}  // namespace tb::net

// The library's one entry, found by name at the first server (tcp_server.cpp).
extern "C" __attribute__((visibility("default"))) tb::net::TcpServer* TbNetworkCreateServer() {
  return new tb::net::QtServer;
}
