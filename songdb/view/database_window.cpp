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

#include "controls/folder_picker.h"
#include "controls/kaw_button.h"
#include "controls/placed_controls.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/folder_scans.h"
#include "core/http_requests.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/database_files.h"
#include "songdb/database_path.h"
#include "songdb/database_window_options.h"
#include "songdb/database_window_storage.h"
#include "songdb/field_text_conversions.h"
#include "songdb/file_info_reread.h"
#include "songdb/names_from_paths.h"
#include "songdb/path_repair.h"
#include "songdb/record_deletion.h"
#include "songdb/record_duplication.h"
#include "songdb/set_list_moves.h"
#include "songdb/song_file_transfers.h"
#include "songdb/split_merge_tools.h"
#include "songdb/songdb_events.h"
#include "songdb/sync/sync_service.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/db_setup_window.h"
#include "songdb/view/form_duplicati.h"
#include "songdb/view/import_explorer_panel.h"
#include "songdb/view/list_imports.h"
#include "songdb/view/song_list_check_list.h"
#include "songs/file_locations.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using forms::Twips;
constexpr int kCtrl = 2, kShift = 1, kAlt = 4;

QString Q(const std::string& s) { return QString::fromStdString(s); }

KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h = 22) {
  return PlacedButton(parent, caption, QRect(x, y, w, h));
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h = 18) {
  return PlacedLabel(parent, text, QRect(x, y, w, h));
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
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
  BuildInfoAndWait();
  BuildPreview();
  BuildEditors();
  BuildListFrames();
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
  auto tool = [&](const char* caption, int w, const char* tip, void (DataBaseW::*click)()) {
    KawButton* b = Button(p, caption, toolX, toolY, w);
    b->setToolTip(Q(DbText(tip)));
    connect(b, &KawButton::Click, this, click);
    toolX += w + 4;
    return b;
  };
  ADD = tool("ADD", 50, "Import songs", &DataBaseW::ADD_Click);
  Command2 = tool("Del", 40, "Delete current song / selection", &DataBaseW::Command2_Click);
  CmdSongList = tool("Lists", 50, "SongList Editor", &DataBaseW::CmdSongList_Click);
  CmdCopy = tool("Copy", 50, "Copy IN", &DataBaseW::COPYFILE);
  CmdUseName = tool("Name", 50, "Use file name as title", &DataBaseW::CmdUseName_Click);
  toolX = 482;
  toolY = 48;
  CmdChangelist = tool("Move", 50, "Move to another list", &DataBaseW::Framespostainlista);
  CommandSvuota = tool("Del all", 56, "Delete all the songs shown now", &DataBaseW::CommandSvuota_Click);
  CmdReplacePerc = tool("Path", 46, "Replace part of the path / file name", &DataBaseW::CmdReplacePerc_Click);
  CmdShell = tool("Dir", 40, "Locate the file on the disk", &DataBaseW::Open_inexplorer);
  CommandOrph = tool("Orphans", 60, "Missing files", &DataBaseW::CommandOrph_Click);
  toolX = 532;
  toolY = 74;
  CmdReport = tool("Report", 56, "Report EXCEL (all field shown) or HTML", &DataBaseW::CmdReport_Click);
  CmdDuplicati = tool("Doubles", 60, "Find and show duplicate files", &DataBaseW::CmdDuplicati_Click);
  cmdSendWebReport = tool("Web", 40, "Send song list online (report for WebMonitor)", &DataBaseW::cmdSendWebReport_Click);
  CmdUpload = tool("Sync", 40, "Send the database and its files to the online space", &DataBaseW::CmdUpload_Click);
  CmdUploadMobile = tool("Mob", 36, "Send the database to the mobile apps", &DataBaseW::CmdUploadMobile_Click);
  PopImport = new QMenu(this);
  PopNormalImport = PopImport->addAction(Q(DbText("Import songs")));
  PoplImportMultitrack = PopImport->addAction(Q(DbText("Import song 'AUDIO MULTITRACK'")));
  connect(PopNormalImport, &QAction::triggered, this, &DataBaseW::NormalImport);
  connect(PoplImportMultitrack, &QAction::triggered, this, [this] { ImportMultitrack(this, false); });
  LabelItemSelections = Label(p, "Double CTRL :SELECT ITEM ACTIVE", 374, 2, 220);
  LabelItemSelections->hide();
  // The online sync's corner: its options at the end of the first row, the ID and the restore
  // above the rows, all inside the side panel of a 1024 pixel window.
  LabelIdSyncro = MakeIdSyncroLabels(p, {596, 2, 132, 18});
  toolX = 742;
  toolY = 22;
  cmdSyncOpt = tool("Opt", 36, "Web Database Syncronization Options", &DataBaseW::cmdSyncOpt_Click);
  toolX = 730;
  toolY = 0;
  CmdDownload = tool("Restore", 56, "Replace the database with its online copy and fetch its files",
                     &DataBaseW::CmdDownload_Click);

  FrameFilter = new QFrame(p);
  FrameFilter->setGeometry(6, 100, 360, 26);
  Label14_4 = Label(FrameFilter, "", 0, 4, 300);
  ButtonRemoveFilter = Button(FrameFilter, "X", 304, 2, 24);
  FrameFilter->hide();

  FrameSearch = new QFrame(this);
  FrameSearch->setObjectName("FrameSearch");
  FrameSearch->setFrameShape(QFrame::Box);
  // It lies over the grid: the rows must not show through its options.
  FrameSearch->setAutoFillBackground(true);
  FrameSearch->setGeometry(20, 120, 420, 110);
  titoloRic = new QLineEdit(FrameSearch);
  titoloRic->setGeometry(6, 6, 300, 22);
  for (int i = 0; i < 9; ++i) {
    OptionSearch[size_t(i)] = new QRadioButton(dbw::SearchOptions()[size_t(i)].caption, FrameSearch);
    OptionSearch[size_t(i)]->setGeometry(6 + (i % 5) * 82, 32 + (i / 5) * 22, 80, 20);
    connect(OptionSearch[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionSearch_Click(i); });
  }
  OptionSearch[8]->setText(Q(DbText("Favorites")));
  OptionSearch[0]->setChecked(true);
  CmdSearchFilter = Button(FrameSearch, Q(DbText("Field filter")), 6, 80, 110);
  CmdFindNext = Button(FrameSearch, ">>", 120, 80, 60);
  CMDokSrch = Button(FrameSearch, "OK", 184, 80, 60);
  FrameSearch->hide();

  connect(cmbFilterList, &UComboBox::Click, this, &DataBaseW::cmbFilterList_Click);
  connect(CmbFilterType, &UComboBox::Click, this, &DataBaseW::CmbFilterType_Click);
  connect(ComboVisual, &UComboBox::Click, this, &DataBaseW::ComboVisual_Click);
  connect(buttonFilterList, &KawButton::Click, this, &DataBaseW::buttonFilterList_Click);
  connect(Cmd_ALLsel, &KawButton::Click, this, &DataBaseW::Cmd_ALLsel_Click);
  connect(Cmd_resetSel, &KawButton::Click, this, &DataBaseW::Cmd_resetSel_Click);
  connect(CmdVisSel, &KawButton::Click, this, [this] { grid_->ShowOnlySelection(); });
  connect(Cmd_hideSel, &KawButton::Click, this, [this] { grid_->HideSelection(); });
  connect(CmdFind, &KawButton::Click, this, &DataBaseW::CmdFind_Click);
  connect(CmdSearchFilter, &KawButton::Click, this, &DataBaseW::CmdSearchFilter_Click);
  connect(CmdFindNext, &KawButton::Click, this, &DataBaseW::CmdFindNext_Click);
  connect(CMDokSrch, &KawButton::Click, FrameSearch, &QWidget::hide);
  connect(ButtonRemoveFilter, &KawButton::Click, this, &DataBaseW::ButtonRemoveFilter_Click);
  connect(CmdSetup, &KawButton::Click, this, &DataBaseW::CmdSetup_Click);
  connect(CmdClose, &KawButton::Click, this, &DataBaseW::CmdClose_Click);
  connect(OptionSelection, &QRadioButton::clicked, this, &DataBaseW::HideCellEditors);
  connect(OptionEdit, &QRadioButton::clicked, this, &DataBaseW::HideCellEditors);
}

