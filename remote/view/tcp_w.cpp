/*
 * Runs the window's life: its two switches, the tick, the JSON messages and the staged close.
 * Program state is read through host_; server_ serves the remote control, client_ posts to the web
 * monitor and announcer_ handles a beginning song and its stream. The first show posts the
 * settings and starts the timer, which from then on drives remote values, sync events and message
 * polling. Ui().WebMonitorOn gates the web monitor's part, and Unload clears it before the last
 * "stop" goes out.
 */
#include "remote/view/tcp_w.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

bool g_remoteControlEnabled = false;
const ProgramStateReset kResetRemoteSwitch("remote.control_enabled", [] { g_remoteControlEnabled = false; });

constexpr size_t kMaxPictureBytes = 8 * 1024 * 1024;
constexpr int kStopEventDelayMs = 250;

}  // namespace

bool& RemoteControlEnabled() { return g_remoteControlEnabled; }

TcpW::TcpW(TcpWHost& host, std::string accountCode, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      host_(host),
      client_(this),
      announcer_(client_, stream_, this) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Tamboro Web Monitor & Remote Control");
  // Only digits name an account; anything else counts as none.
  account_ = remote::AccountCodeValid(accountCode) ? std::move(accountCode) : std::string();
  webCode_ = remote::MakeWebCode(account_);
  server_ = std::make_unique<remote::RemoteServer>(host_, this);
  connect(server_.get(), &remote::RemoteServer::StatusText, this, &TcpW::AppendStatus);
  connect(&client_, &remote::WebMonitorClient::PollDone, this,
          [this](int n, const std::vector<remote::WebMonitorMessage>& messages) {
            // markNextPoll_ is read when the answer arrives, not when the poll is sent.
            FillGrid(n, messages, markNextPoll_);
          });
  // Has to come before the lines below, which use the buttons and measure the grid.
  BuildControls();
  Ui().WebMonitorOn = true;
  ButtonEnableWebMonitor->setValue(1);
  ButtonEnableRemoteControl->setValue(RemoteControlEnabled() ? 1 : 0);
  if (RemoteControlEnabled()) server_->SetListening(true);
  RSTimer1.setInterval(100);
  connect(&RSTimer1, &QTimer::timeout, this, &TcpW::RSTimer1_Timer);
  loadSize_ = size();
  gridLoadHeight_ = FlexWebUsers->height();
  margin_ = width() - FlexWebUsers->width() + FlexWebUsers->x();
}

// A window that goes without its close (the program's end) says "stop" at once.
TcpW::~TcpW() {
  // Read first, because Unload clears the flag. After an ordinary close it is already false, so no
  // second "stop" is sent.
  const bool wasOn = Ui().WebMonitorOn;
  Unload();
  if (wasOn) SendStopEvent();
}

void TcpW::Unload() {
  // Reached from closeEvent and again from the destructor; the second call does nothing.
  if (unloaded_) return;
  unloaded_ = true;
  Ui().WebMonitorOn = false;
  RSTimer1.stop();
  announcer_.EndStream();
  Settings().txtmotto = TextMotto->text().toStdString();
  host_.BlinkWebMonitorButton(true);
}

void TcpW::SendStopEvent() {
  int32_t data = 0;
  sendJson("event", "stop", data, 1);
}

void TcpW::SendStopEventSoon(bool thenClose) {
  // The window is the timer's context, so the call is dropped if the window is destroyed within
  // the 250 ms.
  QTimer::singleShot(kStopEventDelayMs, this, [this, thenClose] {
    SendStopEvent();
    if (thenClose) close();
  });
}

QString TcpW::LinkAddress() const {
  return QString::fromStdString(Settings().OnlineAddresses.VendorHost + "/webmonitor/" + webCode_);
}

void TcpW::AppendStatus(const QString& text) {
  // Appended, never set again whole: a phone that chats by the hundred costs a line per line.
  QTextCursor end(TextReceived->document());
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  TextReceived->verticalScrollBar()->setValue(TextReceived->verticalScrollBar()->maximum());
}

void TcpW::Post(const std::string& json) { client_.Post(json); }

void TcpW::sendJson(const std::string& action, const std::string& status, int32_t& data, double ratio) {
  // The state is -1 for "stop", 1 for a sync while playing and 0 otherwise.
  int state = status == "stop" ? -1 : 0;
  if (status == "sync") {
    // The caller's data is overwritten with the converted position. The host is then asked again
    // just for the playing flag; position and r are discarded.
    data = remote::SyncEventPosition(data, ratio);
    int32_t position = 0;
    double r = 1;
    bool playing = false;
    host_.SyncPosition(position, r, playing);
    state = playing ? 1 : 0;
  }
  remote::WebMonitorContext context = host_.CurrentSong();
  // After CurrentSong, so that the window's account, web code and motto replace whatever the host
  // put there.
  FillContext(context);
  Post(remote::BuildWebMonitorJson(action, data, ratio, state, context));
}

void TcpW::FillContext(remote::WebMonitorContext& context) const {
  context.accountCode = account_;
  context.webCode = webCode_;
  context.motto = TextMotto->text().toStdString();
}

void TcpW::ButtonEnableRemoteControl_Click() {
  RemoteControlEnabled() = ButtonEnableRemoteControl->Value() == 1;
  if (!server_->SetListening(RemoteControlEnabled())) {
    AppendStatus("\r\nCannot listen on port " + QString::number(Settings().RemoteControl.Port));
  }
}

