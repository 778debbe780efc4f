/*
 * Builds the controls of TcpW at fixed pixel positions and keeps them fitted to the window
 * afterwards. BuildControls creates the widgets, connects the buttons to their handlers and makes
 * the window the event filter of those whose focus, mouse or keys it treats itself. Later resizes
 * are measured against loadSize_ and gridLoadHeight_: the grid absorbs the change in height and
 * FrameBottom moves along beneath it. CmdSize_Click just picks a size and shows or hides the
 * report; resizeEvent does the rest.
 */
#include "remote/view/tcp_w.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "controls/kaw_button.h"
#include "platform/net/addresses.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Window sizes in pixels, 15 twips each.
constexpr int kMinWidth = 106, kMinHeight = 170;  // 1590 x 2550 twips
constexpr int kCompactBelowWidth = 520;           // 7800 twips
constexpr int kMinGridHeight = 40;                // 600 twips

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

}  // namespace

// webCode_ and whatever LinkAddress() needs must be set beforehand, because their text goes into
// labels here. While loadSize_ is empty, resizeEvent leaves the controls alone, some of which do
// not exist yet.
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
  for (const std::string& a : net::LocalIpv4Addresses()) addresses += QString::fromStdString(a) + "\n";
  LabelIpAddress = Label(this, addresses.trimmed(), 260, 10, 160, 40);
  LabelIpAddress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelUserCode = Label(this, QString::fromStdString("Web Code : " + webCode_), 650, 10, 240, 20);
  LabelWebMonitor = Label(this, "Web Monitor link", 120, 55, 140, 20);
  LabelLink = Label(this, LinkAddress(), 260, 55, 550, 20);
  LabelLink->installEventFilter(this);
  CmdQr = Button(this, "QR", 820, 50, 70, 30);
  CmdQr->setToolTip("Generate QR code");
  // LinkAddress() is evaluated at the click, so the signal does not depend on the text of
  // LabelLink.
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
  // Keys arrive at the table itself, mouse presses and the wheel at its viewport, so eventFilter
  // has to watch both.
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
  // The entry order matches the values RefreshWebMonitorMessages tests. A stored 5 shows as entry
  // 2, but activated fires on a user's choice alone, so building the window does not write the
  // setting.
  ComboMsgRefresh->setCurrentIndex(std::clamp<int>(Settings().wmsgmode, 0, 2));
  connect(ComboMsgRefresh, &QComboBox::activated, this, [](int index) { Settings().wmsgmode = static_cast<int16_t>(index); });
  const char* refreshTips[2] = {"Refresh messages : Since start", "Refresh messages : Last 12 hours"};
  for (int i = 0; i < 2; ++i) {
    ButtonRefreshMessage[i] = Button(FrameBottom, i == 0 ? "All" : "12 h", 290 + 60 * i, 75, 55, 28);
    ButtonRefreshMessage[i]->setToolTip(refreshTips[i]);
    connect(ButtonRefreshMessage[i], &KawButton::Click, this, [this, i] {
      // The flag is set before the request goes out and makes the next FillGrid that gets messages
      // select its last row. Button 0 asks since the start, button 1 for the last 12 hours;
      // neither marks rows as new.
      ClearGrid();
      selectLastAfterPoll_ = true;
      PollWebMonitorIntoGrid(i == 0, false);
    });
  }
  TextMotto = new QLineEdit(QString::fromStdString(Settings().txtmotto), FrameBottom);
  TextMotto->setGeometry(420, 75, 440, 28);
  TextMotto->installEventFilter(this);
}

// The shares add up to 98 percent, which leaves a little room at the right. Adding 50 rounds to
// the nearest pixel: a width of 880 gives 106, 246, 264 and 246, together 862.
void TcpW::SizeWebUsersGrid() {
  const int widths[4] = {12, 28, 30, 28};
  const int total = FlexWebUsers->width();
  for (int c = 0; c < 4; ++c) FlexWebUsers->setColumnWidth(c, (total * widths[c] + 50) / 100);
}

// The way back leads to loadSize_, not to the size the window had before it was shrunk.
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
  // In the compact window TextReceived, at x 120 in a width of 106, would get a negative width,
  // hence the floor of 1.
  for (QWidget* w : {static_cast<QWidget*>(TextReceived), static_cast<QWidget*>(FlexWebUsers), FrameBottom,
                     static_cast<QWidget*>(LabelSong), static_cast<QWidget*>(LabelMessage)}) {
    w->resize(std::max(1, width() - w->x() - margin_), w->height());
  }
  // With a load height of 560 and a grid of 250, a window 620 high gives the grid 310; one 170
  // high gives -140, so kMinGridHeight applies.
  const int gridHeight = height() - loadSize_.height() + gridLoadHeight_;
  FlexWebUsers->resize(FlexWebUsers->width(), gridHeight > kMinGridHeight ? gridHeight : kMinGridHeight);
  // Both steps need the grid's final size: the frame its bottom edge, the columns its width.
  FrameBottom->move(FrameBottom->x(), FlexWebUsers->y() + FlexWebUsers->height());
  SizeWebUsersGrid();
}

}  // namespace tb
