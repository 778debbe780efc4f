/*
 * Lets the user browse folders and hand files or whole folders to an import window. The drive box,
 * folder list, shortcut buttons and the event from the options all lead to SetFolder, which keeps
 * the folder, fills the lists and has the files filtered by the current pattern. The type boxes
 * rebuild that pattern and refresh the files. A sub-folder scan puts a list of folders in place of
 * the two browsing lists, and the import button takes its selection from whichever is in use.
 */
#include "songdb/view/import_explorer_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStringListModel>

#include <algorithm>
#include <filesystem>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/folder_scans.h"
#include "core/ui_state.h"
#include "platform/os/files.h"
#include "platform/os/special_folders.h"
#include "songdb/database_controls.h"
#include "songdb/songdb_events.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/list_imports.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Caption and pattern piece of each type box. Each piece ends in ";" so that pieces can simply be
// joined. The row number is also the index of the box and the number IsGrooveType tests, so moving
// a row changes what Groove ticks.
constexpr const char* kTypes[19][2] = {
    {"MID", "*.mid;*.midi;"}, {"KAR", "*.kar;"}, {"MP3", "*.mp3;"}, {"WAV", "*.wav;"}, {"MPG", "*.mpg;"},
    {"AVI", "*.avi;"},        {"TXT", "*.txt;"}, {"FLV", "*.flv;"}, {"MP4", "*.mp4;"}, {"RTF", "*.rtf;"},
    {"JPG", "*.jpg;"},        {"BMP", "*.bmp;"}, {"GIF", "*.gif;"}, {"YTB", "*.ytb;"}, {"WMA", "*.wma;"},
    {"PDF", "*.pdf;"},        {"ZIP", "*.zip;"}, {"WMV", "*.wmv;"}, {"TMT", "*.tmt;"}};
// Above this count a warning appears, but the list is still filled.
constexpr int kMaxListedFiles = 30000;
constexpr int kLeastHeight = 584;  // the file list 200 pixels high
constexpr int kLeastFileRows = 50;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Rows 0 to 3 and 14 of the table: MID, KAR, MP3, WAV and WMA.
bool IsGrooveType(int index) { return index <= 3 || index == 14; }

// Names in the folder, sorted without regard to case.
std::vector<std::string> Entries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code overloads a folder that can't be read gives an empty list instead of an
  // exception.
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    // A separate error code, so that one entry whose kind can't be read doesn't end the loop.
    // Links are followed: a link to a folder counts as a folder.
    std::error_code kind;
    if (it->is_directory(kind) != folders) continue;
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) < 0;
  });
  return names;
}

}  // namespace

