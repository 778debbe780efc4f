#include "songs/view/media_explorer_ctl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTableView>

#include <algorithm>
#include <filesystem>

#include "controls/folder_picker.h"
#include "controls/window_effects.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "core/waiting_view.h"
#include "karaoke/display_frame.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_file_classification.h"
#include "songdb/song_file_info.h"
#include "songdb/song_record_maintenance.h"
#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/disk_search.h"
#include "songs/file_locations.h"
#include "songs/generic_loader.h"
#include "songs/media_f10_lists.h"
#include "songs/media_row_files.h"
#include "songs/song_grid.h"
#include "songs/song_road.h"
#include "video/video_windows.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr int kPaneWidth = 210;
constexpr int kBottomHeight = 30;
constexpr int kImportLimit = 2000;
constexpr int kWheelLines = 5;
constexpr int kSplitterWidth = 4;

// The grid opens its cell editors by itself only in the key shift and note columns, and there
// only for a click or a printable character; the title is edited by a rename alone.
class MediaGridView : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (trigger == AllEditTriggers) return QTableView::edit(index, trigger, event);
    if (index.column() != 2 && index.column() != 3) return false;
    if (trigger == AnyKeyPressed) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      const char16_t c = text.size() == 1 ? text.front().unicode() : 0;
      if (!((c >= 33 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122))) return false;
    }
    return QTableView::edit(index, trigger, event);
  }
};
constexpr std::array<int32_t, kMediaColumns> kDefaultColumnWidths{42, 280, 52, 220, 1000};

const char* const kDeletionWarning =
    "Remove files from disk and delete them (s) from the database? \r\n NB. The file will be physically deleted "
    "from the computer / hard disk and can no longer be restored. \r\n Continue only if you are fully aware "
    "otherwise choose No";

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetFontSize(QWidget* w, int points) {
  QFont f = w->font();
  f.setPointSize(points);
  w->setFont(f);
  if (auto* table = qobject_cast<QTableView*>(w)) table->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

QPushButton* Button(QWidget* parent, const char* caption, bool checkable = false) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setCheckable(checkable);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

void PumpEvents() { QApplication::processEvents(); }

QString SearchPlaceholder() { return Q("{" + Tx("search_by_title", "Search by title") + "}"); }

}  // namespace

MediaExplorerCtl::MediaExplorerCtl(MediaExplorerHooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)), paneWidth_(kPaneWidth) {
  setObjectName("MediaExplorer");
  // A light panel of its own, whatever the main window's colours around it.
  setAttribute(Qt::WA_StyledBackground);
  // The text boxes turn black while they have the keys; the F10 file list turns white.
  setStyleSheet("#MediaExplorer { background: rgb(236,236,236); } #PictureExplorerScroll { background: rgb(176,176,176); } "
                "QLabel, QCheckBox { color: black; } "
                "#titoloRic, #TextF10Name { background: rgb(128,128,128); color: white; } "
                "#titoloRic:focus, #TextF10Name:focus { background: black; } "
                "#FileF10 { background: rgb(194,207,211); } #FileF10:focus { background: white; }");
  Frame1 = new QFrame(this);
  Frame1->setFrameShape(QFrame::StyledPanel);
  auto* title = new QLabel(Q(Tx("media_explorer", "Media Explorer")), Frame1);
  title->setGeometry(6, 2, 120, 18);
  Drive1 = new QComboBox(Frame1);
  Drive1->setGeometry(6, 22, kPaneWidth - 12, 22);
  Dir1 = new QListWidget(Frame1);
  for (int i = 0; i < kTypeBoxCount; ++i) {
    auto* box = new QCheckBox(kTypeBoxCaptions[static_cast<size_t>(i)], Frame1);
    box->setGeometry(6 + (i % 4) * 50, 0, 50, 18);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QCheckBox::clicked, this, [this] { Check_TipoFile_Click(); });
    connect(box, &QCheckBox::customContextMenuRequested, this, [this, i] { SoloTypeFilter(i); });
    Check_TipoFile[static_cast<size_t>(i)] = box;
  }
  CmdRefresh = Button(Frame1, "Refresh");
  static const char* const kFontCaptions[] = {"A/a", "a/A"};
  for (int i = 0; i < 4; ++i) {
    cmdFont[static_cast<size_t>(i)] = Button(i < 2 ? static_cast<QWidget*>(this) : Frame1, kFontCaptions[i % 2]);
    connect(cmdFont[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
  }
  cmdFont[2]->setToolTip("Font zoom -");
  cmdFont[3]->setToolTip("Font zoom +");
  for (int i = 0; i < 2; ++i) {
    CmdFav[static_cast<size_t>(i)] = Button(i == 0 ? static_cast<QWidget*>(Frame1) : nullptr, "Favorites");
    CmdAddFav[static_cast<size_t>(i)] = Button(i == 0 ? static_cast<QWidget*>(Frame1) : nullptr, "+");
    CmdDelFav[static_cast<size_t>(i)] = Button(i == 0 ? static_cast<QWidget*>(Frame1) : nullptr, "-");
  }

  Frame3 = new QFrame(this);
  Frame3->setFrameShape(QFrame::StyledPanel);
  Frame3->hide();
  auto* f10Title = new QLabel("F10 List Explorer", Frame3);
  f10Title->setGeometry(6, 2, 150, 18);
  TextF10Name = new QLineEdit("New_F10List", Frame3);
  TextF10Name->setObjectName("TextF10Name");
  FileF10 = new QListWidget(Frame3);
  FileF10->setObjectName("FileF10");
  LabelF10dir = new QLabel("../USER", Frame3);
  CmdNew = Button(Frame3, "New");
  ButtonSaveF10 = Button(Frame3, "Save");
  ButtonDelF10 = Button(Frame3, "Delete");
  ButtonOpenF10Dir = Button(Frame3, "...");
  ButtonOpenF10Dir->setToolTip("F10 list folder");
  Button6 = Button(Frame3, "USER");
  Button6->setToolTip("USER folder");
  FileF10->viewport()->installEventFilter(this);
  FileF10->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    for (auto* list : {&CmdFav, &CmdAddFav, &CmdDelFav}) {
      QPushButton* b = (*list)[static_cast<size_t>(i)];
      if (i == 1) b->setParent(Frame3);
    }
    connect(CmdAddFav[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { CmdAddFav_Click(i); });
    connect(CmdFav[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { CmdFav_Click(i); });
    connect(CmdDelFav[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { CmdDelFav_Click(i); });
  }

  titoloRic = new QLineEdit(this);
  titoloRic->setObjectName("titoloRic");
  titoloRic->setPlaceholderText(SearchPlaceholder());
  CmdFindNext = Button(this, ">>");
  CmdFindNext->setToolTip("Find Next (TAB)");
  titoloRic->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = ButtonSearchMode[static_cast<size_t>(i)] = Button(this, i == 0 ? "file" : "dir", true);
    b->setToolTip(i == 0 ? "search for files" : "search for directory/folders");
    connect(b, &QPushButton::clicked, this, [this] { ButtonSearchMode_Click(); });
  }
  Check_ScanSubDir = Button(this, "Scan Subfolders", true);
  CmdStopScan = Button(this, "Stop");
  LabelAnalize = new QLabel(this);
  LabelCountSelect = new QLabel("Selected : 0", this);
  LabelCountSelect->hide();

  Flex_Media = new MediaGridView(this);
  Flex_Media->setModel(&grid_);
  Flex_Media->setSelectionMode(QAbstractItemView::SingleSelection);
  Flex_Media->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  grid_.SetCellCommit([this](int row, int col, const std::string& text) {
    SetCurrentRow(row);
    CommitCell(col, text);
  });
  Flex_Media->verticalHeader()->hide();
  Flex_Media->verticalHeader()->setDefaultSectionSize(20);
  Flex_Media->horizontalHeader()->setStretchLastSection(true);
  Flex_Media->installEventFilter(this);
  Flex_Media->viewport()->installEventFilter(this);
  Flex_Media->horizontalHeader()->viewport()->installEventFilter(this);
  ShowHeaderColour();
  PictureExplorerScroll = new QWidget(this);
  PictureExplorerScroll->setObjectName("PictureExplorerScroll");
  PictureExplorerScroll->setAttribute(Qt::WA_StyledBackground);
  PictureExplorerScroll->setCursor(Qt::SplitHCursor);
  PictureExplorerScroll->installEventFilter(this);
  for (int i = 0; i < 2; ++i) {
    QPushButton* b = ButtonMove[static_cast<size_t>(i)] = Button(this, i == 0 ? "Up" : "Down");
    b->setToolTip(i == 0 ? "Move UP" : "Move down");
    connect(b, &QPushButton::clicked, this, [this, i] { ButtonMove_Click(i); });
    // The row stands out in red while the button is held.
    connect(b, &QPushButton::pressed, this, [this] {
      SetSelectionColour(Qt::red);
      Flex_Media->setFocus();
    });
    connect(b, &QPushButton::released, this, [this] { SetSelectionColour(SystemHighlight()); });
  }

  FrameBottom = new QFrame(this);
  ButtonOpenF10 = Button(FrameBottom, "MODE PLAYLISTS F10");
  Discard = Button(FrameBottom, "X");
  CmdImport = Button(FrameBottom, "Import");
  cmdPrenota = Button(FrameBottom, "Book");
  ButtonToF10 = Button(FrameBottom, "ADD to F10");
  cmdPlayNext = Button(FrameBottom, "Play next");
  cmdAuto = Button(FrameBottom, "Auto NEXT", true);
  cmd_selONOFF = Button(FrameBottom, "Sel", true);
  cmd_selONOFF->setToolTip("Multiselection ON/OFF");
  LabelTotal = new QLabel("Tot : 0", FrameBottom);
  LabelPerc = new QLabel(FrameBottom);
  int x = 2;
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonOpenF10, Discard, CmdImport, cmdPrenota, ButtonToF10,
                                                    cmdPlayNext, cmdAuto, cmd_selONOFF, LabelTotal}) {
    const int width = w == ButtonOpenF10 ? 150 : w == Discard ? 28 : 80;
    w->setGeometry(x, 3, width, 24);
    x += width + 3;
  }
  LabelPerc->setGeometry(x, 3, 600, 24);

  connect(ButtonOpenF10, &QPushButton::clicked, this, [this] { ButtonOpenF10_Click(); });
  connect(Discard, &QPushButton::clicked, this, [this] {
    if (hooks_.performanceView) hooks_.performanceView();
  });
  connect(CmdImport, &QPushButton::clicked, this, [this] { CmdImport_Click(); });
  connect(cmdPrenota, &QPushButton::clicked, this, [this] { cmdPrenota_Click(); });
  connect(ButtonToF10, &QPushButton::clicked, this, [this] { ButtonToF10_Click(); });
  connect(cmdPlayNext, &QPushButton::clicked, this, [this] { cmdPlayNext_Click(); });
  connect(cmdAuto, &QPushButton::clicked, this, [](bool on) { Settings().mdnxt = on; });
  connect(cmd_selONOFF, &QPushButton::clicked, this, [this](bool on) {
    if (!on) grid_.MarkAllRows(false);
    UpdateCountLabel();
  });
  connect(CmdRefresh, &QPushButton::clicked, this, [this] { CmdRefresh_Click(); });
  connect(Check_ScanSubDir, &QPushButton::clicked, this, [this] { Check_ScanSubDir_Click(); });
  connect(CmdStopScan, &QPushButton::clicked, this, [this] { CMDSTOPScan_MouseDown(); });
  connect(CmdFindNext, &QPushButton::clicked, this, [this] { Search(); });
  connect(titoloRic, &QLineEdit::textChanged, this, [this](const QString& text) {
    Check_ScanSubDir->setText(Q(text.isEmpty() ? Tx("scan_subfolders", "Scan Subfolders")
                                               : Tx("search_in_subfolders", "SEARCH in subfolders")));
    if (!f10Mode_) Check_ScanSubDir->setEnabled(true);
  });
  connect(titoloRic, &QLineEdit::returnPressed, this, [this] {
    if (f10Mode_) {
      Search();
    } else {
      Check_ScanSubDir_Click();
    }
  });
  connect(Drive1, &QComboBox::activated, this, [this](int) { Dir1_Change(Drive1->currentData().toString().toStdString()); });
  connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Dir1_Change(item->data(Qt::UserRole).toString().toStdString());
  });
  connect(Flex_Media, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    PlayExplorerFile(grid_.Text(index.row() + 1, 4), grid_.KeyShift(index.row() + 1));
  });
  connect(Flex_Media, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (cmd_selONOFF->isChecked() || QApplication::keyboardModifiers() == Qt::ControlModifier) {
      grid_.SetMarked(index.row() + 1, !grid_.Marked(index.row() + 1));
      UpdateCountLabel();
    }
  });
  connect(Flex_Media->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    LabelPerc->setText(Q(grid_.Text(now.row() + 1, 4)));
    Ui().SongCheckRequested = true;
  });
  connect(Flex_Media->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { leaveLeft_ = false; });
  connect(TextF10Name, &QLineEdit::textChanged, this,
          [this](const QString& text) { ButtonSaveF10->setToolTip("Save F10List :" + text); });
  connect(TextF10Name, &QLineEdit::returnPressed, this, [this] { Flex_Media->setFocus(); });
  connect(CmdNew, &QPushButton::clicked, this, [this] { CmdNew_Click(); });
  connect(ButtonSaveF10, &QPushButton::clicked, this, [this] { ButtonSaveF10_Click(); });
  connect(ButtonDelF10, &QPushButton::clicked, this, [this] { ButtonDelF10_Click(); });
  connect(ButtonOpenF10Dir, &QPushButton::clicked, this, [this] { ButtonOpenF10Dir_Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6_Click(); });
  connect(FileF10, &QListWidget::itemActivated, this, [this](QListWidgetItem*) {
    if (MayLeaveEditedF10List()) OpenF10ListFile("");
  });
  installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &MediaExplorerCtl::FocusMoved);
  SetFolderScanExplorer(this);
}

