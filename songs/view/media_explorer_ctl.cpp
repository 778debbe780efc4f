/*
 * Joins the parts of the explorer panel around one grid: it creates them, connects their signals
 * and lays them out beside a draggable splitter. The first show loads the stored fonts, folder and
 * saved edits; a later one fills the grid again in F10 list mode, or in explorer mode when it is
 * all but empty. Hiding copies an F10 working copy back to its list and keeps fonts and column
 * widths in the settings. Focus changes anywhere in the program pass through FocusMoved, which
 * tells the key commands whether a text box here has the keys.
 */
#include "songs/view/media_explorer_ctl.h"

#include <QApplication>

#include <algorithm>

#include "core/interface_texts.h"
#include "core/waiting_view.h"
#include "karaoke/display_frame.h"
#include "settings/program_settings.h"
#include "songs/booking_list.h"
#include "songs/song_road.h"
#include "songs/view/explorer_action_bar.h"
#include "songs/view/explorer_f10_pane.h"
#include "songs/view/explorer_folder_pane.h"
#include "songs/view/explorer_grid_view.h"
#include "songs/view/explorer_search_bar.h"
#include "songs/view/explorer_widgets.h"
#include "video/video_windows.h"

namespace tb {
namespace {

constexpr int kBottomHeight = 30;
constexpr int kSplitterWidth = 4;

}  // namespace

MediaExplorerCtl::MediaExplorerCtl(MediaExplorerHooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)), paneWidth_(explorer::kPaneWidth) {
  setObjectName("MediaExplorer");
  // A light panel of its own, whatever the main window's colours around it.
  setAttribute(Qt::WA_StyledBackground);
  // The text boxes turn black while they have the keys; the F10 file list turns white.
  setStyleSheet("#MediaExplorer { background: rgb(236,236,236); } #PictureExplorerScroll { background: rgb(176,176,176); } "
                "QLabel, QCheckBox { color: black; } "
                "#titoloRic, #TextF10Name { background: rgb(128,128,128); color: white; } "
                "#titoloRic:focus, #TextF10Name:focus { background: black; } "
                "#FileF10 { background: rgb(194,207,211); } #FileF10:focus { background: white; }");
  folders_ = new ExplorerFolderPane(*this, hooks_);
  f10Files_ = new ExplorerF10Pane(*this, hooks_);
  searchBar_ = new ExplorerSearchBar(*this);

  Flex_Media = new ExplorerGridView(grid_, this);
  grid_.SetCellCommit([this](int row, int col, const std::string& text) {
    // CommitCell works on the current row, so the edited row is made current first.
    SetCurrentRow(row);
    CommitCell(col, text);
  });
  // Keys arrive at the table itself, but mouse events at its viewport and at the header's, so each
  // needs the filter.
  Flex_Media->installEventFilter(this);
  Flex_Media->viewport()->installEventFilter(this);
  Flex_Media->horizontalHeader()->viewport()->installEventFilter(this);
  Flex_Media->ShowHeaderColour(false);
  PictureExplorerScroll = new QWidget(this);
  PictureExplorerScroll->setObjectName("PictureExplorerScroll");
  PictureExplorerScroll->setAttribute(Qt::WA_StyledBackground);
  PictureExplorerScroll->setCursor(Qt::SplitHCursor);
  PictureExplorerScroll->installEventFilter(this);
  actions_ = new ExplorerActionBar(*this, hooks_);

  connect(Flex_Media, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // Qt counts rows from 0 and the grid model from 1, so index row 0 is grid row 1. Column 4
    // holds the file's path.
    PlayExplorerFile(grid_.Text(index.row() + 1, 4), grid_.KeyShift(index.row() + 1));
  });
  connect(Flex_Media, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // The comparison is exact: Ctrl alone toggles the mark, Ctrl with Shift does not, unless
    // multiselection is on.
    if (actions_->MultiSelect() || QApplication::keyboardModifiers() == Qt::ControlModifier) {
      grid_.SetMarked(index.row() + 1, !grid_.Marked(index.row() + 1));
      UpdateCountLabel();
    }
  });
  connect(Flex_Media->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    actions_->ShowPath(grid_.Text(now.row() + 1, 4));
    Ui().SongCheckRequested = true;
  });
  // currentChanged also fires on a move between columns of one row, unlike currentRowChanged
  // above, so any cursor move clears the flag.
  connect(Flex_Media->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { leaveLeft_ = false; });
  installEventFilter(this);
  // Connected after the parts exist, since FocusMoved uses the grid, the search bar and the F10
  // pane.
  connect(qApp, &QApplication::focusChanged, this, &MediaExplorerCtl::FocusMoved);
  SetFolderScanExplorer(this);
}