ImportExplorerPanel::ImportExplorerPanel(QWidget* parent) : QWidget(parent) {
  Drive1 = new QComboBox(this);
  Dir1 = new QListView(this);
  dirModel_ = new QStringListModel(this);
  Dir1->setModel(dirModel_);
  Dir1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  File1 = new QListView(this);
  fileModel_ = new QStringListModel(this);
  File1->setModel(fileModel_);
  File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FolderList = new QListWidget(this);
  FolderList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FolderList->hide();
  for (int i = 0; i < 19; ++i) {
    Check_TipoFile[size_t(i)] = new QCheckBox(QString::fromLatin1(kTypes[i][0]), this);
    // Ticked before the signal is connected, so building the boxes doesn't run the handler 19
    // times.
    Check_TipoFile[size_t(i)]->setChecked(true);
    Check_TipoFile[size_t(i)]->installEventFilter(this);
    connect(Check_TipoFile[size_t(i)], &QCheckBox::toggled, this, [this] { Check_TipoFile_Click(); });
  }
  Check_Groove = new QCheckBox(QStringLiteral("GROVE"), this);
  Check_Groove->setToolTip(Q(DbText("Import as Groove / Loop")));
  connect(Check_Groove, &QCheckBox::toggled, this, [this] { Check_Groove_Click(); });
  Check_ScanSubDir = new KawButton(Q(DbText("Folders / subfolders")), this);
  Check_ScanSubDir->setToggle(true);
  Check_ScanSubDir->setToolTip(Q(DbText("Scan Subfolders")));
  connect(Check_ScanSubDir, &KawButton::Click, this, [this] { Check_ScanSubDir_Click(); });
  CMDSTOPScan = new KawButton(QStringLiteral("Stop"), this);
  connect(CMDSTOPScan, &KawButton::Click, this, [this] {
    // Takes effect during a scan only because WalkFolders processes events; the walk tests this
    // flag before each sub-folder.
    ScanStopRequested = true;
    Check_ScanSubDir->setEnabled(true);
  });
  CmdImport = new KawButton(Q(DbText("Import")), this);
  connect(CmdImport, &KawButton::Click, this, [this] { CmdImport_Click(); });
  CmdSelAllFile = new KawButton(Q(DbText("All")), this);
  CmdSelAllFile->setToolTip(Q(DbText("All")));
  connect(CmdSelAllFile, &KawButton::Click, this, [this] { CmdSelAllFile_Click(); });
  CmdDesktop = new KawButton(QString(), this);
  Label8 = new QLabel(QStringLiteral("Desktop"), this);
  CmdDocuments = new KawButton(QString(), this);
  Label12 = new QLabel(QStringLiteral("Docs"), this);
  connect(CmdDesktop, &KawButton::Click, this, [this] { SetFolder(os::DesktopFolder()); });
  connect(CmdDocuments, &KawButton::Click, this, [this] { SetFolder(os::DocumentsFolder()); });
  // A QLabel has no click signal, so eventFilter picks up the mouse release.
  for (QLabel* l : {Label8, Label12}) l->installEventFilter(this);
  CmdexpRid = new KawButton(Q(DbText("Enlarge >>>")), this);
  connect(CmdexpRid, &KawButton::Click, this, [this] { CmdexpRid_Click(); });
  LabelWarning = new QLabel(this);
  LabelWarning->setWordWrap(true);
  TextErrorFiles = new QLabel(Q(DbText("More than 30000 Songs have been detected, choose another location")), this);
  TextErrorFiles->setWordWrap(true);
  TextErrorFiles->hide();
  // The activated signal comes only from a choice by the user, so SetFolder can set the current
  // index without calling itself again.
  connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
  connect(Dir1, &QListView::activated, this, [this](const QModelIndex& index) { Dir1_Activated(index.row()); });
  Dir1->installEventFilter(this);
  // Item views receive mouse events on their viewport, whereas key events reach the view itself,
  // as with Dir1 above.
  File1->viewport()->installEventFilter(this);
  FolderList->viewport()->installEventFilter(this);
  // The database window's options bring back the folder it showed last.
  connect(&songdb::Events(), &songdb::SongDbEvents::ExplorerFolderSet, this, [this](const std::string& f) { SetFolder(f); });
  FillDrives();
  Place(kNarrowWidth, kLeastHeight);
  // Sets the pattern while no folder is set yet, so nothing is listed; SetFolder then reads the
  // files once with the right pattern.
  Check_TipoFile_Click();
  SetFolder(os::HomeFolder());
}