void DataBaseW::BuildInfoAndWait() {
  FrameInfo = new QFrame(this);
  FrameInfo->setObjectName("FrameInfo");
  LabeldbTOTAL = Label(FrameInfo, "", 4, 2, 120);
  LabelShown = Label(FrameInfo, "", 128, 2, 170);
  LabelSelezionati = Label(FrameInfo, "", 302, 2, 150);
  LabelDBAdvice = Label(FrameInfo, Q(DbText("Database divided into pages!")), 456, 2, 190);
  LabelPrev = new QPushButton(Q(DbText("<<< Previous ")), FrameInfo);
  LabelPrev->setGeometry(650, 0, 100, 22);
  LabelNext = new QPushButton(Q(DbText("Next >>>")), FrameInfo);
  LabelNext->setGeometry(754, 0, 100, 22);
  LabelDBName = Label(FrameInfo, "", 860, 2, 300);
  LabelOthersInfo = Label(FrameInfo, "", 1164, 2, 220);
  for (QWidget* w : {static_cast<QWidget*>(LabelDBAdvice), static_cast<QWidget*>(LabelPrev),
                     static_cast<QWidget*>(LabelNext)}) {
    w->hide();
  }
  connect(LabelPrev, &QPushButton::clicked, this, [this] { grid_->ShowPrevGridPage(); });
  connect(LabelNext, &QPushButton::clicked, this, [this] { grid_->ShowNextGridPage(); });

  FrameWait = new QFrame(this);
  FrameWait->setObjectName("FrameWait");
  FrameWait->setFrameShape(QFrame::Box);
  FrameWait->setAutoFillBackground(true);
  FrameWait->resize(300, 90);
  LabelWait = Label(FrameWait, Q(DbText("Processing ") + "\n" + DbText(" Please wait ...")), 10, 6, 280, 40);
  LabelInfoWait = Label(FrameWait, "", 10, 48, 180);
  CMDSTOP = Button(FrameWait, "STOP", 200, 56, 80);
  connect(CMDSTOP, &KawButton::Click, this, &DataBaseW::CMDSTOP_Click);
  Label13 = Label(FrameWait, "-", 284, 2, 12);
  FrameWait->hide();
}