MediaExplorerCtl::~MediaExplorerCtl() {
  // The children go after this body: their focus changes are no longer ours to follow.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // With FocusMoved disconnected nothing else here would clear the flag, and the key commands
  // would go on holding back keys for a box that is gone.
  if (isAncestorOf(QApplication::focusWidget())) Ui().ExplorerTextFocus = false;
  SetFolderScanExplorer(nullptr);
}

// The search box, the F10 list's name box and the in-grid editor keep Esc, Insert and the plus
// keys from the key commands while they have the focus. The search box's placeholder shows
// only while it is empty and without the focus.
void MediaExplorerCtl::FocusMoved(QWidget* old, QWidget* now) {
  // Moves wholly outside the panel are ignored. A move out of it still passes, because old lies
  // inside, and so the flag is cleared.
  if (!isAncestorOf(old) && !isAncestorOf(now)) return;
  // Qt makes a cell's editor a child of the table's viewport, which is how it is recognised.
  const bool cellEditor = now && Flex_Media->viewport()->isAncestorOf(now);
  Ui().ExplorerTextFocus = searchBar_->IsSearchBox(now) || f10Files_->IsNameBox(now) || cellEditor;
  searchBar_->FollowFocus(now);
  if (now == Flex_Media) Flex_Media->ShowCursorFocused();
  else if (old == Flex_Media) Flex_Media->ShowCursorUnfocused();
}

int MediaExplorerCtl::CurrentRow() const { return Flex_Media->CurrentRow(); }

void MediaExplorerCtl::SetCurrentRow(int row) { Flex_Media->SetCurrentRow(row); }

// ---- life cycle ----

void MediaExplorerCtl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UserControl_Show();
}

void MediaExplorerCtl::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  UserControl_Hide();
}

void MediaExplorerCtl::UserControl_Show() {
  ShowWaiting("Loading Media Explorer", Tx("please_wait", "Please wait..."), 0, false);
  if (!firstShowDone_) InitMediaExplorer();
  Ui().MediaExplorerShown = true;
  if (hooks_.melodyBar) hooks_.melodyBar(false);
  if (hooks_.splitterBar) hooks_.splitterBar(true);
  // The main window's video picture ends above the panel.
  if (video::VideoWindowsSlot.Registered()) video::VideoWindowsSlot.Get().LayOutMainPicture();
  f10Edited_ = false;
  searchBar_->EnableScan(!f10Mode_);
  searchBar_->UncheckScan();
  actions_->ShowModeCaption(f10Mode_);
  if (f10Mode_) {
    FillF10Grid();
  } else {
    // At most two rows and no path in the first count as an empty grid; anything more is kept from
    // the last show. The first show tries the stored index for the last folder, then reads the
    // folder itself if the grid is still empty.
    if (grid_.Rows() <= 2 && grid_.Text(1, 4).empty()) {
      if (firstShowDone_) {
        FillMediaGrid(GridFillMode::FolderOnly);
      } else {
        folders_->ShowFolder(Settings().MedExpDir);
        FillMediaGrid(GridFillMode::FromIndex);
        if (grid_.Rows() <= 2 && grid_.Text(1, 4).empty()) FillMediaGrid(GridFillMode::FolderOnly);
      }
    }
  }
  // Set only after the fill, which tests it to tell the first show from later ones.
  firstShowDone_ = true;
  actions_->ShowAutoNext();
  searchBar_->ShowSearchModes();
  ShowWaiting("", "", -1, false);
  Flex_Media->setFocus();
  ClearKaraokeArea();
}

void MediaExplorerCtl::UserControl_Hide() {
  // Comes before the refresh below, so that the F10 list already holds the grid's rows.
  if (f10Mode_) CopyGridToF10List();
  // The song grid showing the F10 list shows the edits made here.
  if (f10Edited_ && SongLists().CurrentSlot == 10) aggiornaF10();
  // Asks a scan still running to stop, as the panel it fills is going out of sight.
  ScanStopRequested = true;
  Settings().Exp_Font = Flex_Media->font().pointSize();
  Settings().exp_font_sx = folders_->ListFont().pointSize();
  for (int c = 0; c < kMediaColumns; ++c) Settings().mdwdh[static_cast<size_t>(c)] = Flex_Media->columnWidth(c);
  if (hooks_.splitterBar) hooks_.splitterBar(false);
  // Showing the panel puts the melody bar away in any mode; it comes back only in mode 2.
  if (Settings().Mel_mode == 2 && hooks_.melodyBar) hooks_.melodyBar(true);
  Ui().MediaExplorerShown = false;
}

void MediaExplorerCtl::InitMediaExplorer() {
  actions_->Init();
  searchBar_->Init();
  folders_->Init();
  f10Files_->Init();
  SetGridHeaders();
  // A stored size of 6 or less counts as none, and the grid keeps the font it has.
  if (Settings().Exp_Font > 6) SetGridFont(Settings().Exp_Font);
  if (Settings().exp_font_sx > 6) SetListFont(Settings().exp_font_sx);
  f10Files_->ApplyF10Folder();
  savedEdits_.LoadSavedEdits();
}