MediaExplorerCtl::~MediaExplorerCtl() {
  // The children go after this body: their focus changes are no longer ours to follow.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  if (isAncestorOf(QApplication::focusWidget())) Ui().ExplorerTextFocus = false;
  SetFolderScanExplorer(nullptr);
}

// The search box, the F10 list's name box and the in-grid editor keep Esc, Insert and the plus
// keys from the key commands while they have the focus. The search box's placeholder shows
// only while it is empty and without the focus.
void MediaExplorerCtl::FocusMoved(QWidget* old, QWidget* now) {
  if (!isAncestorOf(old) && !isAncestorOf(now)) return;
  const bool cellEditor = now && Flex_Media->viewport()->isAncestorOf(now);
  Ui().ExplorerTextFocus = now == titoloRic || now == TextF10Name || cellEditor;
  titoloRic->setPlaceholderText(now == titoloRic ? QString() : SearchPlaceholder());
  // Without the focus the cursor cell stays visible in light grey, its text black to be read.
  if (now == Flex_Media) SetSelectionColour(SystemHighlight());
  else if (old == Flex_Media) SetSelectionColour(QColor(0xDC, 0xDC, 0xDD), Qt::black);
}

QColor MediaExplorerCtl::SystemHighlight() { return QApplication::palette().color(QPalette::Active, QPalette::Highlight); }

void MediaExplorerCtl::SetSelectionColour(const QColor& colour, std::optional<QColor> text) {
  QPalette p = Flex_Media->palette();
  p.setColor(QPalette::Highlight, colour);
  p.setColor(QPalette::HighlightedText,
             text.value_or(QApplication::palette().color(QPalette::Active, QPalette::HighlightedText)));
  Flex_Media->setPalette(p);
}

int MediaExplorerCtl::CurrentRow() const {
  const QModelIndex i = Flex_Media->currentIndex();
  return i.isValid() ? i.row() + 1 : 1;
}

void MediaExplorerCtl::SetCurrentRow(int row) {
  if (row < 1 || row >= grid_.Rows()) return;
  const int col = std::max(Flex_Media->currentIndex().column(), 1);
  Flex_Media->setCurrentIndex(grid_.index(row - 1, col));
}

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
  Check_ScanSubDir->setEnabled(!f10Mode_);
  Check_ScanSubDir->setChecked(false);
  if (f10Mode_) {
    ButtonOpenF10->setText("MODE MEDIA EXPLORER");
    FillF10Grid();
  } else {
    ButtonOpenF10->setText("MODE PLAYLISTS F10");
    if (grid_.Rows() <= 2 && grid_.Text(1, 4).empty()) {
      if (firstShowDone_) {
        FillMediaGrid(GridFillMode::FolderOnly);
      } else {
        SkipNextFolderChange = true;
        Dir1_Change(Settings().MedExpDir);
        FillMediaGrid(GridFillMode::FromIndex);
        if (grid_.Rows() <= 2 && grid_.Text(1, 4).empty()) FillMediaGrid(GridFillMode::FolderOnly);
      }
    }
  }
  firstShowDone_ = true;
  cmdAuto->setChecked(Settings().mdnxt);
  ButtonSearchMode[0]->setChecked(Settings().mdsfile);
  ButtonSearchMode[1]->setChecked(Settings().mdsdir);
  ShowWaiting("", "", -1, false);
  Flex_Media->setFocus();
  ClearKaraokeArea();
}

