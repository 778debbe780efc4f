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

#include "controls/placed_controls.h"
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
#include "songdb/view/import_explorer_panel.h"
#include "songdb/view/list_imports.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using forms::Twips;

QString Q(const std::string& s) { return QString::fromStdString(s); }

KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h = 22) {
  return PlacedButton(parent, caption, QRect(x, y, w, h));
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h = 18) {
  return PlacedLabel(parent, text, QRect(x, y, w, h));
}

}  // namespace

DataBaseW::DataBaseW(QWidget* parent) : QWidget(parent), grid_(std::make_unique<dbw::DatabaseGrid>(DbControls().Data1)) {
  setObjectName("DataBaseW");
  setWindowTitle("Database");
  resize(1200, 760);
  grid_->SetSongListNames(&SongLists().SongListNames);

  Frame1 = new ImportExplorerPanel(this);
  Frame1->setObjectName("Frame1");
  // Widened, the panel covers the grid; narrowed, the grid comes back beside it.
  Frame1->WidthToggled = [this] {
    if (Frame1->ExplorerWide) {
      Frame1->raise();
      PictureExplorerScroll->move(Frame1->width(), 0);
      return;
    }
    explorerWidth_ = forms::ToTwips(ImportExplorerPanel::kNarrowWidth);
    PictureExplorerScroll_MouseUp();
  };
  PictureExplorerScroll = new QWidget(this);
  PictureExplorerScroll->setCursor(Qt::SplitHCursor);

  DataGrid = new QTableView(this);
  DataGrid->setObjectName("DataGrid");
  DataGrid->setModel(&grid_->Model());
  DataGrid->verticalHeader()->hide();
  DataGrid->setSelectionMode(QAbstractItemView::NoSelection);
  DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid->setWordWrap(false);
  DataGrid->verticalHeader()->setDefaultSectionSize(18);

  BuildSidePanel();
  infoAndWait_ = new DatabaseInfoAndWait(*this);
  preview_ = new DatabasePreview(*this);
  cellEditors_ = new DatabaseCellEditors(*this);
  listFrames_ = new DatabaseListFrames(*this);
  records_ = new DatabaseRecordTools(*this);
  ConnectGrid();

  TimerResize = new QTimer(this);
  TimerResize->setInterval(50);
  connect(TimerResize, &QTimer::timeout, this, [this] {
    if (QGuiApplication::mouseButtons() == Qt::NoButton && resizePending_) {
      resizePending_ = false;
      Form_Resize();
    }
  });
  qApp->installEventFilter(this);
  Ui().DatabaseWindowHandle = this;
}

DataBaseW::~DataBaseW() {
  qApp->removeEventFilter(this);
  if (Ui().DatabaseWindowHandle == this) Ui().DatabaseWindowHandle = nullptr;
}

