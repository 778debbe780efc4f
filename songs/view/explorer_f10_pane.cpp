/*
 * Manages the list files of one folder and moves lists between those files and the explorer's
 * grid. The folder is held in Settings().F10Pathdef; whatever changes it or its files calls
 * ApplyF10Folder afterwards to read the names again. Saving, deleting and adding a favourite work
 * on the name in the text box, while renaming and the menu's delete work on the selected entry.
 * Opening goes through OpenF10ListFile, which also puts the opened name into the text box, so a
 * later save aims at the same file.
 */
#include "songs/view/explorer_f10_pane.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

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
#include "songs/view/explorer_favourites.h"
#include "songs/view/explorer_widgets.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

namespace fs = std::filesystem;
using explorer::Button;
using explorer::Q;

ExplorerF10Pane::ExplorerF10Pane(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks)
    : ExplorerPane(explorer, hooks, "F10 List Explorer", 150) {
  hide();
  TextF10Name = new QLineEdit("New_F10List", this);
  TextF10Name->setObjectName("TextF10Name");
  FileF10 = new QListWidget(this);
  FileF10->setObjectName("FileF10");
  LabelF10dir = new QLabel("../USER", this);
  CmdNew = Button(this, "New");
  ButtonSaveF10 = Button(this, "Save");
  ButtonDelF10 = Button(this, "Delete");
  ButtonOpenF10Dir = Button(this, "...");
  ButtonOpenF10Dir->setToolTip("F10 list folder");
  Button6 = Button(this, "USER");
  Button6->setToolTip("USER folder");
  // Two filters are needed because an item view receives mouse presses on its viewport but key
  // presses on the widget itself.
  FileF10->viewport()->installEventFilter(this);
  FileF10->installEventFilter(this);
  AddFavourites();
  connect(TextF10Name, &QLineEdit::textChanged, this,
          [this](const QString& text) { ButtonSaveF10->setToolTip("Save F10List :" + text); });
  connect(TextF10Name, &QLineEdit::returnPressed, this, [this] { explorer_.FOCAL(); });
  connect(CmdNew, &QPushButton::clicked, this, [this] { CmdNew_Click(); });
  connect(ButtonSaveF10, &QPushButton::clicked, this, [this] { ButtonSaveF10_Click(); });
  connect(ButtonDelF10, &QPushButton::clicked, this, [this] { ButtonDelF10_Click(); });
  connect(ButtonOpenF10Dir, &QPushButton::clicked, this, [this] { ButtonOpenF10Dir_Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6_Click(); });
  connect(FileF10, &QListWidget::itemActivated, this, [this](QListWidgetItem*) {
    // The empty path makes OpenF10ListFile take the selected file. The question about unsaved
    // edits has to come first, since opening replaces the grid's list.
    if (explorer_.MayLeaveEditedF10List()) OpenF10ListFile("");
  });
}

void ExplorerF10Pane::Init() {
  Fav.ShowTips();
}

void ExplorerF10Pane::LayOut(int width, int height) {
  const int h = height, pane = width, inner = pane - 12;
  setGeometry(0, 0, pane, h);
  TextF10Name->setGeometry(6, 22, inner, 22);
  LabelF10dir->setGeometry(6, 46, inner - 76, 18);
  ButtonOpenF10Dir->setGeometry(pane - 76, 45, 28, 20);
  Button6->setGeometry(pane - 46, 45, 40, 20);
  // The list takes what the rows above and below leave: at a height of 400 it gets 400 - 66 - 64 =
  // 270, ending at 336, just above the buttons at 342. The minimum of 20 keeps the height from
  // going negative in a very low window.
  FileF10->setGeometry(6, 66, inner, std::max(h - 66 - 64, 20));
  CmdNew->setGeometry(6, h - 58, 60, 24);
  ButtonSaveF10->setGeometry(70, h - 58, 64, 24);
  ButtonDelF10->setGeometry(138, h - 58, 64, 24);
  Fav.Place(h);
}

void ExplorerF10Pane::SetListFont(const QFont& font) { FileF10->setFont(font); }

bool ExplorerF10Pane::IsNameBox(const QWidget* w) const { return w == TextF10Name; }