void MediaExplorerCtl::UserControl_Hide() {
  if (f10Mode_) CopyGridToF10List();
  // The song grid showing the F10 list shows the edits made here.
  if (f10Edited_ && SongLists().CurrentSlot == 10) aggiornaF10();
  ScanStopRequested = true;
  Settings().Exp_Font = Flex_Media->font().pointSize();
  Settings().exp_font_sx = Drive1->font().pointSize();
  for (int c = 0; c < kMediaColumns; ++c) Settings().mdwdh[static_cast<size_t>(c)] = Flex_Media->columnWidth(c);
  if (hooks_.splitterBar) hooks_.splitterBar(false);
  if (Settings().Mel_mode == 2 && hooks_.melodyBar) hooks_.melodyBar(true);
  Ui().MediaExplorerShown = false;
}

void MediaExplorerCtl::InitMediaExplorer() {
  CmdImport->setToolTip(Q(Tx("import_into_database", "Import into Database")));
  cmdPrenota->setToolTip(Q(Tx("book_a_song", "Book a Song:")));
  Check_ScanSubDir->setToolTip(Q(Tx("scan_subfolders_tip",
                                    "Search for a title (or scan all) in the selected folder and all subfolders "
                                    "[CTRL + T] or [ENTER]")));
  ButtonOpenF10->setToolTip("MediaExplorer mode / List mode (F10)");
  cmdAuto->setToolTip(Q(Tx("auto_book_next", "Automatically book the next one")));
  for (size_t i = 0; i < 2; ++i) {
    CmdAddFav[i]->setToolTip("Add to 'Favorites'");
    CmdDelFav[i]->setToolTip("Remove from 'Favorites'");
    CmdFav[i]->setToolTip("Favorites");
  }
  SetGridHeaders();
  cmdFont[0]->setToolTip(Q(Tx("shrink_font", "Shrink Font")));
  cmdFont[1]->setToolTip(Q(Tx("enlarge_font", "Enlarge Font")));
  if (Settings().Exp_Font > 6) SetFontSize(Flex_Media, Settings().Exp_Font);
  if (Settings().exp_font_sx > 6) {
    SetFontSize(Drive1, Settings().exp_font_sx);
    ApplyListFonts();
  }
  ReadDriveList();
  const TypeBoxes boxes = RestoreTypeFilters(Settings().mediapatt);
  for (int i = 0; i < kTypeBoxCount; ++i) Check_TipoFile[static_cast<size_t>(i)]->setChecked(boxes[static_cast<size_t>(i)]);
  TypePattern = JoinTypePatterns(boxes).TypePattern;
  filtersReady_ = true;
  ApplyF10Folder();
  savedEdits_.LoadSavedEdits();
}

void MediaExplorerCtl::SetGridHeaders() {
  grid_.SetGridHeaders(Tx("file_name", "File name"), Tx("complete_path", "Complete path"));
}

// ---- layout ----

void MediaExplorerCtl::AUTORESIZE(int wdh) {
  hostMargin_ = wdh;
  UserControl_Resize();
}

void MediaExplorerCtl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UserControl_Resize();
}

void MediaExplorerCtl::UserControl_Resize() {
  const int h = height(), w = width() - hostMargin_, pane = paneWidth_, inner = pane - 12;
  for (QFrame* f : {Frame1, Frame3}) f->setGeometry(0, 0, pane, h);
  Drive1->setGeometry(6, 22, inner, 22);
  const int boxesTop = std::max(h - 5 * 20 - 34, 150);
  Dir1->setGeometry(6, 48, inner, boxesTop - 52);
  for (int i = 0; i < kTypeBoxCount; ++i)
    Check_TipoFile[static_cast<size_t>(i)]->move(6 + (i % 4) * 50, boxesTop + (i / 4) * 20);
  cmdFont[2]->setGeometry(pane - 70, 1, 32, 20);
  cmdFont[3]->setGeometry(pane - 36, 1, 32, 20);
  CmdRefresh->setGeometry(6, h - 30, 60, 24);
  TextF10Name->setGeometry(6, 22, inner, 22);
  LabelF10dir->setGeometry(6, 46, inner - 76, 18);
  ButtonOpenF10Dir->setGeometry(pane - 76, 45, 28, 20);
  Button6->setGeometry(pane - 46, 45, 40, 20);
  FileF10->setGeometry(6, 66, inner, std::max(h - 66 - 64, 20));
  CmdNew->setGeometry(6, h - 58, 60, 24);
  ButtonSaveF10->setGeometry(70, h - 58, 64, 24);
  ButtonDelF10->setGeometry(138, h - 58, 64, 24);
  for (size_t i = 0; i < 2; ++i) {
    CmdFav[i]->setGeometry(70, h - 30, 70, 24);
    CmdAddFav[i]->setGeometry(144, h - 30, 28, 24);
    CmdDelFav[i]->setGeometry(174, h - 30, 28, 24);
  }
  PictureExplorerScroll->setGeometry(pane, 0, kSplitterWidth, h);
  const int left = pane + kSplitterWidth, room = w - left;
  // A narrow grid takes the stored widths again at each resize; a wide one keeps the user's.
  if (room < 200) widthsApplied_ = false;
  if (room <= 10) return;
  if (!widthsApplied_) {
    ApplyColumnWidths(Settings().mdwdh);
    widthsApplied_ = true;
  }
  titoloRic->setGeometry(left, 2, std::clamp(room - 580, 60, 400), 24);
  CmdFindNext->setGeometry(titoloRic->geometry().right() + 3, 2, 36, 24);
  ButtonSearchMode[0]->setGeometry(CmdFindNext->geometry().right() + 3, 2, 34, 24);
  ButtonSearchMode[1]->setGeometry(ButtonSearchMode[0]->geometry().right() + 2, 2, 34, 24);
  Check_ScanSubDir->setGeometry(ButtonSearchMode[1]->geometry().right() + 3, 2, 140, 24);
  CmdStopScan->setGeometry(Check_ScanSubDir->geometry().right() + 3, 2, 50, 24);
  cmdFont[0]->setGeometry(CmdStopScan->geometry().right() + 6, 2, 32, 24);
  cmdFont[1]->setGeometry(cmdFont[0]->geometry().right() + 2, 2, 32, 24);
  ButtonMove[0]->setGeometry(cmdFont[1]->geometry().right() + 6, 2, 44, 24);
  ButtonMove[1]->setGeometry(ButtonMove[0]->geometry().right() + 2, 2, 44, 24);
  LabelAnalize->setGeometry(ButtonMove[1]->geometry().right() + 6, 2, std::max(left + room - ButtonMove[1]->geometry().right() - 8, 60), 24);
  LabelCountSelect->setGeometry(LabelAnalize->geometry());
  Flex_Media->setGeometry(left, 28, room, std::max(h - 28 - kBottomHeight, 20));
  FrameBottom->setGeometry(left, h - kBottomHeight, room, kBottomHeight);
}

void MediaExplorerCtl::ApplyColumnWidths(const std::array<int32_t, kMediaColumns>& widths) {
  for (int c = 0; c < kMediaColumns; ++c) {
    const int32_t px = widths[static_cast<size_t>(c)];
    if (px > 0) Flex_Media->setColumnWidth(c, px);
  }
}

void MediaExplorerCtl::PictureExplorerScroll_MouseMove(int x) {
  x -= kSplitterWidth / 2;
  if (x <= 15 || x >= window()->width() - 150) return;
  const int barLeft = x - mapTo(window(), QPoint(0, 0)).x();
  PictureExplorerScroll->move(barLeft, PictureExplorerScroll->y());
  newPaneWidth_ = barLeft + 2;
}

void MediaExplorerCtl::PictureExplorerScroll_MouseUp() {
  // A release without a drag keeps the pane as it is.
  if (newPaneWidth_ <= 0 || width() - newPaneWidth_ <= 100) return;
  paneWidth_ = newPaneWidth_;
  UserControl_Resize();
}

void MediaExplorerCtl::cmdFont_Click(int index) {
  QWidget* target = index < 2 ? static_cast<QWidget*>(Flex_Media) : Drive1;
  const int size = target->font().pointSize();
  const bool shrink = index % 2 == 0;
  if (shrink ? size > 8 : size < 24) {
    SetFontSize(target, size + (shrink ? -2 : 2));
    if (index >= 2) ApplyListFonts();
  }
  Flex_Media->setFocus();
  Settings().Exp_Font = Flex_Media->font().pointSize();
  Settings().exp_font_sx = Drive1->font().pointSize();
}

