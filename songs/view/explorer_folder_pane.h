#pragma once
#include <array>
#include <string>

#include "songs/media_grid_model.h"
#include "songs/view/explorer_pane.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace tb {

// The media explorer's folder pane, shown in explorer mode: the drives, the folders of the
// chosen one, the type boxes that filter the grid and the favourite folders. A folder chosen
// here fills the explorer's grid.
class ExplorerFolderPane : public ExplorerPane {
 public:
  ExplorerFolderPane(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks);

  // The drives and the type boxes as the settings keep them.
  void Init();
  // The pane along the explorer's left, width wide and height high.
  void LayOut(int width, int height);
  // The folder listed and kept in the settings; Dir1_Change fills the grid with it as well.
  void ShowFolder(const std::string& folder);
  void Dir1_Change(const std::string& folder);
  void Check_TipoFile_Click();
  // The type box alone checked; the same again brings the boxes back as they were.
  void SoloTypeFilter(int index);
  void CmdRefresh_Click();
  // The lists' font: 0 shrinks it, 1 enlarges it.
  void cmdFont_Click(int index);
  void SetListFont(int points);
  QFont ListFont() const;
  void CmdAddFav_Click() override;
  void CmdFav_Click() override;
  void CmdDelFav_Click() override;
  // F1 to F9: favourite folder n.
  void OpenFavouriteFolderByKey(int n);
  // The keys go to the folder list.
  void FocusFolders();

  const std::string& Folder() const { return folder_; }
  const std::string& TypePattern() const { return typePattern_; }

  QComboBox* Drive1 = nullptr;
  QListWidget* Dir1 = nullptr;
  std::array<QCheckBox*, kTypeBoxCount> Check_TipoFile{};

 private:
  void ReadDriveList();
  void ListFolder(const std::string& folder);

  QPushButton* CmdRefresh = nullptr;
  std::array<QPushButton*, 2> cmdFont{};
  std::string folder_;
  std::string typePattern_;
  bool filtersReady_ = false;
  bool soloBusy_ = false;
  int soloIndex_ = -1;
  TypeBoxes soloSaved_{};
};

}  // namespace tb
