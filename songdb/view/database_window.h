#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "songdb/database_grid.h"

class QTableView;
class QTimer;

namespace tb {

class DatabaseCellEditors;
class KawButton;
class DatabaseInfoAndWait;
class DatabaseListFrames;
class DatabaseOnlineSync;
class DatabasePreview;
class DatabaseRecordTools;
class DatabaseSearchFrame;
class DatabaseSidePanel;
class ImportExplorerPanel;

// The song database window: every song in one grid, filtered, searched, sorted, selected,
// edited in place and previewed. It takes the place of the performance screen while shown;
// closing it in any way saves its options and returns there.
class DataBaseW : public QWidget {
  Q_OBJECT
 public:
  explicit DataBaseW(QWidget* parent = nullptr);
  ~DataBaseW() override;

  dbw::DatabaseGrid& Grid() { return *grid_; }
  dbw::DatabaseWindowState& State() { return grid_->State(); }
  // The main window's pause toggle and the grid's pop-up menu (at a screen point), given by
  // whoever opens the window.
  std::function<void()> PauseResume;
  std::function<void(QPoint)> ShowGridMenu;
  // The report menu (XLS, CSV, HTML of what the grid shows), at a screen point.
  std::function<void(QPoint)> ShowReportMenu;
  // The database menu (open, merge, save, empty, backup, restore, repair), at a screen point.
  std::function<void(QPoint)> ShowDatabaseMenu;
  // The set-list editor, opened without modality.
  std::function<void()> OpenSongListEditor;
  // A command of the main window's menus by its item name (the karaoke monitor, the chord bar).
  std::function<void(const char* item)> MenuCommand;

  void Form_Load();
  void RefreshList(const std::string& extraKey = "") { grid_->RefreshList(extraKey); }
  void CompletaLeCombo(bool partial);
  void ApplyDisplayOptions();

  void mousePause();
  void mouseReady();

  // The grid.
  void DataGrid_Click();
  void DataGrid_SelChange();
  // A move with the left button held over a grid row: selects it in selection mode, ends the
  // selection otherwise.
  void DataGrid_DragTo(int row);
  void AGGIORNACampo(const dao::Value& value) { grid_->AGGIORNACampo(value); }
  void CopyCell();
  void PasteCell();
  void RemoveContents();
  void RunSqlBox(const std::string& sql);
  // The pop-up menu's sorts by the current column: ascending, descending, or by song list.
  void SortByCurrentColumn(bool descending, bool bySongList);

  // The window's parts.
  DatabaseSidePanel& SidePanel() { return *sidePanel_; }
  DatabaseSearchFrame& Search() { return *search_; }
  DatabaseInfoAndWait& InfoAndWait() { return *infoAndWait_; }
  DatabaseCellEditors& CellEditors() { return *cellEditors_; }
  DatabaseRecordTools& Records() { return *records_; }
  DatabaseListFrames& ListFrames() { return *listFrames_; }
  DatabasePreview& Preview() { return *preview_; }
  DatabaseOnlineSync& OnlineSync() { return *onlineSync_; }

  // What the parts ask of the grid. It waits while a frame lies over it; released, it takes
  // the focus back.
  void HoldGrid(bool held);
  int GridLeft() const;
  bool GridShown() const;
  bool GridHeld() const;
  void FocusGrid();
  QFont GridFont() const;
  // The current cell scrolled into sight; its place in the window.
  QRect CurrentCellRect();

  // The button stands out, its border dark red: the way the main window points to one.
  void HighlightButton(KawButton& button);

  // The filter taken off and the combos filled again: the grid shows the whole database.
  void ShowWholeDatabase();

  // The explorer's splitter dropped.
  void PictureExplorerScroll_MouseUp();

  // Controls named as the window's own.
  ImportExplorerPanel* Frame1 = nullptr;
  QWidget* PictureExplorerScroll = nullptr;
  QTableView* DataGrid = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void ConnectGrid();
  void Form_Resize();
  void SplitterMoved(int x);
  bool Form_KeyDown(int key, int shift);
  bool DataGrid_KeyDown(int key, int shift);
  void SyncViewCursor();

  std::unique_ptr<dbw::DatabaseGrid> grid_;
  DatabaseOnlineSync* onlineSync_ = nullptr;
  DatabasePreview* preview_ = nullptr;
  DatabaseListFrames* listFrames_ = nullptr;
  DatabaseInfoAndWait* infoAndWait_ = nullptr;
  DatabaseCellEditors* cellEditors_ = nullptr;
  DatabaseRecordTools* records_ = nullptr;
  DatabaseSearchFrame* search_ = nullptr;
  DatabaseSidePanel* sidePanel_ = nullptr;
  QTimer* TimerResize = nullptr;
  bool resizePending_ = false;
  int32_t explorerWidth_ = 3465;  // twips, the splitter's place
  int32_t selectionAnchorRow_ = 0;
  int64_t lastCtrlTick_ = 0;
};

}  // namespace tb