// At the base height of 584 dy is 0 and the file list is 200 pixels high. At 700 dy is 116 and the
// list 316 high; at 400 dy would be -184 but is held at -150, which leaves the list 50 pixels.
void ImportExplorerPanel::Place(int width, int height) {
  const int list = width - 6;
  // The file lists take what the height gives; the boxes and buttons keep to the bottom.
  const int dy = std::max(height - kLeastHeight, kLeastFileRows - 200);
  resize(width, height);
  Drive1->setGeometry(3, 3, list, 22);
  Dir1->setGeometry(3, 28, list, 150);
  File1->setGeometry(3, 182, list, 200 + dy);
  // Covers the area of both browsing lists: 28 + 354 ends at 382, as does 182 + 200.
  FolderList->setGeometry(3, 28, list, 354 + dy);
  // Four boxes to a row: the 19 fill four rows and three cells of the fifth, and the Groove box
  // takes the cell left over, at 388 + 4 * 20 = 468.
  for (int i = 0; i < 19; ++i) Check_TipoFile[size_t(i)]->setGeometry(3 + (i % 4) * 56, 388 + dy + (i / 4) * 20, 56, 18);
  Check_Groove->setGeometry(3 + 3 * 56, 468 + dy, 66, 18);
  Check_ScanSubDir->setGeometry(3, 494 + dy, 150, 22);
  CMDSTOPScan->setGeometry(157, 494 + dy, 50, 22);
  CmdImport->setGeometry(3, 520 + dy, 80, 26);
  CmdSelAllFile->setGeometry(87, 520 + dy, 50, 26);
  CmdexpRid->setGeometry(list - 87, 520 + dy, 90, 26);
  CmdDesktop->setGeometry(3, 554 + dy, 24, 24);
  Label8->setGeometry(30, 558 + dy, 60, 16);
  CmdDocuments->setGeometry(95, 554 + dy, 24, 24);
  Label12->setGeometry(122, 558 + dy, 50, 16);
  LabelWarning->setGeometry(3, 182, list, 60);
  TextErrorFiles->setGeometry(3, 340 + dy, list, 40);
}

// Changes only the flag and the caption; the caller resizes the panel with Place.
void ImportExplorerPanel::SetWide(bool wide) {
  ExplorerWide = wide;
  CmdexpRid->setCaption(Q(DbText(wide ? "<<< Reduce" : "Enlarge >>>")));
}

void ImportExplorerPanel::FillDrives() {
  Drive1->clear();
  Drive1->addItem(Q(os::HomeFolder()));
  Drive1->addItem(QStringLiteral("/"));
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    // The device test leaves out virtual file systems such as proc, and findText keeps a volume
    // mounted at the home folder from being listed twice.
    if (volume.isValid() && volume.isReady() && volume.device().startsWith("/dev/") && root != QLatin1String("/") &&
        Drive1->findText(root) < 0) {
      Drive1->addItem(root);
    }
  }
}

void ImportExplorerPanel::Drive1_Change() {
  // Read before FillDrives, which clears the box. The refill brings in volumes mounted since the
  // last one.
  const std::string drive = Drive1->currentText().toStdString();
  FillDrives();
  std::error_code ec;
  if (!fs::is_directory(drive, ec)) {
    DialogBox().QueryEx(this, DbText("Unit not available!"), DbText("Info"), DialogBox().OKOnly(), 1, false);
    return;
  }
  SetFolder(drive);
}

void ImportExplorerPanel::SetFolder(const std::string& folder) {
  std::error_code ec;
  // A bad folder changes nothing, so folder_ keeps the last one that existed.
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  folder_ = folder;
  Ui().DatabaseExplorerFolder = folder;  // kept with the database window's options
  // The box names the folder the lists show, among the drives.
  if (Drive1->findText(Q(folder)) < 0) {
    // Refilling first drops a folder name inserted earlier, so the box holds at most one entry
    // besides the drives.
    FillDrives();
    if (Drive1->findText(Q(folder)) < 0) Drive1->insertItem(0, Q(folder));
  }
  Drive1->setCurrentIndex(Drive1->findText(Q(folder)));
  QStringList dirs;
  // The root has no parent to go up to.
  if (fs::path(folder) != fs::path(folder).root_path()) dirs << QStringLiteral("..");
  for (const std::string& name : Entries(folder, true)) dirs << Q(name);
  dirModel_->setStringList(dirs);
  Dir1->setToolTip(Q(folder));
  RefreshFiles();
}