void MediaExplorerCtl::ApplyListFonts() {
  for (QWidget* list : std::initializer_list<QWidget*>{Dir1, FileF10}) list->setFont(Drive1->font());
}

void MediaExplorerCtl::ButtonMove_Click(int index) {
  const int row = CurrentRow(), delta = index == 0 ? -1 : 1;
  if (grid_.MoveRow(row, delta)) {
    SetCurrentRow(row + delta);
    Flex_Media->scrollTo(Flex_Media->currentIndex());
  }
  f10Edited_ = true;
  Flex_Media->setFocus();
  SetSelectionColour(SystemHighlight());
}

void MediaExplorerCtl::SCROLL_FLEX(int rotation) {
  if (rotation == 0) return;
  QScrollBar* bar = Flex_Media->verticalScrollBar();
  bar->setValue(bar->value() + (rotation > 0 ? -kWheelLines : kWheelLines));
}

// ---- drives, folders and type boxes ----

void MediaExplorerCtl::ReadDriveList() {
  Drive1->clear();
  Drive1->addItem(QDir::homePath(), QDir::homePath());
  Drive1->addItem("/", "/");
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString root = v.rootPath();
    if (!v.isValid() || !v.isReady() || root == "/" || root.startsWith("/proc") || root.startsWith("/sys") ||
        root.startsWith("/dev") || root.startsWith("/run/user"))
      continue;
    if (Drive1->findData(root) < 0) Drive1->addItem(root, root);
  }
}

void MediaExplorerCtl::ListFolder(const std::string& folder) {
  Dir1->clear();
  auto add = [this](const QString& caption, const std::string& path) {
    auto* item = new QListWidgetItem(caption, Dir1);
    item->setData(Qt::UserRole, Q(path));
  };
  const std::string parent = GetFolderOfPath(folder);
  if (folder != "/") add("..", parent.empty() ? "/" : parent);
  std::vector<std::string> subs;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with('.') && it->is_directory(ec)) subs.push_back(name);
  }
  std::sort(subs.begin(), subs.end());
  for (const std::string& s : subs) add(Q(s), (folder == "/" ? "" : folder) + "/" + s);
}

void MediaExplorerCtl::Dir1_Change(const std::string& folder) {
  std::error_code ec;
  std::string path = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  if (path.empty() || !fs::is_directory(path, ec)) path = QDir::homePath().toStdString();
  folder_ = path;
  ListFolder(folder_);
  Settings().MedExpDir = folder_;
  if (SkipNextFolderChange) {
    SkipNextFolderChange = false;
    return;
  }
  Check_ScanSubDir->setChecked(false);
  FillMediaGrid(GridFillMode::FolderOnly);
}

void MediaExplorerCtl::Check_TipoFile_Click() {
  if (!filtersReady_) return;
  TypeBoxes boxes{};
  for (int i = 0; i < kTypeBoxCount; ++i) boxes[static_cast<size_t>(i)] = Check_TipoFile[static_cast<size_t>(i)]->isChecked();
  const TypePatterns p = JoinTypePatterns(boxes);
  Settings().mediapatt = p.mediapatt;
  TypePattern = p.TypePattern;
  Check_ScanSubDir->setChecked(false);
  if (!soloBusy_ && isVisible()) FillMediaGrid(GridFillMode::FolderOnly);
}

void MediaExplorerCtl::SoloTypeFilter(int index) {
  soloBusy_ = true;
  if (soloIndex_ == index) {
    for (int i = 0; i < kTypeBoxCount; ++i) Check_TipoFile[static_cast<size_t>(i)]->setChecked(soloSaved_[static_cast<size_t>(i)]);
    soloIndex_ = -1;
  } else {
    for (int i = 0; i < kTypeBoxCount; ++i) {
      soloSaved_[static_cast<size_t>(i)] = Check_TipoFile[static_cast<size_t>(i)]->isChecked();
      Check_TipoFile[static_cast<size_t>(i)]->setChecked(i == index);
    }
    soloIndex_ = index;
  }
  Check_TipoFile_Click();
  soloBusy_ = false;
  FillMediaGrid(GridFillMode::FolderOnly);
}

// ---- grid fill ----

void MediaExplorerCtl::FillMediaGrid(GridFillMode mode) {
  // One scan at a time: a new request stops the running one and follows it.
  if (scanning_) {
    ScanStopRequested = true;
    pendingFill_ = mode;
    return;
  }
  scanning_ = true;
  const std::string text = titoloRic->text().toStdString();
  std::string treePattern = TypePattern, words = text;
  std::erase(words, '*');
  for (size_t at = 0; (at = treePattern.find('*', at)) != std::string::npos; at += text.size() + 2)
    treePattern.replace(at, 1, "*" + text + "*");
  LabelAnalize->setText(Q(Tx("please_wait", "Please wait...")));
  LabelAnalize->show();
  LabelCountSelect->hide();
  grid_.ResetRows();
  cmd_selONOFF->setChecked(false);
  grid_.SetRedraw(false);
  ScanStopRequested = false;
  FolderScans().ExplorerRows = 0;
  std::string folder = folder_, pattern = TypePattern;
  if (mode == GridFillMode::FolderOnly) {
    ListFilesInFolder(folder, pattern, true, false, PumpEvents);
  } else if (mode == GridFillMode::WithSubfolders) {
    if (Settings().searchApi) {
      std::vector<std::string> found =
          SearchFilesOnDisk(folder_, words, TypePattern, Settings().mdsfile, Settings().mdsdir, this, PumpEvents);
      grid_.FillRowsFromList(found, grid_.Rows() - 1);
    } else {
      ListFilesInFolder(folder, treePattern, true, false, PumpEvents);
      ScanFolderTree(folder_, treePattern, true, kScanSubfolders, false, false, 0, PumpEvents);
    }
  } else {
    if (!LeggiIndiciDafile()) ListFilesInFolder(folder, pattern, true, false, PumpEvents);
    SkipNextFolderChange = false;
  }
  grid_.ApplySavedEdits(savedEdits_);
  grid_.TrimTrailingRow();
  if (words.empty()) grid_.SortRows(1, true);
  grid_.SetRedraw(true);
  LabelAnalize->setText(Q(Tx("ready", "Ready")));
  ShowTotal();
  SetCurrentRow(1);
  scanning_ = false;
  if (pendingFill_) {
    const GridFillMode next = *pendingFill_;
    pendingFill_.reset();
    FillMediaGrid(next);
  }
}

void MediaExplorerCtl::ADD_ROW(const std::string& name, const std::string& fullPath, const std::string& type,
                               bool nowRefresh, int curRow) {
  if (nowRefresh) grid_.SetRedraw(true);
  grid_.AddRow(name, fullPath, type, nowRefresh, curRow);
  if (nowRefresh) grid_.SetRedraw(false);
}

void MediaExplorerCtl::SET_ROWS(int nRows) { grid_.SetDataRows(nRows); }

void MediaExplorerCtl::ANALIZED_PERC(const std::string& strValue) {
  LabelAnalize->setText(Q(strValue));
  LabelAnalize->repaint();
}

void MediaExplorerCtl::Check_ScanSubDir_Click() {
  if (f10Mode_) return;
  ButtonOpenF10->setEnabled(false);
  Check_ScanSubDir->setEnabled(false);
  FillMediaGrid(GridFillMode::WithSubfolders);
  indexLines_ = grid_.BuildIndexList(folder_);
  ButtonOpenF10->setEnabled(true);
  Check_ScanSubDir->setEnabled(true);
}

void MediaExplorerCtl::CMDSTOPScan_MouseDown() {
  ScanStopRequested = true;
  Check_ScanSubDir->setEnabled(true);
  Flex_Media->setFocus();
}

void MediaExplorerCtl::CmdRefresh_Click() {
  ReadDriveList();
  FillMediaGrid(GridFillMode::FolderOnly);
}

void MediaExplorerCtl::ShowTotal() { LabelTotal->setText(Q("Tot : " + std::to_string(grid_.Rows() - 1))); }

// ---- media index ----

void MediaExplorerCtl::IndicizzaSuFile() {
  if (!WriteMediaIndexFile(MediaIndexFilePath(), indexLines_)) {
    DialogBox().QueryEx(this, "File access error. Cannot save index\r\nCannot save : " + MediaIndexFilePath(),
                        Tx("error", "Error!"), DialogBox().OKOnly(), 0, false);
  }
}

