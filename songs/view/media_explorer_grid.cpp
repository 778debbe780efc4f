// The media explorer's grid of files and what is done to their rows.
#include "songs/view/media_explorer_ctl.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_file_classification.h"
#include "songdb/song_file_info.h"
#include "songdb/song_record_maintenance.h"
#include "songs/disk_search.h"
#include "songs/generic_loader.h"
#include "songs/media_row_files.h"
#include "songs/song_road.h"
#include "songs/view/explorer_action_bar.h"
#include "songs/view/explorer_folder_pane.h"
#include "songs/view/explorer_search_bar.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Compared with the number of marked rows: 2000 are still imported, 2001 are refused as a whole.
constexpr int kImportLimit = 2000;

const char* const kDeletionWarning =
    "Remove files from disk and delete them (s) from the database? \r\n NB. The file will be physically deleted "
    "from the computer / hard disk and can no longer be restored. \r\n Continue only if you are fully aware "
    "otherwise choose No";

// Handed to the scans as their callback so that clicks and keys are handled while they run. Such a
// click can enter FillMediaGrid a second time, which scanning_ guards against.
void PumpEvents() { QApplication::processEvents(); }

}  // namespace

// ---- grid fill ----

void MediaExplorerCtl::FillMediaGrid(GridFillMode mode) {
  // One scan at a time: a new request stops the running one and follows it.
  if (scanning_) {
    // The running fill picks the request up at its end. There is room for one, so of several
    // requests made meanwhile the last one wins.
    ScanStopRequested = true;
    pendingFill_ = mode;
    return;
  }
  scanning_ = true;
  const std::string text = searchBar_->SearchText();
  std::string treePattern = folders_->TypePattern(), words = text;
  std::erase(words, '*');
  // Puts the search text into each star of the type pattern: with love, *.mid becomes *love*.mid.
  // The step of text size + 2, here 6, jumps over the inserted part; its own stars would otherwise
  // be found again without end.
  for (size_t at = 0; (at = treePattern.find('*', at)) != std::string::npos; at += text.size() + 2)
    treePattern.replace(at, 1, "*" + text + "*");
  searchBar_->ShowProgress(Tx("please_wait", "Please wait..."));
  searchBar_->ShowMarkedCount(0);
  grid_.ResetRows();
  actions_->EndMultiSelect();
  grid_.SetRedraw(false);
  // Cleared for each fill, because a stop left over from the previous scan would end this one too.
  ScanStopRequested = false;
  FolderScans().ExplorerRows = 0;
  std::string folder = folders_->Folder(), pattern = folders_->TypePattern();
  // Uses the plain type pattern: the search text does not narrow the files of a single folder.
  if (mode == GridFillMode::FolderOnly) {
    ListFilesInFolder(folder, pattern, true, false, PumpEvents);
  } else if (mode == GridFillMode::WithSubfolders) {
    // The disk search takes the words and the type pattern separately; the folder scan in the
    // other branch needs them merged in treePattern.
    if (Settings().searchApi) {
      std::vector<std::string> found =
          SearchFilesOnDisk(folders_->Folder(), words, folders_->TypePattern(), Settings().mdsfile, Settings().mdsdir, this, PumpEvents);
      grid_.FillRowsFromList(found, grid_.Rows() - 1);
    } else {
      ListFilesInFolder(folder, treePattern, true, false, PumpEvents);
      ScanFolderTree(folders_->Folder(), treePattern, true, kScanSubfolders, false, false, 0, PumpEvents);
    }
  } else {
    if (!LeggiIndiciDafile()) ListFilesInFolder(folder, pattern, true, false, PumpEvents);
  }
  // The rows were built anew, so the key shifts and notes stored by CommitCell are put back here.
  grid_.ApplySavedEdits(savedEdits_);
  grid_.TrimTrailingRow();
  // With a search text the rows keep the order in which they were found.
  if (words.empty()) grid_.SortRows(1, true);
  grid_.SetRedraw(true);
  searchBar_->ShowProgress(Tx("ready", "Ready"));
  ShowTotal();
  SetCurrentRow(1);
  // Has to be cleared before the pending request is run; the nested call would otherwise just
  // store the request again and return. The request is likewise reset first, or it would repeat.
  scanning_ = false;
  if (pendingFill_) {
    const GridFillMode next = *pendingFill_;
    pendingFill_.reset();
    FillMediaGrid(next);
  }
}

