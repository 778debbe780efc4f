// The song list panel and its dispatcher: which filler fills the grid for a list slot, the cell
// remembered for each slot, the list labels, the folder picker of the folder lists, and the
// splitter above the explorer.
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <utility>

#include "app/mainw/song_list_panel.h"
#include "app/mainw/window_look.h"
#include "controls/folder_picker.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "platform/os/special_folders.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "songs/booking_list.h"
#include "songs/folder_lists.h"
#include "songs/pushed_lists.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/view/media_explorer_ctl.h"
#include "songs/view/search_ctl.h"
#include "songs/view/song_grid_view.h"
#include "songs/view/song_list_number_entry.h"
#include "songs/web_video_list.h"

namespace tb {

using namespace look;

// Builds the song list's widgets and runs every change of the list shown in them. Create makes the
// frame, the grid and the splitter bar, and keeps makers for the search panel, the explorer and
// the catalogue, whose pointers stay null until first needed. CreateListControls must follow
// before a list is opened, as OpenSongList writes to its label. OpenSongList is the centre: it
// remembers the cell of the slot being left, runs the filler of the new one, then restores that
// slot's cell. FitWindow and ShapeGrid place and size the same widgets from the program settings.
void SongListPanel::Create(QWidget* window, SongListHooks hooks, MediaExplorerHooks explorer,
                           CatalogueHooks catalogue) {
  window_ = window;
  hooks_ = std::move(hooks);
  FrameList = MakeFrame(window, {0, 378, 1024, 222}, kBarBack);
  MSfilesgrid = new QTableView(FrameList);
  MSfilesgrid->setGeometry(-3, -4, 1030, 153);
  MSfilesgrid->horizontalHeader()->hide();
  MSfilesgrid->verticalHeader()->hide();
  makeSearch_ = [this, window] {
    return new tb::SearchCtl({[this](uint8_t slot) { OpenSongList(slot); },
                              [this](const std::string& text, bool alt) { return ricercaInlista(text, alt); },
                              [window](bool busy) { busy ? window->setCursor(Qt::WaitCursor) : window->unsetCursor(); },
                              [this] { return FrameList->isVisible(); }, hooks_.padMoves},
                             window);
  };
  // This hook is set before the lambda below copies explorer, so the control made later carries
  // it. The bar itself is made further down, which is fine because the hook reads the member only
  // when called.
  explorer.splitterBar = [this](bool shown) { PictureMediaScroll->setVisible(shown); };
  makeExplorer_ = [window, explorer] { return new tb::MediaExplorerCtl(explorer, window); };
  PictureMediaScroll = MakeFrame(window, {0, 0, 1024, 5}, 0xB0B0B0);
  PictureMediaScroll->setCursor(Qt::SplitVCursor);
  PictureMediaScroll->installEventFilter(this);
  PictureMediaScroll->hide();
  makeCatalogue_ = [window, catalogue] { return new tb::CtrCatalogue(catalogue, window); };
}

tb::SearchCtl& SongListPanel::SearchPanel() {
  // The kept place is applied once, as the panel is made; from then on PlaceSearch moves the panel
  // directly.
  if (!SearchCtl) MadeAtFirstNeed(SearchCtl, FrameList, makeSearch_).move(searchPlace_);
  return *SearchCtl;
}

void SongListPanel::PlaceSearch(const QPoint& at) {
  searchPlace_ = at;
  if (SearchCtl) SearchCtl->move(at);
}

// Above the search panel, or where it is to come.
tb::MediaExplorerCtl& SongListPanel::Explorer() {
  return MadeAtFirstNeed(MediaExplorer, SearchCtl ? static_cast<QWidget*>(SearchCtl) : FrameList, makeExplorer_);
}

void SongListPanel::HideExplorer() {
  if (MediaExplorer) MediaExplorer->hide();
}

tb::CtrCatalogue& SongListPanel::Catalogue() { return MadeAtFirstNeed(ctrCatalogue, PictureMediaScroll, makeCatalogue_); }

bool SongListPanel::TakeRequestedFocus(midi::FocusTarget target) {
  QWidget* sink = nullptr;
  if (target == midi::FocusTarget::MSfilesgrid) sink = MSfilesgrid;
  else if (target == midi::FocusTarget::MediaExplorer) sink = MediaExplorer;
  if (sink) sink->setFocus();
  return sink != nullptr;
}

// Qt counts the parents in isVisible: with FrameList hidden this is false, although the grid
// itself was not hidden.
bool SongListPanel::GridShown() const { return MSfilesgrid->isVisible(); }

bool SongListPanel::ListNumberEntryShown() const { return ctrSlistnum1 && ctrSlistnum1->isVisible(); }

qreal SongListPanel::GridPointSize() const { return MSfilesgrid->font().pointSizeF(); }

bool SongListPanel::SearchShown() const { return SearchCtl && SearchCtl->isVisible(); }

void SongListPanel::ShowListNumberEntry() {
  if (!ctrSlistnum1) return;
  ctrSlistnum1->show();
  ctrSlistnum1->raise();
}

bool SongListPanel::CloseSearch() {
  if (!SearchShown()) return false;
  SearchCtl->hide();
  FocusGrid();
  return true;
}

void SongListPanel::FocusGrid() { MSfilesgrid->setFocus(); }

void SongListPanel::SaveExplorerIndex() {
  if (MediaExplorer) MediaExplorer->IndicizzaSuFile();
}

void SongListPanel::CreateTypeAheadBox(QWidget* bottom) {
  TextRS = new QLineEdit(bottom);
  TextRS->setGeometry(8, 48, 160, 22);
  TextRS->hide();
}

void SongListPanel::CreateListControls(QWidget* bottom) {
  AttachSongGrid(MSfilesgrid);
  LabelSongListName = new QLabel(bottom);
  LabelSongListName->setGeometry(824, 5, 192, 18);
  {
    // The frame is dark: the list name is written in the dim text colour of its neighbours.
    QPalette palette = LabelSongListName->palette();
    palette.setColor(QPalette::WindowText, forms::Bgr(0xA0A0A0));
    LabelSongListName->setPalette(palette);
  }
  // A QLabel has no click signal, so the event filter turns a left-button release on it into
  // ListNameClicked.
  LabelSongListName->installEventFilter(this);
  ctrSlistnum1 = new ctrSlistNum([this](uint8_t slot) { OpenSongList(slot); }, bottom);
  ctrSlistnum1->move(820, 28);
  const auto& ev = songs::Events();
  // With this as context object, Qt drops both connections when the panel is destroyed.
  connect(&ev, &songs::SongsEvents::ListFrameVisibilitySet, this, [this](bool on) { SetListFrameVisible(on); });
  connect(&ev, &songs::SongsEvents::FolderPickRequested, this, [this](uint8_t slot) { OpenBrws(slot); });
}

// Keeps the widget, the shared FrameListVisible flag and the pad window in step, and calls the
// hook for hiding as well as for showing. HideListFrame and ShowExplorerAbove hide the widget
// directly and leave the flag and the hook alone.
void SongListPanel::SetListFrameVisible(bool visible) {
  FrameList->setVisible(visible);
  Ui().FrameListVisible = visible;
  hooks_.listFrameShown();
}

bool SongListPanel::eventFilter(QObject* watched, QEvent* e) {
  if (GridEvent(watched, e)) return true;
  const QEvent::Type type = e->type();
  // Presses are not taken and go on to the bar. Qt then sends it the moves of the drag even when
  // the pointer has left its few pixels.
  if (watched == PictureMediaScroll && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
    const auto* m = static_cast<QMouseEvent*>(e);
    if (type == QEvent::MouseButtonRelease) PictureMediaScroll_MouseUp();
    else if (m->buttons() & Qt::LeftButton) PictureMediaScroll_MouseMove(PictureMediaScroll->mapTo(window_, m->position().toPoint()).y());
    // The position is mapped to the window before use because the bar moves under the pointer, so
    // a y within the bar would change meaning during the drag.
    return true;
  }
  if (watched == LabelSongListName && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    emit ListNameClicked();
    return true;
  }
  return QObject::eventFilter(watched, e);
}

void SongListPanel::PictureMediaScroll_MouseMove(int y) {
  // Both bounds are exclusive: in a window 600 high, y from 51 to 449 is followed. Beyond them the
  // bar stays at its last accepted place.
  if (y > 50 && y < window_->height() - 150) PictureMediaScroll->move(PictureMediaScroll->x(), y);
}

void SongListPanel::PictureMediaScroll_MouseUp() {
  // QRect's bottom is the last row inside the bar, hence the + 1. A bar 5 high at y 200 ends at
  // 204, so with the bottom panel at 500 there are 295 pixels below it. ShowExplorerAbove(500)
  // then puts the explorer at 205 and the bar back at 200.
  const int below = hooks_.bottomPanelTop() - (PictureMediaScroll->geometry().bottom() + 1);
  // With too little room the earlier ExplorerHeight stays and no signal is sent.
  if (below <= 100) return;
  ExplorerHeight = below;
  emit ExplorerPlaced();
}

void SongListPanel::MirrorOnMonitor(bool copy) {
  // Asked for at each call and not kept, since the window may have no monitor at one time and have
  // one at another.
  KarMonitor* monitor = hooks_.monitor();
  if (!Settings().SongListInKarmon || !monitor || !monitor->isVisible()) return;
  if (copy) monitor->CopyFileGridToKarMonitor();
  else monitor->MirrorGridOnKarMonitor();
}

namespace {

// Whatever way an opening ends, the grid redraws again, the pointers are the default ones and
// the next opening is let through.
class OpeningScope {
 public:
  OpeningScope(SongListPanel& list, QWidget* window) : list_(list), window_(window) {
    list_.ListOpening = true;
    window_->setCursor(Qt::WaitCursor);
    list_.MSfilesgrid->setCursor(Qt::WaitCursor);
  }
  ~OpeningScope() {
    FilesGrid().SetRedraw(true);
    window_->unsetCursor();
    list_.MSfilesgrid->unsetCursor();
    list_.ListOpening = false;
  }
  // A copy's destructor would clear ListOpening and the wait cursors while the opening still runs.
  OpeningScope(const OpeningScope&) = delete;
  OpeningScope& operator=(const OpeningScope&) = delete;

