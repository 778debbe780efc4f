#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "songdb/song_file_classification.h"
#include "songdb/song_record_insertion.h"

namespace tb::dao {
class Database;
}

namespace tb {

// The import frame's ticks and folder, remembered for the program run.
struct ImportFrameChoices {
  bool CopyIn = false;           // copy each file into copyPath
  bool AndDel = false;           // and delete the source once its copy is sound (move)
  bool CheckNomeTitolo = false;  // title from the file name
  bool CheckCheck = true;        // quick import: no audio tags
  bool CheckDuplicato = false;   // skip files whose name is stored
  bool CheckFolderInt = false;   // interpreter from the folder name
  std::string copyPath;          // LabelCopyPath
};

// The run of the database tool window's import: its list of chosen files in one of three
// shapes (one path; a folder and names; "MULTI" and paths), walked with one database
// transaction per run.
class ChosenFilesImport {
 public:
  std::vector<std::string> ImportFileList;
  int64_t ImportedCount = 0;
  uint8_t ExistingFileAnswer = 0;  // 1 overwrite all, 2 keep all, 3 ask each time
  int targetList = 0;              // 1 to 40; 0 while none is chosen
  ImportFrameChoices choices;
  std::string mutedChannels;       // labelCH
  bool groove = false;             // the explorer panel's groove box
  bool multitrackImport = false;
  bool FolderImportMode = false;   // the explorer panel imports whole folders
  void* owner = nullptr;           // the window the messages centre on

  // The given list (pieces separated by the character of code 0), or the user's choice in
  // the open dialog when it is empty; the number of files now in the list, 0 for none.
  int OpenCommonDialog(const std::string& totfiles);
  // One file of a folder import.
  void CopysString(const std::string& path) { ImportFileList = {path}; }
  // Imports the list into db; saveSingleSettings stores the loaded song's settings into the
  // row of a single file imported in place. Refused (false) without a target list.
  bool InsertingFile(dao::Database& db, bool saveSingleSettings);
  // The files whose copy could not be made sound: their rows point at the source.
  const std::string& UncopiedFileList() const { return uncopied_; }

  // A folder import: one run of many single files, with one commit, its reports and the
  // refresh at its end.
  void BeginFolderImport(dao::Database& db) { BeginRun(db); }
  void EndFolderImport(dao::Database& db) { EndRun(db); }
  // The target list's name in the song-list table.
  std::string TargetListName(dao::Database& db) const;

 private:
  // Copies FROM to TOPERC as the overwrite answers say; the path the row is to hold.
  std::string COPY_IMPORT(const std::string& from, const std::string& toPerc);
  void BeginRun(dao::Database& db);
  void EndRun(dao::Database& db);
  // The file's row, into rows when given (a run of several files), else written at once.
  int64_t ImportOne(dao::Database& db, const std::string& path, const std::string& copyName,
                    ImportedSongRows* rows = nullptr);
  std::string uncopied_;
  bool inTransaction_ = false;
};

// The last target list and ticks, for the next opening of the tool window.
struct RememberedImport {
  int ImportTargetList = 0;
  ImportFrameChoices RememberedImportOptions;
  std::array<uint8_t, 16> MutedChannelChoice{};  // channels 1 to 16: 1 muted
  void reset() { *this = RememberedImport{}; }
};
RememberedImport& RememberedImportChoices();  // the one instance

}  // namespace tb