void ImportExplorerPanel::Dir1_Activated(int row) {
  const QStringList dirs = dirModel_->stringList();
  // Row -1 arrives when Return is pressed with no current entry.
  if (row < 0 || row >= dirs.size()) return;
  const fs::path here(folder_);
  SetFolder(dirs[row] == QLatin1String("..") ? here.parent_path().string() : (here / dirs[row].toStdString()).string());
}

void ImportExplorerPanel::RefreshFiles() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList files;
  for (const std::string& name : Entries(folder_, false)) {
    // The "._" companions other systems leave beside files are no songs.
    if (name.rfind("._", 0) != 0 && os::WildcardMatch(name, pattern_)) files << Q(name);
  }
  fileModel_->setStringList(files);
  // Exactly 30000 files still give no warning.
  TextErrorFiles->setVisible(files.size() > kMaxListedFiles);
  QApplication::restoreOverrideCursor();
}

std::vector<std::string> ImportExplorerPanel::Files() const {
  std::vector<std::string> names;
  for (const QString& name : fileModel_->stringList()) names.push_back(name.toStdString());
  return names;
}

void ImportExplorerPanel::Check_TipoFile_Click() {
  std::string pattern;
  for (int i = 0; i < 19; ++i) {
    if (Check_TipoFile[size_t(i)] && Check_TipoFile[size_t(i)]->isChecked()) pattern += kTypes[i][1];
  }
  if (pattern.empty()) pattern = "NONSELNIENTE";
  pattern.pop_back();
  // Leaves pattern_ untouched while a right click sets many boxes; that handler calls once more
  // when it has finished.
  if (TypeBoxesBusy) return;
  pattern_ = pattern;
  if (!folder_.empty()) RefreshFiles();
}

void ImportExplorerPanel::Check_TipoFile_RightClick(int index) {
  if (Check_Groove->isChecked()) return;
  TypeBoxesBusy = true;
  // A right click ticks its box alone; on a box that is already the only one ticked it ticks all
  // again.
  const bool alone = Check_TipoFile[size_t(index)]->isChecked() &&
                     std::count_if(Check_TipoFile.begin(), Check_TipoFile.end(), [](QCheckBox* b) { return b->isChecked(); }) == 1;
  for (int i = 0; i < 19; ++i) Check_TipoFile[size_t(i)]->setChecked(alone || i == index);
  TypeBoxesBusy = false;
  Check_TipoFile_Click();
}

void ImportExplorerPanel::Check_Groove_Click() {
  const bool groove = Check_Groove->isChecked();
  for (int i = 0; i < 19; ++i) {
    // Unticking Groove only enables the other boxes again; the ticks stay as Groove set them. The
    // busy flag isn't set here, so each box that changes refreshes the files.
    if (groove) Check_TipoFile[size_t(i)]->setChecked(IsGrooveType(i));
    if (!IsGrooveType(i)) Check_TipoFile[size_t(i)]->setEnabled(!groove);
  }
}

void ImportExplorerPanel::WalkFolders(const std::string& folder) {
  // Once per folder, so that the window repaints and a click on Stop gets through.
  QCoreApplication::processEvents();
  for (const std::string& name : Entries(folder, true)) {
    // The flag stays set while the calls return, so every outer level stops as well. Folders found
    // so far remain in the list.
    if (ScanStopRequested) return;
    const std::string path = (fs::path(folder) / name).string();
    FolderList->addItem(Q(path));
    WalkFolders(path);
  }
}

