#include "remote/view/tcp_w.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTableWidget>
#include <QWheelEvent>

#include <filesystem>

#include "controls/kaw_button.h"
#include "controls/popup_menu.h"
#include "controls/window_helpers.h"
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
const char kNew[] = "[N]";
// Window sizes in pixels, 15 twips each.
constexpr int kMinWidth = 106, kMinHeight = 170;  // 1590 x 2550 twips
constexpr int kCompactBelowWidth = 520;           // 7800 twips
constexpr int kMinGridHeight = 40;                // 600 twips
constexpr int kStopEventDelayMs = 250;

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, w, h);
  return label;
}

KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
  auto* button = new KawButton(caption, parent);
  button->setGeometry(x, y, w, h);
  return button;
}

QString Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  grid->setItem(row, column, new QTableWidgetItem(text));
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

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
            FillGrid(n, messages, markNextPoll_);
          });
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
  const bool wasOn = Ui().WebMonitorOn;
  Unload();
  if (wasOn) SendStopEvent();
}

void TcpW::Unload() {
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
  QTimer::singleShot(kStopEventDelayMs, this, [this, thenClose] {
    SendStopEvent();
    if (thenClose) close();
  });
}

void TcpW::BuildControls() {
  resize(900, 560);
  setMinimumSize(106, 170);
  ButtonEnableRemoteControl = Button(this, "Remote Control", 10, 10, 86, 30);
  ButtonEnableRemoteControl->setToggle(true);
  ButtonEnableRemoteControl->setToolTip("Enable\\Disable broadcast to Tamboro Remote Control");
  ButtonEnableWebMonitor = Button(this, "Web Monitor", 10, 45, 86, 30);
  ButtonEnableWebMonitor->setToggle(true);
  ButtonEnableWebMonitor->setToolTip("Enable/Disable karaoke broadcast on web page (Web Monitor)");
  connect(ButtonEnableRemoteControl, &KawButton::Click, this, &TcpW::ButtonEnableRemoteControl_Click);
  connect(ButtonEnableWebMonitor, &KawButton::Click, this, &TcpW::ButtonEnableWebMonitor_Click);
  LabelStatus = Label(this, "Tamboro IP Address:", 120, 10, 140, 20);
  QString addresses;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) addresses += a.toString() + "\n";
  }
  LabelIpAddress = Label(this, addresses.trimmed(), 260, 10, 160, 40);
  LabelIpAddress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelUserCode = Label(this, Q("Web Code : " + webCode_), 650, 10, 240, 20);
  LabelWebMonitor = Label(this, "Web Monitor link", 120, 55, 140, 20);
  LabelLink = Label(this, LinkAddress(), 260, 55, 550, 20);
  LabelLink->installEventFilter(this);
  CmdQr = Button(this, "QR", 820, 50, 70, 30);
  CmdQr->setToolTip("Generate QR code");
  connect(CmdQr, &KawButton::Click, this, [this] { emit QrRequested(LinkAddress()); });
  ButtonSendList = Button(this, "Song list", 10, 134, 86, 28);
  ButtonSendList->setToolTip("Send song list online (report for WebMonitor)");
  connect(ButtonSendList, &KawButton::Click, this, &TcpW::ButtonSendList_Click);
  // The compact window keeps this column: the switches, the size button and the report.
  CmdSize = Button(this, "<>", 10, 100, 86, 28);
  connect(CmdSize, &KawButton::Click, this, &TcpW::CmdSize_Click);
  TextReceived = new QPlainTextEdit(this);
  TextReceived->setReadOnly(true);
  TextReceived->setMaximumBlockCount(kStatusLines);
  TextReceived->setGeometry(120, 90, 770, 80);
  TextReceived->installEventFilter(this);
  FlexWebUsers = new QTableWidget(2, 4, this);
  FlexWebUsers->setGeometry(10, 180, 880, 250);
  FlexWebUsers->setHorizontalHeaderLabels({"Time", "Name", "Song", "Message"});
  FlexWebUsers->verticalHeader()->hide();
  FlexWebUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
  FlexWebUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FlexWebUsers->setRowCount(1);
  SizeWebUsersGrid();
  FlexWebUsers->installEventFilter(this);
  FlexWebUsers->viewport()->installEventFilter(this);
  connect(FlexWebUsers, &QTableWidget::itemSelectionChanged, this, &TcpW::FlexWebUsers_SelChange);
  FrameBottom = new QWidget(this);
  FrameBottom->setGeometry(0, 440, 900, 120);
  ButtonSendMessage = Button(FrameBottom, "Answer to", 10, 0, 110, 28);
  connect(ButtonSendMessage, &KawButton::Click, this, &TcpW::ButtonSendMessage_Click);
  LabelName = Label(FrameBottom, "", 130, 0, 200, 28);
  LabelSong = Label(FrameBottom, "", 340, 0, 300, 28);
  LabelMessage = Label(FrameBottom, "", 130, 30, 510, 28);
  const char* deleteTips[3] = {"Delete message ?", "Delete alla messages ? ", "Delete all messages of user : "};
  const char* deleteCaptions[3] = {"Delete", "Delete all", "Delete user"};
  for (int i = 0; i < 3; ++i) {
    ButtonDelete[i] = Button(FrameBottom, deleteCaptions[i], 640 + 75 * i, 0, 70, 28);
    ButtonDelete[i]->setToolTip(deleteTips[i]);
    connect(ButtonDelete[i], &KawButton::Click, this, [this, i] { ButtonDelete_Click(i); });
  }
  ButtonSendToAll = Button(FrameBottom, "To all", 640, 35, 70, 28);
  ButtonSendToAll->setToolTip("Send a message to all users");
  connect(ButtonSendToAll, &KawButton::Click, this, &TcpW::ButtonSendToAll_Click);
  LabelMessageRefresh = Label(FrameBottom, "Refresh messages", 10, 75, 120, 28);
  ComboMsgRefresh = new QComboBox(FrameBottom);
  ComboMsgRefresh->setGeometry(130, 75, 150, 28);
  ComboMsgRefresh->addItems({"Manual refresh", "Last 12 hours", "Since start"});
  ComboMsgRefresh->setCurrentIndex(std::clamp<int>(Settings().wmsgmode, 0, 2));
  connect(ComboMsgRefresh, &QComboBox::activated, this, [](int index) { Settings().wmsgmode = static_cast<int16_t>(index); });
  const char* refreshTips[2] = {"Refresh messages : Since start", "Refresh messages : Last 12 hours"};
  for (int i = 0; i < 2; ++i) {
    ButtonRefreshMessage[i] = Button(FrameBottom, i == 0 ? "All" : "12 h", 290 + 60 * i, 75, 55, 28);
    ButtonRefreshMessage[i]->setToolTip(refreshTips[i]);
    connect(ButtonRefreshMessage[i], &KawButton::Click, this, [this, i] {
      FlexWebUsers->setRowCount(1);
      for (int c = 0; c < 4; ++c) SetCell(FlexWebUsers, 0, c, "");
      selectLastAfterPoll_ = true;
      PollWebMonitorIntoGrid(i == 0, false);
    });
  }
  TextMotto = new QLineEdit(Q(Settings().txtmotto), FrameBottom);
  TextMotto->setGeometry(420, 75, 440, 28);
  TextMotto->installEventFilter(this);
}

