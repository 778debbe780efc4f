#pragma once
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/folder_scans.h"
#include "songs/favourite_paths.h"
#include "songs/media_grid_model.h"
#include "songs/media_saved_edits.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace tb {

// What the explorer needs of the main window that holds it.
struct MediaExplorerHooks {
  std::function<void()> playNext;                            // Mainw.vbkNext_Click
  std::function<void()> performanceView;                     // BrowseW.PopPerformanceView_Click
  std::function<void(const std::string& fileList)> importFiles;  // ImportFilesIntoDatabase
  std::function<void(const std::string& text)> notice;       // Mainw.LabelSave
  // Pops the favourites menu up; the choice is in ChosenFavourite when it returns.
  std::function<void(FavouriteKind kind)> favouritesMenu;
};

// MediaExplorerCtl: the media explorer panel along the bottom of the main window. In
// explorer mode its grid lists the media files of a folder (or a folder tree, or the disk
// search's hits); in F10 list mode the grid is a working copy of the F10 list and a panel
// keeps the list files. The folder walkers write into the grid through FolderScanExplorer.
class MediaExplorerCtl : public QWidget, public FolderScanExplorer {
 public:
  explicit MediaExplorerCtl(MediaExplorerHooks hooks, QWidget* parent = nullptr);
  ~MediaExplorerCtl() override;

  // Public members the main window calls.
  void AUTORESIZE(int wdh);
  void ADD_ROW(const std::string& name, const std::string& fullPath, const std::string& type, bool nowRefresh,
               int curRow) override;
  void SET_ROWS(int nRows) override;
  void ANALIZED_PERC(const std::string& strValue) override;
  void FOCAL();
  void Search();
  void InserisciInF10Media();
  void SCROLL_FLEX(int rotation);
  void IndicizzaSuFile();
  // Reads the index into the grid; false when it names another folder than MedExpDir.
  bool LeggiIndiciDafile();
  void MDautoprenota();
  void MDCheck(const std::string& sFile = "");

  // Handlers of the control's buttons and lists.
  void ButtonOpenF10_Click();
  void Check_TipoFile_Click();
  void SoloTypeFilter(int index);
  void Check_ScanSubDir_Click();
  void CMDSTOPScan_MouseDown();
  void CmdRefresh_Click();
  void Dir1_Change(const std::string& folder);
  void FillMediaGrid(GridFillMode mode);
  void PlayExplorerFile(const std::string& path, int32_t keyShift);
  void BookExplorerRow();
  void cmdPrenota_Click();
  void cmdPlayNext_Click();
  void DeleteCurrentExplorerRow(bool deleteFile, bool quiet);
  bool RunOnMarkedRows(int action);
  void CmdImport_Click();
  void ButtonToF10_Click();
  void AddMediaRowToF10();
  void CmdNew_Click();
  void ButtonSaveF10_Click();
  void ButtonDelF10_Click();
  void OpenF10ListFile(const std::string& path);
  void CmdAddFav_Click(int Index);
  void CmdFav_Click(int Index);
  void CmdDelFav_Click(int Index);
  void OpenFavouriteFolderByKey(int n);
  void OpenFavouriteF10ListByKey(int n);
  // The in-grid editor's commit of a cell of the current row.
  void CommitCell(int col, const std::string& text);

  bool F10ListMode() const { return f10Mode_; }
  bool F10ListEdited() const { return f10Edited_; }
  bool ScanRunning() const { return scanning_; }
  MediaGridModel& Grid() { return grid_; }
  int CurrentRow() const;
  void SetCurrentRow(int row);
  const std::string& Dir1Path() const { return folder_; }
  const SavedEditsTable& SavedEdits() const { return savedEdits_; }

  QFrame* Frame1 = nullptr;
  QFrame* Frame3 = nullptr;
  QFrame* FrameBottom = nullptr;
  QComboBox* Drive1 = nullptr;
  QListWidget* Dir1 = nullptr;
  std::array<QCheckBox*, kTypeBoxCount> Check_TipoFile{};
  QPushButton *CmdRefresh = nullptr, *Check_ScanSubDir = nullptr, *CmdStopScan = nullptr, *CmdFindNext = nullptr;
  std::array<QPushButton*, 2> CmdFav{}, CmdAddFav{}, CmdDelFav{};
  QLineEdit* titoloRic = nullptr;
  QTableView* Flex_Media = nullptr;
  QLineEdit* TextF10Name = nullptr;
  QListWidget* FileF10 = nullptr;
  QLabel *LabelF10dir = nullptr, *LabelPerc = nullptr, *LabelAnalize = nullptr, *LabelTotal = nullptr,
         *LabelCountSelect = nullptr;
  QPushButton *ButtonSaveF10 = nullptr, *ButtonDelF10 = nullptr, *CmdNew = nullptr;
  QPushButton *ButtonOpenF10 = nullptr, *Discard = nullptr, *CmdImport = nullptr, *cmdPrenota = nullptr,
              *ButtonToF10 = nullptr, *cmdPlayNext = nullptr, *cmdAuto = nullptr, *cmd_selONOFF = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UserControl_Show();
  void UserControl_Hide();
  void UserControl_Resize();
  void InitMediaExplorer();
  void SetGridHeaders();
  void FillF10Grid();
  void CopyGridToF10List();
  void ApplyF10Folder();
  void ReadDriveList();
  void ListFolder(const std::string& folder);
  void FinishFill();
  void ShowTotal();
  void UpdateCountLabel();
  void RemoveGridRow();
  bool GridKey(int key, Qt::KeyboardModifiers modifiers);
  bool ExplorerKey(int key);
  void AddFavourite(FavouriteKind kind, const std::string& path);
  void PathNotFound(const std::string& path);
  // Asks before the unsaved F10 list is replaced; true when it may go.
  bool MayLeaveEditedF10List();

  MediaExplorerHooks hooks_;
  MediaGridModel grid_;
  SavedEditsTable savedEdits_;
  MediaIndexLines indexLines_{"", ""};
  std::string folder_;
  std::string TypePattern;
  bool f10Mode_ = false;
  bool f10Edited_ = false;
  bool firstShowDone_ = false;
  bool filtersReady_ = false;
  bool soloBusy_ = false;
  int soloIndex_ = -1;
  TypeBoxes soloSaved_{};
  bool SkipNextFolderChange = false;
  bool scanning_ = false;
  std::optional<GridFillMode> pendingFill_;
  int hostMargin_ = 0;
  std::vector<MediaGridModel::Row> explorerSnapshot_;
  int snapshotRow_ = 1, f10Row_ = 1;
};

}  // namespace tb
