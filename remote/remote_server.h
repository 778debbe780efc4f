#pragma once
// The remote control server: phones and tablets connect over TCP, the performer accepts
// each one, and every tick sends them what changed. Everything runs on the UI thread.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/remote_display_flags.h"
#include "platform/net/tcp_server.h"
#include "remote/remote_command.h"
#include "remote/remote_lines.h"

namespace tb::remote {

// The current values the tick prepares before each send pass (UTF-8).
struct RemoteValues {
  std::string title, nextTitle, key, elapsed, total, countdown, volume;
  std::string line, nextLine, sung;
  RemoteLyricGroup group;
  std::array<std::string, 3> chords;  // the three coming chords
  bool logoShown = false;
  bool songListVisible = false;
  int songListNumber = 0;
  bool cdgSong = false;
  bool frameReady = false;
  std::vector<uint8_t> frame;  // the compressed CD+G frame
};

// The payloads of one tick's pass; empty when not ready.
struct RemotePayloads {
  std::string picture;    // a picture or a PDF page picture's file bytes
  std::string standText;  // UTF-8
  bool pictureReady = false;
  bool textReady = false;
};

struct RemoteSongList {
  bool gridVisible = false;
  std::string name;
  std::vector<RemoteListEntry> entries;  // the grid's entries column by column
  size_t total = 0;                      // the listed entries
};

// The main window's side of the song lists; the other commands go through the program's door.
class RemoteActions {
 public:
  virtual ~RemoteActions() = default;
  // Opens song list n in the main window (1..43).
  virtual void OpenSongList(int n) = 0;
  // Opens song list n and gives what its grid lists.
  virtual RemoteSongList ShowSongList(int n) = 0;
  virtual std::vector<std::string> SongListNames() = 0;
  // Loads (mode 0) or books (mode 1) entry i of the list shown; failures are silent.
  virtual void SelectRemoteSong(long i, int mode) = 0;
};

class RemoteServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxClients = 63;
  static constexpr size_t kMaxWaitingRequests = 4;
  static constexpr qint64 kMaxUnsentBytes = 16 * 1024 * 1024;
  // What all clients together may have unsent: past it, the one furthest behind is closed.
  static constexpr qint64 kMaxAllUnsentBytes = 256 * 1024 * 1024;
  // After a request was refused, or its peer left before it was answered, further requests
  // from that address are refused unasked for this long.
  static constexpr qint64 kRefusalBackoffMs = 10000;
  static constexpr int kPartialLineMs = 250;

  // owner: the window the questions are centred on.
  RemoteServer(RemoteActions& actions, void* owner, QObject* parent = nullptr);
  ~RemoteServer() override;

  // Listening on the address and port of the settings; false when it cannot listen. The
  // network library is mapped at the first listening.
  bool SetListening(bool on);
  bool Listening() const { return server_ && server_->Listening(); }
  quint16 Port() const { return server_ ? server_->Port() : 0; }

  // The tick's pass with its values and payloads.
  void Tick(const RemoteValues& values, const RemotePayloads& payloads);
  // One pass with the last values; text is an extra line, target -1 for every client.
  void SendToRemoteClients(const std::string& text, int target);

  int LiveClients() const;
  // Requests waiting for their question.
  int WaitingRequests() const { return int(waiting_.size()); }
  int Grant(int element) const;
  // What the live clients together have unsent.
  qint64 UnsentBytes() const;
  // Tests bound the backlogs below the constants, so that few clients reach them.
  void SetUnsentBounds(qint64 perClient, qint64 all) {
    maxUnsent_ = perClient;
    maxAllUnsent_ = all;
  }

 signals:
  // A text for the window's status box (chat lines, socket errors).
  void StatusText(const QString& text);

 private:
  using Connection = std::unique_ptr<net::TcpConnection>;
  struct Client {
    Connection socket;
    int grant = 0;
    int logoSent = -1;  // -1 nothing sent, else 0 or 1
    RemoteLineReader reader;
    QTimer partialTimer;
  };
  struct Pass;

  void OnNewConnection();
  // Whether a request from the address is refused unasked: its question is open or waits,
  // or it is in its back-off.
  bool RefusedUnasked(const std::string& address);
  void BackOff(const std::string& address);
  void AskWaitingRequests();
  void AcceptRequest(Connection socket);
  void OnReadyRead(int element);
  void RunLine(int element, const std::string& line);
  // A chat line, already cut to its bound, for the status box after the sender's address.
  void AppendRemoteChatLine(const std::string& text, const std::string& peer);
  // The names of the song lists, to the requester alone.
  void SendRemoteListNames(int requester);
  void BuildRemoteSongListPages(int n, int requester);
  void DropClient(int element);
  bool Write(int element, const std::string& bytes);
  bool WriteLine(int element, const std::string& line);
  void RunPass(const RemotePayloads& payloads, const std::string& text, int target);

  RemoteActions& actions_;
  void* owner_;
  std::unique_ptr<net::TcpServer> server_;
  std::array<std::unique_ptr<Client>, kMaxClients + 1> clients_;  // 1..63
  std::deque<Connection> waiting_;
  bool asking_ = false;
  std::string askingAddress_;
  QElapsedTimer clock_;
  std::map<std::string, qint64> backoffUntil_;  // by address, in clock_'s milliseconds
  qint64 maxUnsent_ = kMaxUnsentBytes, maxAllUnsent_ = kMaxAllUnsentBytes;

  RemoteValues values_;
  // Last sent, one set shared by all clients.
  RemoteValues sent_;
  bool sentSongListVisible_ = false;
  int reportedList_ = 0;
  std::vector<std::string> pages_;
  int pagesTarget_ = 0;
};

}  // namespace tb::remote