void DataBaseW::BuildListFrames() {
  // Frame k (0 copy, 1 move): a list chooser, its count, carry out and cancel.
  auto frame = [this](const char* caption, int k, UComboBox*& combo, KawButton*& ok, KawButton*& cancel) {
    auto* f = new QFrame(this);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    f->resize(300, 96);
    Label(f, Q(DbText(caption)), 8, 6, 200);
    combo = new UComboBox(f);
    combo->setGeometry(8, 28, 284, 22);
    LabelListTotSongs[size_t(k)] = Label(f, "", 8, 56, 140);
    ok = Button(f, "OK", 156, 62, 64);
    cancel = Button(f, "ESC", 228, 62, 64);
    connect(combo, &UComboBox::Click, this, [this, combo, k] {
      const int index = combo->ListIndex();
      if (index >= 0 && index < 40)
        LabelListTotSongs[size_t(k)]->setText(QString::number(SongListCounts()[size_t(index + 1)]) + " songs");
    });
    connect(cancel, &KawButton::Click, this, [this, f] { CloseListFrame(f); });
    f->hide();
    return f;
  };
  FrameCopyList = frame("Copy IN", 0, ListCombo3, Command4, Command3);
  FrameLISTA = frame("Move IN", 1, ListCombo2, CMDSpostaOK, CMDspostaEsc);
  connect(CMDSpostaOK, &KawButton::Click, this, &DataBaseW::CMDSpostaOK_Click);
  connect(Command4, &KawButton::Click, this, &DataBaseW::Command4_Click);
  disconnect(Command3, &KawButton::Click, this, nullptr);
  connect(Command3, &KawButton::Click, this, &DataBaseW::Command3_Click);

  FrameReplacePerc = new QFrame(this);
  FrameReplacePerc->setFrameShape(QFrame::Box);
  FrameReplacePerc->setAutoFillBackground(true);
  FrameReplacePerc->resize(420, 118);
  Label(FrameReplacePerc, Q(DbText("Replace part of the path / file name")), 8, 6, 400);
  auto field = [this](const char* caption, int y, int w) {
    Label(FrameReplacePerc, Q(DbText(caption)), 8, y + 2, 90);
    auto* edit = new QLineEdit(FrameReplacePerc);
    edit->setGeometry(100, y, w, 22);
    return edit;
  };
  TextOld = field("Change From:", 28, 312);
  TextNewP = field("A..New route", 56, 280);
  ButtonBrowse = Button(FrameReplacePerc, "...", 384, 56, 28);
  CommandReplaceOK = Button(FrameReplacePerc, "OK", 276, 86, 64);
  CommandReplaceESC = Button(FrameReplacePerc, "ESC", 348, 86, 64);
  connect(ButtonBrowse, &KawButton::Click, this, &DataBaseW::ButtonBrowse_Click);
  connect(CommandReplaceOK, &KawButton::Click, this, &DataBaseW::CommandReplaceOK_Click);
  connect(CommandReplaceESC, &KawButton::Click, this, &DataBaseW::CommandReplaceESC_Click);
  FrameReplacePerc->hide();
}

void DataBaseW::OpenListFrame(QFrame* frame, UComboBox* combo) {
  if (grid_->Model().Rows() <= 1) return;
  CountSonglistItem();
  combo->setListIndex(0);
  frame->move(DataGrid->x() / 2 + width() / 2 - frame->width() / 2, height() / 2 - frame->height() / 2);
  frame->show();
  frame->raise();
  DataGrid->setEnabled(false);
  grid_->Model().Redraw(false);
}

void DataBaseW::Framespostainlista() { OpenListFrame(FrameLISTA, ListCombo2); }
void DataBaseW::F_Copiainlista() { OpenListFrame(FrameCopyList, ListCombo3); }

void DataBaseW::CloseListFrame(QFrame* frame) {
  frame->hide();
  DataGrid->setEnabled(true);
  grid_->Model().Redraw(true);
  DataGrid->setFocus();
}

void DataBaseW::CMDSpostaOK_Click() {
  if (MoveToSongList(*grid_, ListCombo2->ListIndex() + 1, this)) CloseListFrame(FrameLISTA);
}

void DataBaseW::Command4_Click() {
  const int n = ListCombo3->ListIndex() + 1;
  if (RefuseBookingList(n, this) || n < 1) return;
  CloseListFrame(FrameCopyList);
  if (PlaylistImportPending) {
    PlaylistImportPending = false;
    ImportPlaylistIntoList(*grid_, playlist_, n, SongLists().SongListNames[size_t(n)], this);
  } else {
    DUPLICA(n);
  }
}

void DataBaseW::Command3_Click() {
  PlaylistImportPending = false;
  CloseListFrame(FrameCopyList);
}

void DataBaseW::ImportVpl() {
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowOpenDialog(this, "", "Karaoke player playlist (*.vpl)|*.vpl");
  if (!path || path->empty()) return;
  std::optional<std::vector<VplEntry>> entries = ReadVplPlaylist(*path);
  if (!entries) {
    DialogBox().QueryEx(this, DbText("Invalid .vpl or empty list"), DbText("Error!"), DialogBox().OKOnly(), 0, false);
    return;
  }
  playlist_ = std::move(*entries);
  DialogBox().QueryEx(this,
                      DbText("Total number of files in the .vpl list") + " (karaoke player): " +
                          std::to_string(playlist_.size()),
                      DbText("Info"), DialogBox().OKOnly(), 0, false);
  PlaylistImportPending = true;
  ListCombo3->setListIndex(std::max(0, RememberedImportChoices().ImportTargetList - 1));
  FrameCopyList->move((width() - FrameCopyList->width()) / 2 + DataGrid->x() / 2, (height() - FrameCopyList->height()) / 2);
  FrameCopyList->show();
  FrameCopyList->raise();
  DataGrid->setEnabled(false);
  grid_->Model().Redraw(false);
}

