#pragma once
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QListWidget;
class QStringListModel;

namespace tb {

class DataBaseF;
class KawButton;

// The database window's explorer panel (its Frame1): drives, folders and the files of one
// folder that match the ticked types, or a folder with all its sub-folders; what is selected
// goes to the import window. The drives are the home folder, "/" and the mounted volumes, and
// the box names the folder shown among them; patterns match whatever the case of a name.
class ImportExplorerPanel : public QWidget {
 public:
  explicit ImportExplorerPanel(QWidget* parent = nullptr);

  // The folder shown (Dir1's path).
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  // File1's pattern: the ticked types' pieces without the last ";".
  const std::string& Pattern() const { return pattern_; }
  std::vector<std::string> Files() const;  // File1's entries
  // The import window that the last hand-over opened (owned by Qt, closes itself).
  DataBaseF* LastImportWindow() const;

  // The panel's size: lists as wide as the panel less 6 pixels, the boxes and buttons at
  // its bottom.
  void Place(int width, int height);
  static constexpr int kNarrowWidth = 231;  // 3465 twips
  // The enlarge button's state and caption; the database window's splitter sets them too.
  void SetWide(bool wide);
  // Run after the enlarge button has widened or narrowed the panel.
  std::function<void()> WidthToggled;
  // The right button on the file or folder list: the main window's import menu at a screen
  // point, given by whoever opens the database window.
  std::function<void(QPoint)> ShowImportMenu;

  // Handlers, named after control and event.
  void Check_TipoFile_Click();
  void Check_TipoFile_RightClick(int index);
  void Check_Groove_Click();
  void Check_ScanSubDir_Click();
  void CmdSelAllFile_Click();
  void CmdImport_Click();
  void CmdexpRid_Click();
  void Drive1_Change();
  void Dir1_Activated(int row);
  void NormalImport();

  QComboBox* Drive1 = nullptr;
  QListView* Dir1 = nullptr;
  QListView* File1 = nullptr;
  QListWidget* FolderList = nullptr;
  std::array<QCheckBox*, 19> Check_TipoFile{};
  QCheckBox* Check_Groove = nullptr;
  KawButton *Check_ScanSubDir = nullptr, *CMDSTOPScan = nullptr, *CmdImport = nullptr, *CmdSelAllFile = nullptr,
            *CmdDesktop = nullptr, *CmdDocuments = nullptr, *CmdexpRid = nullptr;
  QLabel *Label8 = nullptr, *Label12 = nullptr, *LabelWarning = nullptr, *TextErrorFiles = nullptr;
  bool ExplorerWide = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillDrives();
  void RefreshFiles();
  void WalkFolders(const std::string& folder);

  std::string folder_, pattern_;
  QStringListModel* dirModel_ = nullptr;
  QStringListModel* fileModel_ = nullptr;
  bool TypeBoxesBusy = false;
  QPointer<DataBaseF> importWindow_;  // null once that window is gone
};

}  // namespace tb
