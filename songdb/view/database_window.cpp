/*
 * Builds the database window from part objects around one grid, then joins them by signals. The
 * grid's model holds the current cell and the column widths, and the table view mirrors them. The
 * cursor is kept in step both ways: a move in the view is written to the model, a move in the
 * model is passed to the view, and each way blocks signals so that the move does not echo. Model
 * rows count from 1 and view indexes from 0, hence the plus and minus ones throughout. Requests
 * from the rest of the program arrive through the song database events.
 */
#include "songdb/view/database_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/database_window_storage.h"
#include "songdb/set_list_moves.h"
#include "songdb/songdb_events.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_list_frames.h"
#include "songdb/view/database_online_sync.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_search_frame.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/import_explorer_panel.h"
#include "songdb/view/list_imports.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using forms::Twips;

// Colours here carry red in the low byte: 192 is 0x0000C0, so red 192 with no green or blue.
constexpr uint32_t kMarkedBorder = 192;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The grid is created before the body runs, because the table view and the parts reach it through
// this window while they are being built.
DataBaseW::DataBaseW(QWidget* parent) : QWidget(parent), grid_(std::make_unique<dbw::DatabaseGrid>(DbControls().Data1)) {
  setObjectName("DataBaseW");
  setWindowTitle("Database");
  resize(1200, 760);
  grid_->SetSongListNames(&SongLists().SongListNames);

  Frame1 = new ImportExplorerPanel(this);
  Frame1->setObjectName("Frame1");
  // Widened, the panel covers the grid; narrowed, the grid comes back beside it.
  Frame1->WidthToggled = [this] {
    // The splitter follows the panel's right edge, and explorerWidth_ is left alone because the
    // wide state is no splitter place.
    if (Frame1->ExplorerWide) {
      Frame1->raise();
      PictureExplorerScroll->move(Frame1->width(), 0);
      return;
    }
    // The splitter's place is kept in twips, so the pixel width is converted before the drop
    // handler lays the window out from it.
    explorerWidth_ = forms::ToTwips(ImportExplorerPanel::kNarrowWidth);
    PictureExplorerScroll_MouseUp();
  };
  PictureExplorerScroll = new QWidget(this);
  PictureExplorerScroll->setCursor(Qt::SplitHCursor);

  DataGrid = new QTableView(this);
  DataGrid->setObjectName("DataGrid");
  DataGrid->setModel(&grid_->Model());
  DataGrid->verticalHeader()->hide();
  // Chosen rows are marked by the model through SetRowSelected, not by Qt's selection. The view's
  // current index still moves with a click, and that is what drives DataGrid_SelChange.
  DataGrid->setSelectionMode(QAbstractItemView::NoSelection);
  DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid->setWordWrap(false);
  DataGrid->verticalHeader()->setDefaultSectionSize(18);

  // The side panel must exist before the online sync and the search frame, which are built with a
  // pointer to it. ThirdRowEnd() is read at that moment, so the panel's rows have to be laid out
  // by then.
  records_ = new DatabaseRecordTools(*this);
  sidePanel_ = new DatabaseSidePanel(*this);
  onlineSync_ = new DatabaseOnlineSync(*this, sidePanel_, sidePanel_->ThirdRowEnd());
  search_ = new DatabaseSearchFrame(*this, sidePanel_);
  infoAndWait_ = new DatabaseInfoAndWait(*this);
  preview_ = new DatabasePreview(*this);
  cellEditors_ = new DatabaseCellEditors(*this);
  listFrames_ = new DatabaseListFrames(*this);
  // Comes after the parts and after setModel: it connects to the cell editors, the preview and the
  // view's selection model, and setModel would replace that last one.
  ConnectGrid();

  TimerResize = new QTimer(this);
  TimerResize->setInterval(50);
  // A pending resize waits until no mouse button is down, so a drag of the window's edge ends in
  // one layout. The flag is cleared first: a resize flagged while Form_Resize runs stays pending
  // for a later tick.
  connect(TimerResize, &QTimer::timeout, this, [this] {
    if (QGuiApplication::mouseButtons() == Qt::NoButton && resizePending_) {
      resizePending_ = false;
      Form_Resize();
    }
  });
  // Installed on the application, the filter sees the events of every widget, not only this
  // window's.
  qApp->installEventFilter(this);
  Ui().DatabaseWindowHandle = this;
}

DataBaseW::~DataBaseW() {
  // Removed before the members go, or an event delivered meanwhile would run eventFilter on a
  // half-destroyed window. The grid is destroyed first and the child widgets after it, so the
  // table outlives its model.
  qApp->removeEventFilter(this);
  // Cleared only if it still points here, so a window that has since registered itself keeps its
  // handle.
  if (Ui().DatabaseWindowHandle == this) Ui().DatabaseWindowHandle = nullptr;
}