void DataBaseW::BuildSidePanel() {
  FrameStatusDB = new QFrame(this);
  FrameStatusDB->setObjectName("FrameStatusDB");
  QWidget* p = FrameStatusDB;
  Label(p, Q(DbText("Display criteria")), 6, 2, 200);
  LabelDatabase = Label(p, Q(DbText("Database - Menu")), 262, 2, 104);
  LabelDatabase->setCursor(Qt::PointingHandCursor);
  LabelDatabase->installEventFilter(this);
  cmbFilterList = new UComboBox(p);
  cmbFilterList->setGeometry(6, 22, 220, 22);
  buttonFilterList = Button(p, "+", 230, 22, 24);
  buttonFilterList->setToggle(true);
  CmbFilterType = new UComboBox(p);
  CmbFilterType->setGeometry(6, 48, 248, 22);
  Label(p, Q(DbText("Display mode")), 6, 74, 100);
  ComboVisual = new UComboBox(p);
  ComboVisual->setGeometry(106, 74, 148, 22);

  Cmd_ALLsel = Button(p, "All", 262, 22, 50);
  Cmd_resetSel = Button(p, "None", 316, 22, 50);
  CmdVisSel = Button(p, "Show", 262, 48, 50);
  Cmd_hideSel = Button(p, "Hide", 316, 48, 50);
  cmd_selONOFF = Button(p, "Sel", 262, 74, 50);
  cmd_selONOFF->setToggle(true);
  CmdFind = Button(p, "Find", 316, 74, 50);
  OptionSelection = new QRadioButton(Q(DbText("Selection")), p);
  OptionSelection->setGeometry(374, 22, 100, 20);
  OptionSelection->setChecked(true);
  OptionEdit = new QRadioButton(Q(DbText("Edit")), p);
  OptionEdit->setGeometry(374, 46, 100, 20);
  CmdSetup = Button(p, "Setup", 374, 74, 60);
  CmdClose = Button(p, "Performance", 438, 74, 90);
  // The tool buttons in three rows right of the mode and Setup buttons, the last row after
  // Performance: every one shows beside the narrow explorer in a 1024 pixel window.
  int toolX = 482, toolY = 22;
  auto tool = [&](const char* caption, int w, const char* tip, auto click) {
    KawButton* b = Button(p, caption, toolX, toolY, w);
    b->setToolTip(Q(DbText(tip)));
    connect(b, &KawButton::Click, this, click);
    toolX += w + 4;
    return b;
  };
  ADD = tool("ADD", 50, "Import songs", &DataBaseW::ADD_Click);
  Command2 = tool("Del", 40, "Delete current song / selection", [this] { records_->Command2_Click(); });
  CmdSongList = tool("Lists", 50, "SongList Editor", &DataBaseW::CmdSongList_Click);
  CmdCopy = tool("Copy", 50, "Copy IN", [this] { records_->COPYFILE(); });
  CmdUseName = tool("Name", 50, "Use file name as title", [this] { records_->CmdUseName_Click(); });
  toolX = 482;
  toolY = 48;
  CmdChangelist = tool("Move", 50, "Move to another list", [this] { listFrames_->Framespostainlista(); });
  CommandSvuota = tool("Del all", 56, "Delete all the songs shown now", [this] { records_->CommandSvuota_Click(); });
  CmdReplacePerc = tool("Path", 46, "Replace part of the path / file name", [this] { listFrames_->CmdReplacePerc_Click(); });
  CmdShell = tool("Dir", 40, "Locate the file on the disk", [this] { records_->Open_inexplorer(); });
  CommandOrph = tool("Orphans", 60, "Missing files", [this] { records_->CommandOrph_Click(); });
  toolX = 532;
  toolY = 74;
  CmdReport = tool("Report", 56, "Report EXCEL (all field shown) or HTML", &DataBaseW::CmdReport_Click);
  CmdDuplicati = tool("Doubles", 60, "Find and show duplicate files", [this] { records_->CmdDuplicati_Click(); });
  onlineSync_ = new DatabaseOnlineSync(*this, p, toolX);
  PopImport = new QMenu(this);
  PopNormalImport = PopImport->addAction(Q(DbText("Import songs")));
  PoplImportMultitrack = PopImport->addAction(Q(DbText("Import song 'AUDIO MULTITRACK'")));
  connect(PopNormalImport, &QAction::triggered, this, &DataBaseW::NormalImport);
  connect(PoplImportMultitrack, &QAction::triggered, this, [this] { ImportMultitrack(this, false); });
  LabelItemSelections = Label(p, "Double CTRL :SELECT ITEM ACTIVE", 374, 2, 220);
  LabelItemSelections->hide();

  search_ = new DatabaseSearchFrame(*this, p);

  connect(cmbFilterList, &UComboBox::Click, this, &DataBaseW::cmbFilterList_Click);
  connect(CmbFilterType, &UComboBox::Click, this, &DataBaseW::CmbFilterType_Click);
  connect(ComboVisual, &UComboBox::Click, this, &DataBaseW::ComboVisual_Click);
  connect(buttonFilterList, &KawButton::Click, this, &DataBaseW::buttonFilterList_Click);
  connect(Cmd_ALLsel, &KawButton::Click, this, &DataBaseW::Cmd_ALLsel_Click);
  connect(Cmd_resetSel, &KawButton::Click, this, &DataBaseW::Cmd_resetSel_Click);
  connect(CmdVisSel, &KawButton::Click, this, [this] { grid_->ShowOnlySelection(); });
  connect(Cmd_hideSel, &KawButton::Click, this, [this] { grid_->HideSelection(); });
  connect(CmdFind, &KawButton::Click, search_, &DatabaseSearchFrame::CmdFind_Click);
  connect(CmdSetup, &KawButton::Click, this, &DataBaseW::CmdSetup_Click);
  connect(CmdClose, &KawButton::Click, this, &DataBaseW::CmdClose_Click);
  for (QRadioButton* mode : {OptionSelection, OptionEdit})
    connect(mode, &QRadioButton::clicked, this, [this] { cellEditors_->HideCellEditors(); });
}