QString TcpW::LinkAddress() const {
  return Q(Settings().OnlineAddresses.VendorHost + "/webmonitor/" + webCode_);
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
  int state = status == "stop" ? -1 : 0;
  if (status == "sync") {
    data = remote::SyncEventPosition(data, ratio);
    int32_t position = 0;
    double r = 1;
    bool playing = false;
    host_.SyncPosition(position, r, playing);
    state = playing ? 1 : 0;
  }
  remote::WebMonitorContext context = host_.CurrentSong();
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

void TcpW::RSTimer1_Timer() {
  ++ticks_;
  if (RemoteControlEnabled()) {
    remote::RemoteValues values;
    host_.PrepareRemoteValues(values);
    const QImage cdg = host_.CdgPicture();
    if (!cdg.isNull()) {
      const QImage pixels = cdg.convertToFormat(QImage::Format_RGB32);
      frames_.Capture(pixels.constBits(), size_t(pixels.sizeInBytes()), pixels.width(), pixels.height());
    }
    values.cdgSong = !cdg.isNull();
    values.frameReady = frames_.FrameReady();
    if (values.frameReady) values.frame = frames_.Compressed();
    remote::RemotePayloads payloads;
    auto& flags = RemoteDisplay();
    if (flags.pictureNew || flags.pdfPageNew) {
      if (auto bytes = os::ReadInputFile(host_.DisplayPicturePath(), kMaxPictureBytes)) {
        payloads.picture = std::move(*bytes);
        payloads.pictureReady = true;
      }
    } else if (flags.standTextNew) {
      payloads.standText = host_.MusicStandText();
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
  if (ticks_ >= 1000) ticks_ = 0;
}

void TcpW::PollWebMonitorIntoGrid(bool sinceStart, bool markNew) {
  const std::string last =
      sinceStart ? std::string()
                 : QDateTime::currentDateTime().addSecs(-12 * 3600).toString("yyyy-MM-dd hh:mm:ss").toStdString();
  markNextPoll_ = markNew;
  client_.Poll(remote::BuildPollingRequest(account_, last));
}

void TcpW::RefreshWebMonitorMessages() {
  if (Settings().wmsgmode == 1) PollWebMonitorIntoGrid(false, true);
  if (Settings().wmsgmode == 2) PollWebMonitorIntoGrid(true, true);
}

void TcpW::FillGrid(int n, const std::vector<remote::WebMonitorMessage>& messages, bool markNew) {
  if (n <= 0) return;
  messages_ = messages;
  const int oldRows = FlexWebUsers->rowCount();
  std::vector<bool> wasNew(n + 1, false);
  for (int r = 1; r <= n && r <= oldRows; ++r) wasNew[r] = Cell(FlexWebUsers, r - 1, 0).startsWith(kNew);
  FlexWebUsers->setRowCount(n);
  for (int i = 1; i <= n; ++i) {
    const remote::WebMonitorMessage& m = messages_[i - 1];
    const bool isNew = markNew && i >= previousRows_;
    const QString time = Q(m.timestamp.size() > 11 ? m.timestamp.substr(11) : "");
    SetCell(FlexWebUsers, i - 1, 0, (wasNew[i] || isNew) ? kNew + time : time);
    SetCell(FlexWebUsers, i - 1, 1, Q(m.user));
    SetCell(FlexWebUsers, i - 1, 2,
            QString::fromStdString(m.title).left(32) + " - " + QString::fromStdString(m.artist).left(32));
    SetCell(FlexWebUsers, i - 1, 3, Q(m.message));
  }
  previousRows_ = n + 1;
  if (!selectLastAfterPoll_) return;
  selectLastAfterPoll_ = false;
  FlexWebUsers->setCurrentCell(n - 1, 0);
  FlexWebUsers->scrollToItem(FlexWebUsers->item(n - 1, 0), QAbstractItemView::PositionAtTop);
  FlexWebUsers->setFocus();
}

const remote::WebMonitorMessage* TcpW::SelectedMessage() const {
  const int row = FlexWebUsers->currentRow();
  if (row < 0 || Cell(FlexWebUsers, row, 0).isEmpty() || row >= static_cast<int>(messages_.size())) {
    return nullptr;
  }
  return &messages_[row];
}

void TcpW::FlexWebUsers_SelChange() {
  const int row = FlexWebUsers->currentRow();
  if (row < 0) return;
  LabelName->setText(Cell(FlexWebUsers, row, 1));
  LabelSong->setText(Cell(FlexWebUsers, row, 2));
  LabelMessage->setText(Cell(FlexWebUsers, row, 3));
  const QString time = Cell(FlexWebUsers, row, 0);
  if (time.startsWith(kNew)) SetCell(FlexWebUsers, row, 0, time.mid(3));
}

void TcpW::ButtonDelete_Click(int index) {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (index != 1 && !m) return;
  const std::string questions[3] = {
      "Delete message ?", "Delete alla messages ? \nNB: Warning, this operation is irreversible",
      m ? "Delete all messages of user : " + m->user + " ? " : ""};
  if (DialogBox().QueryEx(this, questions[index], "Warning!", DialogBox().YesNo(), 1, false) != 1) return;
  if (index == 0) {
    Post(remote::BuildDeleteRequest(account_, "", m->messageId));
    for (int c = 0; c < 4; ++c) SetCell(FlexWebUsers, FlexWebUsers->currentRow(), c, "");
  } else {
    Post(index == 1 ? remote::BuildEmptyRequest(account_) : remote::BuildDeleteRequest(account_, m->guid, ""));
    FlexWebUsers->setRowCount(1);
    for (int c = 0; c < 4; ++c) SetCell(FlexWebUsers, 0, c, "");
  }
  RefreshWebMonitorMessages();
}

void TcpW::ButtonSendMessage_Click() {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (!m) return;
  const std::string answer = DialogBox().InputQueryEx(nullptr, m->user + " says :\n" + m->message,
                                                      "Answer to", "", DialogBox().OKCancel(), 1, true);
  if (!answer.empty()) Post(remote::BuildChatRequest(account_, m->guid, answer));
}

void TcpW::ButtonSendToAll_Click() {
  const std::string text = DialogBox().InputQueryEx(nullptr, "Send a message to all users",
                                                    "Send a message to all users", "",
                                                    DialogBox().OKCancel(), 1, true);
  if (!text.empty()) Post(remote::BuildChatRequest(account_, "", text));
}

void TcpW::BanSelectedUser(const std::string& period) {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (!m) return;
  const std::string question = period == "0"     ? "Unban utente"
                               : period == "15"  ? "Ban utente per 15 min"
                               : period == "60"  ? "Ban utente per 60 min"
                                                 : "Ban utente per 12 h";
  if (DialogBox().QueryEx(this, question, "Warning!", DialogBox().OKCancel(), 1, false) != 1) return;
  Post(remote::BuildBanRequest(account_, m->guid, period));
}

std::string TcpW::RequestedFile(const remote::WebMonitorMessage& m) {
  const std::string file = remote::RequestedSongFile(m, [this](long id) { return host_.SongFileById(id); });
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) {
    AppendStatus("\n" + QString::fromStdString(m.title).left(16) + " Not found.");
    return "";
  }
  return file;
}

void TcpW::BookRequestedSong() {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (!m) return;
  const std::string file = RequestedFile(*m);
  if (!file.empty()) host_.BookRequestedSong(file, *m);
}

void TcpW::AddRequestedSongToF10() {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (!m) return;
  const std::string file = RequestedFile(*m);
  if (!file.empty()) host_.AddRequestedSongToF10(file, *m);
}

void TcpW::PlayRequestedSong() {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (!m) return;
  const std::string file = RequestedFile(*m);
  if (!file.empty()) host_.PlayRequestedSong(file);
}

void TcpW::FlexWebUsers_MouseDown(int button) {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (button != 2 || !m) return;
  const QString title = Q(m->title).left(32);
  const bool inDatabase = std::atol(m->song.c_str()) > 0;
  PopupMenuReset();
  PopupMenuAddItem("Book a Song:" + title + " [SPACE]", "", false, inDatabase, false);
  PopupMenuAddItem("Add to F10 : " + title + " [INS]", "", false, inDatabase, false);
  PopupMenuAddItem("Answer to : " + Q(m->user).left(32) + " [RETURN]", "", false, true, true);
  PopupMenuAddSeparator();
  PopupMenuAddItem("Ban utente per 15 mim", "", false, true, false);
  PopupMenuAddItem("Ban utente per 60 min", "", false, true, false);
  PopupMenuAddItem("Ban utente per 12 h", "", false, true, false);
  PopupMenuAddItem("Unban utente", "", false, true, false);
  PopupMenuAddSeparator();
  PopupMenuAddItem("PLAY :" + title, "", false, inDatabase, false);
  switch (PopupMenuShow(this)) {
    case 1: BookRequestedSong(); break;
    case 2: AddRequestedSongToF10(); break;
    case 3: ButtonSendMessage_Click(); break;
    case 5: BanSelectedUser("15"); break;
    case 6: BanSelectedUser("60"); break;
    case 7: BanSelectedUser("720"); break;
    case 8: BanSelectedUser("0"); break;
    case 10: PlayRequestedSong(); break;
    default: break;
  }
}

void TcpW::LabelLink_MouseDown() {
  PopupMenuReset();
  PopupMenuAddItem("Copy link to clipboard", "", false, true, false);
  PopupMenuAddItem("Open Web Monitor Page", "", false, true, false);
  const int chosen = PopupMenuShow(this);
  if (chosen == 1) {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(LabelLink->text());
  } else if (chosen == 2) {
    OpenUrl(LabelLink->text().toStdString());
  }
}

void TcpW::MouseWheel(int32_t, int32_t Rotation, int32_t, int32_t) {
  if (Rotation == 0) return;
  QScrollBar* bar = FlexWebUsers->verticalScrollBar();
  bar->setValue(bar->value() + (Rotation > 0 ? -5 : 5) * bar->singleStep());
}

void TcpW::SizeWebUsersGrid() {
  const int widths[4] = {12, 28, 30, 28};
  const int total = FlexWebUsers->width();
  for (int c = 0; c < 4; ++c) FlexWebUsers->setColumnWidth(c, (total * widths[c] + 50) / 100);
}

void TcpW::ButtonSendList_Click() {
  if (host_.MarkWebReport()) hide();
}

void TcpW::CmdSize_Click() {
  if (width() >= kCompactBelowWidth) {
    resize(kMinWidth, kMinHeight);
    TextReceived->hide();
  } else {
    resize(loadSize_);
    TextReceived->show();
  }
}

void TcpW::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (loadSize_.isEmpty()) return;  // still building
  for (QWidget* w : {static_cast<QWidget*>(TextReceived), static_cast<QWidget*>(FlexWebUsers), FrameBottom,
                     static_cast<QWidget*>(LabelSong), static_cast<QWidget*>(LabelMessage)}) {
    w->resize(std::max(1, width() - w->x() - margin_), w->height());
  }
  const int gridHeight = height() - loadSize_.height() + gridLoadHeight_;
  FlexWebUsers->resize(FlexWebUsers->width(), gridHeight > kMinGridHeight ? gridHeight : kMinGridHeight);
  FrameBottom->move(FrameBottom->x(), FlexWebUsers->y() + FlexWebUsers->height());
  SizeWebUsersGrid();
}

void TcpW::StoreMotto() {
  Settings().txtmotto = TextMotto->text().toStdString();
}

bool TcpW::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextMotto) {
    if (event->type() == QEvent::FocusIn) {
      TextMotto->setStyleSheet("color: black;");
    } else if (event->type() == QEvent::FocusOut) {
      TextMotto->setStyleSheet("color: rgb(128, 128, 128);");
      if (Ui().WebMonitorOn) {
        int32_t data = 0;
        sendJson("settings", "", data, 1);
      }
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        StoreMotto();
        host_.FocusMainWindow();
        return true;
      }
      if (key == Qt::Key_Escape) {
        TextMotto->setText(Q(Settings().txtmotto));
        host_.FocusMainWindow();
        return true;
      }
    }
  } else if (watched == LabelLink && event->type() == QEvent::MouseButtonPress) {
    LabelLink_MouseDown();
    return true;
  } else if (watched == TextReceived && event->type() == QEvent::FocusIn) {
    host_.FocusMainWindow();
  } else if (watched == FlexWebUsers->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const int row = FlexWebUsers->rowAt(static_cast<int>(mouse->position().y()));
      if (row >= 0) FlexWebUsers->setCurrentCell(row, FlexWebUsers->currentColumn() < 0 ? 0 : FlexWebUsers->currentColumn());
      FlexWebUsers_MouseDown(2);
      return true;
    }
  } else if (watched == FlexWebUsers->viewport() && event->type() == QEvent::Wheel) {
    // Five lines a notch, not the table's own step.
    MouseWheel(0, static_cast<QWheelEvent*>(event)->angleDelta().y(), 0, 0);
    return true;
  } else if (watched == FlexWebUsers && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Space:
        BookRequestedSong();
        return true;
      case Qt::Key_Insert:
        AddRequestedSongToF10();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        ButtonSendMessage_Click();
        return true;
      case Qt::Key_Delete:
        ButtonDelete_Click(0);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TcpW::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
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
      const auto entries = static_cast<int32_t>(std::min(song.song.lyrics.size(), remote::kMaxAnnouncedLyrics));
      Post(remote::BuildWebMonitorJson("song", entries, 1, 0, song));
    }
  }
  RSTimer1.start();
  AppendStatus("Ready");
}

void TcpW::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  const int answer = DialogBox().QueryEx(
      this, "Do you want to close the WebMonitor/Remote Control service or keep it running in the background?",
      "WebMonitor / Remote Control", "Close service|Keep in background|&Cancel", 1, false);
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
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

}  // namespace tb