void ImportExplorerPanel::Check_ScanSubDir_Click() {
  // The walk processes events, so an enabled button could start a second scan inside the first.
  Check_ScanSubDir->setEnabled(false);
  if (Check_ScanSubDir->Value() == 1) {
    ScanStopRequested = false;
    File1->hide();
    FolderList->clear();
    LabelWarning->setText(Q(DbText("Scan all the folders and subfolders for the path")) + QStringLiteral("\n") +
                          Q(folder_) + QStringLiteral("\n\n") + Q(DbText("Please wait...")));
    // The starting folder is an entry too, so its own files can be imported with those below it.
    FolderList->addItem(Q(folder_));
    WalkFolders(folder_);
    LabelWarning->clear();
    FolderList->show();
    // The list belongs to folder_, so the drive can't be changed until the scan view is left.
    Drive1->setEnabled(false);
  } else {
    Drive1->setEnabled(true);
    FolderList->hide();
    File1->show();
  }
  ScanStopRequested = false;
  Check_ScanSubDir->setEnabled(true);
}

void ImportExplorerPanel::CmdSelAllFile_Click() {
  // isHidden tells whether the list itself was hidden, so it also holds while the panel isn't on
  // screen.
  if (!FolderList->isHidden()) {
    FolderList->selectAll();
  } else {
    File1->selectAll();
  }
}

DataBaseF* ImportExplorerPanel::LastImportWindow() const { return importWindow_.data(); }

void ImportExplorerPanel::NormalImport() {
  // The qualifier is needed, since the plain name would find this method and not the free
  // function.
  importWindow_ = tb::NormalImport(window(), false);
  importWindow_->SetGroove(Check_Groove->isChecked());
}

void ImportExplorerPanel::CmdImport_Click() {
  if (!FolderList->isHidden()) {
    std::vector<std::string> folders;
    for (QListWidgetItem* item : FolderList->selectedItems()) folders.push_back(item->text().toStdString());
    NormalImport();
    // Folders go with the pattern because their files haven't been listed here.
    importWindow_->SetFolderImport(std::move(folders), pattern_);
    return;
  }
  std::string totfiles = folder_;
  QModelIndexList selected = File1->selectionModel()->selectedRows();
  // Selected rows can come in the order they were clicked; sorting hands the files over in list
  // order.
  std::sort(selected.begin(), selected.end());
  // The folder comes first, then each name after a zero character. It is built with a length
  // because the literal "\0" would convert to an empty string.
  for (const QModelIndex& index : selected) totfiles += std::string(1, '\0') + index.data().toString().toStdString();
  // Tested before NormalImport, so an empty selection opens no import window.
  if (selected.isEmpty()) {
    DialogBox().QueryEx(this, DbText("Select at least one song."), DbText("Info"), DialogBox().OKOnly(), 1, false);
    return;
  }
  NormalImport();
  importWindow_->openCommonDialog(totfiles);
  importWindow_->ADD->hide();
}

void ImportExplorerPanel::CmdexpRid_Click() {
  SetWide(!ExplorerWide);
  // Wide means as wide as the parent; a panel without one keeps the narrow width.
  Place(ExplorerWide && parentWidget() ? parentWidget()->width() : kNarrowWidth, height());
  // Called after Place, so the callback sees the new size; calling an empty std::function would
  // throw.
  if (WidthToggled) WidthToggled();
}

bool ImportExplorerPanel::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    if ((watched == File1->viewport() || watched == FolderList->viewport()) && ShowImportMenu) {
      ShowImportMenu(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      // Consumed, so the right button doesn't alter the selection that the menu is about.
      return true;
    }
    for (int i = 0; i < 19; ++i) {
      if (watched == Check_TipoFile[size_t(i)]) {
        Check_TipoFile_RightClick(i);
        return true;
      }
    }
  }
  if (e->type() == QEvent::MouseButtonRelease && (watched == Label8 || watched == Label12)) {
    SetFolder(watched == Label8 ? os::DesktopFolder() : os::DocumentsFolder());
  }
  if (watched == Dir1 && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Backspace) {
      // The parent of "/" is "/" itself, so Backspace there just lists it again.
      SetFolder(fs::path(folder_).parent_path().string());
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Dir1_Activated(Dir1->currentIndex().row());
      // Consumed, so the view doesn't also emit activated for the same key and open a second
      // folder.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