void DataBaseW::ConnectGrid() {
  dbw::DatabaseGrid* g = grid_.get();
  dbw::DatabaseGridModel* m = &g->Model();
  connect(g, &dbw::DatabaseGrid::WaitShown, this, [this](const std::string& t) {
    LabelInfoWait->setText(Q(t));
    FrameWait->show();
    FrameWait->raise();
    FrameWait->repaint();
  });
  connect(g, &dbw::DatabaseGrid::WaitHidden, FrameWait, &QWidget::hide);
  connect(g, &dbw::DatabaseGrid::GridShown, DataGrid, &QWidget::setVisible);
  connect(g, &dbw::DatabaseGrid::TotalShown, this, [this](const std::string& t) { LabeldbTOTAL->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::OthersInfoShown, this, [this](const std::string& t) { LabelOthersInfo->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::ShownCountShown, this, [this](const std::string& t) { LabelShown->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::SelectedCountShown, this,
          [this](const std::string& t) { LabelSelezionati->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::PageLabelsSet, this, [this](bool advice, bool previous, bool next) {
    LabelDBAdvice->setVisible(advice);
    LabelPrev->setVisible(previous);
    LabelNext->setVisible(next);
  });
  connect(g, &dbw::DatabaseGrid::SearchShown, this, [this](bool on, const std::string& caption) {
    Label14_4->setText(Q(caption));
    FrameFilter->setVisible(on);
    FrameSearch->hide();
  });
  connect(g, &dbw::DatabaseGrid::FiltersShown, this, [this](int list, int type) {
    State().FilterEventsBlocked = true;  // shown, not chosen: no query of their own
    cmbFilterList->setListIndex(list);
    CmbFilterType->setListIndex(type);
    State().FilterEventsBlocked = false;
  });
  connect(g, &dbw::DatabaseGrid::EditorsHideRequested, this, &DataBaseW::HideCellEditors);
  connect(g, &dbw::DatabaseGrid::PreviewRefreshRequested, this, &DataBaseW::ShowRowInPreview);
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
    HideCellEditors();
    editcell();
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
  connect(&ev, &songdb::SongDbEvents::DatabaseNameShown, this,
          [this](const std::string& name) { LabelDBName->setText(Q(name)); });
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
  if (CurrentSyncroId().empty()) LookupSyncId();
  ShowIdSyncro(LabelIdSyncro, CurrentSyncroId());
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
  for (UComboBox* box : {ListCombo2, ListCombo3}) fill(box, dbw::ChooserListEntries(names));
  for (QComboBox* box : {ListCombo}) {
    box->clear();
    for (const std::string& e : dbw::ChooserListEntries(names)) box->addItem(Q(e));
    box->setCurrentIndex(-1);
  }
  if (partial) return;
  fill(CmbFilterType, dbw::TypeFilterEntries());
  CmbFilterType->setListIndex(0);
  fill(ComboVisual, dbw::DisplayModeEntries());
  ComboVisual->InnerList->setCurrentIndex(-1);  // no mode chosen: no click either
  ComboVisual->setText("<select>");
  KeyCombo->clear();
  for (const std::string& e : dbw::KeyEntries()) KeyCombo->addItem(Q(e));
  KeyCombo->setCurrentIndex(-1);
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

// ---- side panel

void DataBaseW::cmbFilterList_Click() {
  if (State().FilterEventsBlocked) return;
  State().ItemSelectMode = false;
  grid_->ClearSelectionMarks();
  const int entry = cmbFilterList->ListIndex();
  // The list chosen here is where the next import goes.
  if (entry > 0 && entry != 10) RememberedImportChoices().ImportTargetList = entry;
  State().SelectionFilterActive = false;
  buttonFilterList->setValue(0);
  grid_->Filters().ListEntry = std::max(0, entry);
  grid_->Filters().MultiList = false;
  RefreshList("");
  if (DataGrid->isVisible() && DataGrid->isEnabled()) DataGrid->setFocus();
}

void DataBaseW::CmbFilterType_Click() {
  if (State().FilterEventsBlocked) return;
  State().SelectionFilterActive = false;
  State().ItemSelectMode = false;
  grid_->ClearSelectionMarks();
  grid_->Filters().TypeEntry = std::max(0, CmbFilterType->ListIndex());
  RefreshList("");
  if (DataGrid->isVisible() && DataGrid->isEnabled()) DataGrid->setFocus();
}

void DataBaseW::buttonFilterList_Click() {
  setUpdatesEnabled(false);
  if (buttonFilterList->Value() == 1) {
    std::string& set = State().ListFilterSet;
    if (set.empty()) {
      const int shown = cmbFilterList->ListIndex();
      if (shown <= 0) {
        for (int n = 1; n <= 40; ++n) set += (n > 1 ? "," : "") + std::to_string(n);
      } else {
        set = std::to_string(shown);
      }
    }
    // Just below the button, in the window's own coordinates: no screen position is needed.
    const QPoint at = buttonFilterList->mapTo(this, QPoint(0, buttonFilterList->height()));
    const std::string result = SlistFilterWindow::ShowCheckList(this, set, at, SongLists().SongListNames);
    if (!result.empty() && result != "0") {
      set = result;
      cmbFilterList->setText("<filtered>");
      grid_->Filters().MultiList = true;
      RefreshList("");
    } else {
      buttonFilterList->setValue(0);
    }
  } else {
    cmbFilterList_Click();
    const int entry = cmbFilterList->ListIndex();
    cmbFilterList->setText(entry <= 0 ? Q(DbText("All song lists")) : cmbFilterList->InnerList->itemText(entry));
  }
  setUpdatesEnabled(true);
}

void DataBaseW::ComboVisual_Click() {
  if (grid_->Model().Cols() < 16) return;
  const int mode = ComboVisual->ListIndex();
  if (mode >= 0 && mode <= 2) {
    const auto& widths = dbw::DisplayModeWidths(mode);
    for (int c = 0; c < dbw::kGridColumns; ++c) grid_->Model().SetColWidth(c, widths[size_t(c)]);
  }
  DataGrid->setFocus();
  RefreshList("");
}

int DataBaseW::SearchOptionChosen() const {
  for (int i = 0; i < 9; ++i) {
    if (OptionSearch[size_t(i)]->isChecked()) return i;
  }
  return 0;
}

void DataBaseW::OptionSearch_Click(int index) {
  const char* fixed = dbw::SearchOptions()[size_t(index)].fixedText;
  if (*fixed) titoloRic->setText(fixed);
  titoloRic->setEnabled(*fixed == 0);
  CmdFindNext->setEnabled(index <= 5);
}

void DataBaseW::CmdSearchFilter_Click() {
  const int option = SearchOptionChosen();
  cmbFilterList->setListIndex(0);
  CmbFilterType->setListIndex(0);
  grid_->Search(option, titoloRic->text().toStdString());
}

void DataBaseW::ButtonRemoveFilter_Click() {
  titoloRic->clear();
  CmdSearchFilter_Click();
}

void DataBaseW::CmdFind_Click() {
  if (FrameSearch->isVisible()) {
    CmdFindNext_Click();
    return;
  }
  FrameSearch->show();
  FrameSearch->raise();
  if (titoloRic->isEnabled()) titoloRic->setFocus();
  const char* fixed = dbw::SearchOptions()[size_t(SearchOptionChosen())].fixedText;
  if (*fixed) titoloRic->setText(fixed);
  titoloRic->selectAll();
}

void DataBaseW::CmdFindNext_Click() {
  const int option = SearchOptionChosen();
  const int col = option <= 4 ? dbw::kColTitle : option == 5 ? dbw::kColGenre : 0;
  const std::string text = titoloRic->text().toStdString();
  if (text.empty()) return;
  dbw::DatabaseGridModel& m = grid_->Model();
  if (const int row = grid_->FindNextInGrid(text, m.Row(), col); row > 0) {
    m.SetCol(col);
    m.SetRow(row);
    m.SetTopRow(row);
    DataGrid->setFocus();
    grid_->MoveRowHighlight();
  }
  ShowRowInPreview();
}

void DataBaseW::Cmd_resetSel_Click() {
  grid_->ResetSelection();
  cmd_selONOFF->setValue(0);
}

void DataBaseW::CmdSetup_Click() {
  // The audience window closes first; its menu entries follow it.
  if (Ui().KarMonitorOpen && MenuCommand) MenuCommand("KaraMon");
  DBSetupW setup(*this);
  setup.exec();
}

void DataBaseW::CmdClose_Click() {
  if (DialogBox().QueryEx(this, DbText("Return to the 'Performance' screen?"), DbText("Warning!"), DialogBox().YesNo(), 0,
                          false) == 1) {
    close();
  }
}

void DataBaseW::CMDSTOP_Click() {
  ImportStopRequested = true;
  ScanStopRequested = true;
  StopRequested = true;
  ActiveDownloadId = 0;
}

void DataBaseW::mousePause() {
  setCursor(Qt::WaitCursor);
  LabelInfoWait->clear();
  FrameWait->show();
  FrameWait->raise();
  FrameWait->repaint();
}

void DataBaseW::mouseReady() {
  unsetCursor();
  LabelInfoWait->clear();
  FrameWait->hide();
}

// ---- frame

void DataBaseW::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void DataBaseW::Form_Resize() {
  // A drag of the window's edge lays out once, when the button is released.
  if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
    resizePending_ = true;
    TimerResize->start();
    return;
  }
  TimerResize->stop();
  if (isMinimized()) return;
  const int w = width(), h = height();
  const int explorer = Twips(explorerWidth_);
  Frame1->move(0, 0);
  Frame1->Place(Frame1->width(), h);
  PictureExplorerScroll->setGeometry(Frame1->ExplorerWide ? Frame1->width() : explorer, 0, 4, h);
  const int left = explorer + 4;
  const int preview = 250;
  FrameStatusDB->setGeometry(left, 0, w - left, 130);
  Frame2->setGeometry(w - preview, 130, preview, h - 130);
  FrameInfo->setGeometry(left, h - 26, w - left - preview, 26);
  DataGrid->setGeometry(left, 130, w - left - preview, h - 130 - 26);
  FrameWait->move(w / 2 - FrameWait->width() / 2, h / 2 - FrameWait->height() / 2 - FrameWait->height());
}

void DataBaseW::SplitterMoved(int x) {
  // Kept clear of both edges so neither side can vanish.
  if (x <= 15 || x >= width() - 150) return;
  explorerWidth_ = forms::ToTwips(x);
  PictureExplorerScroll->move(x, 0);
}

void DataBaseW::PictureExplorerScroll_MouseUp() {
  if (forms::ToTwips(width()) - explorerWidth_ <= 100) return;
  Frame1->SetWide(explorerWidth_ >= 3466);
  Frame1->Place(Twips(explorerWidth_), Frame1->height());
  Form_Resize();
}

void DataBaseW::Command2_Click() {
  if (grid_->Model().Row() > 0) DELETE_fromDB();
  TextFlex->hide();
  dbw::DatabaseGridModel& m = grid_->Model();
  m.SetCol(State().HighlightedCol);
  if (State().HighlightedRow != 0 && State().HighlightedRow < m.Rows()) m.SetRow(State().HighlightedRow);
  State().SelectionList.clear();
  DataGrid->setFocus();
}

void DataBaseW::CmdSongList_Click() {
  if (!OpenSongListEditor) return;
  CmdSongList->hide();
  setCursor(Qt::WaitCursor);
  OpenSongListEditor();
  CmdSongList->show();
  unsetCursor();
}

void DataBaseW::DELETE_fromDB() { dbw::DELETE_fromDB(*grid_, this); }
void DataBaseW::REMOVE_fromDB() { dbw::REMOVE_fromDB(*grid_, this); }

void DataBaseW::CommandSvuota_Click() {
  TextFlex->hide();
  dbw::DeleteShownRecords(*grid_, this);
}
void DataBaseW::COPYFILE() {
  grid_->Model().Redraw(false);
  const bool update = DialogBox().QueryEx(this, DbText("Update the database with the new path?"), DbText("Warning!"),
                                          DialogBox().YesNo(), 0, false) == 1;
  dbw::CopySongFiles(*grid_, BrowseForFolder(80, this), update, this);
  grid_->Model().Redraw(true);
}

void DataBaseW::FileMove() {
  grid_->Model().Redraw(false);
  const std::string question =
      DbText("Move files and update databases? ") + "\r\n" +
      DbText(" NB. The file will be physically moved from its position and an eventual reference from another program "
             "may no longer be valid ") +
      "\r\n" + DbText(" Continue only if you are fully aware otherwise choose No");
  if (DialogBox().QueryEx(this, question, DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1) {
    dbw::MoveSongFiles(*grid_, BrowseForFolder(80, this), true, this);
  }
  grid_->Model().Redraw(true);
}

void DataBaseW::CmdReplacePerc_Click() {
  dbw::DatabaseGridModel& m = grid_->Model();
  if (m.Row() < 1) return;
  m.Redraw(false);
  const bool several = !dbw::SelectionEmpty(grid_->State().SelectionList);
  const QString file = Q(m.TextMatrix(m.Row(), dbw::kColFile));
  TextOld->setText(several ? QStringLiteral("/") : file);
  TextNewP->setText(several ? QStringLiteral("/") : file);
  ButtonBrowse->setVisible(!several);
  FrameReplacePerc->move(width() / 2 - FrameReplacePerc->width() / 2, FrameReplacePerc->y());
  FrameReplacePerc->show();
  FrameReplacePerc->raise();
}

void DataBaseW::ButtonBrowse_Click() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  const std::string file = m.TextMatrix(m.Row(), dbw::kColFile);
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, file, dbw::ChooserFilterFor(file));
  if (chosen && !chosen->empty()) TextNewP->setText(Q(*chosen));
}

void DataBaseW::CommandReplaceOK_Click() {
  dbw::REPPERC_fromDB(*grid_, TextNewP->text().toStdString(), TextOld->text().toStdString());
  CloseListFrame(FrameReplacePerc);
}

void DataBaseW::CommandReplaceESC_Click() { CloseListFrame(FrameReplacePerc); }

void DataBaseW::RestoreAndScanFiles(int16_t field) {
  const int column = field == 1 ? dbw::kColMedia : field == 2 ? dbw::kColTextFile : dbw::kColFile;
  const char* name = field == 1 ? "Media" : field == 2 ? "TextFile" : "File";
  const std::string question = DbText("Are you sure you want to scan the subfolders? ") + "\r\n" +
                               DbText(" NB. Choose a folder with few subfolders otherwise the function may take a long time!");
  if (DialogBox().QueryEx(this, question, DbText("Field operation: ") + name, DialogBox().YesNo(), 0, false) != 1) return;
  dbw::RescanSelectedPaths(
      *grid_, column, [this] { return BrowseForFolder(80, this); }, [] { QApplication::processEvents(); }, this);
}

void DataBaseW::CHECK_FILE() { dbw::CHECK_FILE(*grid_, this); }

void DataBaseW::UsaNomeComeTitolo() { dbw::UsaNomeComeTitolo(*grid_, this); }

void DataBaseW::CmdUseName_Click() {
  if (DialogBox().QueryEx(this, DbText("Use file name as title?"), DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1)
    UsaNomeComeTitolo();
}

void DataBaseW::TitleToUppercase(uint8_t mode) { dbw::TitleToUppercase(*grid_, mode, this); }

void DataBaseW::SplitFields(uint8_t order) { dbw::SplitFields(*grid_, order, this); }
void DataBaseW::MergeFields(uint8_t order) { dbw::MergeFields(*grid_, order, this); }

void DataBaseW::MultiAggiornaCampo(const std::string& value, const std::string& field) {
  dbw::MultiAggiornaCampo(*grid_, value, field, this);
  FrameMute->hide();
  DataGrid->setFocus();
}

void DataBaseW::getFolderInfo(int32_t target) { dbw::getFolderInfo(*grid_, target, this); }

void DataBaseW::Open_inexplorer() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  if (m.Row() < 1) return;
  ShowFileInFolder(m.TextMatrix(m.Row(), dbw::kColFile));
  showMinimized();
}

void DataBaseW::CommandOrph_Click() {
  auto* tools = new DataBaseF(this);
  tools->setAttribute(Qt::WA_DeleteOnClose);
  tools->ShowOrphanFrame(*grid_);
  tools->show();
}

void DataBaseW::CmdReport_Click() {
  if (ShowReportMenu) ShowReportMenu(CmdReport->mapToGlobal(QPoint(0, CmdReport->height())));
}

void DataBaseW::CmdDuplicati_Click() {
  auto* finder = new FormDuplicati(*grid_, this);
  finder->setAttribute(Qt::WA_DeleteOnClose);
  finder->SaveDatabase = [] { dbw::salvaDB(); };
  finder->show();
}

void DataBaseW::DUPLICA(int32_t targetList) { dbw::DUPLICA(*grid_, targetList, this); }

void DataBaseW::ADD_Click() { PopImport->popup(QCursor::pos()); }

void DataBaseW::NormalImport() { Frame1->NormalImport(); }

void DataBaseW::closeEvent(QCloseEvent* e) {
  std::array<int32_t, 19> widths{};
  for (int c = 0; c < dbw::kGridColumns; ++c) widths[size_t(c)] = grid_->Model().ColWidth(c);
  Ui().DatabaseColumnWidths = widths;
  dbw::Form_Unload();
  QWidget::closeEvent(e);
}

void DataBaseW::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The first activation of a run offers to open a database or to save one.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) dbw::Form_Activate();
}

// ---- keys and mouse

bool DataBaseW::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PictureExplorerScroll && e->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->buttons() & Qt::LeftButton) SplitterMoved(PictureExplorerScroll->mapTo(this, m->position().toPoint()).x());
    return false;
  }
  if (watched == PictureExplorerScroll && e->type() == QEvent::MouseButtonRelease) {
    PictureExplorerScroll_MouseUp();
    return false;
  }
  if (watched == Label13 && e->type() == QEvent::MouseButtonRelease) {
    showMinimized();
    return true;
  }
  if (watched == LabelItemSelections && e->type() == QEvent::MouseButtonPress) {
    State().ItemSelectMode = false;
    LabelItemSelections->hide();
    return true;
  }
  if (watched == DataGrid->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    const int shift = forms::ShiftMask(m->modifiers());
    const bool menu = m->button() == Qt::RightButton ||
                      (m->button() == Qt::LeftButton && shift == kCtrl && !State().ItemSelectMode);
    if (menu && ShowGridMenu) {
      const QModelIndex at = DataGrid->indexAt(m->position().toPoint());
      if (at.isValid()) DataGrid->setCurrentIndex(at);
      ShowGridMenu(m->globalPosition().toPoint());
      return true;
    }
    return false;
  }
  if (watched == DataGrid->viewport() && e->type() == QEvent::MouseMove &&
      (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
    DataGrid_DragTo(DataGrid->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row() + 1);
    return false;
  }
  if (watched == DataGrid->viewport() && e->type() == QEvent::Wheel) {
    const int rotation = static_cast<QWheelEvent*>(e)->angleDelta().y();
    QScrollBar* bar = DataGrid->verticalScrollBar();
    if (rotation != 0) bar->setValue(bar->value() + (rotation > 0 ? -5 : 5));
    return true;
  }
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // Once per key: at the control that gets it first (the window itself when none has the focus).
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  if (!w || w->window() != this || w != first) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  const int shift = forms::ShiftMask(k->modifiers());
  if (e->type() == QEvent::KeyRelease) {
    if (shift == 0) State().RangeKeyHeld = false;
    return false;
  }
  if (Form_KeyDown(k->key(), shift)) return true;
  if (std::find(muteCh.begin(), muteCh.end(), watched) != muteCh.end()) {
    // A key on a box closes the frame and keeps the cell as it was.
    dbw::DatabaseGridModel& m = grid_->Model();
    m.SetRow(editorRow_);
    m.SetCol(dbw::kColChOff);
    AGGIORNACampo(dao::Value(m.TextMatrix(editorRow_, dbw::kColChOff)));
    HideCellEditors();
    m.Redraw(true);
    return true;
  }
  if (watched == TextFlex) {
    switch (k->key()) {
      case Qt::Key_Return: case Qt::Key_Enter:
        CommitTextEditor();
        TextFlex->hide();
        return true;
      case Qt::Key_Escape:
        editors_.EditCancelled = true;
        TextFlex->hide();
        DataGrid->setFocus();
        return true;
      case Qt::Key_Down: MoveTextEditor(1); return true;
      case Qt::Key_Up: MoveTextEditor(-1); return true;
      default: return false;
    }
  }
  if (watched == titoloRic && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)) {
    if (k->key() == Qt::Key_Escape) FrameSearch->hide();
    else CmdFindNext_Click();
    return true;
  }
  if (watched == DataGrid) return DataGrid_KeyDown(k->key(), shift);
  return false;
}