 private:
  SongListPanel& list_;
  QWidget* window_;
};

}  // namespace

void SongListPanel::OpenSongList(uint8_t Slist) {
  // The saved-cell arrays have 46 entries, so this bound also guards the indexing by Slist below.
  if (Slist > 45) return;
  SongGridModel& grid = FilesGrid();
  SongListState& lists = SongLists();
  const ProgramSettings& s = Settings();
  // Kept for the refusal below, which may come in the middle of another opening that has redrawing
  // off. Turning it on there would show the grid half filled.
  const bool redrawBefore = grid.Redraw();
  grid.SetRedraw(false);
  // The message loop runs during a database fill, and with the window's timer as the clock
  // during every fill: a second opening meanwhile is refused.
  if (Ui().MediaExplorerIsView || (ListOpening && (s.MTTASKMidiEngine == 0 || DatabaseFillRunning()))) {
    grid.SetRedraw(redrawBefore);
    return;
  }
  // Made only after the refusal: its destructor would otherwise end the ListOpening state of the
  // opening already under way.
  OpeningScope scope(*this, window_);
  // Stored under the slot being left, before a filler changes the grid. When the same slot is
  // opened again, this makes the present cell the one restored below.
  SavedListRow[lists.CurrentSlot] = grid.Row();
  SavedListCol[lists.CurrentSlot] = grid.Col();

  auto loading = [this] {
    LabelSongListName->setText(QString::fromStdString(Tx("loading_song_list", "Loading Song List ...")));
    // repaint draws at once; setText alone only schedules a paint, which would wait until the fill
    // lets events through.
    LabelSongListName->repaint();
  };
  const bool differs = Slist != lists.CurrentSlot;
  const bool fromMemory = s.PushSlists && !Ui().DjPanelShown;
  // The two folder lists are read again at each opening, even when already shown, unlike the slots
  // below that test differs.
  if (Slist == 41 || Slist == 42) {
    loading();
    grid.SetVisible(false);
    Aggiornafiles(Slist == 41 ? s.DefaultFolder : s.DefaultFolder2, Slist);
    grid.SetVisible(true);
    SetListFrameVisible(true);
  } else if (Slist == 10) {
    if (differs) {
      loading();
      SetListFrameVisible(false);
      aggiornaF10();
      grid.SetVisible(true);
      lists.MissingFileCheckPending = true;
    }
    SetListFrameVisible(true);
  } else if ((Slist >= 1 && Slist <= 40) || Slist == 43) {
    const bool setList = Slist != 43;
    // A set list already shown is filled again when a reload is pending. Slot 43 neither looks at
    // that flag nor clears it.
    if (differs || (setList && lists.ListReloadPending)) {
      loading();
      if (!setList) SetListFrameVisible(false);
      // The lists held in memory are used only with PushSlists on and the DJ panel hidden;
      // otherwise the database is read.
      if (fromMemory) AggiornaFilesPushed(Slist);
      else AggiornaFilesDaDB(Slist);
      if (setList) lists.ListReloadPending = false;
      grid.SetVisible(true);
      lists.MissingFileCheckPending = true;
    }
    // The list already shown comes back as it was, unless its fill had failed.
    SetListFrameVisible(!lists.ListEmptyFlag);
    if (!setList && !lists.ListEmptyFlag) grid.SetFocus();
  } else if (Slist == 44) {
    if (differs) {
      loading();
      grid.SetVisible(false);
      Aggiornafiles(os::ProgramDataFolder() + "/demosongs", 44);
      grid.SetVisible(true);
    }
    SetListFrameVisible(true);
  } else if (Slist == 45) {
    // Opening slot 45 while it is shown neither fetches it again nor changes the frame's
    // visibility.
    if (differs) {
      loading();
      grid.SetVisible(false);
      const bool test = Ui().YoutubeTestMode;
      // CurrentSlot still names the slot being left here; it changes only after the fill.
      AggiornafilesYtb(YoutubeListAddress(test), Slist, test || lists.CurrentSlot == 0, false);
      grid.SetVisible(true);
      SetListFrameVisible(!lists.ListEmptyFlag);
    }
  }
  // Slot 0 has no filler, so the grid's content and CurrentSlot stay those of the list shown.
  if (Slist >= 1) {
    lists.ShownColumns = grid.Cols();
    lists.CurrentSlot = Slist;
    // The song loaders take the options of the list shown.
    Ui().ListStopsAfterSong = lists.SongListStop[Slist];
    Ui().ListMelodyOff = lists.SongListMelodyOff[Slist];
  }

  // An empty first cell counts as an empty folder list. The frame is hidden before the question,
  // and stays so unless the answer leads to the folder picker.
  if ((lists.CurrentSlot == 41 || lists.CurrentSlot == 42) && grid.Cell(0, 0).Text.empty()) {
    SetListFrameVisible(false);
    const int answer = DialogBox().QueryEx(window_, Tx("empty_list_add_files_from_a", "Empty list add files from a folder?"),
                                           Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0, false);
    if (answer == 1) OpenBrws(lists.CurrentSlot);
  }

  // These are references, so the limits below also correct the saved cell. If row 12 was saved and
  // the list now has 8 rows, row 7 is selected and remembered.
  int32_t& row = SavedListRow[Slist];
  int32_t& col = SavedListCol[Slist];
  if (row >= grid.Rows()) row = grid.Rows() - 1;
  if (col >= grid.Cols()) col = grid.Cols() - 1;
  grid.SetCurrentCell(row, col);
  // The selection takes the cell's own text colour as its background; a negative colour becomes 0.
  grid.SetBackColorSel(std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0));
  MarkPlayedSongsInGrid();
  // Comes after the selection and the marking of played songs, so the monitor is handed the grid
  // in that state.
  MirrorOnMonitor(true);
  const FileEntry& chosen = CurrentGridEntry();
  emit EntryShown(QString::fromStdString(chosen.Title + " - " + chosen.SecondText));
  grid.SetRedraw(true);

