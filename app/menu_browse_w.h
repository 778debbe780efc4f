#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/menu_holder.h"

namespace tb {

class Mainw;
class MainwOptionsHost;

std::vector<MenuItemSpec> BrowseWMenuItems();

// The browse holder: the main window's right-click menu, File, Tools, the song lists, View
// and the database menus. Its commands forward to the main window and the shared routines.
class BrowseW : public MenuHolder {
 public:
  explicit BrowseW(Mainw& main);
  ~BrowseW() override;

  // Captions, the song-list names, the File menu's state and the items hidden for the run.
  void Form_Load();
  // The song lists' items carry the lists' names and their function keys.
  void CompletaSongListName();

  // Preparation of the menus as they open (app/menu_browse_w.cpp, app/menu_states.cpp).
  void popMen_Click();
  void PopFile_Click();
  void PopStrumenti_Click();
  // The Tools items that depend on the engines, set before the menu opens from the bar.
  void PrepareToolsFromBar();

  // The File menu's options (app/menu_states.cpp).
  void PopFileFuncEx_Click(int Index);
  void popZazozPryMode_Click(int Index);
  void popSyltPryMode_Click(int Index);
  void popAutoLockK_Click();

  // The commands of the File, song-list and right-click menus (app/menu_file_commands.cpp).
  void FolderList_Click(int Index);  // popMenF11 and PopFolderSel
  void popNotSiae_Click();
  void panic_Click();
  void popListClose_Click();
  void Close_Click();
  void PopOpzioni_Click();

  // The window's sizes and bars (app/menu_window_size.cpp).
  void PopDimW_Click(int Index);
  void PopDim600_Click();
  void PopDimMax_Click();
  void PopDimWin_Click();
  void PopNormalFull_Click();
  void LabelMaximize_Click();  // the size switch of the status bar
  bool BarsHidden = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BindWindowSizeCommands();
  void CheckSize(int index);
  void BindStateCommands();
  void BindFileCommands();
  void BindMonitorCommands();
  // "Import into Database" for the loaded song: its name after the colon while it can be
  // imported; false when there is nothing to import.
  bool ImportCaption(QString& caption) const;
  QString ImportAllF10Caption(bool& enabled) const;

  Mainw& main_;
  std::unique_ptr<MainwOptionsHost> optionsHost_;  // made when the options first open
};

}  // namespace tb
