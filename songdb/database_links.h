#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dao/data_control.h"

namespace tb {

struct DatabaseWindowOptions;

// The two data controls over the working copy of the song database and the few flags of
// the windows that the storage commands read.
struct SongDatabaseControls {
  dao::DataControl Data1;       // the database window's control (DataBaseW.Data1)
  dao::DataControl MainwData1;  // the main window's control (Mainw.Data1)
  bool DatabaseWindowLoaded = false;  // set when the database window's load has finished
  bool MainWindowLoaded = false;
  bool FillingFlag = false;     // the window fills its combos: their change events do nothing
  bool FirstActivationDone = false;
  void reset();
};
SongDatabaseControls& DbControls();  // the one instance

// What the storage commands need of the database window and the windows around it
// (grid, dialogs, labels, the song-list panel). The window registers itself at load; until
// then these defaults stand in: nothing is shown and the file dialogs are cancelled.
struct DatabaseWindowView {
  virtual ~DatabaseWindowView() = default;
  // The window the questions are centred on (a QWidget*); nullptr for none.
  virtual void* Owner() { return nullptr; }
  // The grid (its query, paging and selection belong to the window).
  virtual void SetGridRedraw(bool on) { (void)on; }
  virtual void SetGridVisible(bool visible) { (void)visible; }
  virtual void LeaveSelectionView() {}
  // Rebuilds the grid query with empty sort arguments, sets it as Data1's record source and
  // refreshes it.
  virtual void RefreshList() {}
  virtual void Fill_DB_GRID() {}
  virtual void PaintSelectedRows() {}
  virtual void SelectSongsInSelectionList() {}
  virtual void CompletaLeCombo(bool listsOnly) { (void)listsOnly; }
  virtual void AddSongListName() {}
  virtual void CompletaSongListName() {}
  // One list of the song-list panel's memory (name and its three options).
  virtual void SetSongListEntry(int list, const std::string& name, uint8_t stopAfter,
                                uint8_t melodyOff, uint8_t order) {
    (void)list, (void)name, (void)stopAfter, (void)melodyOff, (void)order;
  }
  // Busy state and enabling.
  virtual void mousePause() {}
  virtual void mouseReady() {}
  virtual void SetBusyPointer(bool busy) { (void)busy; }
  virtual void EnableDatabaseWindow(bool busy) { (void)busy; }
  // File dialogs: the chosen path, nothing when cancelled.
  virtual std::optional<std::string> ShowOpenDialog(const std::string& fileName,
                                                    const std::string& filter) {
    (void)fileName, (void)filter;
    return std::nullopt;
  }
  virtual std::optional<std::string> ShowSaveDialog(const std::string& fileName,
                                                    const std::string& filter) {
    (void)fileName, (void)filter;
    return std::nullopt;
  }
  // Labels.
  virtual void ShowDatabaseName(const std::string& name) { (void)name; }
  virtual void ShowInfoLine(const std::string& text) { (void)text; }
  virtual void ShowTotal(const std::string& text) { (void)text; }
  virtual void ShowComputerName(const std::string& text) { (void)text; }
  // Closes the database window (its unload runs).
  virtual void CloseDatabaseWindow() {}
  // Fonts and colours of the grid, the explorer lists, the combos and the edit fields.
  virtual void ApplyDisplayOptions(const DatabaseWindowOptions& options) { (void)options; }
  virtual void SetControlCharsets() {}
  // The explorer panel's folder list (Dir1) and the grid's column widths, for the options.
  virtual void SetExplorerFolder(const std::string& folder) { (void)folder; }
  virtual std::string ExplorerFolder() { return {}; }
  virtual bool ReadColumnWidths(int32_t* widths19) { (void)widths19; return false; }
  // The unload's other steps: the tool window, the long loops' stop flags, the web player,
  // and the way back to the main window.
  virtual void UnloadToolWindowAndStopLoops() {}
  virtual void goto_Performance() {}
};
void SetDatabaseWindowView(DatabaseWindowView* view);  // nullptr puts the default back
DatabaseWindowView& DbWindow();

// An interface text of the database commands: the slot named after the first six words of
// its English wording, which stands in while the catalogue has none. "Info", "Warning!"
// and "Error!" are the title slots.
std::string DbText(std::string_view english);

// Closes the databases of both data controls; failures are ignored.
void ReleaseWorkingCopy();
// Binds a data control to the working copy again: its file, its record source ("Songs"
// unless given) and a refresh.
void BindToWorkingCopy(dao::DataControl& control, const std::string& recordSource = "Songs");
// Both controls, the main one last; failures of one do not keep the other unbound.
void BindBothToWorkingCopy();

// Today as the dd/mm/yyyy text the database files and settings keep.
std::string TodayText();

}  // namespace tb

namespace tb {
// The number of the failure being handled (inside a catch block): a DaoError's number,
// a system error's code, 5 ("invalid procedure call") for anything else.
int CurrentFailureNumber();
}  // namespace tb
