#pragma once
#include <string>

#include "songs/view/explorer_pane.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tb {

// The media explorer's F10 pane, shown in F10 list mode: the list files of the F10 folder, the
// name the grid's list is saved under, and the favourite F10 lists. A list opened here fills
// the explorer's grid.
class ExplorerF10Pane : public ExplorerPane {
 public:
  ExplorerF10Pane(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks);

  void Init();
  void LayOut(int width, int height);
  // The list files of the F10 folder.
  void ApplyF10Folder();
  void SetListFont(const QFont& font);
  // The name box takes typing from the key commands.
  bool IsNameBox(const QWidget* w) const;
  void FocusFiles();

  void CmdNew_Click();
  void ButtonSaveF10_Click();
  void ButtonDelF10_Click();
  void FileF10_MouseDown(Qt::MouseButton button);
  void RenameF10ListFile();
  void ButtonOpenF10Dir_Click();
  void Button6_Click();
  // The list file read into the grid; a path shorter than a list file's name opens the file
  // selected in the pane.
  void OpenF10ListFile(const std::string& path);
  void CmdAddFav_Click() override;
  void CmdFav_Click() override;
  void CmdDelFav_Click() override;
  // F1 to F9: favourite F10 list n.
  void OpenFavouriteF10ListByKey(int n);

  QLineEdit* TextF10Name = nullptr;
  QListWidget* FileF10 = nullptr;
  QLabel* LabelF10dir = nullptr;
  QPushButton* ButtonSaveF10 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ConfirmAndDeleteFile(const std::string& path, const std::string& question, bool quiet);
  std::string SelectedF10File() const;

  QPushButton *ButtonDelF10 = nullptr, *CmdNew = nullptr, *ButtonOpenF10Dir = nullptr, *Button6 = nullptr;
};

}  // namespace tb