void MediaExplorerCtl::ADD_ROW(const std::string& name, const std::string& fullPath, const std::string& type,
                               bool nowRefresh, int curRow) {
  // FillMediaGrid keeps redrawing off during a scan. It is turned on for this row alone and then
  // off again for the rows that follow.
  if (nowRefresh) grid_.SetRedraw(true);
  grid_.AddRow(name, fullPath, type, nowRefresh, curRow);
  if (nowRefresh) grid_.SetRedraw(false);
}

void MediaExplorerCtl::SET_ROWS(int nRows) { grid_.SetDataRows(nRows); }

void MediaExplorerCtl::ANALIZED_PERC(const std::string& strValue) {
  searchBar_->ShowProgress(strValue, true);
}

void MediaExplorerCtl::Check_ScanSubDir_Click() {
  if (f10Mode_) return;
  // Events are handled during the scan, so a click on the mode button could swap the grid's
  // contents under it. ButtonOpenF10_Click does nothing while the switch is disabled.
  actions_->EnableModeSwitch(false);
  searchBar_->EnableScan(false);
  FillMediaGrid(GridFillMode::WithSubfolders);
  // Kept in memory until IndicizzaSuFile writes them to the index file.
  indexLines_ = grid_.BuildIndexList(folders_->Folder());
  actions_->EnableModeSwitch(true);
  searchBar_->EnableScan(true);
}

void MediaExplorerCtl::ShowTotal() { actions_->ShowTotal(grid_.Rows() - 1); }

// ---- media index ----

void MediaExplorerCtl::IndicizzaSuFile() {
  if (!WriteMediaIndexFile(MediaIndexFilePath(), indexLines_)) {
    DialogBox().QueryEx(this, "File access error. Cannot save index\r\nCannot save : " + MediaIndexFilePath(),
                        Tx("error", "Error!"), DialogBox().OKOnly(), 0, false);
  }
}

bool MediaExplorerCtl::LeggiIndiciDafile() {
  // The result tells FillMediaGrid whether the index settled the matter. False, for an index of
  // another folder, makes it list the folder instead; an index that cannot be read gives true and
  // leaves the grid without files.
  const auto index = ReadMediaIndexFile(MediaIndexFilePath());
  if (!index) return true;
  if (index->folder != Settings().MedExpDir) return false;
  grid_.FillFromPaths(index->paths, index->rows);
  // The rows of an incomplete index are still shown, but the folder pane is left as it is.
  if (!index->complete) return true;
  folders_->ShowFolder(index->folder);
  return true;
}

// ---- song check, play and book ----

void MediaExplorerCtl::MDCheck(const std::string& sFile) {
  // A file given by name is checked as it is, without the ending test below and without touching a
  // grid row.
  if (!sFile.empty()) {
    Check(sFile, true, {});
    return;
  }
  const int row = CurrentRow();
  const std::string path = grid_.Text(row, 4);
  if (path.size() <= 4) return;
  // Compares the last three characters in capitals, so song.wav gives WAV and is skipped.
  const std::string last = AsciiUpper(path.substr(path.size() - 3));
  if (last == "WAV" || last == "TMT") return;
  Check(path, true, {});
  const std::string& kind = grid_.Text(row, 0);
  if (SongFileInfo()[SongFileInfoRecord::kKaraoke] == "Y" && !kind.empty())
    grid_.SetText(row, 0, kind.substr(0, 1) + "[k]");
}

void MediaExplorerCtl::PlayExplorerFile(const std::string& path, int32_t keyShift) {
  LoadFileGeneric(path, keyShift, false);
  if (Settings().mdnxt) MDautoprenota();
}