void DataBaseW::ShowWholeDatabase() {
  search_->RemoveShownFilter();
  CompletaLeCombo(false);
}

void DataBaseW::HoldGrid(bool held) {
  // The enabled flag is also what GridHeld() reads. Holds are not counted: one release frees the
  // grid however many calls held it. Enabling comes before setFocus because a disabled widget
  // cannot take the focus.
  DataGrid->setEnabled(!held);
  grid_->Model().Redraw(!held);
  if (!held) DataGrid->setFocus();
}

int DataBaseW::GridLeft() const { return DataGrid->x(); }

bool DataBaseW::GridHeld() const { return !DataGrid->isEnabled(); }

bool DataBaseW::GridShown() const { return DataGrid->isVisible(); }

void DataBaseW::FocusGrid() { DataGrid->setFocus(); }

void DataBaseW::HighlightButton(KawButton& button) { button.setBorderColor(kMarkedBorder); }

QFont DataBaseW::GridFont() const { return DataGrid->font(); }

QRect DataBaseW::CurrentCellRect() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  // Scrolling must come first, since visualRect answers for the present scroll position. The
  // result is in viewport coordinates and is mapped to the window's, where the editors are placed.
  DataGrid->scrollTo(m.index(m.Row() - 1, m.Col()));
  const QRect cell = DataGrid->visualRect(m.index(m.Row() - 1, m.Col()));
  return QRect(DataGrid->viewport()->mapTo(this, cell.topLeft()), cell.size());
}

void DataBaseW::ConnectGrid() {
  dbw::DatabaseGrid* g = grid_.get();
  dbw::DatabaseGridModel* m = &g->Model();
  connect(g, &dbw::DatabaseGrid::GridShown, DataGrid, &QWidget::setVisible);
  connect(g, &dbw::DatabaseGrid::EditorsHideRequested, cellEditors_, &DatabaseCellEditors::HideCellEditors);
  connect(g, &dbw::DatabaseGrid::PreviewRefreshRequested, preview_, &DatabasePreview::ShowRowInPreview);
  connect(g, &dbw::DatabaseGrid::FocusGridRequested, this, [this] {
    if (DataGrid->isVisible()) DataGrid->setFocus();
  });
  connect(m, &dbw::DatabaseGridModel::RedrawChanged, DataGrid, &QWidget::setUpdatesEnabled);
  // Zero or less hides the column. A hidden column has to be shown again before its new width
  // counts, so both calls are made.
  connect(m, &dbw::DatabaseGridModel::ColumnWidthChanged, this, [this](int col, int twips) {
    DataGrid->setColumnHidden(col, twips <= 0);
    if (twips > 0) DataGrid->setColumnWidth(col, Twips(twips));
  });
  connect(m, &dbw::DatabaseGridModel::TopRowChanged, this,
          [this](int row) { DataGrid->scrollTo(grid_->Model().index(row - 1, 0), QAbstractItemView::PositionAtTop); });
  connect(m, &dbw::DatabaseGridModel::CurrentCellChanged, this, &DataBaseW::SyncViewCursor);
  // The model's widths are applied again, whatever the reset did to the view's header sections.
  connect(m, &QAbstractItemModel::modelReset, this, [this] {
    for (int c = 0; c < dbw::kGridColumns; ++c) {
      const int w = grid_->Model().ColWidth(c);
      DataGrid->setColumnHidden(c, w <= 0);
      if (w > 0) DataGrid->setColumnWidth(c, Twips(w));
    }
  });
  // View to model: index row 4 becomes model row 5. An invalid index, as when the rows vanish, is
  // ignored, and a cell the model already holds stops here.
  connect(DataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    if (!now.isValid()) return;
    dbw::DatabaseGridModel& model = grid_->Model();
    if (model.Row() == now.row() + 1 && model.Col() == now.column()) return;
    {
      // Between the two setters the model holds the new row with the old column; a cursor signal
      // sent then would pull the view to that mixed cell.
      const QSignalBlocker block(&model);  // the view is where the cursor already is
      model.SetRow(now.row() + 1);
      model.SetCol(now.column());
    }
    // Called outside the block, so that the highlight and redraw signals it causes reach the view.
    DataGrid_SelChange();
  });
  // Qt moves the current index on the press and sends clicked on the release, so
  // DataGrid_SelChange has run before this when the cell changed.
  connect(DataGrid, &QTableView::clicked, this, [this] { DataGrid_Click(); });
  connect(DataGrid, &QTableView::doubleClicked, this, [this] {
    // In edit mode the first click of the pair may already have opened an editor.
    cellEditors_->HideCellEditors();
    cellEditors_->editcell();
  });

  songdb::SongDbEvents& ev = songdb::Events();
  connect(&ev, &songdb::SongDbEvents::ListRefreshRequested, this, [this] { RefreshList(""); });
  connect(&ev, &songdb::SongDbEvents::GridFillRequested, this, [this] { grid_->Fill_DB_GRID(); });
  connect(&ev, &songdb::SongDbEvents::CombosFillRequested, this, &DataBaseW::CompletaLeCombo);
  connect(&ev, &songdb::SongDbEvents::GridRedrawSet, m, &dbw::DatabaseGridModel::Redraw);
  connect(&ev, &songdb::SongDbEvents::GridVisibilitySet, DataGrid, &QWidget::setVisible);
  connect(&ev, &songdb::SongDbEvents::MousePauseRequested, this, &DataBaseW::mousePause);
  connect(&ev, &songdb::SongDbEvents::MouseReadyRequested, this, &DataBaseW::mouseReady);
  connect(&ev, &songdb::SongDbEvents::DisplayOptionsApplied, this, &DataBaseW::ApplyDisplayOptions);
  connect(&ev, &songdb::SongDbEvents::DatabaseWindowCloseRequested, this, &QWidget::close);
}