bool DataBaseW::Form_KeyDown(int key, int shift) {
  dbw::DatabaseWindowState& s = State();
  s.ItemSelectMode = false;
  if (shift == kCtrl) {
    const int64_t now = NowMs();
    if (lastCtrlTick_ - now <= -500) lastCtrlTick_ = now;
    else s.ItemSelectMode = true;
  }
  if (shift == kShift) s.RangeKeyHeld = true;
  bool handled = false;
  if (shift == (kCtrl | kAlt) && key == Qt::Key_P) {
    close();
    return true;
  }
  if ((shift == kCtrl && key == Qt::Key_K) || (shift == kShift && key == Qt::Key_C)) {
    if (MenuCommand) MenuCommand(key == Qt::Key_K ? "KaraMon" : "PopChdBarMon");
    s.ItemSelectMode = false;
    handled = true;
  }
  if (key == Qt::Key_F3) {
    CmdFind_Click();
    if (shift == kCtrl) CmdSearchFilter_Click();
    handled = true;
  }
  if (key == Qt::Key_Escape) {
    FrameSearch->hide();
    grid_->UnselectCurrentRow();
    s.RangeKeyHeld = false;
    ScanStopRequested = true;
    // The frames close as their cancel buttons close them: the grid comes back with them.
    if (FrameCopyList->isVisible()) Command3_Click();
    for (QFrame* f : {FrameLISTA, FrameReplacePerc}) {
      if (f->isVisible()) CloseListFrame(f);
    }
  }
  if (shift == kCtrl && key == Qt::Key_I) {
    Frame1->CmdImport_Click();
    handled = true;
  }
  if (shift == (kCtrl | kShift) && key == Qt::Key_D) {
    RunSqlBox(DialogBox().InputQueryEx(this, "", "Query SQL", "", DialogBox().OKCancel(), 0, false));
    handled = true;
  }
  LabelItemSelections->setVisible(s.ItemSelectMode);
  return handled;
}

