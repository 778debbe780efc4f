/*
 * Builds a tool window that shows one of two frames: song import, or a check for records whose
 * files are missing. The constructor creates both frames, ties them to the working database and
 * restores the remembered choices; ShowOrphanFrame swaps the second frame in. For an import, the
 * controls are read into import_, which inserts the files, while folder listings call back into
 * this window for their files. For the check, a scan fills orphans_ and its list, and the repair
 * actions then work on that result through the database window's grid. Loading stays true until
 * construction ends, so handlers it guards ignore anything earlier.
 */
#include "songdb/view/data_base_f.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "controls/ex_progress_bar.h"
#include "controls/folder_picker.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/import_events.h"
#include "songdb/song_file_info.h"
#include "songdb/song_record_insertion.h"
#include "songdb/set_list_moves.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString T(const char* english) { return Q(DbText(english)); }

QCheckBox* Box(QWidget* parent, const QString& caption, int x, int y, int w) {
  auto* box = new QCheckBox(caption, parent);
  box->setGeometry(x, y, w, 20);
  return box;
}

QLabel* Label(QWidget* parent, const QString& caption, int x, int y, int w, int h = 18) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(x, y, w, h);
  return label;
}

// setChecked does not emit clicked, the signal the handlers are connected to, so ticking a box
// from code never starts its handler. Code that needs the effect has to call the handler itself.
void Tick(QCheckBox* box, bool on) { box->setChecked(on); }

// The window that folder listings hand their files to: the one opened last.
DataBaseF* gFolderImportWindow = nullptr;

}  // namespace

