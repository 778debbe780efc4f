/*
 * Imports chosen files into a song list. OpenCommonDialog fills ImportFileList, and InsertingFile
 * passes each file to Check, which leaves its verdict in the shared SongFileInfo record, to be
 * read before the next Check. ImportOne copies an accepted file if wanted and adds its row,
 * directly for a single file or through ImportedSongRows for several. BeginRun opens the
 * transaction and clears the reports; EndRun commits what is still open and shows them. In
 * FolderImportMode InsertingFile calls neither, so the run spans several calls.
 */
#include "songdb/chosen_files_import.h"

#include <QCoreApplication>

#include <filesystem>
#include <optional>

#include "core/folder_scans.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "platform/dao/database.h"
#include "platform/os/files.h"
#include "songdb/database_controls.h"
#include "songdb/import_events.h"
#include "songdb/mp3_tags_read_ahead.h"
#include "songdb/song_file_info.h"
#include "songdb/song_settings_store.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;
namespace fs = std::filesystem;

// The filter alternates labels and patterns, separated by bars. A missing or extra bar would shift
// every later pair.
std::string ImportDialogFilter() {
  const std::string all =
      "*.mid;*.midi;*.kar;*.mp3;*.wma;*.cdg;*.wav;*.mpg;*.avi;*.flv;*.mp4;*.wmv;*.txt;*.rtf;*.pdf;*.bmp;*.jpg;*.gif;"
      "*.ytb;*.zip;*.tmt";
  std::string filter =
      DbText("Supported files") +
      " (*.mid;*.kar;*.mp3;*.wma;*.cdg;*.wav;*.mpg;*.avi;*.flv;*.mp4;*.wmv;*.txt;*.rtf;*.pdf;*.bmp;*.jpg;*.gif;*.ytb;"
      "*.zip;*.tmt)|" +
      all + "|" + DbText("Midi Sequence") + " (*.mid;*.kar)|*.mid;*.midi;*.kar|" + DbText("Supported image files") +
      " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|File AUDIO (*.mp3;*.cdg;*.wav;*.wma)|*.mp3;*.cdg;*.wav;*.wma|"
      "File VIDEO (*.mpg;*.avi;*.flv;*.mp4)|*.mpg;*.avi;*.flv;*.mp4;*.wmv|";
  for (const char* one : {"File MP3 (*.mp3)", "File CDG (*.cdg)", "File WAVE (*.wav)", "File AVI (*.avi)",
                          "File MPG (*.mpg)", "File FLV (*.flv)", "File MP4 (*.mp4)", "File ZIP-CDG (*.zip)",
                          "File TMT MULTITRACK (*.tmt)", "File WindowsMediaVideo (*.wmv)", "File TEXT (*.txt)",
                          "File RTF (*.rtf)", "File PDF (*.pdf)", "File BITMAP(*.bmp)",
                          "File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)", "File GRAPHIC INTERCHANGE FORMAT (*.gif)",
                          "File YouTube (*.ytb)"}) {
    const std::string text = one;
    // The pattern is cut from between the last parentheses, "File MP3 (*.mp3)" giving "*.mp3", so
    // each label in this list has to end with its pattern in parentheses.
    const size_t open = text.rfind('(');
    filter += text + "|" + text.substr(open + 1, text.size() - open - 2) + "|";
  }
  // Removes the bar the last entry left at the end.
  filter.pop_back();
  return filter;
}

// Cuts at NUL characters. The rest after the last one is always added, so a text without any gives
// one piece, and the result is never empty.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find('\0', start)) != std::string::npos; start = at + 1) pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string Join(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

int Message(void* owner, const std::string& text, const std::string& title, bool flashing) {
  return DialogBox().QueryEx(owner, text, title, DialogBox().OKOnly(), 1, flashing);
}

}  // namespace

// Built at the first call, so the reset object below does not depend on the order in which statics
// are set up.
RememberedImport& RememberedImportChoices() {
  static RememberedImport remembered;
  return remembered;
}
const ProgramStateReset kRememberedImportReset("RememberedImport", [] { RememberedImportChoices().reset(); });

// Returns the number of files to import, 0 when there is nothing to do; ImportFileList then keeps
// its earlier content. The list has two forms: a single full path, or a first entry followed by
// the files. Hence the size less one, but at least 1: a folder and two names give 2, a lone path
// gives 1.
int ChosenFilesImport::OpenCommonDialog(const std::string& totfiles) {
  if (!totfiles.empty()) {
    if (totfiles.find_first_not_of(' ') == std::string::npos) return 0;
    ImportFileList = Split(totfiles);
  } else {
    const std::optional<std::vector<std::string>> chosen = FileDialogSlot.Get().ShowOpenFilesDialog(owner, ImportDialogFilter());
    if (!chosen || chosen->empty()) return 0;
    ImportFileList = *chosen;
    // "MULTI" stands where a folder would and tells InsertingFile that the entries after it are
    // full paths.
    if (chosen->size() > 1) ImportFileList.insert(ImportFileList.begin(), "MULTI");
  }
  return std::max<int>(1, static_cast<int>(ImportFileList.size()) - 1);
}