void ExplorerF10Pane::FocusFiles() { FileF10->setFocus(); }

bool ExplorerF10Pane::eventFilter(QObject* watched, QEvent* event) {
  // A mouse press is only observed and still reaches the list through the base class.
  if (watched == FileF10->viewport() && event->type() == QEvent::MouseButtonPress)
    FileF10_MouseDown(static_cast<QMouseEvent*>(event)->button());
  if (watched == FileF10 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right) {
    explorer_.FOCAL();
    // Returning true consumes the key, so the list does not also act on it after the focus has
    // moved.
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

// ---- the list files ----

void ExplorerF10Pane::ApplyF10Folder() {
  std::error_code ec;
  const std::string folder = Settings().F10Pathdef;
  // If the folder cannot be found, the label and the names stay as they were.
  if (!fs::is_directory(folder, ec)) return;
  LabelF10dir->setText(Q(F10FolderLabel(folder)));
  FileF10->clear();
  for (const std::string& name : F10ListFiles(folder)) FileF10->addItem(Q(name));
}

void ExplorerF10Pane::CmdNew_Click() {
  // The question is asked only for an edited list, and any answer other than 1 leaves everything
  // untouched.
  if (explorer_.F10ListEdited() &&
      DialogBox().QueryEx(&explorer_, "The edited list was not saved. Empty and create a new list?", "Warning!",
                          DialogBox().YesNo(), 0, false) != 1)
    return;
  ClearF10List(nullptr);
  explorer_.ShowF10List(false);
  // The existing names are passed in so that the proposal can take them into account.
  TextF10Name->setText(Q(ProposeF10ListName(F10ListFiles(Settings().F10Pathdef))));
}

void ExplorerF10Pane::ButtonSaveF10_Click() {
  // The grid goes into the list first, because WriteF10ListFile is given only a path and takes its
  // content from there. This happens even if the overwrite is then declined.
  explorer_.StoreGridInF10List();
  const std::string target = F10ListFilePath(Settings().F10Pathdef, TextF10Name->text().toStdString());
  std::error_code ec;
  if (fs::exists(target, ec) && DialogBox().QueryEx(&explorer_, "File already exists, overwrite the file?", "Warning!",
                                                    DialogBox().YesNo(), 0, false) != 1)
    return;
  WriteF10ListFile(target);
  ApplyF10Folder();
  // Reached only after writing, so a declined overwrite does not report the list as saved.
  explorer_.F10ListSaved();
}

void ExplorerF10Pane::ButtonDelF10_Click() {
  // The file is found by the name in the text box, not by the selected entry.
  const std::string name = TextF10Name->text().toStdString();
  ConfirmAndDeleteFile(F10ListFilePath(Settings().F10Pathdef, name),
                       Tx("remove_files_from_disk", "Remove files from disk") + " :" + name + ".F10list", false);
  ApplyF10Folder();
}

// Returns true only when a file was really removed. A missing path or a folder is turned down
// before the user is asked, which also covers the bare folder path SelectedF10File gives without a
// selection. With quiet set, no question is asked.
bool ExplorerF10Pane::ConfirmAndDeleteFile(const std::string& path, const std::string& question, bool quiet) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  if (!quiet && DialogBox().QueryEx(&explorer_, question, "Warning!", DialogBox().YesNo(), 1, false) != 1) return false;
  return fs::remove(path, ec);
}

std::string ExplorerF10Pane::SelectedF10File() const {
  const QListWidgetItem* selected = FileF10->currentItem();
  // With nothing selected the result is the folder with a trailing slash, so callers must be ready
  // for a path that is no file.
  return Settings().F10Pathdef + "/" + (selected ? selected->text().toStdString() : std::string());
}

void ExplorerF10Pane::FileF10_MouseDown(Qt::MouseButton button) {
  const QListWidgetItem* selected = FileF10->currentItem();
  if (button != Qt::RightButton || !selected || !hooks_.f10FileMenu) return;
  const std::string name = selected->text().toStdString();
  const int choice = hooks_.f10FileMenu();
  // Choice 3 renames and 4 deletes. Any other value, such as a menu closed without a choice,
  // returns before the folder is read again.
  if (choice == 3) {
    RenameF10ListFile();
  } else if (choice == 4) {
    ConfirmAndDeleteFile(SelectedF10File(), Tx("remove_files_from_disk", "Remove files from disk") + " :" + name, false);
  } else {
    return;
  }
  ApplyF10Folder();
}

void ExplorerF10Pane::RenameF10ListFile() {
  if (!FileF10->currentItem()) return;
  const std::string path = SelectedF10File();
  const std::string answer = DialogBox().InputQueryEx(window(), "FILE RENAME", "Rename",
                                                      WithoutF10Extension(GetFileNameFromPath(path, true)),
                                                      DialogBox().OKCancel(), 0, true);
  // The qualified name is needed because this method hides the free function of the same name.
  // Only Exists and Failed are reported; other results end silently, and the caller refreshes the
  // list.
  const F10Rename done = ::tb::RenameF10ListFile(path, answer);
  if (done == F10Rename::Exists || done == F10Rename::Failed)
    DialogBox().QueryEx(&explorer_,
                        done == F10Rename::Exists ? "-File exist rename different" : "-File writing error check name file",
                        "Warning!", DialogBox().OKOnly(), 0, false);
}

void ExplorerF10Pane::ButtonOpenF10Dir_Click() {
  const std::string folder = BrowseForFolder(0, &explorer_);
  std::error_code ec;
  // A cancelled picker gives no usable folder, so the setting is changed only for an existing
  // directory.
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  Settings().F10Pathdef = folder;
  ApplyF10Folder();
}

void ExplorerF10Pane::Button6_Click() {
  Settings().F10Pathdef = Paths().UserFolderPath;
  ApplyF10Folder();
}

void ExplorerF10Pane::OpenF10ListFile(const std::string& path) {
  // The edited state is dropped without asking, so a caller that wants to protect changes must
  // call MayLeaveEditedF10List beforehand.
  explorer_.F10ListSaved();
  const std::string name = GetFileNameFromPath(path, true);
  // The extension .F10list has 8 characters, so the shortest full name, such as a.F10list, has 9.
  // Anything shorter, including the empty path, means the selected file.
  const std::string file = name.size() < 9 ? SelectedF10File() : path;
  if (file.size() > 8) TextF10Name->setText(Q(WithoutF10Extension(GetFileNameFromPath(file, true))));
  ReadF10ListFile(file);
  explorer_.ShowF10List(true);
}

// ---- favourite lists ----

void ExplorerF10Pane::CmdAddFav_Click() {
  const std::string file = F10ListFilePath(Settings().F10Pathdef, TextF10Name->text().toStdString());
  // A favourite is only a path, so the list has to exist on disk before it can be added.
  if (!FileExists(file)) {
    DialogBox().QueryEx(&explorer_, "File not exist. Save file first!", "Warning!", DialogBox().OKOnly(), 0, false);
    return;
  }
  explorer::AddFavourite(&explorer_, kFavouriteF10Lists, file);
}

void ExplorerF10Pane::CmdFav_Click() {
  const FavouriteChoice& chosen = explorer::PickFavourite(kFavouriteF10Lists, hooks_.favouritesMenu);
  // Item 0 closes the menu without a choice.
  if (chosen.Path.empty() || chosen.Index < 1) return;
  if (!FileExists(chosen.Path)) {
    explorer::PathNotFound(&explorer_, chosen.Path);
    return;
  }
  if (explorer_.MayLeaveEditedF10List()) OpenF10ListFile(chosen.Path);
}

void ExplorerF10Pane::CmdDelFav_Click() {
  explorer::RemoveFavourite(&explorer_, kFavouriteF10Lists, hooks_.favouritesMenu);
}

void ExplorerF10Pane::OpenFavouriteF10ListByKey(int n) {
  // n indexes the slots directly and must lie within them; an empty slot does nothing.
  const std::string& path = Favourites(kFavouriteF10Lists).Paths[static_cast<size_t>(n)];
  if (path.empty()) return;
  FavouriteChoice& chosen = ChosenFavourite(kFavouriteF10Lists);
  // If the file is gone, the path chosen earlier stays in place and is the one opened.
  if (FileExists(path)) chosen.Path = path;
  OpenF10ListFile(chosen.Path);
}

}  // namespace tb