bool DataBaseW::DataGrid_KeyDown(int key, int shift) {
  switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter:
      if (OptionEdit->isChecked()) DataGrid_Click();
      else vbkPlay_Click();
      return true;
    case Qt::Key_Escape:
      if (!OptionEdit->isChecked()) vbkSTOP_Click();
      return true;
    case Qt::Key_Delete:
      if (shift == 0) RemoveContents();
      if (shift == kCtrl) Command2_Click();
      return true;
    case Qt::Key_A:
      if (shift != kCtrl) return false;
      Cmd_ALLsel_Click();
      return true;
    case Qt::Key_C:
      if (shift != kCtrl) return false;
      CopyCell();
      return true;
    case Qt::Key_E:
      HideCellEditors();
      editcell();
      return true;
    case Qt::Key_N:
      if (shift != kCtrl) return false;
      Cmd_resetSel_Click();
      return true;
    case Qt::Key_V:
      if (shift != kCtrl) return false;
      PasteCell();
      return true;
    default: return false;
  }
}

void DataBaseW::DataGrid_DragTo(int row) {
  dbw::DatabaseWindowState& s = State();
  dbw::DatabaseGridModel& m = grid_->Model();
  if (cmd_selONOFF->Value() == 1 || s.ItemSelectMode) {
    if (row < 1 || row >= m.Rows()) return;
    m.Redraw(false);
    m.SetRow(row);
    grid_->AddRowToSelection(row);
    m.SetCol(dbw::kColId);
    DataGrid->horizontalScrollBar()->setValue(0);
    m.Redraw(true);
  } else if (!s.SelectionList.empty()) {
    grid_->ClearSelectionMarks();
  }
}