void DataBaseW::mousePause() {
  setCursor(Qt::WaitCursor);
  infoAndWait_->ShowWait("");
}

void DataBaseW::mouseReady() {
  unsetCursor();
  infoAndWait_->ShowWaitCaption("");
  infoAndWait_->HideWait();
}

void DataBaseW::SyncViewCursor() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  // Below row 1 there is no cell to point at.
  if (m.Row() < 1) return;
  const QModelIndex at = m.index(m.Row() - 1, m.Col());
  if (DataGrid->currentIndex() != at) {
    // Keeps a move made in code from running the currentChanged handler as if the user had made
    // it.
    const QSignalBlocker block(DataGrid->selectionModel());
    DataGrid->setCurrentIndex(at);
  }
}

void DataBaseW::Form_Load() {
  State().FilterEventsBlocked = true;
  State().SelectionList.clear();
  CompletaLeCombo(false);
  State().Search = {};
  // The qualifier matters: without it the method would call itself. The search is emptied just
  // before, so the first query carries no earlier criteria.
  dbw::Form_Load();  // the options read and applied, the first query, the list names
  onlineSync_->ShowSyncId();
  State().FilterEventsBlocked = false;
}

void DataBaseW::CompletaLeCombo(bool partial) {
  const auto& names = SongLists().SongListNames;
  sidePanel_->FillListFilter(dbw::FilterListEntries(names));
  listFrames_->FillListChoosers(dbw::ChooserListEntries(names));
  cellEditors_->FillListChooser(dbw::ChooserListEntries(names));
  // A partial fill renews only what depends on the list names; the type, mode and key choosers
  // keep their entries and their choice.
  if (partial) return;
  sidePanel_->FillTypeAndModeFilters();
  cellEditors_->FillKeyChooser();
}

void DataBaseW::ApplyDisplayOptions() {
  const DatabaseWindowOptions& o = DbWindowOptions();
  QFont f(Q(o.GridFontName));
  // Qt refuses a point size of 0 or less, so a stored 0 becomes 1.
  f.setPointSize(std::max(1, o.GridFontSize));
  f.setBold(o.GridFontBold);
  f.setItalic(o.GridFontItalic);
  DataGrid->setFont(f);
  QPalette pal = DataGrid->palette();
  pal.setColor(QPalette::Base, dbw::BgrColor(o.GridBackColor));
  pal.setColor(QPalette::Text, dbw::BgrColor(o.GridForeColor));
  DataGrid->setPalette(pal);
  for (int c = 0; c < dbw::kGridColumns; ++c) grid_->Model().SetColWidth(c, o.ColumnWidths[size_t(c)]);
  sidePanel_->ColourFilters(uint32_t(o.ExplorerBackColor), uint32_t(o.ExplorerForeColor));
  // The model's colours come from the options: every cell is drawn again.
  dbw::DatabaseGridModel& model = grid_->Model();
  // On an empty grid rowCount() - 1 would be -1; the lower bound keeps the last row at 0.
  emit model.dataChanged(model.index(0, 0), model.index(std::max(0, model.rowCount() - 1), dbw::kGridColumns - 1));
}

}  // namespace tb