  // Scrolls so that the chosen column has up to two columns before it: column 5 gives left column
  // 5 with two main columns, 4 with three and 3 with more. As col is at least 3 here, the result
  // cannot be negative.
  if (col > 2) grid.SetLeftCol(s.MainCols == 2 ? col : s.MainCols == 3 ? col - 1 : col - 2);
  // One row of context is kept above the selection: row 12 puts row 11 at the top, while rows 0
  // and 1 need no scrolling.
  if (row - 1 > 0) grid.SetTopRow(row - 1);
  else row = 0;

  // isVisibleTo tells whether the frame would show once the window does, so the grid gets the
  // focus even while the window is still hidden.
  if (FrameList->isVisibleTo(window_)) grid.SetFocus();
  LabelSongListName->setText(
      QString::fromStdString(lists.SongListNames[Slist] + " - " + std::to_string(int(Slist))));
  if (SearchCtl) SearchCtl->setSongList(Slist);
}

void SongListPanel::OpenBrws(uint8_t Slist) {
  SetListFrameVisible(false);
  const std::string path = BrowseForFolder(0, window_);
  // An empty or one-character path counts as no choice: nothing is listed or saved, and the frame
  // stays hidden.
  if (path.size() <= 1) return;
  Aggiornafiles(path, Slist);
  // The folder must be in the settings before OpenSongList runs, because that fills lists 41 and
  // 42 again from there.
  if (Slist == 41) Settings().DefaultFolder = path;
  if (Slist == 42) Settings().DefaultFolder2 = path;
  if (Slist == 41 || Slist == 42) SaveOptions();
  if (window_->isVisible()) OpenSongList(Slist);
}

