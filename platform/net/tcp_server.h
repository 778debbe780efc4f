#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tb::net {

// One accepted TCP connection, on the UI thread. Its callbacks never run once it is
// destroyed, and it may be destroyed inside one of them.
class TcpConnection {
 public:
  virtual ~TcpConnection() = default;
  virtual bool Connected() const = 0;
  virtual int Descriptor() const = 0;
  // The peer's address; an IPv4 peer reads as IPv4 on a dual-stack listener too.
  virtual std::string PeerAddress() const = 0;
  virtual int64_t BytesToWrite() const = 0;
  virtual int64_t BytesAvailable() const = 0;
  // Queued to be sent; false when it cannot be.
  virtual bool Write(std::string_view bytes) = 0;
  virtual std::string ReadAll() = 0;
  // At most this many received bytes are held; the rest waits in the kernel.
  virtual void SetReadBufferSize(int64_t bytes) = 0;
  // Closes once what was written has left, even when the connection is destroyed first.
  virtual void CloseAfterSending() = 0;
  // Closes at once, whatever is unsent.
  virtual void Abort() = 0;
  virtual std::string ErrorString() const = 0;

  std::function<void()> onReadyRead;
  std::function<void()> onDisconnected;
  std::function<void()> onError;
};

// A listening TCP socket, on the UI thread.
class TcpServer {
 public:
  virtual ~TcpServer() = default;
  // False when the address cannot be read or listened on.
  virtual bool Listen(const std::string& address, uint16_t port) = 0;
  // Stops listening; accepted connections stay.
  virtual void Close() = 0;
  virtual bool Listening() const = 0;
  virtual uint16_t Port() const = 0;
  // The next accepted connection; nothing when none waits.
  virtual std::unique_ptr<TcpConnection> NextPending() = 0;

  std::function<void()> onNewConnection;
};

// A new server; nothing, with the reason in *error, when its library cannot be loaded. Qt
// Network, with its Kerberos and proxy libraries, lives in the library TBNetwork, mapped at the
// first server: a start without the remote control does not pay for it.
std::unique_ptr<TcpServer> CreateTcpServer(std::string* error);

// The library's file name, looked for beside the program first, and its one entry.
inline constexpr const char* kNetworkLibraryFile = "libTBNetwork.so";
inline constexpr const char* kNetworkLibraryEntry = "TbNetworkCreateServer";

}  // namespace tb::net
