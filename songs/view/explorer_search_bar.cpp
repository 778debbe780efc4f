/*
 * Builds the row of controls above the grid and turns their signals into calls on the explorer,
 * which does the searching, scanning and row moving. The widgets are children of the explorer, not
 * of this object, so they share its coordinates and LayOut places them there. Init sets the
 * translated tooltips, while the placeholder and the scan button's caption are looked up again as
 * focus and text change. The search modes live in the settings, and two checkable buttons mirror
 * them.
 */
#include "songs/view/explorer_search_bar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "core/folder_scans.h"
#include "core/interface_texts.h"
#include "settings/program_settings.h"
#include "songs/view/explorer_widgets.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

using explorer::Button;
using explorer::Q;

namespace {

QString SearchPlaceholder() { return Q("{" + Tx("search_by_title", "Search by title") + "}"); }

}  // namespace

ExplorerSearchBar::ExplorerSearchBar(MediaExplorerCtl& explorer) : QObject(&explorer), explorer_(explorer) {
  for (int i = 0; i < 2; ++i) {
    cmdFont[static_cast<size_t>(i)] = Button(&explorer, i == 0 ? "A/a" : "a/A");
    // The index is captured by value, so each button keeps its own: 0 shrinks, 1 enlarges.
    connect(cmdFont[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
  }
  titoloRic = new QLineEdit(&explorer);
  titoloRic->setObjectName("titoloRic");
  titoloRic->setPlaceholderText(SearchPlaceholder());
  CmdFindNext = Button(&explorer, ">>");
  CmdFindNext->setToolTip("Find Next (TAB)");
  titoloRic->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = ButtonSearchMode[static_cast<size_t>(i)] = Button(&explorer, i == 0 ? "file" : "dir", true);
    b->setToolTip(i == 0 ? "search for files" : "search for directory/folders");
    connect(b, &QPushButton::clicked, this, [this] { ButtonSearchMode_Click(); });
  }
  Check_ScanSubDir = Button(&explorer, "Scan Subfolders", true);
  CmdStopScan = Button(&explorer, "Stop");
  LabelAnalize = new QLabel(&explorer);
  LabelCountSelect = new QLabel("Selected : 0", &explorer);
  LabelCountSelect->hide();
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = ButtonMove[static_cast<size_t>(i)] = Button(&explorer, i == 0 ? "Up" : "Down");
    b->setToolTip(i == 0 ? "Move UP" : "Move down");
    connect(b, &QPushButton::clicked, this, [this, i] { explorer_.ButtonMove_Click(i); });
    // The row stands out while the button is held.
    connect(b, &QPushButton::pressed, this, [this] { explorer_.ShowCursorRowHeld(true); });
    // Qt sends released before clicked, so the held colour is gone by the time the row moves.
    // Dragging the pointer off the button also sends released, and then no move follows.
    connect(b, &QPushButton::released, this, [this] { explorer_.ShowCursorRowHeld(false); });
  }
  connect(Check_ScanSubDir, &QPushButton::clicked, this, [this] { explorer_.Check_ScanSubDir_Click(); });
  connect(CmdStopScan, &QPushButton::clicked, this, [this] { CMDSTOPScan_MouseDown(); });
  connect(CmdFindNext, &QPushButton::clicked, this, [this] { explorer_.Search(); });
  connect(titoloRic, &QLineEdit::textChanged, this, [this](const QString& text) {
    Check_ScanSubDir->setText(Q(text.isEmpty() ? Tx("scan_subfolders", "Scan Subfolders")
                                               : Tx("search_in_subfolders", "SEARCH in subfolders")));
    // Any change of the text, even to empty, makes the scan available again in explorer mode; in
    // F10 list mode it stays as it was.
    if (!explorer_.F10ListMode()) Check_ScanSubDir->setEnabled(true);
  });
  connect(titoloRic, &QLineEdit::returnPressed, this, [this] {
    if (explorer_.F10ListMode()) {
      explorer_.Search();
    } else {
      // Enter reaches the handler without toggling the checkable button, whereas a mouse click
      // toggles it first.
      explorer_.Check_ScanSubDir_Click();
    }
  });
}

void ExplorerSearchBar::Init() {
  Check_ScanSubDir->setToolTip(Q(Tx("scan_subfolders_tip",
                                    "Search for a title (or scan all) in the selected folder and all subfolders "
                                    "[CTRL + T] or [ENTER]")));
  cmdFont[0]->setToolTip(Q(Tx("shrink_font", "Shrink Font")));
  cmdFont[1]->setToolTip(Q(Tx("enlarge_font", "Enlarge Font")));
}