void SongListPanel::MarkMissingFilesInView() {
  SongGridModel& grid = FilesGrid();
  const ProgramSettings& s = Settings();
  // Both limits are inclusive and keep the file checks to the cells near view. With left column 3
  // and four main columns, columns 3 to 6 are checked, or fewer when the grid ends sooner.
  const int32_t lastCol = std::min(grid.LeftCol() + int32_t(s.MainCols) - 1, grid.Cols() - 1);
  // In the side layouts a fixed stretch of 51 rows from the top row is checked.
  const int32_t lastRow = std::min(grid.TopRow() + (s.PosSlist == 1 ? s.RowsSlist - 1 : 50), grid.Rows() - 1);
  grid.SetRedraw(false);
  for (int32_t c = grid.LeftCol(); c <= lastCol; ++c) {
    for (int32_t r = grid.TopRow(); r <= lastRow; ++r) {
      const FileEntry& e = SongLists().GridEntries.At(r, c);
      if (!e.IsPresent() || IsYtbType(e.FileType) || FileExists(e.FilePath)) continue;
      // The last three characters are replaced and the dot stays: "song.cdg" becomes "song.zip".
      const std::string zip = e.FilePath.substr(0, e.FilePath.size() - 3) + "zip";
      if (!IsCdgType(e.FileType) || !FileExists(zip)) grid.SetCellBackColor(r, c, s.orphcol);
    }
  }
  grid.SetRedraw(true);
}