std::string ChosenFilesImport::TargetListName(dao::Database& db) const {
  return db.Scalar("SELECT Nome FROM SongList WHERE ID = ?1", {dao::Value(int64_t{targetList})}).AsText();
}

// Clears the count and the reports, so that EndRun tells only of this run, and puts the inserts
// that follow into one transaction.
void ChosenFilesImport::BeginRun(dao::Database& db) {
  emit songdb::Events().GridRedrawSet(false);
  emit songdb::Events().MousePauseRequested();
  ImportedCount = 0;
  ImportReports().reset();
  uncopied_.clear();
  db.Execute("BEGIN");
  inTransaction_ = true;
}

// A stopped run arrives with its transaction open, and the commit here keeps the rows added so
// far. It comes before the messages, so the transaction does not wait for the user to close them.
void ChosenFilesImport::EndRun(dao::Database& db) {
  // A failed statement may have ended the transaction already.
  if (inTransaction_ && db.InTransaction()) db.Execute("COMMIT");
  inTransaction_ = false;
  const ImportReportLists& reports = ImportReports();
  if (!reports.InvalidFileList.empty()) {
    Message(owner, DbText("!CHECK/RENAME FILENAME AND VERIFY ITS INTEGRITY") + "\r\n\r\n" + reports.InvalidFileList,
            DbText("Error!") + " Invalid files " + std::to_string(reports.InvalidFileCount), true);
  }
  if (!reports.ExistingFileList.empty()) {
    Message(owner, reports.ExistingFileList,
            DbText("Existing files not imported:") + " " + std::to_string(reports.ExistingFileCount), true);
  }
  if (!uncopied_.empty()) Message(owner, DbText("Files not copied:") + "\r\n" + uncopied_, DbText("Warning!"), false);
  emit songdb::Events().ListRefreshRequested();
  ImportStopRequested = false;
  emit songdb::Events().MouseReadyRequested();
  emit songdb::ImportEventsHub().ImportFrameEnabled(true);
}

// Returns the path the song's row should name: the target when the file is there or was copied,
// the source when copying failed.
std::string ChosenFilesImport::COPY_IMPORT(const std::string& from, const std::string& toPerc) {
  std::error_code ec;
  const bool exists = fs::exists(toPerc, ec);
  // ExistingFileAnswer 0 means not asked yet. 1 overwrites every existing file, 2 keeps them all,
  // 3 asks for each one; the answer holds for the files that follow. Any other result is stored as
  // 0, so the question comes again at the next existing file.
  if (ExistingFileAnswer == 0 && exists) {
    const int answer = DialogBox().QueryEx(owner, DbText("One or more files already exist. Overwrite all files in the folder?"),
                                           DbText("Warning!"), DialogBox().YesNoCancel(), 1, false);
    ExistingFileAnswer = static_cast<uint8_t>(answer >= 1 && answer <= 3 ? answer : 0);
  }
  bool copy = !exists;
  if (exists && ExistingFileAnswer == 3) {
    copy = DialogBox().QueryEx(owner, DbText("File already exists, overwrite the file?") + "\r\n'" + toPerc + "'",
                               DbText("Warning!"), DialogBox().YesNo(), 1, false) == 1;
  }
  if (exists && ExistingFileAnswer == 1) copy = true;
  // Must stand before the removal below: when source and target are the same path, AndDel would
  // delete the only file.
  if (from == toPerc || (exists && !copy)) return toPerc;  // the file the row names is there already
  if (!os::CopyFileAtomic(from, toPerc, true, true)) {
    // The row then names the source, which is still in place, and EndRun lists the file as not
    // copied.
    uncopied_ += from + "\r\n";
    return from;
  }
  // Reached only after a successful copy, so a failed one never costs the source.
  if (choices.AndDel) fs::remove(from, ec);
  // The CD+G graphics go with their song.
  if (const auto cdg = FindCompanionFile(from.substr(0, from.size() - std::min<size_t>(from.size(), 4)), ".cdg")) {
    // Swaps the last four characters for the new extension: "/x/song.mp3" gives "/x/song.cdg". The
    // min keeps shorter paths from underflowing the length.
    const std::string target = toPerc.substr(0, toPerc.size() - std::min<size_t>(toPerc.size(), 4)) + ".cdg";
    if (os::CopyFileAtomic(*cdg, target, true, true) && choices.AndDel) fs::remove(*cdg, ec);
  }
  return toPerc;
}

int64_t ChosenFilesImport::ImportOne(dao::Database& db, const std::string& path, const std::string& copyName,
                                     ImportedSongRows* rows) {
  const std::string name = GetFileNameFromPath(path, true);
  // The copy comes first because the row stores the path COPY_IMPORT returns. The name passed on
  // is that of the original file, whatever copyName is.
  const std::string stored = choices.CopyIn ? COPY_IMPORT(path, Join(choices.copyPath, copyName)) : path;
  const ImportRecordOptions record{targetList, choices.CheckNomeTitolo, choices.CheckFolderInt, mutedChannels};
  // With a batch the row is only handed over, so there is no ID yet: 0 here does not mean failure.
  if (rows) {
    rows->Add(stored, name, record);
    return 0;
  }
  const int64_t id = AddImportedSongRecord(db, stored, name, record);
  if (id > 0) ++ImportedCount;
  return id;
}

