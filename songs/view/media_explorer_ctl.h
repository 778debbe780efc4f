#pragma once
#include <QPoint>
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

class QKeyEvent;

namespace tb {

// One item of the grid's pop-up menu as the explorer fills it.
struct FlexMenuItem {
  std::string caption;
  bool visible = true;
  bool enabled = true;
};

// What the explorer needs of the main window that holds it.
struct MediaExplorerHooks {
  std::function<void()> playNext;                            // Mainw.vbkNext_Click
  std::function<void()> performanceView;                     // BrowseW.PopPerformanceView_Click
  std::function<void(const std::string& fileList)> importFiles;  // ImportFilesIntoDatabase
  std::function<void(const std::string& text)> notice;       // Mainw.LabelSave
  // Pops the favourites menu up; the choice is in ChosenFavourite when it returns.
  std::function<void(FavouriteKind kind)> favouritesMenu;
  // Pops MenuW's grid menu up with these items 1 to 18; the item chosen, 0 for none.
  std::function<int(const std::vector<FlexMenuItem>& items)> flexMenu;
  // Pops the F10 file list's menu up with Rename (3) and Delete (4) alone; the choice, 0 for none.
  std::function<int()> f10FileMenu;
  std::function<std::string()> nextTitle;                     // Mainw.labelTitleNext
  std::function<void(const std::string& note)> subtitles;     // KarMonitor.SET_SCROLLING_BAR
  // A booking: with the melody microphone on (vbkMic) the booked song starts with it too.
  std::function<void()> keepMicrophone;
  std::function<bool()> djPanelShown;                         // DJControl1 is visible
  std::function<void()> karaokeMonitor;                       // BrowseW.KaraMon_Click (Ctrl+K)
  std::function<void(const QKeyEvent& e)> keyCommand;         // HandleKeyCommand
  std::function<void(bool shown)> melodyBar;                  // Mainw.MelodyBarPICALL
  std::function<void(bool shown)> splitterBar;                // Mainw.PictureMediaScroll
};

class ExplorerActionBar;
class ExplorerF10Pane;
class ExplorerFolderPane;
class ExplorerGridView;
class ExplorerSearchBar;

// MediaExplorerCtl: the media explorer panel along the bottom of the main window. In
// explorer mode its grid lists the media files of a folder (or a folder tree, or the disk
// search's hits); in F10 list mode the grid is a working copy of the F10 list. It holds the
// grid and what is done to its rows, and composes the parts around it: the folder pane and
// the F10 pane on its left (one at a time, by the mode), the search row above the grid and the
// action row below it. The folder walkers write into the grid through FolderScanExplorer.
class MediaExplorerCtl : public QWidget, public FolderScanExplorer {
 public:
  explicit MediaExplorerCtl(MediaExplorerHooks hooks, QWidget* parent = nullptr);
  ~MediaExplorerCtl() override;

  ExplorerFolderPane& Folders() { return *folders_; }
  ExplorerF10Pane& F10Files() { return *f10Files_; }
  ExplorerSearchBar& SearchBar() { return *searchBar_; }
  ExplorerActionBar& Actions() { return *actions_; }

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

  // The mode switch, the grid's fill and what is done to its rows.
  void ButtonOpenF10_Click();
  void Check_ScanSubDir_Click();
  void FillMediaGrid(GridFillMode mode);
  void PlayExplorerFile(const std::string& path, int32_t keyShift);
  void BookExplorerRow();
  void DeleteCurrentExplorerRow(bool deleteFile, bool quiet);
  bool RunOnMarkedRows(int action);
  void CmdImport_Click();
  void ButtonToF10_Click();
  void AddMediaRowToF10();
  void AddAllMediaRowsToF10();
  // The grid's mouse press: the header over column 0 sorts by kind, the right button opens
  // the grid menu and runs its choice.
  void Flex_Media_MouseDown(Qt::MouseButton button, QPoint at, bool inHeader);
  void ShowSongInfo();
  void ButtonMove_Click(int index);
  // The cursor row in red while a move button is held, in the highlight colour after.
  void ShowCursorRowHeld(bool held);
  // Off, the multiselection's marks go.
  void MultiSelectSwitched(bool on);
  // The splitter bar dragged to x of the main window and released.
  void PictureExplorerScroll_MouseMove(int x);
  void PictureExplorerScroll_MouseUp();
  // The in-grid editor's commit of a cell of the current row.
  void CommitCell(int col, const std::string& text);

  // What the parts ask of the grid's list and fonts.
  // The F10 list shown in the grid again; opened, from its first row.
  void ShowF10List(bool opened);
  // The grid's rows into the F10 list; an empty working copy empties the list.
  void StoreGridInF10List();
  void F10ListSaved() { f10Edited_ = false; }
  // Asks before the unsaved F10 list is replaced; true when it may go.
  bool MayLeaveEditedF10List();
  int GridFontSize() const;
  void SetGridFont(int points);
  // The folder and F10 lists in points, as the drive list.
  void SetListFont(int points);
  // The keys back to the grid, the fonts kept in the settings.
  void KeepFonts();

  bool F10ListMode() const { return f10Mode_; }
  bool F10ListEdited() const { return f10Edited_; }
  bool ScanRunning() const { return scanning_; }
  MediaGridModel& Grid() { return grid_; }
  int CurrentRow() const;
  void SetCurrentRow(int row);
  const SavedEditsTable& SavedEdits() const { return savedEdits_; }

  ExplorerGridView* Flex_Media = nullptr;
  QWidget* PictureExplorerScroll = nullptr;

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
  void ShowTotal();
  void UpdateCountLabel();
  void RemoveGridRow();
  bool GridKey(int key, Qt::KeyboardModifiers modifiers);
  bool ExplorerKey(int key, Qt::KeyboardModifiers modifiers);
  void AddRowToF10(int row);
  void RunGridMenuItem(int item);
  void DeleteRows(bool fromDisk);
  void FocusMoved(QWidget* old, QWidget* now);

  MediaExplorerHooks hooks_;
  ExplorerFolderPane* folders_ = nullptr;
  ExplorerF10Pane* f10Files_ = nullptr;
  ExplorerSearchBar* searchBar_ = nullptr;
  ExplorerActionBar* actions_ = nullptr;
  MediaGridModel grid_;
  SavedEditsTable savedEdits_;
  MediaIndexLines indexLines_{"", ""};
  bool f10Mode_ = false;
  bool f10Edited_ = false;
  bool firstShowDone_ = false;
  bool scanning_ = false;
  std::optional<GridFillMode> pendingFill_;
  int hostMargin_ = 0;
  int paneWidth_;
  int newPaneWidth_ = 0;
  bool widthsApplied_ = false;
  bool headerSortDescending_ = false;
  bool wheelHooked_ = false;
  bool leaveLeft_ = false;  // a further Left in the titles leaves the grid
  std::vector<MediaGridModel::Row> explorerSnapshot_;
  int snapshotRow_ = 1, f10Row_ = 1;
};

}  // namespace tb