void SongListPanel::PageSongGrid(int direction, int32_t outerTwips) {
  SongGridModel& g = FilesGrid();
  const ProgramSettings& s = Settings();
  if (s.PosSlist == 1) {
    // Pages by the number of whole columns that fit the window, and by at least one: 15360 twips
    // over columns of 3840 make a step of 4. A width of zero or less also gives 1 instead of a
    // division by zero.
    const int32_t step = s.SlistWidth > 0 ? std::max(1, outerTwips / s.SlistWidth) : 1;
    g.SetLeftCol(std::clamp(g.LeftCol() + direction * step, 0, std::max(0, g.Cols() - 1)));
  } else {
    const int32_t step = std::max(1, s.RowsSlist);
    // Paging past either end stops at the first or last row.
    g.SetTopRow(std::clamp(g.TopRow() + direction * step, 0, std::max(0, g.Rows() - 1)));
  }
}

void SongListPanel::FitWindow(const QSize& window, int statusHeight, int statusRow, int bottomHeight) {
  const ProgramSettings& s = Settings();
  const int sw = window.width(), sh = window.height();
  switch (s.PosSlist) {
    case 0:
    case 2: {
      // SlistWidth is in twips, 15 to a pixel, with 15 pixels added: 3600 gives 240 + 15 = 255. In
      // a window 1024 wide, a list on the right then starts at 769.
      const int listWidth = Whole(s.SlistWidth / 15.0 + 15);
      FrameList->setGeometry(s.PosSlist == 0 ? 0 : sw - listWidth, statusHeight, listWidth, sh - statusHeight);
      MSfilesgrid->resize(FrameList->width(), FrameList->height() - bottomHeight);
      const int searchTop = s.searchontop ? statusHeight : sh - bottomHeight - tb::SearchCtl::kHeight;
      // The search panel stands beside the list: right of a list on the left, or at the window's
      // left edge when the list is on the right.
      PlaceSearch({s.PosSlist == 0 ? FrameList->width() : 0, searchTop});
      break;
    }
    case 1: {
      // The band keeps the height ShapeGrid gave it; only its width and place follow the window.
      FrameList->setGeometry(0, sh - FrameList->height(), sw, FrameList->height());
      // The grid's edges lie outside the frame.
      MSfilesgrid->resize(FrameList->width() + 6, FrameList->height() + 6 - bottomHeight);
      int searchTop = statusHeight;
      // The lower limit keeps the panel from rising above statusRow when the band is tall or the
      // window low.
      if (!s.searchontop) searchTop = std::max(sh - FrameList->height() - tb::SearchCtl::kHeight, statusRow);
      PlaceSearch({0, searchTop});
      break;
    }
    default:
      break;
  }
}

