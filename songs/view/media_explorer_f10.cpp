// The media explorer's F10 list mode and its favourite folders and lists.
#include "songs/view/media_explorer_ctl.h"

#include <QHeaderView>
#include <QListWidget>

#include <algorithm>
#include <filesystem>

#include "controls/folder_picker.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "settings/program_settings.h"
#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/media_f10_lists.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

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

}  // namespace tb