void MediaExplorerCtl::BookExplorerRow() {
  const int row = CurrentRow();
  // BookSong gets neither path nor key shift as an argument; both are laid down in shared state
  // and must be set before the call.
  SongRoad().MediaFileToBook = OutsideFileEntry(grid_.Text(row, 4));
  const int32_t shift = grid_.KeyShift(row);
  BookedSong().Transposition = shift;
  // Shown also when a running crossfade refuses the booking.
  emit midi::Events().CaptionChanged(midi::Caption::Tonalita2, std::to_string(shift));
  BookSong(true);
  if (hooks_.keepMicrophone) hooks_.keepMicrophone();
  if (hooks_.djPanelShown && hooks_.djPanelShown() && hooks_.performanceView) hooks_.performanceView();
}

void MediaExplorerCtl::MDautoprenota() {
  const int row = CurrentRow();
  // Nothing follows the last row: with 4 grid rows and row 3 current, 4 >= 4 ends here and nothing
  // is booked.
  if (row + 1 >= grid_.Rows()) return;
  SetCurrentRow(row + 1);
  actions_->cmdPrenota_Click();
}

// ---- rows, marks and files ----

void MediaExplorerCtl::UpdateCountLabel() {
  searchBar_->ShowMarkedCount(grid_.CountMarkedRows());
}

void MediaExplorerCtl::RemoveGridRow() { grid_.RemoveRow(CurrentRow()); }

void MediaExplorerCtl::DeleteCurrentExplorerRow(bool deleteFile, bool quiet) {
  const int row = CurrentRow();
  // In F10 mode the grid is a working copy, so deleteFile is ignored and the song stays on disk.
  if (f10Mode_) {
    RemoveGridRow();
    f10Edited_ = true;
  } else if (!grid_.Text(row, 4).empty() && grid_.Rows() > 1) {
    const std::string path = grid_.Text(row, 4);
    if (!deleteFile) {
      RemoveGridRow();
    } else {
      const std::string question = DeleteSongByFile(path, false) > 0
                                       ? "FILE IN DATABASE\r\n" + std::string(kDeletionWarning) + "\r\n" + grid_.Text(row, 1)
                                       : Tx("remove_files_from_disk", "Remove files from disk") + "\r\n" + grid_.Text(row, 1);
      std::error_code ec;
      // A quiet call, or a path that is no regular file, goes ahead without a question. The error
      // code keeps is_regular_file from throwing on an unreadable path.
      const bool asked = quiet || !fs::is_regular_file(path, ec) ||
                         DialogBox().QueryEx(this, question, "Warning!", DialogBox().YesNo(), 1, false) == 1;
      if (asked && DeleteExplorerFile(path) == FileDeletion::Deleted) RemoveGridRow();
    }
  }
  // Quiet callers remove rows in a loop and show the total once themselves.
  if (!quiet) ShowTotal();
}