bool MediaExplorerCtl::LeggiIndiciDafile() {
  const auto index = ReadMediaIndexFile(MediaIndexFilePath());
  if (!index) return true;
  if (index->folder != Settings().MedExpDir) return false;
  grid_.FillFromPaths(index->paths, index->rows);
  if (!index->complete) return true;
  SkipNextFolderChange = true;
  Dir1_Change(index->folder);
  return true;
}

// ---- song check, play and book ----

void MediaExplorerCtl::MDCheck(const std::string& sFile) {
  if (!sFile.empty()) {
    Check(sFile, true, {});
    return;
  }
  const int row = CurrentRow();
  const std::string path = grid_.Text(row, 4);
  if (path.size() <= 4) return;
  const std::string last = AsciiUpper(path.substr(path.size() - 3));
  if (last == "WAV" || last == "TMT") return;
  Check(path, true, {});
  const std::string& kind = grid_.Text(row, 0);
  if (SongFileInfo()[SongFileInfoRecord::kKaraoke] == "Y" && !kind.empty())
    grid_.SetText(row, 0, kind.substr(0, 1) + "[k]");
}

void MediaExplorerCtl::PlayExplorerFile(const std::string& path, int32_t keyShift) {
  LoadFileGeneric(path, keyShift, false);
  if (Settings().mdnxt) MDautoprenota();
}

void MediaExplorerCtl::BookExplorerRow() {
  const int row = CurrentRow();
  SongRoad().MediaFileToBook = OutsideFileEntry(grid_.Text(row, 4));
  const int32_t shift = grid_.KeyShift(row);
  BookedSong().Transposition = shift;
  // Shown also when a running crossfade refuses the booking.
  emit midi::Events().CaptionChanged(midi::Caption::Tonalita2, std::to_string(shift));
  BookSong(true);
  if (hooks_.keepMicrophone) hooks_.keepMicrophone();
  if (hooks_.djPanelShown && hooks_.djPanelShown() && hooks_.performanceView) hooks_.performanceView();
}

void MediaExplorerCtl::cmdPrenota_Click() {
  cmdPrenota->hide();
  BookExplorerRow();
  if (isVisible()) Flex_Media->setFocus();
  cmdPrenota->show();
}

void MediaExplorerCtl::cmdPlayNext_Click() {
  if (hooks_.playNext) hooks_.playNext();
}

void MediaExplorerCtl::MDautoprenota() {
  const int row = CurrentRow();
  if (row + 1 >= grid_.Rows()) return;
  SetCurrentRow(row + 1);
  cmdPrenota_Click();
}

// ---- rows, marks and files ----

void MediaExplorerCtl::UpdateCountLabel() {
  const int n = grid_.CountMarkedRows();
  LabelCountSelect->setText(Q(n == 0 ? std::string("Selected : -") : "Selected :" + std::to_string(n)));
  LabelCountSelect->setVisible(n > 0);
  LabelAnalize->setVisible(n == 0);
}

void MediaExplorerCtl::RemoveGridRow() { grid_.RemoveRow(CurrentRow()); }

void MediaExplorerCtl::DeleteCurrentExplorerRow(bool deleteFile, bool quiet) {
  const int row = CurrentRow();
  if (f10Mode_) {
    RemoveGridRow();
    f10Edited_ = true;
  } else if (!grid_.Text(row, 4).empty() && grid_.Rows() > 1) {
    const std::string path = grid_.Text(row, 4);
    if (!deleteFile) {
      RemoveGridRow();
    } else {
      const std::string question = DeleteSongByFile(path, false) > 0
                                       ? "FILE IN DATABASE\r\n" + std::string(kDeletionWarning) + "\r\n" + grid_.Text(row, 1)
                                       : Tx("remove_files_from_disk", "Remove files from disk") + "\r\n" + grid_.Text(row, 1);
      std::error_code ec;
      const bool asked = quiet || !fs::is_regular_file(path, ec) ||
                         DialogBox().QueryEx(this, question, "Warning!", DialogBox().YesNo(), 1, false) == 1;
      if (asked && DeleteExplorerFile(path) == FileDeletion::Deleted) RemoveGridRow();
    }
  }
  if (!quiet) ShowTotal();
}

bool MediaExplorerCtl::RunOnMarkedRows(int action) {
  static const char* const kQuestions[] = {kDeletionWarning, "Import songs", "Add to F10", "Delete from F10"};
  UpdateCountLabel();
  const std::string question = LabelCountSelect->text().toStdString() + "\r\n" + kQuestions[action];
  const bool yes = DialogBox().QueryEx(this, question, "Warning!", DialogBox().YesNo(), 0, false) == 1;
  if (yes) {
    const int noted = CurrentRow();
    std::string importList = "MULTI";
    std::vector<std::string> failed;
    for (int r = grid_.Rows() - 1; r >= 1; --r) {
      if (!grid_.Marked(r)) continue;
      SetCurrentRow(r);
      const std::string path = grid_.Text(r, 4);
      if (action == 0 || action == 3) {
        const int before = grid_.Rows();
        DeleteCurrentExplorerRow(action == 0 && !f10Mode_, true);
        if (action == 0 && grid_.Rows() == before && grid_.Text(r, 4) == path) failed.push_back(path);
      } else if (action == 1) {
        importList += std::string(1, '\0') + path;
      } else {
        AddMediaRowToF10();
      }
    }
    ShowTotal();
    if (noted < grid_.Rows()) SetCurrentRow(noted);
    if (action == 1 && hooks_.importFiles) hooks_.importFiles(importList);
    if (!failed.empty()) {
      std::string list;
      for (const std::string& f : failed) list += "\r\n" + f;
      DialogBox().QueryEx(this, Tx("files_not_removed", "These files could not be removed:") + list, "Warning!",
                          DialogBox().OKOnly(), 0, false);
    }
  }
  cmd_selONOFF->setChecked(false);
  return yes;
}

void MediaExplorerCtl::CmdImport_Click() {
  const int n = grid_.CountMarkedRows();
  if (n > kImportLimit) {
    DialogBox().Query("Cannot import more than " + std::to_string(kImportLimit) + " songs.", "OK", "", 0);
  } else if (n > 0) {
    RunOnMarkedRows(1);
  } else if (DialogBox().QueryEx(this, Tx("import_into_database", "Import into Database"), "Info", DialogBox().YesNo(),
                                 0, false) == 1 &&
             hooks_.importFiles) {
    hooks_.importFiles(grid_.Text(CurrentRow(), 4));
  }
}

// ---- edits ----

void MediaExplorerCtl::CommitCell(int col, const std::string& text) {
  const int row = CurrentRow();
  CellEditorMode mode;
  if (col == 2) mode = kKeyCellEditor;
  if (col == 1) mode.fileName = mode.renameOnDisk = !f10Mode_;
  const std::string value = NormaliseCellText(text, mode, grid_.Text(row, 4));
  if (!value.empty()) f10Edited_ = true;
  if (mode.renameOnDisk) {
    const std::string path = grid_.Text(row, 4);
    const std::string question = "Allow rename file on Disk\r\nfrom :" + GetFileNameFromPath(path, true) + "\r\nto :" + value;
    std::optional<std::string> renamed;
    if (DialogBox().QueryEx(this, question, "Info", DialogBox().YesNo(), 0, false) == 1)
      renamed = RenameExplorerFile(path, value);
    if (renamed) {
      grid_.SetText(row, 4, *renamed);
      grid_.SetText(row, 1, value);
    } else {
      grid_.SetText(row, 1, GetFileNameFromPath(path, true));
      DialogBox().QueryEx(this, Tx("rename_refused", "The file could not be renamed: the name is taken or refused."),
                          "Info", DialogBox().OKOnly(), 0, false);
    }
  } else {
    grid_.SetText(row, col, value);
  }
  if (!f10Mode_) {
    savedEdits_.StoreSavedEdit(grid_.Text(row, 4), static_cast<int16_t>(grid_.KeyShift(row)), grid_.Text(row, 3));
  }
}

// ---- F10 list mode ----