int SongListPanel::GridWidth() const { return MSfilesgrid->width(); }

// The null test allows the question before Create has run.
bool SongListPanel::ListShown() const { return FrameList && FrameList->isVisible(); }

QSize SongListPanel::ListSize() const { return FrameList->size(); }

QString SongListPanel::ListName() const { return LabelSongListName->text(); }

void SongListPanel::HideListFrame() { FrameList->hide(); }

void SongListPanel::ClearTypedText() {
  TextRS->clear();
  TextRS->hide();
}

void SongListPanel::ShapeGrid(int statusHeight, int bottomHeight) {
  using forms::ToTwips;
  using forms::Twips;
  const ProgramSettings& s = Settings();
  SongGridShape& shape = SongGrid();
  // In pixels: the room for the horizontal scroll bar plus one for each row.
  const int scrollExtra = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + s.RowsSlist;
  QFont font = MSfilesgrid->font();
  if (s.CellSizeY > 0) font.setPointSize(s.CellSizeY);
  font.setBold(s.SonglistBLD);
  font.setFamily(QString::fromStdString(s.SLISTFONT));
  MSfilesgrid->setFont(font);
  MSfilesgrid->setShowGrid(s.GridStyle != 0);

  const bool twoLines = IsTwoLineLayout(s.SongListInterprPos);
  bool placed = true;
  switch (s.PosSlist) {
    case 1:
      // When BandColumnCount has no value for this number of rows, the column count stays as it
      // was.
      if (const auto columns = BandColumnCount(s.RowsSlist)) shape.SongGridColumnCount = *columns;
      MSfilesgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      MSfilesgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      shape.SongGridRowsPerColumn = s.RowsSlist;
      FrameList->move(FrameList->x(), window_->height() - FrameList->height());
      MSfilesgrid->setWordWrap(twoLines);
      // With 5 rows, a cell size of 10 and a scroll bar of 16 pixels, the frame is 16 + 5 + 5 * 10
      // * 4 = 221 high, or 321 with two-line cells.
      FrameList->resize(FrameList->width(), scrollExtra + s.RowsSlist * s.CellSizeY * (twoLines ? 6 : 4));
      break;
    case 0:
    case 2:
      shape.SongGridColumnCount = 1;
      // At the side the whole list stands in a single column, so that column must be able to hold
      // the largest list.
      shape.SongGridRowsPerColumn = kSongGridMaxEntries;
      MSfilesgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      MSfilesgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      FrameList->move(FrameList->x(), statusHeight);
      MSfilesgrid->setWordWrap(twoLines);
      FrameList->resize(FrameList->width(), window_->height() - bottomHeight);
      break;
    default:
      placed = false;
      break;
  }
  if (placed) {
    // The grid's top edge lies just above the frame's.
    MSfilesgrid->setGeometry(MSfilesgrid->x(), Twips(-60), MSfilesgrid->width(),
                             Twips(60 + ToTwips(FrameList->height() - bottomHeight)));
  }

  // Row heights are in twips. The side layouts derive them from the cell size, since dividing the
  // height by kSongGridMaxEntries would not give a readable row.
  if (s.PosSlist != 1) {
    shape.SongGridRowHeight = s.CellSizeY * (twoLines ? 55 : 35);
  } else if (shape.SongGridRowsPerColumn != 0) {
    // Uses the grid height set just above, so the geometry has to come first. A grid 221 pixels
    // high with 21 set aside for scrolling leaves 3000 twips, or 600 for each of 5 rows.
    shape.SongGridRowHeight =
        (ToTwips(MSfilesgrid->height()) - ToTwips(scrollExtra)) / shape.SongGridRowsPerColumn;
  }
}