DataBaseF::DataBaseF(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Database Tool Window"));
  FrameImport = new QGroupBox(QStringLiteral("Song Import"), this);
  FrameImport->setGeometry(0, 0, 520, 340);
  QWidget* f = FrameImport;
  Label3 = Label(f, QStringLiteral("Song list :"), 10, 22, 80);
  cmbImportList = new UComboBox(f);
  cmbImportList->setGeometry(90, 20, 250, 22);
  LsSh = Box(f, QStringLiteral("+Shift"), 350, 20, 70);
  LsCtrl = Box(f, QStringLiteral("+Ctrl"), 425, 20, 70);
  NameSongList = new QLineEdit(QStringLiteral("No song"), f);
  NameSongList->setGeometry(90, 48, 250, 20);
  NameSongList->hide();
  LabelRename = Label(f, T("Rename songlist"), 90, 48, 160);
  LabelListTotal = Label(f, QString(), 350, 48, 160);
  Label1 = Label(f, T("Total song to be imported"), 10, 78, 200);
  LabelTotalSongs = Label(f, QStringLiteral("0"), 210, 78, 120);
  LabelSelected = Label(f, T("Song Select"), 350, 78, 80);
  ADD = new KawButton(T("Select"), f);
  ADD->setGeometry(430, 74, 80, 24);
  ADD->setToolTip(T("Select the songs to be imported from the computer"));
  CheckNomeTitolo = Box(f, T("Use file name as title"), 10, 106, 250);
  CheckCheck = Box(f, T("Quick import (Ignore genre, artist ...)"), 260, 106, 250);
  CheckFolderInt = Box(f, T("Write Artist as folder name"), 10, 128, 250);
  CheckDuplicato = Box(f, T("Do not import if it already exists in the database"), 10, 150, 500);
  CopyIn = Box(f, T("Copy IN"), 10, 172, 100);
  AndDel = Box(f, T("..and delete (MOVE)"), 110, 172, 150);
  LabelCopyPath = Label(f, QStringLiteral("-"), 260, 172, 250, 20);
  Label2 = Label(f, T("Mute channels:"), 10, 200, 120);
  for (int n = 0; n < 16; ++n) {
    // Two rows of eight, with captions counted from 1 and the array from 0. For n = 9 the caption
    // is 10 and the place is x = 10 + 1 * 62 = 72, y = 220 + 1 * 22 = 242.
    muteCh[size_t(n)] = Box(f, QString::number(n + 1), 10 + (n % 8) * 62, 220 + (n / 8) * 22, 60);
    connect(muteCh[size_t(n)], &QCheckBox::clicked, this, [this] { muteCh_Click(); });
  }
  labelCH = Label(f, QString(), 130, 200, 380);
  ProgressBarImport = new ExProgressBar(f);
  ProgressBarImport->setGeometry(10, 270, 500, 16);
  CmdImport = new KawButton(T("Import"), f);
  CmdImport->setGeometry(300, 298, 100, 30);
  CmdImport->setToolTip(T("Import the selected songs into your database") + QStringLiteral(" [CTRL + I]"));
  CommandClose = new KawButton(T("Close"), f);
  CommandClose->setGeometry(410, 298, 100, 30);
  resize(FrameImport->width() + 6, FrameImport->height() + 16);
  BuildOrphanFrame();

  connect(ADD, &KawButton::Click, this, [this] { ADD_Click(); });
  connect(CmdImport, &KawButton::Click, this, [this] { CmdImport_Click(); });
  connect(CommandClose, &KawButton::Click, this, [this] { close(); });
  connect(cmbImportList, &UComboBox::Click, this, [this] { cmbImportList_Click(); });
  connect(LsSh, &QCheckBox::clicked, this, [this] { SelectImportListGroup(); });
  connect(LsCtrl, &QCheckBox::clicked, this, [this] { SelectImportListGroup(); });
  connect(CopyIn, &QCheckBox::clicked, this, [this] { CopyIn_Click(); });
  connect(AndDel, &QCheckBox::clicked, this, [this] { AndDel_Click(); });
  // A QLabel has no click signal, so eventFilter watches this label for the mouse button's
  // release.
  LabelRename->installEventFilter(this);
  auto& hub = songdb::ImportEventsHub();
  // Passing this as the context ends these connections when the window is destroyed, so a later
  // event from the hub cannot reach a dead window.
  connect(&hub, &songdb::ImportEvents::ImportFrameEnabled, this, [this](bool on) { FrameImport->setEnabled(on); });
  connect(&hub, &songdb::ImportEvents::ImportProgressSet, this, [this](int max, int value) {
    ProgressBarImport->setMax(max);
    ProgressBarImport->setValue(value);
  });
  connect(&hub, &songdb::ImportEvents::ToolWindowCloseRequested, this, [this] { close(); });

  // Form_Load.
  SongDatabaseControls& controls = DbControls();
  // Binds only when no database is attached yet, so a window opened over a bound control shares
  // that database. db_ then keeps a shared hold on it for the window's lifetime.
  if (!controls.Data1.HasDatabase()) BindToWorkingCopy(controls.Data1);
  db_ = controls.Data1.GetDatabase();
  // The ID is used directly as an index into the 41 entries of listNames_, so the bounds in the
  // query are what keep the write inside the array. An ID without a row leaves an empty name.
  db_->ForEachRow("SELECT ID, Nome FROM SongList WHERE ID BETWEEN 0 AND 40", {}, [this](const dao::RowView& row) {
    listNames_[size_t(row.Long(0))] = std::string(row.Text(1));
    return true;
  });
  CountSonglistItem();
  RememberedImport& remembered = RememberedImportChoices();
  // With 0 the combo index below would come out as (0 - 1) % 10 = -1, which selects nothing, so
  // the target is raised to 1 first.
  if (remembered.ImportTargetList < 1) remembered.ImportTargetList = 1;
  // Lists go in groups of ten: target 23 gives (23 - 1) / 10 = 2, the Ctrl group. Shift adds 1 and
  // Ctrl adds 2, the same sum SelectImportListGroup forms from the boxes.
  const int group = (remembered.ImportTargetList - 1) / 10;
  Tick(LsSh, group == 1 || group == 3);
  Tick(LsCtrl, group >= 2);
  // Called directly because SelectImportListGroup returns at once while Loading is true. The names
  // and the remembered target have to be ready before this.
  FillImportListCombo(group);
  const ImportFrameChoices& c = remembered.RememberedImportOptions;
  Tick(CheckNomeTitolo, c.CheckNomeTitolo);
  Tick(CheckCheck, c.CheckCheck);
  Tick(CheckDuplicato, c.CheckDuplicato);
  Tick(CopyIn, c.CopyIn);
  Tick(AndDel, c.AndDel);
  Tick(CheckFolderInt, c.CheckFolderInt);
  LabelCopyPath->setText(Q(c.copyPath));
  // A stop request still set from before would make ImportFolders leave its loop after the first
  // folder.
  ImportStopRequested = false;
  import_.ExistingFileAnswer = 0;
  import_.owner = this;
  QString muted;
  for (int n = 1; n <= 16; ++n) {
    const bool on = remembered.MutedChannelChoice[size_t(n - 1)] == 1;
    Tick(muteCh[size_t(n - 1)], on);
    if (on) muted += (muted.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(n);
  }
  // ReadChoices takes the muted channels from this text, so it must be filled here too;
  // muteCh_Click does it only after loading.
  labelCH->setText(muted);
  SetFolderScanImport(this);
  gFolderImportWindow = this;
  Loading = false;
}

DataBaseF::~DataBaseF() {
  // If another window was opened later, it is now the receiver of folder listings, and closing
  // this older one must not unregister it.
  if (gFolderImportWindow != this) return;
  SetFolderScanImport(nullptr);
  gFolderImportWindow = nullptr;
}

// Rebuilds the combo for one group, 0 to 3, and selects the remembered position inside it. Group 3
// has base 30, so its entries are lists 31 to 40. A group out of range leaves everything as it
// was.
void DataBaseF::FillImportListCombo(int group) {
  if (group < 0 || group > 3) return;
  static const char* const keys[] = {"F", "Shift+F", "Ctrl+F", "Shift+Ctrl+F"};
  ListGroupBase = 10 * group;
  cmbImportList->CLEAR();
  // List 10 is the reserved temporary list: the first group offers 1 to 9.
  for (int i = 1; i <= (group == 0 ? 9 : 10); ++i) {
    const int list = ListGroupBase + i;
    cmbImportList->AddItem(QString::fromLatin1(keys[group]) + QString::number(i) + QStringLiteral(" - ") +
                           QString::number(list) + QStringLiteral(" ") + Q(listNames_[size_t(list)]));
  }
  // Only the position within ten is kept: with a remembered target of 23, switching to the Shift
  // group selects index 2, which is list 13.
  cmbImportList->setListIndex((RememberedImportChoices().ImportTargetList - 1) % 10);
  cmbImportList_Click();
}

void DataBaseF::SelectImportListGroup() {
  if (Loading) return;
  FillImportListCombo((LsSh->isChecked() ? 1 : 0) + (LsCtrl->isChecked() ? 2 : 0));
}

// Turns the selected position back into a list number, or 0 when nothing is selected. With base
// 20, index 2 gives 23. Callers treat a result below 1 as no target.
int DataBaseF::TargetList() const {
  const int index = cmbImportList->ListIndex();
  return index < 0 ? 0 : index + ListGroupBase + 1;
}

void DataBaseF::cmbImportList_Click() {
  const int list = TargetList();
  if (list < 1) return;
  LabelListTotal->setText(QString::number(SongListCounts()[size_t(list)]) + QStringLiteral(" songs"));
  // Preloading the current name lets RenameTargetList see an untouched field as no change. Text
  // typed for one list but not yet imported is lost when another list is selected.
  NameSongList->setText(Q(listNames_[size_t(list)]));
  NameSongList->setEnabled(list != 10);
}

void DataBaseF::LabelRename_Click() {
  NameSongList->show();
  NameSongList->setFocus();
  NameSongList->setSelection(0, 32);
}

// Ticking the box asks for the destination folder. The label holds the chosen path as data, since
// ReadChoices reads it back from there.
void DataBaseF::CopyIn_Click() {
  if (Loading) return;
  if (!CopyIn->isChecked()) {
    LabelCopyPath->clear();
    return;
  }
  const std::string folder = BrowseForFolder(80, this);
  if (folder.empty()) {
    // Without a folder there is nowhere to copy to, and moving depends on copying, so both boxes
    // are cleared.
    Tick(CopyIn, false);
    Tick(AndDel, false);
    return;
  }
  LabelCopyPath->setText(Q(folder));
  LabelCopyPath->setStyleSheet(QStringLiteral("background: black; color: white"));
}

// Moving implies copying. The folder question is asked even if copying was already ticked, and
// cancelling it clears both boxes again.
void DataBaseF::AndDel_Click() {
  if (Loading || !AndDel->isChecked()) return;
  Tick(CopyIn, true);
  CopyIn_Click();
}

// Stores the sixteen choices for later windows and writes the ticked channels as a comma-separated
// list: boxes 1, 2 and 10 give "1,2,10".
void DataBaseF::muteCh_Click() {
  if (Loading) return;
  QString muted;
  for (int n = 1; n <= 16; ++n) {
    const bool on = muteCh[size_t(n - 1)]->isChecked();
    RememberedImportChoices().MutedChannelChoice[size_t(n - 1)] = on ? 1 : 0;
    if (on) muted += (muted.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(n);
  }
  labelCH->setText(muted);
}

int DataBaseF::openCommonDialog(const std::string& totfiles) {
  const int count = import_.OpenCommonDialog(totfiles);
  // CmdImport_Click parses this label as a number to decide whether there is anything to import,
  // so it must hold the plain count in this mode.
  LabelTotalSongs->setText(QString::number(count));
  return count;
}

void DataBaseF::ADD_Click() { openCommonDialog(""); }

// Switches the window to folder mode, where the folders replace the file selection. The label then
// shows a text such as "3 Folder/s", which is not read back as a count because folder mode
// branches off earlier.
void DataBaseF::SetFolderImport(std::vector<std::string> folders, std::string pattern) {
  folders_ = std::move(folders);
  pattern_ = std::move(pattern);
  import_.FolderImportMode = true;
  ADD->hide();
  LabelTotalSongs->setText(QString::number(folders_.size()) + QStringLiteral(" Folder/s"));
}

void DataBaseF::SetGivenTags(const std::string& title, const std::string& artist, const std::string& author,
                             const std::string& key) {
  ImportWithGivenTags = true;
  // The order title, artist, author, key is fixed: CmdImport_Click passes the four entries on by
  // index.
  givenTags_ = {title, artist, author, key};
  ADD->hide();
}

// The options for copying, moving and naming do not apply to a multitrack import, so they are
// unticked and locked. Turning the mode off unlocks them but does not bring the earlier ticks
// back.
void DataBaseF::SetMultitrackImport(bool on) {
  import_.multitrackImport = on;
  for (QCheckBox* box : {CopyIn, AndDel, CheckNomeTitolo, CheckFolderInt}) {
    if (on) Tick(box, false);
    box->setEnabled(!on);
  }
}

// Copies the state of the controls into import_. It has to run before an insertion, because
// import_ does not follow the boxes by itself.
void DataBaseF::ReadChoices() {
  import_.targetList = TargetList();
  import_.mutedChannels = labelCH->text().toStdString();
  ImportFrameChoices& c = import_.choices;
  c.CopyIn = CopyIn->isChecked();
  c.AndDel = AndDel->isChecked();
  c.CheckNomeTitolo = CheckNomeTitolo->isChecked();
  c.CheckCheck = CheckCheck->isChecked();
  c.CheckDuplicato = CheckDuplicato->isChecked();
  c.CheckFolderInt = CheckFolderInt->isChecked();
  // The path goes along only when copying is ticked, so whatever text the label still shows has no
  // effect otherwise.
  c.copyPath = c.CopyIn ? LabelCopyPath->text().toStdString() : std::string();
}

// Writes a new name for the target list only if the text differs from the cached one. The cache is
// updated together with the row, so a second import with the same text does no further update.
void DataBaseF::RenameTargetList(dao::Database& db) {
  const int list = TargetList();
  const std::string name = NameSongList->text().toStdString();
  if (list < 1 || name == listNames_[size_t(list)]) return;
  listNames_[size_t(list)] = name;
  db.Execute("UPDATE SongList SET Nome = ?1 WHERE ID = ?2", {dao::Value(name), dao::Value(int64_t{list})});
  emit songdb::Events().CombosFillRequested(false);
  NameSongList->hide();
}

void DataBaseF::InsertingFile(bool saveSingleSettings) {
  // The controls are read again for each file of a folder import, so the file goes in under the
  // choices standing at that moment.
  ReadChoices();
  import_.InsertingFile(*db_, saveSingleSettings);
}

// Walks the folders between BeginFolderImport and EndFolderImport, which must stay paired. The
// files do not come back as a result: the listing hands them to this window through CopysString
// and InsertingFile.
void DataBaseF::ImportFolders(dao::Database& db) {
  import_.BeginFolderImport(db);
  for (std::string folder : folders_) {
    // The listing gets local copies of folder and pattern, so nothing it does to them can change
    // the values used for the next folder.
    std::string pattern = pattern_;
    ListFilesInFolder(folder, pattern, false, false, [] { QCoreApplication::processEvents(); });
    // A stop leaves the loop, not the method: the files imported so far are still reported, the
    // choices remembered and the folder import ended.
    if (ImportStopRequested) break;
  }
  DialogBox().QueryEx(this, DbText("Import of ") + std::to_string(import_.ImportedCount) + " songs in " +
                                import_.TargetListName(db), DbText("Info"), DialogBox().OKOnly(), 1, false);
  RememberedImportChoices().ImportTargetList = import_.targetList;
  RememberedImportChoices().RememberedImportOptions = import_.choices;
  import_.EndFolderImport(db);
  close();
}

// Runs one of three modes, tested in this order: one song with given tags, folders, or chosen
// files. A changed list name is saved first, even when there turns out to be nothing to import.
// The first two modes close the window when done; importing chosen files does not close it here.
void DataBaseF::CmdImport_Click() {
  import_.ImportedCount = 0;
  ReadChoices();
  dao::Database& db = *db_;
  RenameTargetList(db);
  if (ImportWithGivenTags) {
    // Only the first file of the list is used with the given tags. With no file or no target list,
    // the click has no further effect and the window stays open.
    if (import_.ImportFileList.empty() || import_.targetList < 1) return;
    AddSongRecordFromTags(db, import_.targetList, import_.ImportFileList[0], givenTags_[0], givenTags_[1], givenTags_[2],
                          givenTags_[3]);
    DialogBox().QueryEx(this, DbText("Song imported into") + import_.TargetListName(db), DbText("Info"),
                        DialogBox().OKOnly(), 1, false);
    RememberedImportChoices().ImportTargetList = import_.targetList;
    SongListReloadPending = true;
    close();
    return;
  }
  if (import_.FolderImportMode) {
    if (import_.targetList >= 1) ImportFolders(db);
    return;
  }
  bool counted = false;
  if (LabelTotalSongs->text().toInt(&counted) > 0 && counted) {
    // Single-song settings are requested only with the main window visible and no opener asking to
    // skip them.
    import_.InsertingFile(db, MainWindowVisible && !SkipSongSettingsOnImport);
    SongListReloadPending = MainWindowVisible;
  }
}

void DataBaseF::BuildOrphanFrame() {
  FrameOrfani = new QGroupBox(T("Missing files"), this);
  FrameOrfani->setGeometry(0, 0, 520, 380);
  QWidget* f = FrameOrfani;
  Labeltotorf = Label(f, T(" Missing files found"), 10, 24, 160);
  Label5 = Label(f, QStringLiteral("0 / 0"), 170, 24, 140);
  // Makes a button, connects it to a member function and returns it. A null tip leaves the tooltip
  // unset. The lower row passes y = 0 because PlaceOrphanFrame sets its real height.
  const auto button = [&](const char* caption, const char* tip, int x, int y, int w, void (DataBaseF::*click)()) {
    auto* b = new KawButton(T(caption), f);
    b->setGeometry(x, y, w, 26);
    if (tip) b->setToolTip(T(tip));
    connect(b, &KawButton::Click, this, click);
    return b;
  };
  CMDChekOrph = button("Check it out", "Start searching for missing files references", 320, 18, 95,
                       &DataBaseF::CMDChekOrph_Click);
  CmdexpRid = button("Enlarge >>>", nullptr, 420, 18, 90, &DataBaseF::CmdexpRid_Click);
  ProgressBarOrphans = new ExProgressBar(f);
  ProgressBarOrphans->setGeometry(10, 50, 500, 12);
  ListOrph = new QListWidget(f);
  ListOrph->move(10, 66);
  CmdNewPerc = button("New Path", "New Path", 10, 0, 100, &DataBaseF::CmdNewPerc_Click);
  cmdShow = button("Show in database", "Show in database", 115, 0, 130, &DataBaseF::cmdShow_Click);
  ComErase = button("Remove all", "Delete missing files from this database", 250, 0, 100, &DataBaseF::ComErase_Click);
  CmdSearchPerc = button("Search", nullptr, 355, 0, 100, &DataBaseF::CmdSearchPerc_Click);
  CmdSearchPerc->setToolTip(T("Search") + QStringLiteral(" / ") + T("Scan Subfolders"));
  Command1 = button("Close", nullptr, 420, 0, 90, &DataBaseF::Command1_Click);
  PlaceOrphanFrame();
  FrameOrfani->hide();
}

// The list fills the frame but for the rows of buttons above and below it.
void DataBaseF::PlaceOrphanFrame() {
  const int w = FrameOrfani->width(), h = FrameOrfani->height();
  // For the initial frame of 520 by 380 the list is 500 by 226. It starts at y = 66, so the row of
  // buttons goes to 66 + 226 + 2 = 294 and the close button to 420, 344.
  ListOrph->resize(w - 20, h - 154);
  const int below = ListOrph->y() + ListOrph->height() + 2;
  for (KawButton* b : {CmdNewPerc, cmdShow, ComErase, CmdSearchPerc}) b->move(b->x(), below);
  Command1->move(w - 100, h - 36);
}

void DataBaseF::ShowOrphanFrame(dbw::DatabaseGrid& grid) {
  // Only the address is kept, so the grid must outlive this window's use of it. It is set before
  // ShowOrphanCounter, which uses it without a null test.
  orphanGrid_ = &grid;
  setWindowTitle(T("Missing files"));
  FrameImport->hide();
  FrameOrfani->move(0, 0);
  FrameOrfani->show();
  resize(FrameOrfani->width() + 6, FrameOrfani->height() + 18);
  ShowOrphanCounter();
}

void DataBaseF::ShowOrphanCounter() {
  Label5->setText(QString::number(orphans_.ids.size()) + QStringLiteral(" / ") +
                  QString::number(orphanGrid_->Model().Rows() - 1));
}

bool DataBaseF::HasOrphans() const { return orphanGrid_ && ListOrph->count() > 0; }

void DataBaseF::CMDChekOrph_Click() {
  if (!orphanGrid_) return;
  emit orphanGrid_->WaitShown("");
  // Emptying the list first also makes HasOrphans false, so the repair actions do nothing until
  // the new results are in.
  ListOrph->clear();
  ListOrph->hide();
  ProgressBarOrphans->setMax(orphanGrid_->Model().Rows());
  orphans_ = dbw::ScanOrphanRecords(*orphanGrid_);
  for (const std::string& path : orphans_.paths) ListOrph->addItem(Q(path));
  // The bar is moved by this code once, after the scan has returned, not record by record.
  ProgressBarOrphans->setValue(orphans_.examined + 1);
  ListOrph->show();
  emit orphanGrid_->WaitHidden();
  DialogBox().QueryEx(this, std::to_string(orphans_.ids.size()) + " " + DbText(" Missing files found"), DbText("Info"),
                      DialogBox().OKOnly(), 0, false);
  ShowOrphanCounter();
}

void DataBaseF::ComErase_Click() {
  if (!HasOrphans()) return;
  emit orphanGrid_->WaitShown("");
  dbw::DeleteOrphanRecords(*orphanGrid_, orphans_, this);
  emit orphanGrid_->WaitHidden();
  close();
}

void DataBaseF::cmdShow_Click() {
  if (!HasOrphans()) return;
  emit orphanGrid_->WaitShown("");
  dbw::ShowOrphanRecords(*orphanGrid_);
  emit orphanGrid_->WaitHidden();
  close();
}

void DataBaseF::CmdNewPerc_Click() {
  if (!HasOrphans()) return;
  emit orphanGrid_->WaitShown("");
  // The folder is chosen while the wait display is on. If the call reports false, the window stays
  // open with its results, so another folder can be tried.
  const bool done = dbw::SetNewPathForOrphans(*orphanGrid_, BrowseForFolder(593, this));
  emit orphanGrid_->WaitHidden();
  if (done) close();
}

void DataBaseF::CmdSearchPerc_Click() {
  if (!HasOrphans()) return;
  const std::string question = DbText("Are you sure you want to scan the subfolders? ") + "\r\n" +
                               DbText(" NB. Choose a folder with few subfolders otherwise the function may take a long time!");
  if (DialogBox().QueryEx(this, question, DbText("Info"), DialogBox().YesNo(), 0, false) != 1) return;
  dbw::DatabaseGrid& grid = *orphanGrid_;
  // Everything the walk needs is taken into locals before close(), because the window may be
  // destroyed once closed, also while events are processed during the walk. No member may be used
  // after that point.
  const dbw::OrphanRecords found = orphans_;
  emit grid.WaitShown("");
  const std::string folder = BrowseForFolder(593, this);
  // The window goes before the walk; the grid's window owns the count.
  QWidget* owner = parentWidget();
  close();
  dbw::nuovoPercorsoSubDir(grid, found, folder, [] { QCoreApplication::processEvents(); }, owner);
  emit grid.WaitHidden();
}

void DataBaseF::CmdexpRid_Click() {
  OrphanFrameEnlarged = !OrphanFrameEnlarged;
  if (OrphanFrameEnlarged) {
    showMaximized();
    CmdexpRid->setCaption(T("<<< Reduce"));
  } else {
    showNormal();
    CmdexpRid->setCaption(T("Enlarge >>>"));
  }
  // The frame is not in a layout, so it is fitted to the window by hand: a window of 1200 by 800
  // gives 1194 by 784. PlaceOrphanFrame reads this size and therefore comes second.
  FrameOrfani->resize(width() - 6, height() - 16);
  PlaceOrphanFrame();
}

bool DataBaseF::eventFilter(QObject* watched, QEvent* e) {
  if (watched == LabelRename && e->type() == QEvent::MouseButtonRelease) LabelRename_Click();
  // The event is passed on, so the label still gets its normal handling.
  return QWidget::eventFilter(watched, e);
}

void DataBaseF::keyPressEvent(QKeyEvent* e) {
  // Escape is held back while the import frame is disabled through the hub. In the missing-files
  // view that frame is hidden but not disabled by this, so Escape closes there too.
  if (e->key() == Qt::Key_Escape && FrameImport->isEnabled()) {
    close();
    return;
  }
  if (e->key() == Qt::Key_I && e->modifiers() == Qt::ControlModifier) {
    if (DialogBox().QueryEx(this, DbText("Import into Database"), DbText("Info"), DialogBox().YesNo(), 1, false) == 1) {
      CmdImport_Click();
    }
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace tb
