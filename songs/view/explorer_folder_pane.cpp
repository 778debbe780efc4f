/*
 * Lets the user pick a folder and file types, and refills the explorer's grid from them. Drives,
 * subfolders and favourites all lead to Dir1_Change, which normalises and stores the folder
 * through ShowFolder, switches the scan off and then fills the grid. The type boxes are joined
 * into a pattern that is kept both in the settings and in typePattern_. Init has to run before the
 * boxes have any effect.
 */
#include "songs/view/explorer_folder_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QStorageInfo>

#include <algorithm>
#include <filesystem>

#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "settings/program_settings.h"
#include "songs/view/explorer_favourites.h"
#include "songs/view/explorer_search_bar.h"
#include "songs/view/explorer_widgets.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

namespace fs = std::filesystem;
using explorer::Button;
using explorer::Q;

ExplorerFolderPane::ExplorerFolderPane(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks)
    : ExplorerPane(explorer, hooks, Q(Tx("media_explorer", "Media Explorer")), 120) {
  Drive1 = new QComboBox(this);
  Drive1->setGeometry(6, 22, explorer::kPaneWidth - 12, 22);
  Dir1 = new QListWidget(this);
  for (int i = 0; i < kTypeBoxCount; ++i) {
    auto* box = new QCheckBox(kTypeBoxCaptions[static_cast<size_t>(i)], this);
    box->setGeometry(6 + (i % 4) * 50, 0, 50, 18);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The clicked signal comes from the user and not from setChecked, so restoring or switching
    // boxes in code does not run the handler once per box.
    connect(box, &QCheckBox::clicked, this, [this] { Check_TipoFile_Click(); });
    connect(box, &QCheckBox::customContextMenuRequested, this, [this, i] { SoloTypeFilter(i); });
    Check_TipoFile[static_cast<size_t>(i)] = box;
  }
  CmdRefresh = Button(this, "Refresh");
  for (int i = 0; i < 2; ++i) {
    cmdFont[static_cast<size_t>(i)] = Button(this, i == 0 ? "A/a" : "a/A");
    connect(cmdFont[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
  }
  cmdFont[0]->setToolTip("Font zoom -");
  cmdFont[1]->setToolTip("Font zoom +");
  AddFavourites();
  connect(CmdRefresh, &QPushButton::clicked, this, [this] { CmdRefresh_Click(); });
  // The activated signal is emitted only for a user's choice, so refilling the box in
  // ReadDriveList does not change the folder.
  connect(Drive1, &QComboBox::activated, this, [this](int) { Dir1_Change(Drive1->currentData().toString().toStdString()); });
  connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Dir1_Change(item->data(Qt::UserRole).toString().toStdString());
  });
}

void ExplorerFolderPane::Init() {
  Fav.ShowTips();
  ReadDriveList();
  const TypeBoxes boxes = RestoreTypeFilters(Settings().mediapatt);
  for (int i = 0; i < kTypeBoxCount; ++i) Check_TipoFile[static_cast<size_t>(i)]->setChecked(boxes[static_cast<size_t>(i)]);
  typePattern_ = JoinTypePatterns(boxes).TypePattern;
  // Set last: until then Check_TipoFile_Click returns at once, so boxes that are not yet restored
  // cannot overwrite the stored pattern.
  filtersReady_ = true;
}

void ExplorerFolderPane::LayOut(int width, int height) {
  const int h = height, pane = width, inner = pane - 12;
  setGeometry(0, 0, pane, h);
  Drive1->setGeometry(6, 22, inner, 22);
  // At a height of 600 the boxes start at 600 - 100 - 34 = 466, and the folder list runs from 48
  // to 462. The lower limit of 150 keeps the list 98 high in a low window.
  const int boxesTop = std::max(h - 5 * 20 - 34, 150);
  Dir1->setGeometry(6, 48, inner, boxesTop - 52);
  for (int i = 0; i < kTypeBoxCount; ++i)
    Check_TipoFile[static_cast<size_t>(i)]->move(6 + (i % 4) * 50, boxesTop + (i / 4) * 20);
  cmdFont[0]->setGeometry(pane - 70, 1, 32, 20);
  cmdFont[1]->setGeometry(pane - 36, 1, 32, 20);
  CmdRefresh->setGeometry(6, h - 30, 60, 24);
  Fav.Place(h);
}

// ---- drives, folders and type boxes ----

void ExplorerFolderPane::ReadDriveList() {
  Drive1->clear();
  // Home and the root come first and do not depend on the mounted volumes. The loop therefore
  // skips the root, and system mounts such as /proc along with it.
  Drive1->addItem(QDir::homePath(), QDir::homePath());
  Drive1->addItem("/", "/");
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString root = v.rootPath();
    if (!v.isValid() || !v.isReady() || root == "/" || root.startsWith("/proc") || root.startsWith("/sys") ||
        root.startsWith("/dev") || root.startsWith("/run/user"))
      continue;
    // The lookup prevents a double entry, for instance when the home folder is itself a mount
    // point.
    if (Drive1->findData(root) < 0) Drive1->addItem(root, root);
  }
}

