/*
 * Shows the song requests and messages of the web page's users in a grid and acts on the selected
 * one. FillGrid turns the polled messages into rows and keeps them in messages_, so that row r of
 * the grid belongs to messages_[r]. Mouse, keys and buttons end in the same handlers, which fetch
 * the record through SelectedMessage and then post a request or hand a song file to host_.
 * eventFilter routes the input of the watched controls and also looks after the motto field.
 */
#include "remote/view/tcp_w.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

#include <filesystem>

#include "controls/popup_menu.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

const char kNew[] = "[N]";

QString Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// The table takes ownership of the new item and deletes the one it replaces, so an item pointer
// fetched earlier for this cell is invalid afterwards.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  grid->setItem(row, column, new QTableWidgetItem(text));
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// An empty time asks for the messages since the start; otherwise the limit is the local time 43200
// seconds ago. markNew waits in markNextPoll_ because the answer arrives later.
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

// messages must hold at least n records. A count of zero or less leaves rows, marks and messages_
// as they were, so a failed poll does not empty the grid.
void TcpW::FillGrid(int n, const std::vector<remote::WebMonitorMessage>& messages, bool markNew) {
  if (n <= 0) return;
  messages_ = messages;
  const int oldRows = FlexWebUsers->rowCount();
  std::vector<bool> wasNew(n + 1, false);
  for (int r = 1; r <= n && r <= oldRows; ++r) wasNew[r] = Cell(FlexWebUsers, r - 1, 0).startsWith(kNew);
  FlexWebUsers->setRowCount(n);
  for (int i = 1; i <= n; ++i) {
    const remote::WebMonitorMessage& m = messages_[i - 1];
    // previousRows_ holds the last count plus one. After a poll of 2 it is 3, so a following poll
    // of 4 marks rows 3 and 4 as new, while rows 1 and 2 keep whatever mark they had.
    const bool isNew = markNew && i >= previousRows_;
    // Skips the date and the blank: 2026-12-19 21:00:00 becomes 21:00:00. A timestamp of 11
    // characters or fewer gives an empty text.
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
  // The item is fetched after setCurrentCell, because the selection handler may have replaced it
  // while taking off its mark.
  FlexWebUsers->scrollToItem(FlexWebUsers->item(n - 1, 0), QAbstractItemView::PositionAtTop);
  FlexWebUsers->setFocus();
}

// Returns null for a row without a message: none selected, a time cell blanked by a deletion or
// ClearGrid, or a row beyond messages_. The pointer leads into messages_ and is valid until
// FillGrid replaces the records.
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
  // Selecting a row counts as reading it. mid(3) cuts the three characters of kNew, and FillGrid
  // later finds the row unmarked.
  if (time.startsWith(kNew)) SetCell(FlexWebUsers, row, 0, time.mid(3));
}

// index is 0 for the selected message, 1 for all, 2 for the selected user's. Deleting all needs no
// selection, which is why m may be null while the questions are built.
void TcpW::ButtonDelete_Click(int index) {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (index != 1 && !m) return;
  const std::string questions[3] = {
      "Delete message ?", "Delete alla messages ? \nNB: Warning, this operation is irreversible",
      m ? "Delete all messages of user : " + m->user + " ? " : ""};
  if (DialogBox().QueryEx(this, questions[index], "Warning!", DialogBox().YesNo(), 1, false) != 1) return;
  if (index == 0) {
    Post(remote::BuildDeleteRequest(account_, "", m->messageId));
    // The row is blanked and not removed, so the rows below still match messages_; the empty time
    // makes SelectedMessage return null for it.
    for (int c = 0; c < 4; ++c) SetCell(FlexWebUsers, FlexWebUsers->currentRow(), c, "");
  } else {
    Post(index == 1 ? remote::BuildEmptyRequest(account_) : remote::BuildDeleteRequest(account_, m->guid, ""));
    ClearGrid();
  }
  RefreshWebMonitorMessages();
}

void TcpW::ClearGrid() {
  FlexWebUsers->setRowCount(1);
  for (int c = 0; c < 4; ++c) SetCell(FlexWebUsers, 0, c, "");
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

// period is text in minutes: 720 is 12 hours and 0 lifts the ban. A new period needs its own
// question, since values other than 0, 15 and 60 get the one for 12 h.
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
  // With the error code, exists reports a failure as false instead of throwing, and such a file is
  // treated as not found.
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

// Acts on the current row, so the row under the mouse has to be made current first. button 2
// stands for the right one.
void TcpW::FlexWebUsers_MouseDown(int button) {
  const remote::WebMonitorMessage* m = SelectedMessage();
  if (button != 2 || !m) return;
  const QString title = Q(m->title).left(32);
  // A song ID of 7 enables the three song entries; an empty or non-numeric one counts as 0 and
  // greys them.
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
  // Separators count as entries, so 4 and 9 are missing here. Adding an entry above shifts the
  // numbers of those after it.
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

// Of Rotation only the sign counts: up takes five steps off the bar's value, down adds five.
void TcpW::MouseWheel(int32_t, int32_t Rotation, int32_t, int32_t) {
  if (Rotation == 0) return;
  QScrollBar* bar = FlexWebUsers->verticalScrollBar();
  bar->setValue(bar->value() + (Rotation > 0 ? -5 : 5) * bar->singleStep());
}

// Returning true keeps an event from its control; the focus events pass on, so the control still
// handles them.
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
        // The motto is stored before the focus moves, because losing the focus triggers the
        // settings message above.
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
      // The position is already in viewport coordinates, as rowAt expects. Below the last row it
      // returns -1 and the selection stays, so the menu then belongs to the row selected before.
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

}  // namespace tb
