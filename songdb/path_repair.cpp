/*
 * Rewrites the file paths stored in Songs without touching the files themselves. The tools share
 * one course: settle the record IDs first, then update those records inside a single change, then
 * bring the grid up to date. ReplaceInPath and NewSongPath work out new paths from text alone,
 * while FindMovedFiles takes them from a folder scan. SEL links the steps of a rescan:
 * MarkMissingFiles sets it, and the marks outlast the search.
 */
#include "songdb/path_repair.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_path.h"

namespace tb::dbw {
namespace {

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap round for a text shorter
  // than tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Rewrites the given fields of each record as one change; change returns the new value.
void RewritePaths(const std::vector<int64_t>& ids, const std::string& fields,
                  const std::function<void(dao::Database& db, const dao::RowView& row)>& change) {
  AsOneChange(nullptr, [&](dao::Database& db) {
    for (const int64_t id : ids) {
      // ID is put in front of the given fields, so change finds it in column 0 and the fields from
      // 1 on: "File, Type, Media, TextFile" are columns 1 to 4. The names are joined into the SQL
      // because a column name cannot be bound as a parameter.
      db.ForEachRow("SELECT ID, " + fields + " FROM Songs WHERE ID = ?1", {dao::Value(id)},
                    [&](const dao::RowView& row) {
                      change(db, row);
                      return false;
                    });
    }
  });
}

const char* PathField(int column) {
  // Any column other than these two falls back to File. The result goes straight into SQL text, so
  // it has to remain one of these fixed names.
  return column == kColMedia ? "Media" : column == kColTextFile ? "TextFile" : "File";
}

// The chosen records: with the whole grid selected those of the page shown.
std::vector<int64_t> ChosenIds(DatabaseGrid& grid) {
  // A choice short of the whole grid is resolved to IDs by ChosenRecordIds; for the whole grid the
  // IDs are read from the model's rows below.
  if (ScopeOf(grid.State()) != ChosenScope::kWholeQuery) return ChosenRecordIds(grid, WindowDatabase());
  std::vector<int64_t> ids;
  ForEachChosenRow(grid, [&](int r) {
    ids.push_back(std::stoll(grid.Model().TextMatrix(r, kColId)));
    return true;
  });
  return ids;
}

}  // namespace

std::string ReplaceInPath(const std::string& path, const std::string& oldText, const std::string& newText) {
  // An empty text is found at every position, so the loop below would never move forward.
  if (oldText.empty()) return path;
  // Matches are located in the upper-case copy but cut from the original, so both must have the
  // same length byte for byte.
  const std::string upperPath = AsciiUpper(path), upperOld = AsciiUpper(oldText);
  std::string out;
  size_t from = 0;
  for (size_t at = upperPath.find(upperOld); at != std::string::npos; at = upperPath.find(upperOld, from)) {
    out += path.substr(from, at - from) + newText;
    // The search goes on behind the match in the old path, so inserted text is not searched again.
    // "/aaa" with "aa" to "a" matches at 1, goes on at 3 and ends as "/aa".
    from = at + oldText.size();
  }
  return out + path.substr(from);
}

std::string NewSongPath(const std::string& file, const std::string& type, const std::string& newFolder,
                        bool keepSubFolders) {
  const std::string name = GetFileNameFromPath(file, true);
  std::string suffix;
  bool flat = false;
  if (keepSubFolders) {
    const std::string twoLevels = AsciiUpper(GetFolderName(file, true));
    // A file one folder below an import folder keeps that folder's plain name, so a path already
    // laid out this way does not gain a suffix: "/X/IMPORTED SONGS/Rock/a.mid" becomes
    // "Rock/a.mid".
    if (StartsWith(twoLevels, "IMPORTED SONGS/") || StartsWith(twoLevels, "_TMT_FILES_/")) {
    } else if (EndsWith(AsciiUpper(GetFolderName(file, false)), "IMPORTED SONGS")) {
      // The file lies directly in the import folder, whose own name is not carried over:
      // "/X/Imported Songs/a.mid" becomes "a.mid".
      flat = true;
    } else {
      // Four characters of the path's MD5 tell apart folders of the same name from different
      // places; "/Music/Rock" gives "Rock_E0A7".
      suffix = "_" + FolderPathMD5(file, false).substr(0, 4);
    }
  }
  const std::string folder = GetFolderName(file.substr(0, 255), false);
  std::string relative = name;
  // A multitrack song is a set of files that belong together, so its folder stays even without
  // keepSubFolders. One packed into a single .tmt file is placed like any other song. This test
  // comes before flat, which therefore has no effect on track folders.
  if (type == "TMT" && !EndsWith(AsciiUpper(name), "TMT")) {
    relative = keepSubFolders ? "_tmt_files_/" + folder + suffix + "/" + name : folder + "/" + name;
  } else if (keepSubFolders && !flat) {
    relative = folder + suffix + "/" + name;
  }
  return newFolder + "/" + relative;
}

std::string ChooserFilterFor(const std::string& path) {
  const std::string end = UpperLastThree(path);
  const auto is = [&](std::initializer_list<const char*> ends) {
    return std::any_of(ends.begin(), ends.end(), [&](const char* e) { return end == e; });
  };
  // "IDI" is what the last three characters of a ".midi" name come to.
  if (is({"MID", "KAR", "IDI"})) return "Midi Sequence (*.mid;*.kar)|*.mid;*.midi;*.kar|";
  if (end == "MP3") return "File MP3 (*.mp3)|*.mp3";
  if (end == "WAV") return "File WAVE (*.wav)|*.wav";
  if (is({"MPG", "AVI", "FLV", "MP4", "WMV"}))
    return "File VIDEO (*.mpg;*.avi;*.flv;*.mp4;*.wmv)|*.mpg;*.avi;*.flv;*.mp4;*.wmv|";
  if (is({"TXT", "RTF"})) return "File TEXT/RTF (*.txt;*.rtf)|*.txt;*.rtf|";
  if (is({"BMP", "JPG", "GIF"})) return "File IMAGE (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|";
  if (end == "PDF") return "File PDF (*.pdf)|*.pdf|";
  return "";
}

void REPPERC_fromDB(DatabaseGrid& grid, const std::string& newText, const std::string& oldText) {
  // Taken before anything is written, so the updates cannot alter which records are chosen.
  const std::vector<int64_t> ids = ChosenIds(grid);
  emit grid.WaitShown("");
  RewritePaths(ids, "File", [&](dao::Database& db, const dao::RowView& row) {
    db.Execute("UPDATE Songs SET File = ?1 WHERE ID = ?2",
               {dao::Value(ReplaceInPath(std::string(row.Text(1)), oldText, newText)), dao::Value(row.Long(0))});
  });
  EndChosenRun(grid);
  emit grid.SelectedCountShown(grid.SelectedCountText());
}

void NEWPERC_fromDB(DatabaseGrid& grid, const std::string& newFolder, bool showOnly, const std::string& newMediaFolder,
                    const std::string& newTextFolder, bool keepSubFolders) {
  DatabaseWindowState& state = grid.State();
  // The IDs are settled before the refresh below, so the rewrite does not depend on what that does
  // to the selection.
  const std::vector<int64_t> ids = ChosenRecordIds(grid, WindowDatabase());
  if (!state.SelectionList.empty()) grid.RefreshList("");
  // Leaves before any path is written, which is why ShowOrphanRecords can pass an empty folder.
  if (showOnly) {
    state.SelectionFilterActive = true;
    return;
  }
  // A folder given puts the file name under it; an empty one keeps that field.
  const auto moved = [](const std::string& folder, std::string_view path) {
    const std::string name = GetFileNameFromPath(path, true);
    // An empty path has no file name and stays empty instead of turning into the bare folder.
    return folder.empty() || name.empty() ? std::string(path) : folder + "/" + name;
  };
  RewritePaths(ids, "File, Type, Media, TextFile", [&](dao::Database& db, const dao::RowView& row) {
    const std::string file(row.Text(1)), type(row.Text(2));
    db.Execute("UPDATE Songs SET File = ?1, Media = ?2, TextFile = ?3 WHERE ID = ?4",
               {dao::Value(type == "YTB" ? file : NewSongPath(file, type, newFolder, keepSubFolders)),
                dao::Value(moved(newMediaFolder, row.Text(3))), dao::Value(moved(newTextFolder, row.Text(4))),
                dao::Value(row.Long(0))});
  });
  grid.Fill_DB_GRID();
  grid.Model().Redraw(true);
}

std::vector<int64_t> MarkMissingFiles(DatabaseGrid& grid, int column) {
  const std::vector<int64_t> ids = ChosenIds(grid);
  std::vector<int64_t> missing;
  const std::string field = PathField(column);
  AsOneChange(nullptr, [&](dao::Database& db) {
    // Clears the whole table, not just the chosen records, so that afterwards SEL stands for this
    // check alone. Clearing and marking form one change.
    db.Execute("UPDATE Songs SET SEL = 0");
    for (const int64_t id : ids) {
      const std::string path = db.Scalar("SELECT " + field + " FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText();
      // An empty field means the record has no such file, which is not the same as a lost one.
      if (path.empty() || FileExists(path)) continue;
      db.Execute("UPDATE Songs SET SEL = 1 WHERE ID = ?1", {dao::Value(id)});
      missing.push_back(id);
    }
  });
  return missing;
}

int FindMovedFiles(const std::vector<int64_t>& ids, int column, const std::string& folder, const ScanPump& pump) {
  if (folder.empty()) return 0;
  std::string patterns;
  ScanFolderTree(folder, patterns, false, kScanCollect, false, false, 0, pump);
  // By file name: a later folder of the walk overwrites an earlier one, and every file found
  // for a record counts.
  struct Matches {
    std::string last;
    int count = 0;
  };
  std::unordered_map<std::string, Matches> found;
  // The scan leaves its paths in this shared list, so no other scan may start between the walk and
  // this loop.
  for (const std::string& path : FolderScans().ScanFoundFiles) {
    if (path.empty()) continue;
    // The first use of a name creates its entry with count 0. Names are compared as plain text, so
    // "wh?t*.mid" does not match "what.mid".
    Matches& m = found[GetFileNameFromPath(path, true)];
    m.last = path;
    ++m.count;
  }
  int count = 0;
  const std::string field = PathField(column);
  RewritePaths(ids, field, [&](dao::Database& db, const dao::RowView& row) {
    const auto at = found.find(GetFileNameFromPath(row.Text(1), true));
    // A record whose name did not turn up keeps its old path.
    if (at == found.end()) return;
    db.Execute("UPDATE Songs SET " + field + " = ?1 WHERE ID = ?2", {dao::Value(at->second.last), dao::Value(row.Long(0))});
    // Counts files, not records: one record with three copies in the tree adds 3, and two records
    // sharing a file name each add all its copies.
    count += at->second.count;
  });
  return count;
}

void RescanSelectedPaths(DatabaseGrid& grid, int column, const std::function<std::string()>& pickFolder,
                         const ScanPump& pump, void* owner) {
  emit grid.WaitShown("");
  // The marks are written before the folder is asked for, so a cancelled choice still leaves the
  // missing records marked.
  const std::vector<int64_t> missing = MarkMissingFiles(grid, column);
  const std::string folder = pickFolder();
  if (!folder.empty()) {
    ScanStopRequested = false;
    const int found = FindMovedFiles(missing, column, folder, pump);
    DialogBox().QueryEx(owner, std::to_string(found) + DbText(" files"), DbText("Info"), DialogBox().OKOnly(), 0, false);
  }
  // Reached with or without a folder, so the run is closed in both cases.
  EndChosenRun(grid);
  emit grid.SelectedCountShown(grid.SelectedCountText());
}

}  // namespace tb::dbw
