/*
 * Shows the song lists as a tickable list and turns the ticks into a comma-separated string of
 * list numbers and back. ShowCheckList builds the window, fills it, applies the preset and then
 * spins the event loop until a button, a key or the window manager hides it. The buttons only set
 * cancelled_ and hide; the result is read after the loop, while the window still exists.
 */
#include "songdb/view/song_list_check_list.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/database_window_state.h"

namespace tb {

SlistFilterWindow::SlistFilterWindow(QWidget* owner, const std::array<std::string, 51>& names)
    : QDialog(owner), names_(names) {
  setObjectName("SlistFilterWindow");
  setWindowTitle("Song lists");
  resize(260, 330);
  List1 = new QListWidget(this);
  List1->setGeometry(4, 4, 252, 290);
  // A click toggles one row and leaves the other ticks alone.
  List1->setSelectionMode(QAbstractItemView::MultiSelection);
  // The list holds the focus, so its key presses are caught here before it uses them itself.
  List1->installEventFilter(this);
  Cmd_resetSel = new QPushButton("None", this);
  Cmd_resetSel->setToolTip(QString::fromStdString(DbText("Reset selection")));
  Cmd_ALLsel = new QPushButton("All", this);
  Cmd_ALLsel->setToolTip(QString::fromStdString(DbText("Select all")));
  CMDCancel = new QPushButton("Cancel", this);
  CMDOK = new QPushButton("OK", this);
  CMDOK->setToolTip(QString::fromStdString(DbText("Filter")));
  int x = 4;
  for (QPushButton* b : {Cmd_resetSel, Cmd_ALLsel, CMDCancel, CMDOK}) {
    b->setGeometry(x, 300, 60, 24);
    // Keeps the dialog from picking one of these buttons for the Return key, which eventFilter
    // sends to OK.
    b->setAutoDefault(false);
    x += 63;
  }
  connect(Cmd_resetSel, &QPushButton::clicked, this, [this] { TickAll(false); });
  connect(Cmd_ALLsel, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(CMDOK, &QPushButton::clicked, this, [this] {
    cancelled_ = false;
    hide();
  });
  connect(CMDCancel, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    hide();
  });
}

void SlistFilterWindow::TickAll(bool on) {
  const int current = List1->currentRow();
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setSelected(on);
  // NoUpdate moves the current row without changing the ticks just set.
  List1->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

void SlistFilterWindow::FillSongListCheckList() {
  List1->clear();
  // Row i holds list i + 1. Both conversions below rely on this order.
  for (int n = 1; n <= 40; ++n) List1->addItem(QString::fromStdString(dbw::FilterListLabel(n, names_)));
}

std::string SlistFilterWindow::GetCheckedListNumbers() const {
  // The leading 0 keeps an accepted list without ticks ("0") apart from a cancelled one ("").
  std::string list = "0";
  for (int i = 0; i < List1->count(); ++i) {
    if (List1->item(i)->isSelected()) list += "," + std::to_string(i + 1);
  }
  return list;
}

void SlistFilterWindow::SetCheckedListNumbers(const std::string& list) {
  const std::vector<int64_t> numbers = dbw::SelectionIds(list);
  for (int i = 0; i < List1->count(); ++i) {
    // Rows missing from the string are unticked, so the preset replaces earlier ticks. The leading
    // 0 matches no row.
    List1->item(i)->setSelected(std::find(numbers.begin(), numbers.end(), i + 1) != numbers.end());
  }
}

bool SlistFilterWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == List1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Ctrl must be the only modifier: Ctrl+Shift+A is left to the list.
    const bool ctrl = k->modifiers() == Qt::ControlModifier;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) CMDOK->click();
    else if (k->key() == Qt::Key_Escape) CMDCancel->click();
    else if (ctrl && k->key() == Qt::Key_A) TickAll(true);
    else if (ctrl && k->key() == Qt::Key_N) TickAll(false);
    else return false;
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

std::string SlistFilterWindow::ShowCheckList(QWidget* owner, const std::string& preset, QPoint at,
                                             const std::array<std::string, 51>& names) {
  // The window keeps a reference to names, which holds because it lives only for the length of
  // this call.
  SlistFilterWindow w(owner, names);
  w.FillSongListCheckList();
  w.SetCheckedListNumbers(preset);
  // Wayland places no top-level window: there the list is a child of the window.
  const bool child = QGuiApplication::platformName().startsWith("wayland");
  if (child) {
    // Changing the flags hides a widget, so this comes before show.
    w.setWindowFlags(Qt::Widget);
    w.move(at);
  } else {
    // A top-level window is placed in screen coordinates, a child in those of its owner.
    w.move(owner ? owner->mapToGlobal(at) : at);
  }
  w.cancelled_ = true;  // closed by the window manager: as cancelled
  w.setWindowModality(Qt::ApplicationModal);
  w.show();
  w.raise();
  w.List1->setFocus();
  while (w.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return w.cancelled_ ? "" : w.GetCheckedListNumbers();
}

}  // namespace tb
