#include "songs/view/media_explorer_ctl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include "core/interface_texts.h"
#include "core/waiting_view.h"
#include "karaoke/display_frame.h"
#include "settings/program_settings.h"
#include "songs/booking_list.h"
#include "songs/song_road.h"
#include "video/video_windows.h"

namespace tb {
namespace {

constexpr int kPaneWidth = 210;
constexpr int kBottomHeight = 30;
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

}  // namespace tb