void SongListPanel::ColourGrid() {
  const ProgramSettings& s = Settings();
  MSfilesgrid->horizontalHeader()->setDefaultSectionSize(forms::Twips(s.SlistWidth));
  MSfilesgrid->viewport()->update();

  QPalette grid = MSfilesgrid->palette();
  grid.setColor(QPalette::Base, forms::Bgr(uint32_t(s.ListBG)));
  grid.setColor(QPalette::Window, forms::Bgr(uint32_t(s.ListBG)));
  grid.setColor(QPalette::Highlight, forms::Bgr(uint32_t(s.ListHLIG)));
  // White on a highlight whose blue is below half, black on the others.
  grid.setColor(QPalette::HighlightedText, s.ListHLIG <= 8388607 ? Qt::white : Qt::black);
  MSfilesgrid->setPalette(grid);
}

void SongListPanel::ShowCatalogueAtFoot() {
  CtrCatalogue& catalogue = Catalogue();
  // A catalogue taller than the window starts at the top edge and not above it.
  catalogue.setGeometry(0, std::max(window_->height() - catalogue.height(), 0), window_->width(), catalogue.height());
  catalogue.show();
  catalogue.raise();
}

void SongListPanel::HideCatalogue() {
  if (ctrCatalogue) ctrCatalogue->hide();
}

int SongListPanel::ShowExplorerAbove(int bottomTop) {
  MediaExplorerCtl& explorer = Explorer();
  // With bottomTop 500 and a height of 300 the explorer starts at 200; with bottomTop 250 it
  // starts at 0 and gets only 250 pixels.
  const int top = std::max(bottomTop - ExplorerHeight, 0);
  FrameList->hide();
  explorer.setGeometry(0, top, window_->width(), bottomTop - top);
  PictureMediaScroll->setGeometry(0, top - PictureMediaScroll->height(), window_->width(), PictureMediaScroll->height());
  explorer.show();
  // The bar is only placed and put in front here; whether it shows is decided by the splitterBar
  // hook.
  PictureMediaScroll->raise();
  return top;
}

// Unlike HideExplorer, this makes the explorer if there is none yet.
void SongListPanel::RaiseExplorer() { Explorer().raise(); }

}  // namespace tb
