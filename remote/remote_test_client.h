#pragma once
// For tests only: a remote control client on 127.0.0.1 that reads the server's lines and
// length-prefixed payloads.
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace tb::remote::testing {

class RemoteTestClient {
 public:
  QTcpSocket socket;
  std::vector<std::string> lines;     // every line, payload headers too
  std::vector<std::string> payloads;  // the bytes after each header with a count above 0
  size_t payloadCount = 0;
  bool reading = true;                // false: a client that never reads
  bool keepPayloads = true;           // false: only counted

  // from: the address of this machine the client connects from, e.g. "127.0.0.2".
  bool Connect(quint16 port, const QString& from = {}) {
    if (!from.isEmpty() && !socket.bind(QHostAddress(from))) return false;
    socket.connectToHost("127.0.0.1", port);
    return socket.waitForConnected(10000);
  }
  void Send(const std::string& text) {
    socket.write(text.data(), static_cast<qint64>(text.size()));
    socket.flush();
  }
  void Pump() {
    if (!reading) return;
    buffer_ += socket.readAll().toStdString();
    for (;;) {
      if (payloadLeft_ > 0) {
        if (buffer_.size() < payloadLeft_) return;
        if (keepPayloads) payloads.push_back(buffer_.substr(0, payloadLeft_));
        ++payloadCount;
        buffer_.erase(0, payloadLeft_);
        payloadLeft_ = 0;
      }
      const size_t lf = buffer_.find('\n');
      if (lf == std::string::npos) return;
      std::string line = buffer_.substr(0, lf);
      buffer_.erase(0, lf + 1);
      static const std::set<std::string> kPayloadCodes = {"600096", "600097", "600098",
                                                          "600099"};
      const size_t bar = line.find('|');
      if (bar != std::string::npos && kPayloadCodes.count(line.substr(0, bar)) &&
          line.substr(bar + 1) != "0") {
        payloadLeft_ = std::stoul(line.substr(bar + 1));
      }
      lines.push_back(std::move(line));
    }
  }
  bool Has(const std::string& line) const {
    for (const auto& l : lines) {
      if (l == line) return true;
    }
    return false;
  }
  bool WaitFor(const std::string& line, int ms = 20000) {
    return QTest::qWaitFor(
        [&] {
          Pump();
          return Has(line);
        },
        ms);
  }
  bool WaitClosed(int ms = 20000) {
    return QTest::qWaitFor(
        [&] {
          Pump();
          return socket.state() == QAbstractSocket::UnconnectedState;
        },
        ms);
  }

 private:
  std::string buffer_;
  size_t payloadLeft_ = 0;
};

}  // namespace tb::remote::testing