bool MediaExplorerCtl::RunOnMarkedRows(int action) {
  // Indexed directly by action, which must be 0 to 3; the order of the texts has to match the
  // branches in the loop below.
  static const char* const kQuestions[] = {kDeletionWarning, "Import songs", "Add to F10", "Delete from F10"};
  UpdateCountLabel();
  const std::string question = searchBar_->MarkedCountText() + "\r\n" + kQuestions[action];
  const bool yes = DialogBox().QueryEx(this, question, "Warning!", DialogBox().YesNo(), 0, false) == 1;
  if (yes) {
    const int noted = CurrentRow();
    std::string importList = "MULTI";
    std::vector<std::string> failed;
    // Runs upwards because removing a row shifts those below it: with rows 2 and 4 marked,
    // removing 4 leaves 2 in place. The import list and the F10 list therefore receive the songs
    // in reverse grid order.
    for (int r = grid_.Rows() - 1; r >= 1; --r) {
      if (!grid_.Marked(r)) continue;
      // The delete and add methods called below work on the current row, not on a row passed to
      // them.
      SetCurrentRow(r);
      const std::string path = grid_.Text(r, 4);
      if (action == 0 || action == 3) {
        const int before = grid_.Rows();
        DeleteCurrentExplorerRow(action == 0 && !f10Mode_, true);
        // A deletion reports no result, so the same row count with the same path still in row r is
        // taken as failure.
        if (action == 0 && grid_.Rows() == before && grid_.Text(r, 4) == path) failed.push_back(path);
      } else if (action == 1) {
        importList += std::string(1, '\0') + path;
      } else {
        AddMediaRowToF10();
      }
    }
    ShowTotal();
    // After deletions the noted row may lie past the end; the cursor then stays where the loop
    // left it.
    if (noted < grid_.Rows()) SetCurrentRow(noted);
    if (action == 1 && hooks_.importFiles) hooks_.importFiles(importList);
    if (!failed.empty()) {
      std::string list;
      for (const std::string& f : failed) list += "\r\n" + f;
      DialogBox().QueryEx(this, Tx("files_not_removed", "These files could not be removed:") + list, "Warning!",
                          DialogBox().OKOnly(), 0, false);
    }
  }
  actions_->EndMultiSelect();
  return yes;
}

void MediaExplorerCtl::CmdImport_Click() {
  const int n = grid_.CountMarkedRows();
  if (n > kImportLimit) {
    DialogBox().Query("Cannot import more than " + std::to_string(kImportLimit) + " songs.", "OK", "", 0);
  } else if (n > 0) {
    RunOnMarkedRows(1);
  } else if (DialogBox().QueryEx(this, Tx("import_into_database", "Import into Database"), "Info", DialogBox().YesNo(),
                                 0, false) == 1 &&
             hooks_.importFiles) {
    // A single song is passed as its bare path, without the MULTI prefix and zero bytes of a
    // marked import.
    hooks_.importFiles(grid_.Text(CurrentRow(), 4));
  }
}

void MediaExplorerCtl::MultiSelectSwitched(bool on) {
  // Marks do not outlive the multi-select, so later actions fall back to the current row.
  if (!on) grid_.MarkAllRows(false);
  UpdateCountLabel();
}

// ---- edits ----

void MediaExplorerCtl::CommitCell(int col, const std::string& text) {
  const int row = CurrentRow();
  CellEditorMode mode;
  if (col == 2) mode = kKeyCellEditor;
  // A name edited in F10 mode changes only the list's text; in the explorer the same column
  // renames the file.
  if (col == 1) mode.fileName = mode.renameOnDisk = !f10Mode_;
  const std::string value = NormaliseCellText(text, mode, grid_.Text(row, 4));
  if (!value.empty()) f10Edited_ = true;
  if (mode.renameOnDisk) {
    const std::string path = grid_.Text(row, 4);
    const std::string question = "Allow rename file on Disk\r\nfrom :" + GetFileNameFromPath(path, true) + "\r\nto :" + value;
    // Stays empty after a No as well as after a refused rename. In both cases the cell gets its
    // old name back, taken from the unchanged path.
    std::optional<std::string> renamed;
    if (DialogBox().QueryEx(this, question, "Info", DialogBox().YesNo(), 0, false) == 1)
      renamed = RenameExplorerFile(path, value);
    if (renamed) {
      // The new path has to be in column 4 before StoreSavedEdit below, which files the key shift
      // and the note under it.
      grid_.SetText(row, 4, *renamed);
      grid_.SetText(row, 1, value);
    } else {
      grid_.SetText(row, 1, GetFileNameFromPath(path, true));
      DialogBox().QueryEx(this, Tx("rename_refused", "The file could not be renamed: the name is taken or refused."),
                          "Info", DialogBox().OKOnly(), 0, false);
    }
  } else {
    grid_.SetText(row, col, value);
  }
  if (!f10Mode_) {
    savedEdits_.StoreSavedEdit(grid_.Text(row, 4), static_cast<int16_t>(grid_.KeyShift(row)), grid_.Text(row, 3));
  }
}

}  // namespace tb