void DataBaseW::SortByCurrentColumn(bool descending, bool bySongList) {
  dbw::DatabaseGridModel& m = grid_->Model();
  if (m.Col() < 1) return;
  DbWindowOptions().SortColumn = m.Col();
  std::string first = m.Header(m.Col()), second = bySongList ? "Songlist" : "",
              direction = descending ? " Desc" : "";
  grid_->ordinaDB(first, second, direction);
}

void DataBaseW::RunSqlBox(const std::string& sql) {
  if (sql.size() <= 3) return;
  try {
    std::string head = sql.substr(0, 6);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (head == "SELECT") {
      // A query runs read-only; the grid shows the records whose IDs it gives first.
      auto db = dao::Database::Open(GetDatabasePath(true), true);
      std::vector<int64_t> ids;
      db->ForEachRow(sql, {}, [&](const dao::RowView& row) {
        if (!row.IsNull(0)) ids.push_back(row.Long(0));
        return true;
      });
      grid_->Model().SetQueryIds(std::move(ids));
      grid_->Fill_DB_GRID();
      return;
    }
    const std::string path = GetDatabasePath(true);
    const std::string copy = path + ".before-sql";
    if (DialogBox().QueryEx(this,
                            DbText("The statement changes the database. A copy of it is kept as") + " " + copy +
                                "\r\n" + DbText("Run it?"),
                            DbText("Warning!"), DialogBox().YesNo(), 0, false) != 1) {
      return;
    }
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    if (!DbControls().Data1.HasDatabase()) DbControls().Data1.Refresh();
    DbControls().Data1.GetDatabase()->Execute(sql);
    RefreshList("");
  } catch (const dao::DaoError& e) {
    DialogBox().Query(std::string(e.what()) + " " + std::to_string(e.number), "OK", "", 0);
  } catch (const std::exception& e) {
    DialogBox().Query(std::string(e.what()) + " " + std::to_string(CurrentFailureNumber()), "OK", "", 0);
  }
}

}  // namespace tb