void ExplorerSearchBar::LayOut(int left, int room) {
  // The box takes what the row can spare, from 60 to 400 pixels: a room of 900 gives 320, 600
  // gives 60 and 1100 gives 400.
  titoloRic->setGeometry(left, 2, std::clamp(room - 580, 60, 400), 24);
  // From here each control is placed from the right edge of the one before, so the order of these
  // calls matters. QRect::right() is the last pixel inside, so adding 3 leaves a gap of 2.
  CmdFindNext->setGeometry(titoloRic->geometry().right() + 3, 2, 36, 24);
  ButtonSearchMode[0]->setGeometry(CmdFindNext->geometry().right() + 3, 2, 34, 24);
  ButtonSearchMode[1]->setGeometry(ButtonSearchMode[0]->geometry().right() + 2, 2, 34, 24);
  Check_ScanSubDir->setGeometry(ButtonSearchMode[1]->geometry().right() + 3, 2, 140, 24);
  CmdStopScan->setGeometry(Check_ScanSubDir->geometry().right() + 3, 2, 50, 24);
  cmdFont[0]->setGeometry(CmdStopScan->geometry().right() + 6, 2, 32, 24);
  cmdFont[1]->setGeometry(cmdFont[0]->geometry().right() + 2, 2, 32, 24);
  ButtonMove[0]->setGeometry(cmdFont[1]->geometry().right() + 6, 2, 44, 24);
  ButtonMove[1]->setGeometry(ButtonMove[0]->geometry().right() + 2, 2, 44, 24);
  // The label fills the rest of the row to 2 pixels short of its end, but keeps at least 60 even
  // where that runs past the row.
  LabelAnalize->setGeometry(ButtonMove[1]->geometry().right() + 6, 2,
                            std::max(left + room - ButtonMove[1]->geometry().right() - 8, 60), 24);
  // Both labels share one place; ShowMarkedCount shows one and hides the other.
  LabelCountSelect->setGeometry(LabelAnalize->geometry());
}

std::string ExplorerSearchBar::SearchText() const { return titoloRic->text().toStdString(); }

// A null widget, as when the focus leaves the program, gives false.
bool ExplorerSearchBar::IsSearchBox(const QWidget* w) const { return w == titoloRic; }

void ExplorerSearchBar::FollowFocus(const QWidget* now) {
  titoloRic->setPlaceholderText(now == titoloRic ? QString() : SearchPlaceholder());
}

void ExplorerSearchBar::StartNewSearch() {
  titoloRic->setFocus();
  titoloRic->setSelection(0, 32);
}

bool ExplorerSearchBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == titoloRic && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    explorer_.FOCAL();
    // Returning true ends the key here, so the line edit does not see this Escape.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// ---- the scan ----

void ExplorerSearchBar::UncheckScan() { Check_ScanSubDir->setChecked(false); }

void ExplorerSearchBar::EnableScan(bool enabled) { Check_ScanSubDir->setEnabled(enabled); }

void ExplorerSearchBar::EnableScanAndStop(bool enabled) {
  Check_ScanSubDir->setEnabled(enabled);
  CmdStopScan->setEnabled(enabled);
}

void ExplorerSearchBar::ShowSearchModes() {
  // setChecked does not emit clicked, so showing the modes does not run ButtonSearchMode_Click or
  // write the settings back.
  ButtonSearchMode[0]->setChecked(Settings().mdsfile);
  ButtonSearchMode[1]->setChecked(Settings().mdsdir);
}

// The sub-folder search looks at file names, folder paths or both, never at neither.
void ExplorerSearchBar::ButtonSearchMode_Click() {
  // The clicked button has already toggled here. With only "dir" on, a click on it leaves both
  // off, so "file" comes on; with only "file" on, a click puts it straight back.
  if (!ButtonSearchMode[0]->isChecked() && !ButtonSearchMode[1]->isChecked()) ButtonSearchMode[0]->setChecked(true);
  Settings().mdsfile = ButtonSearchMode[0]->isChecked();
  Settings().mdsdir = ButtonSearchMode[1]->isChecked();
}

void ExplorerSearchBar::CMDSTOPScan_MouseDown() {
  // Only raises the flag and returns; nothing here waits for a running scan to end.
  ScanStopRequested = true;
  Check_ScanSubDir->setEnabled(true);
  explorer_.FOCAL();
}

void ExplorerSearchBar::cmdFont_Click(int index) {
  const int size = explorer_.GridFontSize();
  // At the limits the size comes back unchanged and the grid's font is left alone: 10 shrinks to
  // 8, and 8 stays 8. KeepFonts still runs, so the keys return to the grid.
  if (const int to = explorer::SteppedFontSize(size, index == 0); to != size) explorer_.SetGridFont(to);
  explorer_.KeepFonts();
}

// ---- progress and marks ----

void ExplorerSearchBar::ShowProgress(const std::string& text, bool drawNow) {
  LabelAnalize->setText(Q(text));
  // repaint() paints at once instead of waiting for the event loop, so progress shows even during
  // a long loop that does not return to it.
  if (drawNow) LabelAnalize->repaint();
}

void ExplorerSearchBar::ShowMarkedCount(int n) {
  LabelCountSelect->setText(Q(n == 0 ? std::string("Selected : -") : "Selected :" + std::to_string(n)));
  LabelCountSelect->setVisible(n > 0);
  LabelAnalize->setVisible(n == 0);
}

std::string ExplorerSearchBar::MarkedCountText() const { return LabelCountSelect->text().toStdString(); }

// isHidden() tells whether the label itself was hidden, so the answer holds even while the whole
// panel is not on screen.
bool ExplorerSearchBar::MarkedCountShown() const { return !LabelCountSelect->isHidden(); }

}  // namespace tb