void TcpW::ButtonEnableWebMonitor_Click() {
  Ui().WebMonitorOn = ButtonEnableWebMonitor->Value() == 1;
  ComboMsgRefresh->setVisible(Ui().WebMonitorOn);
  LabelMessageRefresh->setVisible(Ui().WebMonitorOn);
  // Switching on needs no more: the next due ticks find the flag set and take up syncing and
  // polling.
  if (Ui().WebMonitorOn) return;
  announcer_.EndStream();
  SendStopEventSoon(false);
}

void TcpW::CheckInitSongWebMonitor(int kind) {
  if (!Ui().WebMonitorOn) return;
  remote::SongAnnouncement song = host_.AnnouncedSong(kind);
  song.kind = kind;
  song.enabled = true;
  FillContext(song.context);
  announcer_.CheckInitSongWebMonitor(song);
}

// A tick is 100 ms, so the sync event is due every 2 seconds, the message poll every 5 and the
// hidden window's blink every half second.
void TcpW::RSTimer1_Timer() {
  ++ticks_;
  if (RemoteControlEnabled()) {
    remote::RemoteValues values;
    host_.PrepareRemoteValues(values);
    const QImage cdg = host_.CdgPicture();
    if (!cdg.isNull()) {
      // Four bytes a pixel leave no padding between rows, so the buffer is exactly width * height
      // * 4 bytes.
      const QImage pixels = cdg.convertToFormat(QImage::Format_RGB32);
      frames_.Capture(pixels.constBits(), size_t(pixels.sizeInBytes()), pixels.width(), pixels.height());
    }
    values.cdgSong = !cdg.isNull();
    values.frameReady = frames_.FrameReady();
    if (values.frameReady) values.frame = frames_.Compressed();
    remote::RemotePayloads payloads;
    auto& flags = RemoteDisplay();
    // A new picture or page goes first; stand text flagged at the same time is not read in this
    // tick. If the file cannot be read, pictureReady stays unset.
    if (flags.pictureNew || flags.pdfPageNew) {
      if (auto bytes = os::ReadInputFile(host_.DisplayPicturePath(), kMaxPictureBytes)) {
        payloads.picture = std::move(*bytes);
        payloads.pictureReady = true;
      }
    } else if (flags.standTextNew) {
      payloads.standText = host_.MusicStandText();
      // A text of one character or none counts as no text.
      payloads.textReady = payloads.standText.size() > 1;
    }
    server_->Tick(values, payloads);
  }
  if (ticks_ % 20 == 0 && Ui().WebMonitorOn) {
    int32_t data = 0;
    double ratio = 1;
    bool playing = false;
    if (host_.SyncPosition(data, ratio, playing)) sendJson("event", "sync", data, ratio);
  }
  if (isHidden() && ticks_ % 5 == 0) host_.BlinkWebMonitorButton(false);
  if (ticks_ % 50 == 0 && Ui().WebMonitorOn) RefreshWebMonitorMessages();
  // 1000 is a multiple of 5, 20 and 50, so starting again at 0 keeps all three rhythms.
  if (ticks_ >= 1000) ticks_ = 0;
}

void TcpW::ButtonSendList_Click() {
  if (host_.MarkWebReport()) hide();
}

void TcpW::StoreMotto() {
  Settings().txtmotto = TextMotto->text().toStdString();
}

void TcpW::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is shown again whenever it returns from the background; the greeting and settings
  // belong to the first time.
  if (activated_) return;
  activated_ = true;
  AppendStatus("Connectig to tamboro servers services TSS ... ");
  if (Ui().WebMonitorOn) {
    int32_t data = 0;
    sendJson("settings", "", data, 1);
    // The host names a type only while a MIDI, audio or video song is loaded.
    remote::WebMonitorContext song = host_.AnnouncedSong(-1).context;
    if (!song.song.type.empty()) {
      FillContext(song);
      // The data field carries the number of lyric entries, capped at kMaxAnnouncedLyrics.
      const auto entries = static_cast<int32_t>(std::min(song.song.lyrics.size(), remote::kMaxAnnouncedLyrics));
      Post(remote::BuildWebMonitorJson("song", entries, 1, 0, song));
    }
  }
  // Hiding does not stop the timer, which is how the service runs on in the background.
  RSTimer1.start();
  AppendStatus("Ready");
}

// Closing takes two passes. The first asks, hides the window, unloads it and refuses the event;
// the second finds unloaded_ set and is accepted, which deletes the window.
void TcpW::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  const int answer = DialogBox().QueryEx(
      this, "Do you want to close the WebMonitor/Remote Control service or keep it running in the background?",
      "WebMonitor / Remote Control", "Close service|Keep in background|&Cancel", 1, false);
  // Answers count from 1 in the order of the captions: 1 closes, 2 keeps the service in the
  // background, 3 cancels.
  if (answer == 2) {
    hide();
    event->ignore();
    return;
  }
  if (answer == 3) {
    event->ignore();
    return;
  }
  // The window closes once the web monitor's "stop" has left.
  event->ignore();
  const bool wasOn = Ui().WebMonitorOn;
  hide();
  Unload();
  if (wasOn) {
    SendStopEventSoon(true);
  } else {
    // Deferred even with nothing to send, so that this event has ended before close() is called
    // again.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

}  // namespace tb
