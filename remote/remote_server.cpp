/*
 * Accepts remote control clients, asks the user what each may do, runs the lines they send and
 * sends them what changed on the display. A connection goes from waiting_ through AcceptRequest
 * into a numbered slot of clients_, and its callbacks keep that number and look the slot up again
 * when they fire. Display changes are found in RunPass, which compares the values last given to
 * Tick with those last sent. Writing can close clients, so a slot must be checked again after any
 * call that may write.
 */
#include "remote/remote_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "core/commands.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "settings/program_settings.h"

namespace tb::remote {
namespace {

// Compares as Unicode text, so the case of accented letters is ignored as well.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string Line(const std::string& text) { return Utf8ToCp1252(text) + '\n'; }

// The count is of bytes, and no line feed follows them: the receiver needs the count to find the
// end, as the bytes may hold line feeds of their own. "600096" with "hello" becomes "600096|5", a
// line feed and "hello".
std::string Payload(const std::string& code, const std::string& bytes) {
  return code + '|' + std::to_string(bytes.size()) + '\n' + bytes;
}

// The refusal reaches the peer, though the connection goes at once.
void Refuse(net::TcpConnection& socket) {
  socket.Write("RSPN|0\n");
  socket.CloseAfterSending();
}

// Whether the peer is still there, asked of the kernel without reading: a close or reset that
// came before the socket's own notice is seen at once.
bool PeerStillThere(const net::TcpConnection& socket) {
  if (!socket.Connected()) return false;
  char byte = 0;
  // Zero means an orderly close, while an error such as EAGAIN only means that nothing has come
  // yet. Peeking leaves the byte for the socket's own read, and MSG_DONTWAIT keeps the call from
  // blocking.
  const ssize_t n = ::recv(socket.Descriptor(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

}  // namespace

// What one pass sends to every client, built once, and what it changed.
struct RemoteServer::Pass {
  std::string body;
  bool clears[3] = {false, false, false};  // stand text, picture, PDF page
  bool picture = false, standText = false;
  bool songListReport = false;
  RemoteValues changed;  // the values to record, when sent to a client
};

RemoteServer::RemoteServer(RemoteActions& actions, void* owner, QObject* parent)
    : QObject(parent), actions_(actions), owner_(owner) {
  // Refusal times are kept as readings of this clock, so it has to run before the first connection
  // comes.
  clock_.start();
}

// The connections close as they go, calling nothing back.
RemoteServer::~RemoteServer() = default;

bool RemoteServer::SetListening(bool on) {
  if (!on) {
    if (server_) server_->Close();  // clients stay connected
    return true;
  }
  // Already listening counts as success and the settings are not read again, so a new address or
  // port needs a SetListening(false) first.
  if (Listening()) return true;
  const auto& table = Settings().RemoteControl;
  // Checked before the cast to 16 bits, which would turn 65537 into port 1.
  if (table.Port < 0 || table.Port > 65535) return false;
  if (!server_) {
    server_ = net::CreateTcpServer(nullptr);
    if (!server_) return false;
    server_->onNewConnection = [this] { OnNewConnection(); };
  }
  return server_->Listen(table.ListenAddress, static_cast<uint16_t>(table.Port));
}

int RemoteServer::LiveClients() const {
  int n = 0;
  for (const auto& client : clients_) n += client ? 1 : 0;
  return n;
}

// 0 stands for no client: an empty slot or a number outside 1 to kMaxClients.
int RemoteServer::Grant(int element) const {
  return element > 0 && element <= kMaxClients && clients_[element] ? clients_[element]->grant
                                                                      : 0;
}

qint64 RemoteServer::UnsentBytes() const {
  qint64 total = 0;
  for (const auto& client : clients_) total += client ? client->socket->BytesToWrite() : 0;
  return total;
}

// True while this address has a question open, has a request waiting, or is still within its time
// after a refusal. An entry whose time has passed is erased on the way.
bool RemoteServer::RefusedUnasked(const std::string& address) {
  if (address == askingAddress_) return true;
  for (const Connection& socket : waiting_) {
    if (socket->PeerAddress() == address) return true;
  }
  const auto until = backoffUntil_.find(address);
  if (until == backoffUntil_.end()) return false;
  if (clock_.elapsed() < until->second) return true;
  backoffUntil_.erase(until);
  return false;
}

void RemoteServer::BackOff(const std::string& address) {
  // Old entries go as they end, so a flood of addresses cannot grow the table for long.
  const qint64 now = clock_.elapsed();
  std::erase_if(backoffUntil_, [now](const auto& entry) { return entry.second <= now; });
  backoffUntil_[address] = now + kRefusalBackoffMs;
}

void RemoteServer::OnNewConnection() {
  while (Connection socket = server_->NextPending()) {
    // Refused unasked while the performer has enough questions waiting, or one of this
    // address's is open or waits, or the address was refused a moment ago.
    if (waiting_.size() >= kMaxWaitingRequests || RefusedUnasked(socket->PeerAddress())) {
      Refuse(*socket);
      continue;
    }
    // One byte above the arrival bound, so that Feed can notice a client that goes over it; a
    // limit of exactly the bound would hide the excess.
    socket->SetReadBufferSize(RemoteLineReader::kMaxArrivalBytes + 1);
    // A request whose peer leaves while it waits is never asked about.
    const net::TcpConnection* waiting = socket.get();
    socket->onDisconnected = [this, waiting] {
      std::erase_if(waiting_, [waiting](const Connection& c) { return c.get() == waiting; });
    };
    waiting_.push_back(std::move(socket));
  }
  AskWaitingRequests();
}

void RemoteServer::AskWaitingRequests() {
  // The questions are modal: a request that comes while one is open waits its turn.
  if (asking_) return;
  asking_ = true;
  // A call made while a question is open only leaves its request in the queue. This loop looks at
  // the queue again after each answer, so that request is still reached.
  while (!waiting_.empty()) {
    Connection socket = std::move(waiting_.front());
    waiting_.pop_front();
    // The old callback searches waiting_, which no longer holds this connection; from here on
    // AcceptRequest looks for a lost peer itself.
    socket->onDisconnected = nullptr;
    AcceptRequest(std::move(socket));
  }
  asking_ = false;
}

// The first question decides whether the client is let in, the second whether it gets grant 1
// (master) or 2 (chat). Both may stay open for long, so the peer is checked before the first,
// between the two and after them.
void RemoteServer::AcceptRequest(Connection socket) {
  const std::string address = socket->PeerAddress();
  auto& box = DialogBox();
  // Each question is asked only while its peer is still there.
  auto connected = [&] { return PeerStillThere(*socket); };
  int grant = 0;
  // Set for as long as the questions run, so that RefusedUnasked turns away further connections
  // from the same address. It is cleared before any return.
  askingAddress_ = address;
  if (connected() &&
      box.QueryEx(owner_, "Accpet connection from:" + address, "Info", box.YesNo(), 1, false) == 1 && connected()) {
    grant = box.QueryEx(owner_, "Accept master connection (full control) from:" + address, "Info",
                        box.YesNo(), 1, false) == 1
                ? 1
                : 2;
    // A key that differs from this text counts as changed in the next pass and is sent again, so
    // the new client gets it too.
    sent_.key = "---";
  }
  askingAddress_.clear();
  // -1 equals neither logo state, so the next pass sends the logo line to every connected client
  // even when nothing else changed.
  for (auto& client : clients_) {
    if (client) client->logoSent = -1;
  }
  if (!connected()) {
    BackOff(address);
    return;
  }
  // Slots count from 1, so 0 still means that no free one was found.
  int element = 0;
  for (int k = 1; k <= kMaxClients && grant != 0; ++k) {
    if (!clients_[k]) {
      element = k;
      break;
    }
  }
  if (grant != 0 && element == 0) {
    box.QueryEx(owner_, "More of 64 requests, please close and reopen remote control to continue",
                "Info", box.OKOnly(), 1, false);
    return;
  }
  if (grant == 0) {
    BackOff(address);
    Refuse(*socket);
    return;
  }
  // The object stays in place when its owner moves into the client, so this reference holds as
  // long as the client does.
  net::TcpConnection& connection = *socket;
  auto client = std::make_unique<Client>();
  client->socket = std::move(socket);
  client->grant = grant;
  client->partialTimer.setSingleShot(true);
  client->partialTimer.setInterval(kPartialLineMs);
  connect(&client->partialTimer, &QTimer::timeout, this, [this, element] {
    // The slot is checked first, and the partial text is taken out of the reader before the line
    // runs.
    if (clients_[element]) RunLine(element, clients_[element]->reader.TakePartial());
  });
  connection.onReadyRead = [this, element] { OnReadyRead(element); };
  connection.onDisconnected = [this, element] { DropClient(element); };
  connection.onError = [this, element] {
    if (!clients_[element]) return;
    emit StatusText("\r\nD:" + QString::number(element) + " " +
                    QString::fromStdString(clients_[element]->socket->ErrorString()));
  };
  // The slot is filled before the reply, because WriteLine finds the client by its number.
  clients_[element] = std::move(client);
  WriteLine(element, "RSPN|" + std::to_string(grant));
  // Bytes that came while the request waited had no handler then, so they are read now. The slot
  // is checked first: a failed reply has closed the client, and the reference would no longer be
  // valid.
  if (clients_[element] && connection.BytesAvailable() > 0) OnReadyRead(element);
}

// The client's connection closes at once as it goes.
void RemoteServer::DropClient(int element) { clients_[element].reset(); }

void RemoteServer::OnReadyRead(int element) {
  Client* client = clients_[element].get();
  if (!client) return;
  const std::string arrival = client->socket->ReadAll();
  std::vector<std::string> lines;
  // Going over a bound closes the client, and complete lines from the same arrival are not run.
  if (!client->reader.Feed(arrival, lines)) {
    DropClient(element);
    return;
  }
  if (client->reader.HasPartial()) {
    // Starting again restarts the wait, so the timer fires only after a full quiet interval since
    // the last arrival.
    client->partialTimer.start();
  } else {
    client->partialTimer.stop();
  }
  for (const std::string& line : lines) {
    // An earlier line may have led to a write that closed this client; the rest of its lines are
    // then left unrun.
    if (!clients_[element]) return;
    RunLine(element, line);
  }
}

void RemoteServer::RunLine(int element, const std::string& line) {
  const RemoteCommand command = ParseRemoteCommand(line);
  // An empty slot has grant 0, which not even chat passes, so the Chat case below can rely on the
  // client being there.
  if (!GrantAllows(Grant(element), command.kind)) return;
  switch (command.kind) {
    case RemoteCommandKind::Chat:
      AppendRemoteChatLine(command.text, clients_[element]->socket->PeerAddress());
      break;
    case RemoteCommandKind::SendListPages:
      // The list names go out at once in a pass of their own, while song pages are only stored and
      // leave with the next pass.
      if (command.number == 99) {
        SendRemoteListNames(element);
      } else {
        BuildRemoteSongListPages(static_cast<int>(command.number), element);
      }
      break;
    case RemoteCommandKind::OpenList:
      actions_.OpenSongList(static_cast<int>(command.number));
      // Noted as the list the clients know of, so the next pass does not take this number for a
      // change.
      reportedList_ = static_cast<int>(command.number);
      break;
    case RemoteCommandKind::LoadEntry:
      actions_.SelectRemoteSong(command.number, 0);
      break;
    case RemoteCommandKind::BookEntry:
      actions_.SelectRemoteSong(command.number, 1);
      break;
    case RemoteCommandKind::Door:
      CommandDoor.Get().Run(command.door);
      break;
    case RemoteCommandKind::None:
      break;
  }
}

void RemoteServer::AppendRemoteChatLine(const std::string& text, const std::string& peer) {
  emit StatusText(QString::fromStdString(peer + ":" + text + "\n"));
}

void RemoteServer::SendRemoteListNames(int requester) {
  SendToRemoteClients(BuildRemoteListNames(actions_.SongListNames()), requester);
}

// Holds the pages of one request at a time: a new one replaces pages not yet sent, together with
// their receiver. With the grid hidden no pages are kept, so nothing is sent for the request.
void RemoteServer::BuildRemoteSongListPages(int n, int requester) {
  pages_.clear();
  pagesTarget_ = requester;
  const RemoteSongList list = actions_.ShowSongList(n);
  reportedList_ = n;
  if (!list.gridVisible) return;
  pages_ = remote::BuildRemoteSongListPages(n, list.name, list.entries, list.total);
}

// Keeps two bounds, one on all backlogs together and one on this client's own. It may close other
// clients than the one written to; false means that this one is gone.
bool RemoteServer::Write(int element, const std::string& bytes) {
  Client* client = clients_[element].get();
  if (!client) return false;
  // The clients furthest behind are closed while all backlogs together would pass their bound.
  for (;;) {
    // Summed anew after each close. With a bound of 100, backlogs of 60 and 30 and 20 new bytes
    // make 110, so the first client goes and the remaining 50 fit.
    qint64 total = static_cast<qint64>(bytes.size());
    int furthest = 0;
    for (int k = 1; k <= kMaxClients; ++k) {
      if (!clients_[k]) continue;
      const qint64 unsent = clients_[k]->socket->BytesToWrite();
      total += unsent;
      // Strictly greater, so of equal backlogs the lowest slot is closed first.
      if (furthest == 0 || unsent > clients_[furthest]->socket->BytesToWrite()) furthest = k;
    }
    if (total <= maxAllUnsent_ || furthest == 0) break;
    DropClient(furthest);
    // The client to be written to was itself furthest behind; its pointer is no longer valid, so
    // the function must end here.
    if (furthest == element) return false;
  }
  // A client that does not read is closed before its backlog grows without bound.
  if (client->socket->BytesToWrite() + static_cast<qint64>(bytes.size()) > maxUnsent_ ||
      !client->socket->Write(bytes)) {
    DropClient(element);
    return false;
  }
  return true;
}

bool RemoteServer::WriteLine(int element, const std::string& line) { return Write(element, Line(line)); }

void RemoteServer::Tick(const RemoteValues& values, const RemotePayloads& payloads) {
  // Kept beyond this pass, since a text sent between ticks is sent along with these same values.
  values_ = values;
  RunPass(payloads, "", -1);
}

void RemoteServer::SendToRemoteClients(const std::string& text, int target) {
  RunPass(RemotePayloads{}, text, target);
}

// The pass lets no events run, so no command runs in the middle of it and it never nests.
void RemoteServer::RunPass(const RemotePayloads& payloads, const std::string& text, int target) {
  const RemoteValues& v = values_;
  RemoteDisplayFlags& flags = RemoteDisplay();
  Pass pass;
  // Works on a copy, so a pass that reaches no client leaves sent_ as it was and the same
  // differences are found next time.
  pass.changed = sent_;
  std::string& body = pass.body;
  // Tells whether a line was added, which the title and the elapsed time use to send the volume
  // along.
  auto exact = [&](const std::string& now, std::string& last, const std::string& code) {
    if (now == last) return false;
    body += Line(code + now);
    last = now;
    return true;
  };
  // A change of case alone is not sent. The value is recorded with its bars, as it is also
  // compared with them.
  auto loose = [&](const std::string& now, std::string& last, const std::string& code) {
    if (SameIgnoringCase(now, last)) return;
    body += Line(code + BarsToBlanks(now));
    last = now;
  };
  const std::pair<bool, const char*> clears[3] = {{flags.clearStandText, "600096|0"},
                                                  {flags.clearPicture, "600097|0"},
                                                  {flags.clearPdfPage, "600098|0"}};
  // Clears come before new content in the body, so a picture cleared and replaced in one pass ends
  // up shown.
  for (int i = 0; i < 3; ++i) {
    if (!clears[i].first) continue;
    body += Line(clears[i].second);
    pass.clears[i] = true;
  }
  // Without a ready picture both flags stay set, and a later pass that has one sends it.
  if (payloads.pictureReady && (flags.pictureNew || flags.pdfPageNew)) {
    if (flags.pictureNew) body += Payload("600097", payloads.picture);
    if (flags.pdfPageNew) body += Payload("600098", payloads.picture);
    pass.picture = true;
  }
  if (payloads.textReady && flags.standTextNew) {
    // Converted before it is counted: "è" is two bytes in UTF-8 but one in the bytes sent.
    body += Payload("600096", Utf8ToCp1252(payloads.standText));
    pass.standText = true;
  }
  RemoteValues& c = pass.changed;
  // A frame takes the place of the lyric lines and leaves their recorded values alone, so text
  // that changed meanwhile is sent once a pass has no frame.
  if (v.frameReady && v.cdgSong && !v.frame.empty()) {
    body += Payload("600099", std::string(v.frame.begin(), v.frame.end()));
  } else {
    loose(v.line, c.line, "600000|");
    loose(v.nextLine, c.nextLine, "600001|");
    loose(v.sung, c.sung, "600010|");
    for (int j = 0; j < 4; ++j) {
      // The slot is the last digit of the code: slot 2 has its line under "600102|" and its chords
      // under "600112|".
      loose(v.group.lines[j], c.group.lines[j], "60010" + std::to_string(j) + "|");
      loose(v.group.chords[j], c.group.chords[j], "60011" + std::to_string(j) + "|");
    }
  }
  const char* chordCodes[3] = {"7000|", "7100|", "7200|"};
  for (int j = 0; j < 3; ++j) loose(v.chords[j], c.chords[j], chordCodes[j]);
  if (exact(BarsToBlanks(v.title), c.title, "2000|")) body += Line("2800|" + v.volume);
  exact(BarsToBlanks(v.nextTitle), c.nextTitle, "3000|");
  exact(v.key, c.key, "2400|");
  if (exact(v.elapsed, c.elapsed, "2100|")) body += Line("2800|" + v.volume);
  exact(v.total, c.total, "2200|");
  exact(v.countdown, c.countdown, "2300|");
  // Only a hidden list is reported, either because it was just hidden or because its number is not
  // the one the clients know.
  if ((v.songListVisible != sentSongListVisible_ || v.songListNumber != reportedList_) &&
      !v.songListVisible) {
    body += Line("SNGL|8");
    pass.songListReport = true;
  }

  bool sentAny = false;
  bool pagesSent = false;
  const int logo = v.logoShown ? 1 : 0;
  for (int i = 1; i <= kMaxClients; ++i) {
    Client* client = clients_[i].get();
    if (!client || !client->socket->Connected()) continue;
    std::string bytes;
    // The body is the same for all; the logo line, the pages and the text are chosen for each
    // client.
    if (client->logoSent != logo) bytes += Line(logo ? "9999|1" : "9999|0");
    bytes += body;
    const bool pagesHere = !pages_.empty() && i == pagesTarget_;
    if (pagesHere) {
      for (const std::string& page : pages_) bytes += Line(page);
    }
    if (!text.empty() && (target == -1 || target == i)) bytes += Line(text);
    if (bytes.empty() || !Write(i, bytes)) continue;  // a failed send drops that client only
    // The pointer is still valid here, because Write returns false whenever it closes the client
    // it writes to.
    client->logoSent = logo;
    sentAny = true;
    pagesSent = pagesSent || pagesHere;
  }
  sentSongListVisible_ = v.songListVisible;
  // Pages stay stored until a write to their requester has succeeded.
  if (pagesSent) pages_.clear();
  if (!sentAny) return;
  // From here on the pass counts as delivered, one client being enough. Before this point the
  // changes and the display flags are left standing, so they are not lost while nobody is
  // connected.
  sent_ = std::move(pass.changed);
  if (pass.songListReport) reportedList_ = v.songListNumber;
  if (pass.clears[0]) flags.clearStandText = false;
  if (pass.clears[1]) flags.clearPicture = false;
  if (pass.clears[2]) flags.clearPdfPage = false;
  // The same picture served both codes, so both flags end together.
  if (pass.picture) flags.pictureNew = flags.pdfPageNew = false;
  if (pass.standText) flags.standTextNew = false;
}

}  // namespace tb::remote