void ExplorerFolderPane::ListFolder(const std::string& folder) {
  Dir1->clear();
  auto add = [this](const QString& caption, const std::string& path) {
    auto* item = new QListWidgetItem(caption, Dir1);
    item->setData(Qt::UserRole, Q(path));
  };
  const std::string parent = GetFolderOfPath(folder);
  // The root has no parent entry. An empty parent is turned into the root, so the entry always
  // carries a usable path.
  if (folder != "/") add("..", parent.empty() ? "/" : parent);
  std::vector<std::string> subs;
  std::error_code ec;
  // Errors land in ec instead of being thrown, so a folder that cannot be read simply shows no
  // subfolders.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with('.') && it->is_directory(ec)) subs.push_back(name);
  }
  std::sort(subs.begin(), subs.end());
  // The root is replaced by an empty string to avoid a double slash: music below / becomes /music,
  // not //music.
  for (const std::string& s : subs) add(Q(s), (folder == "/" ? "" : folder) + "/" + s);
}

void ExplorerFolderPane::ShowFolder(const std::string& folder) {
  std::error_code ec;
  // One trailing slash is cut, so /media/ becomes /media, while the size check keeps / itself
  // whole.
  std::string path = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  // An empty or vanished folder falls back to the home folder, and that is then what the settings
  // keep.
  if (path.empty() || !fs::is_directory(path, ec)) path = QDir::homePath().toStdString();
  folder_ = path;
  ListFolder(folder_);
  Settings().MedExpDir = folder_;
}

void ExplorerFolderPane::Dir1_Change(const std::string& folder) {
  // The folder is set before the grid is filled, so that Folder() already gives the new one.
  ShowFolder(folder);
  explorer_.SearchBar().UncheckScan();
  explorer_.FillMediaGrid(GridFillMode::FolderOnly);
}

void ExplorerFolderPane::Check_TipoFile_Click() {
  if (!filtersReady_) return;
  TypeBoxes boxes{};
  for (int i = 0; i < kTypeBoxCount; ++i) boxes[static_cast<size_t>(i)] = Check_TipoFile[static_cast<size_t>(i)]->isChecked();
  const TypePatterns p = JoinTypePatterns(boxes);
  Settings().mediapatt = p.mediapatt;
  typePattern_ = p.TypePattern;
  explorer_.SearchBar().UncheckScan();
  // During SoloTypeFilter the fill is left to that method, so the grid is filled once and not
  // twice.
  if (!soloBusy_ && explorer_.isVisible()) explorer_.FillMediaGrid(GridFillMode::FolderOnly);
}

void ExplorerFolderPane::SoloTypeFilter(int index) {
  soloBusy_ = true;
  // The saved state is the one just before the latest solo. After solo on box 1 and then on box 2,
  // a repeat on box 2 brings back box 1 alone, not the first selection.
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
  // setChecked did not run the handler, so it is called once here to join and store the new
  // pattern.
  Check_TipoFile_Click();
  soloBusy_ = false;
  explorer_.FillMediaGrid(GridFillMode::FolderOnly);
}

void ExplorerFolderPane::CmdRefresh_Click() {
  ReadDriveList();
  explorer_.FillMediaGrid(GridFillMode::FolderOnly);
}

void ExplorerFolderPane::FocusFolders() { Dir1->setFocus(); }

// ---- fonts ----

void ExplorerFolderPane::cmdFont_Click(int index) {
  const int size = Drive1->font().pointSize();
  const bool shrink = index == 0;
  // Steps of 2 points stop at the limits: 10 shrinks to 8 and 8 stays, 22 grows to 24 and 24
  // stays.
  if (shrink ? size > 8 : size < 24) explorer_.SetListFont(size + (shrink ? -2 : 2));
  explorer_.KeepFonts();
}

void ExplorerFolderPane::SetListFont(int points) {
  // The drive box holds the reference font: the folder list copies it, and ListFont and
  // cmdFont_Click read it back.
  explorer::SetFontSize(Drive1, points);
  Dir1->setFont(Drive1->font());
}

QFont ExplorerFolderPane::ListFont() const { return Drive1->font(); }

// ---- favourite folders ----

void ExplorerFolderPane::CmdAddFav_Click() { explorer::AddFavourite(&explorer_, kFavouriteFolders, folder_); }

void ExplorerFolderPane::CmdFav_Click() {
  const FavouriteChoice& chosen = explorer::PickFavourite(kFavouriteFolders, hooks_.favouritesMenu);
  if (chosen.Path.empty()) return;
  std::error_code ec;
  // A stored favourite may have been deleted or unmounted since, and ShowFolder would then quietly
  // go to the home folder.
  if (!fs::is_directory(chosen.Path, ec)) {
    explorer::PathNotFound(&explorer_, chosen.Path);
    return;
  }
  Dir1_Change(chosen.Path);
}

void ExplorerFolderPane::CmdDelFav_Click() { explorer::RemoveFavourite(&explorer_, kFavouriteFolders, hooks_.favouritesMenu); }

void ExplorerFolderPane::OpenFavouriteFolderByKey(int n) {
  // n must be a valid slot index; an empty slot is ignored.
  const std::string& path = Favourites(kFavouriteFolders).Paths[static_cast<size_t>(n)];
  if (path.empty()) return;
  FavouriteChoice& chosen = ChosenFavourite(kFavouriteFolders);
  std::error_code ec;
  if (fs::is_directory(path, ec)) chosen.Path = path;
  // A favourite gone from the disk leaves the folder at the one chosen before.
  if (chosen.Path.empty() || !fs::is_directory(chosen.Path, ec)) {
    explorer::PathNotFound(&explorer_, chosen.Path);
    return;
  }
  Dir1_Change(chosen.Path);
}

}  // namespace tb
