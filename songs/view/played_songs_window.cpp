/*
 * Shows the log of played songs in a text box and writes the user's options back to the shared
 * settings and state. The text is copied from the log on activation and by a timer while the
 * window is visible, but replaced only when it differs. Resetting and opening the folder are
 * handed to functions elsewhere. The constructor fills the controls before connecting them, so
 * showing the stored options does not store them again.
 */
#include "songs/view/played_songs_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

#include <string>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "songs/file_locations.h"
#include "songs/played_songs_history.h"
#include "songs/songs_events.h"

namespace tb {

SiaeList::SiaeList(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("SiaeList");
  setWindowTitle("Song Played List (HISTORY)");
  QFont f("Calibri");
  f.setPointSizeF(9.75);
  f.setBold(true);
  setFont(f);
  resize(720, 420);

  Text1 = new QPlainTextEdit(this);
  Text1->setGeometry(0, 24, 460, 364);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label1 = new QLabel("File :", this);
  Label1->setGeometry(4, 392, 40, 20);
  // The path is read once here; a later change of it does not reach an open window.
  LabelFile = new QLabel(QString::fromStdString(Paths().HistoryTextPath), this);
  LabelFile->setGeometry(44, 392, 670, 20);

  Frame1 = new QFrame(this);
  Frame1->setGeometry(460, 24, 260, 230);
  CmdReset = new KawButton("Reset", Frame1);
  CmdReset->setGeometry(20, 10, 220, 28);
  CmdReset->setToolTip("Reset the list of songs played");
  CmdShell = new KawButton("Open", Frame1);
  CmdShell->setGeometry(20, 46, 220, 28);
  CmdClose = new KawButton("Close", Frame1);
  CmdClose->setGeometry(20, 82, 220, 28);
  ComboSaveTipo = new UComboBox(Frame1);
  ComboSaveTipo->setGeometry(20, 130, 220, 24);
  Label2 = new QLabel("*Artist", Frame1);
  Label2->setGeometry(20, 170, 220, 20);
  CheckTop = new QCheckBox("Always on top", this);
  CheckTop->setGeometry(4, 2, 200, 20);
  CheckNotInsert = new QCheckBox("Do not include in the Performed song list", this);
  CheckNotInsert->setGeometry(492, 262, 228, 22);
  QFont small("Calibri");
  small.setPointSizeF(8.25);
  CheckNotInsert->setFont(small);

  ComboSaveTipo->CLEAR();
  ComboSaveTipo->AddItem("Save when closing the program");
  ComboSaveTipo->AddItem("Save to each song");
  // Values other than 1 show the first row; the stored setting stays as it is until the user picks
  // a row.
  ComboSaveTipo->setListIndex(Settings().Siaesavetipo == 1 ? 1 : 0);
  CheckNotInsert->setChecked(Ui().RoyaltyLogOff);

  connect(CheckTop, &QCheckBox::toggled, this, [this](bool on) {
    // On X11 the window manager keeps a stay-on-top window above the others.
    const bool shown = isVisible();
    // Changing a window flag hides the widget in Qt, so its visibility is read beforehand and
    // restored afterwards.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();
  });
  connect(CheckNotInsert, &QCheckBox::toggled, this, [this](bool on) {
    if (!loading_) Ui().RoyaltyLogOff = on;
  });
  connect(ComboSaveTipo, &UComboBox::Click, this, [this] {
    if (!loading_) Settings().Siaesavetipo = static_cast<uint8_t>(ComboSaveTipo->ListIndex());
  });
  connect(CmdReset, &KawButton::Click, this, &SiaeList::CmdReset_Click);
  connect(CmdShell, &KawButton::Click, this, &SiaeList::CmdShell_Click);
  connect(CmdClose, &KawButton::Click, this, [this] { UnloadForm(this); });
  RefreshTimer.setInterval(4000);
  connect(&RefreshTimer, &QTimer::timeout, this, [this] {
    if (isVisible()) RefreshPlayedList();
  });
  RefreshTimer.start();
  // The event source is shared, not owned; with this window as the receiver, Qt drops the
  // connection when the window is destroyed.
  connect(&songs::Events(), &songs::SongsEvents::SideWindowsUnloadRequested, this, [this] { UnloadForm(this); });
  loading_ = false;
}

void SiaeList::RefreshPlayedList() {
  // The box keeps its lines ended by a line feed alone.
  const QString text = QString::fromStdString(History().PlayedSongsLog).replace("\r\n", "\n");
  // The box returns its lines with a line feed alone. Without the replacement above, a log with
  // carriage returns would never compare equal, and each refresh would undo the selection.
  if (Text1->toPlainText() == text) return;  // a selection of the user stays
  Text1->setPlainText(text);
  // Selects the whole text with the cursor at its end, which also scrolls the newest lines into
  // view.
  QTextCursor c = Text1->textCursor();
  c.movePosition(QTextCursor::Start);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  Text1->setTextCursor(c);
}

void SiaeList::CmdReset_Click() {
  const int answer =
      DialogBox().QueryEx(this, "Are you sure you want to delete all the elements from the list of songs played?",
                          "Warning!", DialogBox().YesNo(), 0, false);
  // Only the answer 1 clears the log. The box itself catches up at the next refresh.
  if (answer == 1) ResetRoyaltyList();
}

void SiaeList::CmdShell_Click() {
  // The folder goes to the desktop as one argument: no shell reads it.
  std::string folder = Paths().HistoryFolderPath;
  if (!folder.ends_with('/')) folder += '/';
  OpenWithSystem(folder);
  // There may be no main window, in which case nothing is minimised.
  if (QWidget* main = MainWindow()) main->showMinimized();
}

void SiaeList::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The event also arrives when the window loses activation, hence the second test. Refreshing
  // here spares the user a wait of up to four seconds.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) RefreshPlayedList();
}

void SiaeList::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = width(), h = height();
  // At 320 by 240 or less in either direction the last layout stays, which keeps the sizes
  // computed below from running out.
  if (w <= 320 || h <= 240) return;
  // At 900 by 600 the box becomes 900 - 260 = 640 wide and 600 - 24 - 32 = 544 high, and the file
  // label below it lands at y = 576.
  Text1->resize(w - Frame1->width(), h - Text1->y() - 32);
  Frame1->move(Text1->width(), Frame1->y());
  Label1->move(Label1->x(), Text1->height() + 32);
  LabelFile->move(LabelFile->x(), Text1->height() + 32);
  CheckNotInsert->move(Text1->width() + 32, CheckNotInsert->y());
}

}  // namespace tb