void MediaExplorerCtl::SetGridHeaders() {
  grid_.SetGridHeaders(Tx("file_name", "File name"), Tx("complete_path", "Complete path"));
}

// ---- layout ----

void MediaExplorerCtl::AUTORESIZE(int wdh) {
  // Kept in a member because later resizes subtract it from the width too.
  hostMargin_ = wdh;
  UserControl_Resize();
}

void MediaExplorerCtl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UserControl_Resize();
}

void MediaExplorerCtl::UserControl_Resize() {
  const int h = height(), w = width() - hostMargin_, pane = paneWidth_;
  folders_->LayOut(pane, h);
  f10Files_->LayOut(pane, h);
  PictureExplorerScroll->setGeometry(pane, 0, kSplitterWidth, h);
  // With a width of 1000, no margin and a pane of 210, the grid starts at 214 and has 786 pixels.
  const int left = pane + kSplitterWidth, room = w - left;
  // A narrow grid takes the stored widths again at each resize; a wide one keeps the user's.
  if (room < 200) widthsApplied_ = false;
  // The panes and the splitter are already placed by now; the grid and its two rows keep their
  // last geometry.
  if (room <= 10) return;
  if (!widthsApplied_) {
    Flex_Media->ApplyColumnWidths(Settings().mdwdh);
    widthsApplied_ = true;
  }
  searchBar_->LayOut(left, room);
  // The search row takes 28 pixels above and the action row 30 below: a height of 300 leaves the
  // grid 242, and it never gets less than 20.
  Flex_Media->setGeometry(left, 28, room, std::max(h - 28 - kBottomHeight, 20));
  actions_->setGeometry(left, h - kBottomHeight, room, kBottomHeight);
}

void MediaExplorerCtl::PictureExplorerScroll_MouseMove(int x) {
  // Centres the bar on the pointer. x is in the main window's coordinates, so the limits below are
  // too, and mapTo then turns it into the panel's own.
  x -= kSplitterWidth / 2;
  if (x <= 15 || x >= window()->width() - 150) return;
  const int barLeft = x - mapTo(window(), QPoint(0, 0)).x();
  PictureExplorerScroll->move(barLeft, PictureExplorerScroll->y());
  // Only the bar moves during the drag; this width is applied on release, which saves laying out
  // the whole panel at each mouse move.
  newPaneWidth_ = barLeft + 2;
}

void MediaExplorerCtl::PictureExplorerScroll_MouseUp() {
  // A release without a drag keeps the pane as it is.
  if (newPaneWidth_ <= 0 || width() - newPaneWidth_ <= 100) return;
  // The width is taken only if more than 100 pixels remain beside it: in a panel 800 wide, 699
  // passes and 700 is refused.
  paneWidth_ = newPaneWidth_;
  UserControl_Resize();
}

int MediaExplorerCtl::GridFontSize() const { return Flex_Media->font().pointSize(); }

void MediaExplorerCtl::SetGridFont(int points) { explorer::SetFontSize(Flex_Media, points); }

void MediaExplorerCtl::SetListFont(int points) {
  folders_->SetListFont(points);
  // Hands on the font the folder pane ended up with, so the lists of both panes match.
  f10Files_->SetListFont(folders_->ListFont());
}

void MediaExplorerCtl::KeepFonts() {
  Flex_Media->setFocus();
  Settings().Exp_Font = Flex_Media->font().pointSize();
  Settings().exp_font_sx = folders_->ListFont().pointSize();
}

void MediaExplorerCtl::ButtonMove_Click(int index) {
  const int row = CurrentRow(), delta = index == 0 ? -1 : 1;
  // The cursor follows the row it moved: row 5 moved up becomes row 4. When the model refuses the
  // move, the cursor stays.
  if (grid_.MoveRow(row, delta)) {
    SetCurrentRow(row + delta);
    Flex_Media->scrollTo(Flex_Media->currentIndex());
  }
  f10Edited_ = true;
  Flex_Media->setFocus();
  // Set by hand because setFocus() causes no focus change when the grid already has the keys, and
  // FocusMoved would not run.
  Flex_Media->ShowCursorFocused();
}

void MediaExplorerCtl::ShowCursorRowHeld(bool held) {
  if (!held) {
    Flex_Media->ShowCursorFocused();
    return;
  }
  Flex_Media->ShowCursorHeld();
  Flex_Media->setFocus();
}

void MediaExplorerCtl::SCROLL_FLEX(int rotation) { Flex_Media->ScrollByWheel(rotation); }

}  // namespace tb