void MediaExplorerCtl::ButtonOpenF10_Click() {
  if (!ButtonOpenF10->isEnabled()) return;
  if (f10Mode_) {
    CopyGridToF10List();
    f10Mode_ = false;
    f10Row_ = CurrentRow();
    grid_.SetRedraw(false);
    grid_.SetCols(kMediaColumns);
    grid_.SetRows(static_cast<int>(explorerSnapshot_.size()));
    for (size_t r = 1; r < explorerSnapshot_.size(); ++r) grid_.SetRow(static_cast<int>(r), explorerSnapshot_[r]);
    SetGridHeaders();
    grid_.SetRedraw(true);
    SetCurrentRow(snapshotRow_);
    ButtonOpenF10->setText("MODE PLAYLISTS F10");
  } else {
    f10Mode_ = true;
    snapshotRow_ = CurrentRow();
    explorerSnapshot_.clear();
    for (int r = 0; r < grid_.Rows(); ++r) explorerSnapshot_.push_back(grid_.RowAt(r));
    FillF10Grid();
    ButtonOpenF10->setText("MODE MEDIA EXPLORER");
  }
  ShowHeaderColour();
  ShowTotal();
  Frame1->setVisible(!f10Mode_);
  Frame3->setVisible(f10Mode_);
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonToF10, Check_ScanSubDir, CmdStopScan}) w->setEnabled(!f10Mode_);
  Flex_Media->setFocus();
}

// The header row tells the modes apart: dark grey over the files, teal over the F10 list.
void MediaExplorerCtl::ShowHeaderColour() {
  Flex_Media->horizontalHeader()->setStyleSheet(
      QString("QHeaderView::section { background: %1; color: white; border: 1px solid rgb(128,128,128); }")
          .arg(f10Mode_ ? "rgb(64,128,128)" : "rgb(64,64,64)"));
}

void MediaExplorerCtl::FillF10Grid() {
  const BookingList& b = Booking();
  grid_.SetRedraw(false);
  grid_.SetCols(kF10Columns);
  grid_.SetRows(std::max(b.F10Count + 1, 2));
  grid_.Clear();
  SetGridHeaders();
  for (int i = 0; i < b.F10Count; ++i) grid_.SetRow(i + 1, F10RowOfEntry(b.F10List[static_cast<size_t>(i)]));
  grid_.SetRedraw(true);
  Flex_Media->setColumnHidden(5, true);
  Flex_Media->setColumnHidden(6, true);
  if (f10Row_ >= grid_.Rows()) f10Row_ = 1;
  SetCurrentRow(f10Row_);
}

void MediaExplorerCtl::CopyGridToF10List() {
  if (grid_.Rows() <= 1 || grid_.Text(1, 4).empty()) return;
  BookingList& b = Booking();
  const int count = std::min(grid_.Rows() - 1, kF10Slots);
  for (int r = 1; r <= count; ++r)
    b.F10List[static_cast<size_t>(r - 1)] = F10EntryOfRow(grid_.RowAt(r), b.F10List[static_cast<size_t>(r - 1)]);
  b.F10Count = count;
}

void MediaExplorerCtl::ApplyF10Folder() {
  std::error_code ec;
  const std::string folder = Settings().F10Pathdef;
  if (!fs::is_directory(folder, ec)) return;
  LabelF10dir->setText(Q(F10FolderLabel(folder)));
  FileF10->clear();
  for (const std::string& name : F10ListFiles(folder)) FileF10->addItem(Q(name));
}

void MediaExplorerCtl::ButtonToF10_Click() {
  if (f10Mode_) return;
  if (grid_.CountMarkedRows() > 0) {
    if (RunOnMarkedRows(2) && hooks_.notice) hooks_.notice(LabelCountSelect->text().toStdString() + " --> inserted in F10");
  } else {
    AddMediaRowToF10();
  }
  f10Edited_ = true;
  Flex_Media->setFocus();
}

void MediaExplorerCtl::InserisciInF10Media() {
  if (!f10Mode_) ButtonToF10_Click();
}

void MediaExplorerCtl::AddMediaRowToF10() { AddRowToF10(CurrentRow()); }

void MediaExplorerCtl::AddRowToF10(int row) {
  const std::string& path = grid_.Text(row, 4);
  if (path.size() < 4) return;
  AddSongToF10(path, grid_.KeyShift(row), grid_.Text(row, 3));
}

void MediaExplorerCtl::AddAllMediaRowsToF10() {
  setCursor(Qt::WaitCursor);
  const int noted = CurrentRow();
  if (hooks_.notice) hooks_.notice("Insert All songs in F10");
  grid_.SetRedraw(false);
  const int last = std::min(grid_.Rows() - 1, kF10AddLimit);
  for (int r = 1; r <= last; ++r) AddRowToF10(r);
  grid_.SetRedraw(true);
  SetCurrentRow(noted);
  Flex_Media->setEnabled(true);
  Flex_Media->setFocus();
  f10Edited_ = true;
  unsetCursor();
}

void MediaExplorerCtl::CmdNew_Click() {
  if (f10Edited_ && DialogBox().QueryEx(this, "The edited list was not saved. Empty and create a new list?", "Warning!",
                                        DialogBox().YesNo(), 0, false) != 1)
    return;
  ClearF10List(nullptr);
  FillF10Grid();
  TextF10Name->setText(Q(ProposeF10ListName(F10ListFiles(Settings().F10Pathdef))));
}

void MediaExplorerCtl::ButtonSaveF10_Click() {
  // An empty working copy saves an empty list, never the entries it replaced.
  if (f10Mode_ && grid_.Text(1, 4).empty() && grid_.Rows() <= 2) Booking().F10Count = 0;
  CopyGridToF10List();
  const std::string target = F10ListFilePath(Settings().F10Pathdef, TextF10Name->text().toStdString());
  std::error_code ec;
  if (fs::exists(target, ec) && DialogBox().QueryEx(this, "File already exists, overwrite the file?", "Warning!",
                                                    DialogBox().YesNo(), 0, false) != 1)
    return;
  WriteF10ListFile(target);
  ApplyF10Folder();
  f10Edited_ = false;
}

void MediaExplorerCtl::ButtonDelF10_Click() {
  const std::string name = TextF10Name->text().toStdString();
  ConfirmAndDeleteFile(F10ListFilePath(Settings().F10Pathdef, name),
                       Tx("remove_files_from_disk", "Remove files from disk") + " :" + name + ".F10list", false);
  ApplyF10Folder();
}

bool MediaExplorerCtl::ConfirmAndDeleteFile(const std::string& path, const std::string& question, bool quiet) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  if (!quiet && DialogBox().QueryEx(this, question, "Warning!", DialogBox().YesNo(), 1, false) != 1) return false;
  return fs::remove(path, ec);
}

std::string MediaExplorerCtl::SelectedF10File() const {
  const QListWidgetItem* selected = FileF10->currentItem();
  return Settings().F10Pathdef + "/" + (selected ? selected->text().toStdString() : std::string());
}

void MediaExplorerCtl::FileF10_MouseDown(Qt::MouseButton button) {
  const QListWidgetItem* selected = FileF10->currentItem();
  if (button != Qt::RightButton || !selected || !hooks_.f10FileMenu) return;
  const std::string name = selected->text().toStdString();
  const int choice = hooks_.f10FileMenu();
  if (choice == 3) {
    RenameF10ListFile();
  } else if (choice == 4) {
    ConfirmAndDeleteFile(SelectedF10File(), Tx("remove_files_from_disk", "Remove files from disk") + " :" + name, false);
  } else {
    return;
  }
  ApplyF10Folder();
}

void MediaExplorerCtl::RenameF10ListFile() {
  if (!FileF10->currentItem()) return;
  const std::string path = SelectedF10File();
  const std::string answer = DialogBox().InputQueryEx(window(), "FILE RENAME", "Rename",
                                                      WithoutF10Extension(GetFileNameFromPath(path, true)),
                                                      DialogBox().OKCancel(), 0, true);
  const F10Rename done = ::tb::RenameF10ListFile(path, answer);
  if (done == F10Rename::Exists || done == F10Rename::Failed)
    DialogBox().QueryEx(this, done == F10Rename::Exists ? "-File exist rename different" : "-File writing error check name file",
                        "Warning!", DialogBox().OKOnly(), 0, false);
}

void MediaExplorerCtl::ButtonOpenF10Dir_Click() {
  const std::string folder = BrowseForFolder(0, this);
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  Settings().F10Pathdef = folder;
  ApplyF10Folder();
}

void MediaExplorerCtl::Button6_Click() {
  Settings().F10Pathdef = Paths().UserFolderPath;
  ApplyF10Folder();
}

void MediaExplorerCtl::OpenF10ListFile(const std::string& path) {
  f10Edited_ = false;
  const std::string name = GetFileNameFromPath(path, true);
  const std::string file = name.size() < 9 ? SelectedF10File() : path;
  if (file.size() > 8) TextF10Name->setText(Q(WithoutF10Extension(GetFileNameFromPath(file, true))));
  ReadF10ListFile(file);
  f10Row_ = 1;
  FillF10Grid();
  ShowTotal();
}