// Returns false, with nothing changed, for a list outside 1 to 40 or an empty file list. True
// means only that the run took place; errors, a stop or refused files return it too.
bool ChosenFilesImport::InsertingFile(dao::Database& db, bool saveSingleSettings) {
  if (targetList < 1 || targetList > 40 || ImportFileList.empty()) return false;
  emit songdb::ImportEventsHub().ImportFrameEnabled(false);
  if (!FolderImportMode) BeginRun(db);
  // In FolderImportMode an open transaction is carried on, and a new one begins only when none is
  // open.
  if (!inTransaction_) {
    db.Execute("BEGIN");
    inTransaction_ = true;
  }
  ImportStopRequested = false;
  const ClassifyOptions classify{groove, choices.CheckDuplicato, multitrackImport, choices.CheckCheck, &db};
  const auto remember = [this] {
    RememberedImportChoices().ImportTargetList = targetList;
    RememberedImportChoices().RememberedImportOptions = choices;
  };
  const size_t last = ImportFileList.size() - 1;
  // Declared outside the try so that the handler can still write the rows waiting in it.
  std::optional<ImportedSongRows> rows;
  try {
    if (last == 0) {
      const std::string& path = ImportFileList[0];
      Check(path, false, classify);
      int64_t id = 0;
      if (SongFileInfo()[E::kStatus] == "ok") id = ImportOne(db, path, GetFileNameFromPath(path, true));
      // The new row is committed before its settings are saved under its ID. In FolderImportMode
      // the transaction stays open instead.
      if (!FolderImportMode) {
        db.Execute("COMMIT");
        inTransaction_ = false;
        if (saveSingleSettings && !choices.CopyIn && id > 0) SaveSongSettingsToDatabase(static_cast<int32_t>(id));
        if (ImportedCount > 0) Message(owner, DbText("Song imported into") + TargetListName(db), DbText("Info"), true);
      }
      remember();
      if (!FolderImportMode) emit songdb::ImportEventsHub().ToolWindowCloseRequested();
    } else {
      const bool multi = ImportFileList[0] == "MULTI";
      std::vector<std::string> paths, mp3s;
      for (size_t i = 1; i <= last; ++i) {
        // Full paths are taken as they are, bare names are joined to the folder in the first
        // entry.
        paths.push_back(multi ? ImportFileList[i] : Join(ImportFileList[0], ImportFileList[i]));
        if (UpperLastThree(paths.back()) == "MP3") mp3s.push_back(paths.back());
      }
      Mp3TagsReadAhead readAhead(std::move(mp3s), Paths().StoreFolderPath);
      // A copy of the options, so that only this loop's checks use readAhead, which lives until
      // the end of this block.
      ClassifyOptions each = classify;
      each.mp3ReadAhead = &readAhead;
      rows.emplace(db, ImportedCount);
      bool stopped = false;
      for (size_t i = 1; i <= last; ++i) {
        // Looked at before each file, so a stop never leaves one half done.
        if (ImportStopRequested) {
          stopped = true;
          break;
        }
        const std::string& path = paths[i - 1];
        Check(path, false, each);
        const bool accepted = SongFileInfo()[E::kStatus] == "ok";
        if (accepted) ImportOne(db, path, GetFileNameFromPath(path, true), &*rows);
        // In the "MULTI" form a refused file does not move the progress; with a folder every file
        // does.
        if (accepted || !multi) emit songdb::ImportEventsHub().ImportProgressSet(int(last), int(i));
        // Lets the window handle its events every tenth file; without it a stop request from the
        // user could not arrive during the loop.
        if (i % 10 == 0) QCoreApplication::processEvents();
      }
      // Has to precede the commit and the message: rows still waiting would miss both the
      // transaction and the count.
      rows->Flush();
      // After a stop the choices are not remembered and the tool window is not asked to close; the
      // open transaction is left to EndRun.
      if (!stopped) {
        db.Execute("COMMIT");
        inTransaction_ = false;
        Message(owner, DbText("Import of ") + std::to_string(ImportedCount) + " songs in " + TargetListName(db),
                DbText("Info"), true);
        remember();
        emit songdb::ImportEventsHub().ToolWindowCloseRequested();
      }
    }
  } catch (const dao::DaoError& error) {
    // What was added before stays; the run ends here and says why.
    if (rows && db.InTransaction()) {
      try {
        rows->Flush();
      } catch (const dao::DaoError&) {
        // The first error is the one told.
      }
    }
    Message(owner, error.what(), DbText("Error!"), false);
    // EndRun is not called below in this mode, so the flag stays set and marks the folder run as
    // stopped.
    if (FolderImportMode) ImportStopRequested = true;
  }
  if (!FolderImportMode) EndRun(db);
  return true;
}

}  // namespace tb
