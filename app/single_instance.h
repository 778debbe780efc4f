#pragma once
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/local_socket.h"

class QSocketNotifier;

namespace tb {

// The main window's title: a second start looks for the instance by it.
inline constexpr const char* kMainWindowTitle = "Tamboro Pro 16.0";

// One forwarded message: dwData, wParam and the text's length as little-endian 32-bit
// numbers, then the text's bytes. A command line has no length limit of its own; the
// system's bound on a command line (ARG_MAX) is the reader's.
struct CopyDataMessage {
  uint32_t dwData = 0;
  uint32_t wParam = 0;
  std::string text;
};
std::string EncodeCopyData(const CopyDataMessage& message);

// Reads one message from bytes as they arrive.
class CopyDataReader {
 public:
  enum class Status { NeedMore, Done, Bad };
  explicit CopyDataReader(size_t maxText);
  // Takes what it needs of the bytes; *used tells how many. Bad: the length is past the bound.
  Status Feed(const char* data, size_t size, size_t* used);
  const CopyDataMessage& Message() const { return message_; }

 private:
  size_t maxText_;
  std::string header_;
  uint32_t length_ = 0;
  bool haveHeader_ = false;
  CopyDataMessage message_;
};

// The longest command line the system lets a program be started with.
size_t LongestCommandLine();

// The socket a running instance listens on: private to the user, named from the main
// window's title and the user id.
std::string InstanceSocketPath();

// The running instance's receiving side (module ReceiveMessage). It listens from the moment
// this instance knows it is the first; a message from another user is refused before it is
// read. What arrives before the main window is ready waits, in order, until
// HookCopyDataWindow; from then on each text goes to the handler at once.
class CopyDataReceiver : public QObject {
  Q_OBJECT
 public:
  ~CopyDataReceiver() override;
  CopyDataReceiver(const CopyDataReceiver&) = delete;
  CopyDataReceiver& operator=(const CopyDataReceiver&) = delete;

  // The receiver of this instance while it listens, else nullptr.
  static CopyDataReceiver* Running();

  // Messages with dwData 3 and wParam 255 go to the handler as their text.
  void HookCopyDataWindow(std::function<void(const std::string&)> handler);
  // Stops handing texts on; later messages are read and dropped.
  void UnhookCopyDataWindow();
  // Texts that wait for the main window.
  const std::vector<std::string>& Pending() const { return pending_; }
  const std::string& Path() const { return path_; }

 private:
  friend class InstanceClaim;
  class Connection;
  // Takes the listening socket, which it closes and whose file it removes at its end.
  CopyDataReceiver(os::LocalSocket listening, std::string path);
  void AcceptConnections();
  void Finished(Connection* connection);
  void ReadCopyDataMessage(const CopyDataMessage& message);
  void HandPendingOn();

  os::LocalSocket listening_;
  std::unique_ptr<QSocketNotifier> accepting_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::string path_;
  std::function<void(const std::string&)> handler_;
  bool hooked_ = false;
  bool unhooked_ = false;
  bool handing_ = false;
  std::vector<std::string> pending_;
};

// Decides, once per start, whether another instance of the user runs. Checking and
// listening happen under a lock of the socket's folder, so two starts at the same moment
// cannot both become the first.
class InstanceClaim {
 public:
  enum class Outcome { First, AnotherRuns, Failed };
  explicit InstanceClaim(const std::string& socketPath);

  Outcome Result() const { return outcome_; }
  // The receiver of the first instance (once); nullptr otherwise.
  std::unique_ptr<CopyDataReceiver> TakeReceiver() { return std::move(receiver_); }

 private:
  Outcome outcome_ = Outcome::Failed;
  std::unique_ptr<CopyDataReceiver> receiver_;
};

// Sends the command line to the running instance (dwData 3, wParam 255) and waits at most
// timeoutMs in all for it to take the message. False when nothing of the same user
// listens there or it did not confirm in time.
bool ForwardCommandLine(const std::string& socketPath, const std::string& commandLine,
                        int timeoutMs);

}  // namespace tb