bool MediaExplorerCtl::MayLeaveEditedF10List() {
  return !f10Edited_ || DialogBox().QueryEx(this, "The edited list was not saved. Upload a new list?", "Warning!",
                                            DialogBox().YesNo(), 0, false) == 1;
}

// ---- favourites ----

void MediaExplorerCtl::PathNotFound(const std::string& path) {
  DialogBox().QueryEx(this, "Path not found / invalid.\r\n'" + path + "'", "Info", DialogBox().OKOnly(), 0, false);
}

void MediaExplorerCtl::AddFavourite(FavouriteKind kind, const std::string& path) {
  if (DialogBox().QueryEx(this, "Add to 'Favorites'\r\n'" + path + "'", "Info", DialogBox().YesNo(), 0, false) != 1)
    return;
  FavouriteList& list = Favourites(kind);
  if (const int slot = list.FreeSlot()) {
    list.Put(slot, path);
  } else {
    DialogBox().QueryEx(this, "Max number of favorite routes reached, delete a route to insert", "Info",
                        DialogBox().OKOnly(), 0, false);
  }
  SaveFavourites(kind);
}

void MediaExplorerCtl::CmdAddFav_Click(int Index) {
  if (Index == 0) {
    AddFavourite(kFavouriteFolders, folder_);
    return;
  }
  const std::string file = F10ListFilePath(Settings().F10Pathdef, TextF10Name->text().toStdString());
  if (!FileExists(file)) {
    DialogBox().QueryEx(this, "File not exist. Save file first!", "Warning!", DialogBox().OKOnly(), 0, false);
    return;
  }
  AddFavourite(kFavouriteF10Lists, file);
}

void MediaExplorerCtl::CmdFav_Click(int Index) {
  const auto kind = static_cast<FavouriteKind>(Index);
  FavouriteChoice& chosen = ChosenFavourite(kind);
  chosen.Path.clear();
  Favourites(kind).NumberCaptions();
  hooks_.favouritesMenu(kind);
  if (kind == kFavouriteFolders) {
    if (chosen.Path.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(chosen.Path, ec)) {
      PathNotFound(chosen.Path);
      return;
    }
    Dir1_Change(chosen.Path);
    return;
  }
  // Item 0 closes the menu without a choice.
  if (chosen.Path.empty() || chosen.Index < 1) return;
  if (!FileExists(chosen.Path)) {
    PathNotFound(chosen.Path);
    return;
  }
  if (MayLeaveEditedF10List()) OpenF10ListFile(chosen.Path);
}

void MediaExplorerCtl::CmdDelFav_Click(int Index) {
  const auto kind = static_cast<FavouriteKind>(Index);
  FavouriteChoice& chosen = ChosenFavourite(kind);
  chosen.Index = 0;
  hooks_.favouritesMenu(kind);
  FavouriteList& list = Favourites(kind);
  if (chosen.Index < 1 || chosen.Index > kFavouriteSlots) return;
  const std::string& caption = list.Captions[static_cast<size_t>(chosen.Index)];
  if (DialogBox().QueryEx(this, "Remove from 'Favorites'\r\n'" + caption + "'", "Info", DialogBox().YesNo(), 0,
                          false) != 1)
    return;
  list.Remove(chosen.Index);
  SaveFavourites(kind);
}

void MediaExplorerCtl::OpenFavouriteFolderByKey(int n) {
  const std::string& path = Favourites(kFavouriteFolders).Paths[static_cast<size_t>(n)];
  if (path.empty()) return;
  FavouriteChoice& chosen = ChosenFavourite(kFavouriteFolders);
  std::error_code ec;
  if (fs::is_directory(path, ec)) chosen.Path = path;
  // A favourite gone from the disk leaves the folder at the one chosen before.
  if (chosen.Path.empty() || !fs::is_directory(chosen.Path, ec)) {
    PathNotFound(chosen.Path);
    return;
  }
  Dir1_Change(chosen.Path);
}

void MediaExplorerCtl::OpenFavouriteF10ListByKey(int n) {
  const std::string& path = Favourites(kFavouriteF10Lists).Paths[static_cast<size_t>(n)];
  if (path.empty()) return;
  FavouriteChoice& chosen = ChosenFavourite(kFavouriteF10Lists);
  if (FileExists(path)) chosen.Path = path;
  OpenF10ListFile(chosen.Path);
}

// ---- keys and search ----

void MediaExplorerCtl::Search() {
  const std::string text = titoloRic->text().toStdString();
  auto squeeze = [](std::string s) {
    std::erase(s, ' ');
    return QString::fromStdString(s);
  };
  const QString wanted = squeeze(text);
  const int start = CurrentRow(), rows = grid_.Rows();
  for (int k = 1; k < rows; ++k) {
    const int r = (start - 1 + k) % (rows - 1) + 1;
    for (int col : {1, 3}) {
      const QString cell = squeeze(grid_.Text(r, col));
      if ((wanted.isEmpty() && !cell.isEmpty()) || (!wanted.isEmpty() && cell.contains(wanted, Qt::CaseInsensitive))) {
        SetCurrentRow(r);
        Flex_Media->scrollTo(Flex_Media->currentIndex(), QAbstractItemView::PositionAtTop);
        Flex_Media->setFocus();
        return;
      }
    }
  }
  Flex_Media->setFocus();
}

void MediaExplorerCtl::FOCAL() { Flex_Media->setFocus(); }

// The sub-folder search looks at file names, folder paths or both, never at neither.
void MediaExplorerCtl::ButtonSearchMode_Click() {
  if (!ButtonSearchMode[0]->isChecked() && !ButtonSearchMode[1]->isChecked()) ButtonSearchMode[0]->setChecked(true);
  Settings().mdsfile = ButtonSearchMode[0]->isChecked();
  Settings().mdsdir = ButtonSearchMode[1]->isChecked();
}

// The marked rows, else the current one: from the F10 list, or with their files from the disk.
void MediaExplorerCtl::DeleteRows(bool fromDisk) {
  if (grid_.CountMarkedRows() > 0) {
    RunOnMarkedRows(fromDisk ? 0 : 3);
  } else {
    DeleteCurrentExplorerRow(fromDisk, false);
  }
}

void MediaExplorerCtl::RenameCurrentRow() {
  Flex_Media->setCurrentIndex(grid_.index(CurrentRow() - 1, 1));
  Flex_Media->edit(Flex_Media->currentIndex());
}

// ---- the grid's pop-up menu ----

void MediaExplorerCtl::Flex_Media_MouseDown(Qt::MouseButton button, QPoint at, bool inHeader) {
  if (inHeader && at.x() <= Flex_Media->columnWidth(0)) {
    grid_.SortRows(0, !headerSortDescending_);
    headerSortDescending_ = !headerSortDescending_;
  }
  if (button != Qt::RightButton || !hooks_.flexMenu) return;
  const std::string title = grid_.Text(CurrentRow(), 1);
  const std::string shortTitle = Utf8Length(title) < 16 ? title : Utf8Left(title, 12) + "...";
  const std::string marks = LabelCountSelect->isHidden() ? shortTitle : LabelCountSelect->text().toStdString();
  const std::vector<FlexMenuItem> items{
      {"Play :" + shortTitle},
      {Tx("book_a_song", "Book a Song:") + shortTitle},
      {Tx("add_to_f10", "Add to F10") + " : " + marks, true, !f10Mode_},
      {Tx("put_all_songs_in_f10_max", "Put all songs in F10 (max 2000)"), true, !f10Mode_},
      {Tx("remove_song", "Remove Song") + " [CANC] : " + marks, f10Mode_},
      {Tx("empty_f10", "Empty F10")},
      {Tx("locate_the_file_on_the_disk", "Locate the file on the disk")},
      {"Play next:" + (hooks_.nextTitle ? hooks_.nextTitle() : std::string())},
      {Tx("order_a_z", "Order A-> Z")},
      {Tx("order_z_a", "Order Z-> A")},
      {"Info :" + shortTitle},
      {Tx("rename", "Rename") + " [Ctrl + R] : " + shortTitle},
      {Tx("remove_files_from_disk", "Remove files from disk") + " [Ctrl + CANC] : " + marks, !f10Mode_},
      {Tx("import_into_database", "Import into Database") + " : " + marks},
      {Tx("send_note_field_to_karaoke_monitor", "Send NOTE field to Karaoke monitor SUBTITLES")},
      {"-"},
      {Tx("select_all", "Select all") + " [Ctrl + A]"},
      {Tx("reset_selection", "Reset selection") + " [Ctrl + N]"}};
  RunGridMenuItem(hooks_.flexMenu(items));
}