void DataBaseW::ShowWholeDatabase() {
  search_->RemoveShownFilter();
  CompletaLeCombo(false);
}

void DataBaseW::HoldGrid(bool held) {
  DataGrid->setEnabled(!held);
  grid_->Model().Redraw(!held);
  if (!held) DataGrid->setFocus();
}

int DataBaseW::GridLeft() const { return DataGrid->x(); }

bool DataBaseW::GridShown() const { return DataGrid->isVisible(); }

void DataBaseW::FocusGrid() { DataGrid->setFocus(); }

QFont DataBaseW::GridFont() const { return DataGrid->font(); }

QRect DataBaseW::CurrentCellRect() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  DataGrid->scrollTo(m.index(m.Row() - 1, m.Col()));
  const QRect cell = DataGrid->visualRect(m.index(m.Row() - 1, m.Col()));
  return QRect(DataGrid->viewport()->mapTo(this, cell.topLeft()), cell.size());
}

void DataBaseW::ConnectGrid() {
  dbw::DatabaseGrid* g = grid_.get();
  dbw::DatabaseGridModel* m = &g->Model();
  connect(g, &dbw::DatabaseGrid::GridShown, DataGrid, &QWidget::setVisible);
  connect(g, &dbw::DatabaseGrid::FiltersShown, this, [this](int list, int type) {
    State().FilterEventsBlocked = true;  // shown, not chosen: no query of their own
    cmbFilterList->setListIndex(list);
    CmbFilterType->setListIndex(type);
    State().FilterEventsBlocked = false;
  });
  connect(g, &dbw::DatabaseGrid::EditorsHideRequested, cellEditors_, &DatabaseCellEditors::HideCellEditors);
  connect(g, &dbw::DatabaseGrid::PreviewRefreshRequested, preview_, &DatabasePreview::ShowRowInPreview);
  connect(g, &dbw::DatabaseGrid::FocusGridRequested, this, [this] {
    if (DataGrid->isVisible()) DataGrid->setFocus();
  });
  connect(m, &dbw::DatabaseGridModel::RedrawChanged, DataGrid, &QWidget::setUpdatesEnabled);
  connect(m, &dbw::DatabaseGridModel::ColumnWidthChanged, this, [this](int col, int twips) {
    DataGrid->setColumnHidden(col, twips <= 0);
    if (twips > 0) DataGrid->setColumnWidth(col, Twips(twips));
  });
  connect(m, &dbw::DatabaseGridModel::TopRowChanged, this,
          [this](int row) { DataGrid->scrollTo(grid_->Model().index(row - 1, 0), QAbstractItemView::PositionAtTop); });
  connect(m, &dbw::DatabaseGridModel::CurrentCellChanged, this, &DataBaseW::SyncViewCursor);
  connect(m, &QAbstractItemModel::modelReset, this, [this] {
    for (int c = 0; c < dbw::kGridColumns; ++c) {
      const int w = grid_->Model().ColWidth(c);
      DataGrid->setColumnHidden(c, w <= 0);
      if (w > 0) DataGrid->setColumnWidth(c, Twips(w));
    }
  });
  connect(DataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    if (!now.isValid()) return;
    dbw::DatabaseGridModel& model = grid_->Model();
    if (model.Row() == now.row() + 1 && model.Col() == now.column()) return;
    {
      const QSignalBlocker block(&model);  // the view is where the cursor already is
      model.SetRow(now.row() + 1);
      model.SetCol(now.column());
    }
    DataGrid_SelChange();
  });
  connect(DataGrid, &QTableView::clicked, this, [this] { DataGrid_Click(); });
  connect(DataGrid, &QTableView::doubleClicked, this, [this] {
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

void DataBaseW::SyncViewCursor() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  if (m.Row() < 1) return;
  const QModelIndex at = m.index(m.Row() - 1, m.Col());
  if (DataGrid->currentIndex() != at) {
    const QSignalBlocker block(DataGrid->selectionModel());
    DataGrid->setCurrentIndex(at);
  }
}

void DataBaseW::Form_Load() {
  State().FilterEventsBlocked = true;
  State().SelectionList.clear();
  CompletaLeCombo(false);
  State().Search = {};
  dbw::Form_Load();  // the options read and applied, the first query, the list names
  onlineSync_->ShowSyncId();
  State().FilterEventsBlocked = false;
}

void DataBaseW::CompletaLeCombo(bool partial) {
  const auto& names = SongLists().SongListNames;
  auto fill = [](UComboBox* box, const std::vector<std::string>& entries) {
    box->RedrawStop();
    box->CLEAR();
    for (const std::string& e : entries) box->AddItem(Q(e));
    box->RedrawOn();
  };
  fill(cmbFilterList, dbw::FilterListEntries(names));
  cmbFilterList->setListIndex(0);
  listFrames_->FillListChoosers(dbw::ChooserListEntries(names));
  cellEditors_->FillListChooser(dbw::ChooserListEntries(names));
  if (partial) return;
  fill(CmbFilterType, dbw::TypeFilterEntries());
  CmbFilterType->setListIndex(0);
  fill(ComboVisual, dbw::DisplayModeEntries());
  ComboVisual->InnerList->setCurrentIndex(-1);  // no mode chosen: no click either
  ComboVisual->setText("<select>");
  cellEditors_->FillKeyChooser();
}

void DataBaseW::ApplyDisplayOptions() {
  const DatabaseWindowOptions& o = DbWindowOptions();
  QFont f(Q(o.GridFontName));
  f.setPointSize(std::max(1, o.GridFontSize));
  f.setBold(o.GridFontBold);
  f.setItalic(o.GridFontItalic);
  DataGrid->setFont(f);
  QPalette pal = DataGrid->palette();
  pal.setColor(QPalette::Base, dbw::BgrColor(o.GridBackColor));
  pal.setColor(QPalette::Text, dbw::BgrColor(o.GridForeColor));
  DataGrid->setPalette(pal);
  for (int c = 0; c < dbw::kGridColumns; ++c) grid_->Model().SetColWidth(c, o.ColumnWidths[size_t(c)]);
  for (UComboBox* box : {cmbFilterList, CmbFilterType, ComboVisual}) {
    box->setBackColor(uint32_t(o.ExplorerBackColor));
    box->setforeColor(uint32_t(o.ExplorerForeColor));
  }
  // The model's colours come from the options: every cell is drawn again.
  dbw::DatabaseGridModel& model = grid_->Model();
  emit model.dataChanged(model.index(0, 0), model.index(std::max(0, model.rowCount() - 1), dbw::kGridColumns - 1));
}

}  // namespace tb
