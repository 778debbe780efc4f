#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tb {

// Lets pending window messages run (the application passes its DoEvents).
using ScanPump = std::function<void()>;

// Where the listings hand their files: the song database's import panel, its window and the
// media explorer implement these and register at load; tests register fakes. A listing whose
// target is not registered drops what it would have handed over.
struct FolderScanImport {
  virtual ~FolderScanImport() = default;
  virtual void CopysString(const std::string& path) = 0;        // DataBaseF
  virtual void InsertingFile(bool saveSingleSettings) = 0;      // DataBaseF
};
struct FolderScanDatabase {
  virtual ~FolderScanDatabase() = default;
  // LabelInfoWait gets the caption and is repainted, FrameWait becomes visible.
  virtual void ShowWait(const std::string& caption) = 0;
  virtual void SelectGridCell(int row, int col) = 0;            // DataGrid.Row, DataGrid.Col
  virtual void AGGIORNACampo(const std::string& value) = 0;
  virtual void FolderListAddItem(const std::string& path) = 0;  // FolderList.AddItem
};
struct FolderScanExplorer {
  virtual ~FolderScanExplorer() = default;
  virtual void ADD_ROW(const std::string& name, const std::string& fullPath,
                       const std::string& type, bool nowRefresh, int curRow) = 0;
  virtual void SET_ROWS(int n) = 0;
  virtual void ANALIZED_PERC(const std::string& text) = 0;
};
void SetFolderScanImport(FolderScanImport* target);
void SetFolderScanDatabase(FolderScanDatabase* target);
void SetFolderScanExplorer(FolderScanExplorer* target);

// Stop flags: set by stop buttons and keys while a listing lets window messages through,
// cleared by the callers before a run.
inline std::atomic<bool> ScanStopRequested{false};
inline std::atomic<bool> ImportStopRequested{false};

struct FolderScanLists {
  // Full paths found by the collecting tree scan; always ends with one empty element, so the
  // last index is the number of paths.
  std::vector<std::string> ScanFoundFiles{""};
  // Names the grid variant looks for: element k belongs to row k of the database grid.
  std::vector<std::string> ScanFileNames;
  // Rows the media explorer's current listing holds; the explorer sets it to 0 when it starts
  // a new listing, and each explorer-mode listing continues after it.
  int ExplorerRows = 0;
  void reset() { *this = FolderScanLists{}; }
};
FolderScanLists& FolderScans();  // the one instance

// Modes of ScanFolderTree.
constexpr int kScanCollect = -1;     // files into ScanFoundFiles (or the database grid)
constexpr int kScanSubfolders = 0;   // subfolders into FolderList, or explorer rows

// Lists one folder's normal files by ";"-separated patterns ("" stands for "*.*"), pattern
// after pattern. folder gets its final "/" and an empty pattern text becomes "*.*", in the
// caller's variables. explorerFlag: rows of the media explorer; else arrayFlag: the returned
// list (n paths, then one empty element); else each file goes to the import. A failure
// gives an empty list.
std::vector<std::string> ListFilesInFolder(std::string& folder, std::string& patterns,
                                           bool explorerFlag, bool arrayFlag,
                                           const ScanPump& pump = {});

// One folder's step of the collecting tree scan: every match goes into ScanFoundFiles; with
// gridFlag the entries are ScanFileNames and each match also becomes the path of its row.
void ScanFolderFiles(std::string& folder, std::string& patterns, bool gridFlag, int gridColumn,
                     const ScanPump& pump = {});

// Walks the subfolders of folder depth first (each before its own subfolders), stopping at
// the next subfolder once ScanStopRequested is set. Callers pass nestedFlag false.
void ScanFolderTree(const std::string& folder, std::string& patterns, bool explorerFlag,
                    int mode, bool gridFlag, bool nestedFlag, int gridColumn,
                    const ScanPump& pump = {});

}  // namespace tb