void MediaExplorerCtl::RunGridMenuItem(int item) {
  const int row = CurrentRow();
  const std::string path = grid_.Text(row, 4);
  switch (item) {
    case 1: PlayExplorerFile(path, grid_.KeyShift(row)); break;
    case 2:
      BookExplorerRow();
      if (Ui().MediaExplorerShown) Flex_Media->setFocus();
      break;
    case 3: ButtonToF10_Click(); break;
    case 4: AddAllMediaRowsToF10(); break;
    case 5: DeleteRows(false); break;
    case 6:
      if (ClearF10List(this)) FillF10Grid();
      break;
    case 7:
      ShowFileInFolder(path);
      window()->showMinimized();
      break;
    case 8: cmdPlayNext_Click(); break;
    case 9:
    case 10: grid_.SortRows(std::max(Flex_Media->currentIndex().column(), 0), item == 9); break;
    case 11: ShowSongInfo(); break;
    case 12: RenameCurrentRow(); break;
    case 13: DeleteRows(true); break;
    case 14: CmdImport_Click(); break;
    case 15:
      if (hooks_.subtitles) hooks_.subtitles(grid_.Text(row, 3));
      break;
    case 17:
    case 18:
      grid_.MarkAllRows(item == 17);
      UpdateCountLabel();
      break;
    default: break;
  }
}

void MediaExplorerCtl::ShowSongInfo() {
  const int row = CurrentRow();
  MDCheck(grid_.Text(row, 4));
  const SongFileInfoRecord& info = SongFileInfo();
  using E = SongFileInfoRecord;
  std::string text = "Filename :" + grid_.Text(row, 1) + "\r\n";
  if (info[E::kStatus] != "ko") {
    text += "Type :" + info[E::kType] + "\r\nTitle  :" + info[E::kTitle] + "\r\nArtist :" + info[E::kInterpreter] +
            "\r\nAuthor  :" + info[E::kAuthor] + "\r\nLyrics :" + info[E::kKaraoke] + "\r\nTempo(midi)  :" +
            info[E::kTempo] + "\r\nGenre  :" + info[E::kGenre];
  } else {
    text += "INVALID OR MISSING FILE!";
  }
  DialogBox().QueryEx(this, text, "INFO SONG", DialogBox().OKOnly(), 0, false);
}

bool MediaExplorerCtl::GridKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers == Qt::ControlModifier, none = modifiers == Qt::NoModifier;
  switch (key) {
    case Qt::Key_Left: {
      // Column 0 only names the kind: a second Left in the titles leaves the grid.
      if (Flex_Media->currentIndex().column() > 1) return false;
      const bool leave = leaveLeft_;
      leaveLeft_ = !leave;
      if (leave) (f10Mode_ ? static_cast<QWidget*>(FileF10) : Dir1)->setFocus();
      return true;
    }
    case Qt::Key_End:
      ResetNextSongLabels();
      return false;  // the grid goes to the last column as well
    case Qt::Key_F10:
      ButtonOpenF10_Click();
      return true;
    case Qt::Key_T:
      if (!ctrl) break;
      if (!f10Mode_) Check_ScanSubDir_Click();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (ctrl) {
        cmdPlayNext_Click();
      } else {
        PlayExplorerFile(grid_.Text(CurrentRow(), 4), grid_.KeyShift(CurrentRow()));
      }
      return true;
    case Qt::Key_Space:
      BookExplorerRow();
      return true;
    case Qt::Key_Delete:
      if (f10Mode_ || ctrl) {
        DeleteRows(!f10Mode_);
      } else if (none) {
        const int col = Flex_Media->currentIndex().column();
        if (col == 2 || col == 3) CommitCell(col, col == 2 ? "0" : "");
      }
      return true;
    case Qt::Key_R:
      if (!ctrl) break;
      RenameCurrentRow();
      return true;
    case Qt::Key_A:
    case Qt::Key_N:
      if (!ctrl) break;
      grid_.MarkAllRows(key == Qt::Key_A);
      UpdateCountLabel();
      return true;
    default:
      break;
  }
  // Outside the key and note columns a letter or digit jumps to the next title it begins.
  const bool jumpKey = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
  const int col = Flex_Media->currentIndex().column();
  if (!none || !jumpKey || col == 2 || col == 3) return false;
  const char letter = static_cast<char>(key);
  const int start = CurrentRow(), rows = grid_.Rows();
  for (int k = 1; k < rows; ++k) {
    const int r = (start - 1 + k) % (rows - 1) + 1;
    std::string title = grid_.Text(r, 1);
    std::erase(title, ' ');
    if (!title.empty() && title.front() == letter) {
      SetCurrentRow(r);
      Flex_Media->scrollTo(Flex_Media->currentIndex(), QAbstractItemView::PositionAtTop);
      break;
    }
  }
  return true;
}

// The keys of the whole control: F1 to F9 open favourite 1 to 9 of the mode's list; Ctrl with K,
// Y or Q shows the karaoke monitor, crossfades to the booked song or fades the playing one.
bool MediaExplorerCtl::ExplorerKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::ControlModifier) {
    if (key == Qt::Key_K && hooks_.karaokeMonitor) hooks_.karaokeMonitor();
    if (key == Qt::Key_Y) emit midi::Events().MixNowRequested();
    if (key == Qt::Key_Q) emit midi::Events().FadeNowRequested();
    return key == Qt::Key_K || key == Qt::Key_Y || key == Qt::Key_Q;
  }
  if (key < Qt::Key_F1 || key > Qt::Key_F9) return false;
  const int n = key - Qt::Key_F1 + 1;
  if (!f10Mode_) {
    OpenFavouriteFolderByKey(n);
  } else if (!Favourites(kFavouriteF10Lists).Paths[static_cast<size_t>(n)].empty() && MayLeaveEditedF10List()) {
    OpenFavouriteF10ListByKey(n);
  }
  return true;
}

bool MediaExplorerCtl::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == Flex_Media && type == QEvent::FocusIn) {
    Ui().SongCheckRequested = true;
    // The main window's wheel handler scrolls the grid (SCROLL_FLEX) while it has the keys.
    if (auto* form = dynamic_cast<MouseWheelForm*>(window()); form && HookMouseWheel(window(), form) == 0)
      wheelHooked_ = true;
  }
  if (watched == Flex_Media && type == QEvent::FocusOut && wheelHooked_) {
    UnhookMouseWheel();
    wheelHooked_ = false;
  }
  if (watched == Flex_Media->viewport() && type == QEvent::Wheel && wheelHooked_) return true;
  const bool header = watched == Flex_Media->horizontalHeader()->viewport();
  if ((header || watched == Flex_Media->viewport()) && type == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    Flex_Media_MouseDown(mouse->button(), mouse->position().toPoint(), header);
    if (mouse->button() == Qt::RightButton) return true;
  }
  if (header && type == QEvent::MouseButtonDblClick) {
    ApplyColumnWidths(kDefaultColumnWidths);
    Flex_Media->setFocus();
    return true;
  }
  if (watched == FileF10->viewport() && type == QEvent::MouseButtonPress)
    FileF10_MouseDown(static_cast<QMouseEvent*>(event)->button());
  if (watched == FileF10 && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right) {
    Flex_Media->setFocus();
    return true;
  }
  if (watched == titoloRic && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Flex_Media->setFocus();
    return true;
  }
  // Backspace outside the text boxes starts a new search.
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace &&
      (watched == Flex_Media || watched == this)) {
    titoloRic->setFocus();
    titoloRic->setSelection(0, 32);
    return true;
  }
  if (const auto* mouse = forms::AsMouseEvent(event); mouse && watched == PictureExplorerScroll) {
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
      PictureExplorerScroll_MouseMove(PictureExplorerScroll->mapTo(window(), mouse->position().toPoint()).x());
    if (type == QEvent::MouseButtonRelease) PictureExplorerScroll_MouseUp();
  }
  if (event->type() == QEvent::KeyPress && (watched == Flex_Media || watched == this)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool taken = ExplorerKey(key->key(), key->modifiers()) || GridKey(key->key(), key->modifiers());
    // Ctrl+Alt keys in the grid are the main window's commands (the database, the layouts).
    const bool modifierAlone = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt;
    // Insert and the plus keys are the main window's as well (the row into the F10 list): the
    // grid's type-ahead keeps them not.
    if (watched == Flex_Media && !taken &&
        (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal)) {
      event->ignore();
      return true;
    }
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (watched == Flex_Media && held == (Qt::ControlModifier | Qt::AltModifier) && !modifierAlone &&
        hooks_.keyCommand) {
      hooks_.keyCommand(*key);
      return true;
    }
    if (taken) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tb
