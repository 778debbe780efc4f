/*
 * Turns the records of a database grid into a list of local files with their online target
 * folders, and uploads those whose online copy differs. BuildSyncFileList walks the grid page by
 * page and passes the rows to one ListBuilder, which gathers files, refusals and the size estimate
 * over the whole run before the request list is written. SendSyncFileList works later on the
 * service's reply list and compares its lines with the entries in context.listed. The build
 * therefore comes first: without a list to match against, nothing is sent.
 */
#include "songdb/sync/sync_file_list.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/http_requests.h"
#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/waiting_view.h"
#include "settings/program_settings.h"
#include "songdb/database_grid.h"
#include "songdb/database_path.h"
#include "songdb/song_events_file.h"
#include "songdb/sync/video_link_files.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr int kShownInvalidFiles = 20;
// Counts the tries after the first, so a file that keeps timing out goes out four times in all.
constexpr int kMostRetries = 3;
constexpr int32_t kRetryPauseMs = 5000;
constexpr int32_t kEventPicture = 5, kEventSample = 8;

// The error_code overload makes an unreachable path count as absent instead of throwing. A folder
// is not a regular file and gives false too.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The path with its last three characters made "cdg".
std::string CdgCompanion(const std::string& path) {
  // The size check keeps size() - 3 from wrapping around; a shorter path comes back as it is.
  return path.size() >= 3 ? path.substr(0, path.size() - 3) + "cdg" : path;
}

// Only the path is folded to upper case, so tail must be passed in upper case.
bool EndsWithUpper(const std::string& path, std::string_view tail) {
  return path.size() >= tail.size() && AsciiUpper(path.substr(path.size() - tail.size())) == tail;
}

// Pads 5 to "05"; 12, 100 and negative numbers keep their plain form.
std::string TwoDigits(int64_t n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

// One instance serves a whole build, so refusals and the estimate add up across pages. lastPath
// and lastCompanion survive an exception thrown in Record, which lets the error box name the files
// in hand.
class ListBuilder {
 public:
  ListBuilder(SyncListMode mode, int64_t largestKb) : mode_(mode), largestKb_(largestKb) {}

  // Adds a file under target, checked against the largest file and counted unless told not
  // to; extraKb is the mobile upload's count of one more KB a song.
  void Add(const std::string& path, const std::string& target, bool counted = true, int64_t extraKb = 0) {
    // Set before file_size, which throws when the file cannot be read, so that the error box shows
    // this path.
    lastPath = path;
    if (mode_ != SyncListMode::Download) {
      // Whole KB, rounded down: 5000 bytes count as 4, and 2047 bytes still pass a limit of 1.
      // Download mode skips this because the file need not exist here.
      const int64_t kb = static_cast<int64_t>(fs::file_size(path) / 1024);
      if (kb > largestKb_) {
        build.invalidFiles.push_back(path);
        return;
      }
      if (counted) build.estimateKb += kb + extraKb;
    }
    // A path that would break its list line cannot be listed.
    if (path.find_first_of("|\r\n") != std::string::npos) {
      build.invalidFiles.push_back(path);
      return;
    }
    build.files.push_back({path, target});
  }

  void Record(dbw::DatabaseGrid& grid, int row);

  SyncFileListBuild build;
  std::string lastPath, lastCompanion;

 private:
  void MobileSong(dbw::DatabaseGrid& grid, int row, const std::string& path, const std::string& type,
                  const std::string& target);
  void SongWithCompanions(const std::string& path, const std::string& type, const std::string& folderName,
                          const std::string& key);
  void LinkedFiles(const std::string& media, const std::string& text);

  SyncListMode mode_;
  int64_t largestKb_;
};

void ListBuilder::Record(dbw::DatabaseGrid& grid, int row) {
  const dbw::DatabaseGridModel& m = grid.Model();
  const std::string path = m.TextMatrix(row, dbw::kColFile);
  const std::string type = AsciiUpper(m.TextMatrix(row, dbw::kColType));
  // The folder name comes from the first 255 characters of the path, while the key below is made
  // from the whole path.
  const std::string folderName = GetFolderName(std::string_view(path).substr(0, 255), false);
  const std::string key = SyncFolderKey(path, mode_);
  const bool exists = Exists(path);
  if (mode_ == SyncListMode::Mobile) {
    // A video link is no file on disk, so its type alone lets it through.
    if (exists || type == "YTB") {
      MobileSong(grid, row, path, type,
                 "_mobile_files_/list" + TwoDigits(static_cast<int64_t>(LeadingValue(m.TextMatrix(row, dbw::kColSonglist)))));
    }
  } else if (exists || mode_ == SyncListMode::Download) {
    SongWithCompanions(path, type, folderName, key);
  }
  // Runs even when the song is missing, so the record's media and text are still listed. An
  // exception while the song is handled skips this call.
  LinkedFiles(m.TextMatrix(row, dbw::kColMedia), m.TextMatrix(row, dbw::kColTextFile));
}

void ListBuilder::MobileSong(dbw::DatabaseGrid& grid, int row, const std::string& path, const std::string& type,
                             const std::string& target) {
  static const char* const kSongTypes[] = {"MID", "KAR", "MP3", "WAV", "ZIP", "PDF", "TXT",
                                           "JPG", "BMP", "GIF", "MP4", "CDG"};
  if (type == "YTB") {
    // The link has no file of its own, so one is written to the temporary folder and listed in its
    // place.
    const std::string link = SaveVideoLinkFiles(grid, Paths().TempFolderPath, row);
    if (Exists(link)) Add(link, target, true, 1);
  } else if (std::find(std::begin(kSongTypes), std::end(kSongTypes), type) != std::end(kSongTypes)) {
    Add(path, target, true, 1);
    lastCompanion = CdgCompanion(path);
    if (Exists(lastCompanion)) Add(lastCompanion, target);
  } else if (type == "TMT" && EndsWithUpper(path, "TMT")) {
    // A TMT record that names another kind of file, such as a .wav in a multitrack folder, adds no
    // song to the mobile list.
    Add(path, target, true, 1);
  }
}

void ListBuilder::SongWithCompanions(const std::string& path, const std::string& type, const std::string& folderName,
                                     const std::string& key) {
  // A TMT record whose path does not end in TMT stands for a whole folder of tracks rather than
  // for one file.
  const bool multitrackFolder = type == "TMT" && !EndsWithUpper(path, "TMT");
  const bool download = mode_ == SyncListMode::Download;
  if (multitrackFolder && download) {
    // The folder may not exist here, so it cannot be scanned; the record's own path stands for it.
    // This target uses a backslash and no key.
    Add(path, "_tmt_files_\\" + folderName);
  } else if (multitrackFolder) {
    std::string folder = GetFolderOfPath(path), patterns = "*.wav;*.mp3";
    for (const std::string& part : ListFilesInFolder(folder, patterns, false, true)) {
      // All parts take the key of the record's path, so the folder's tracks stay together under
      // one target.
      if (!part.empty()) Add(part, "_tmt_files_/" + folderName + key);
    }
  } else if (type != "YTB") {
    // A folder whose name begins with "IMPORTED SONGS", in any case, is mapped to that one fixed
    // target without a key.
    Add(path, AsciiUpper(folderName).rfind("IMPORTED SONGS", 0) == 0 ? std::string("IMPORTED SONGS") : folderName + key);
  }
  // The companions below are found by looking on disk, which says nothing about files still to be
  // downloaded.
  if (download) return;
  // The ending is added to the full name: song.mid has song.mid.tevn, whereas the cdg companion
  // replaces the extension.
  const std::string events = path + ".tevn";
  lastCompanion = events;
  if (Exists(events)) {
    Add(events, (multitrackFolder ? "_tmt_files_/" : "") + folderName + key);
    std::vector<TimedSongEvent> list;
    LoadSongEvents(events, list);
    for (const TimedSongEvent& e : list) {
      if ((e.Kind != kEventPicture && e.Kind != kEventSample) || e.Data.empty()) continue;
      if (Exists(e.Data)) {
        // Passing false keeps the linked file out of the estimate, but the size limit still
        // applies to it.
        Add(e.Data, "_tevn_linked_files_/" + GetFolderName(e.Data, false), false);
      } else {
        build.invalidFiles.push_back(e.Data);
      }
    }
  }
  lastCompanion = CdgCompanion(path);
  if (Exists(lastCompanion)) Add(lastCompanion, folderName + key);
}

void ListBuilder::LinkedFiles(const std::string& media, const std::string& text) {
  const bool download = mode_ == SyncListMode::Download;
  // In download mode a named path is enough; the other modes need the file on disk.
  auto looked = [&](const std::string& p) { return Exists(p) || (download && !p.empty()); };
  if (mode_ != SyncListMode::Mobile) {
    if (looked(media)) Add(media, "_media");
    if (looked(text)) Add(text, "_text");
    return;
  }
  // Mobile mode lists at most one of the two files. A picture wins over the text, while other
  // media, such as an mp4, is left out and lets a TXT file through.
  bool picture = false;
  if (looked(media)) {
    const std::string ext = UpperLastThree(media);
    picture = ext == "PDF" || ext == "JPG" || ext == "BMP" || ext == "GIF";
    if (picture) Add(media, "_mobile_files_/list99");
  }
  if (looked(text) && UpperLastThree(text) == "TXT" && !picture) Add(text, "_mobile_files_/list99");
}

void ShowInvalidFiles(const std::vector<std::string>& invalid) {
  std::string text;
  for (size_t i = 0; i < invalid.size() && i < kShownInvalidFiles; ++i) text += invalid[i] + "\r\n";
  if (invalid.size() > kShownInvalidFiles) {
    text += "..other " + std::to_string(invalid.size() - kShownInvalidFiles) + " files ...";
  }
  DialogBoxService& box = DialogBox();
  box.QueryEx(nullptr, text, std::to_string(invalid.size()) + " invalid files", box.OKOnly(), 0, false);
  ShowWaiting("", "", -1, false);
}

}  // namespace

// The key keeps apart folders that share a name: two folders called Rock in different places would
// otherwise have the same target.
std::string SyncFolderKey(const std::string& path, SyncListMode mode) {
  if (mode == SyncListMode::Download) return "";
  const std::string imported = Settings().tsynpath + "/IMPORTED SONGS";
  if (path.compare(0, imported.size(), imported) == 0) return "";
  return "_" + FolderPathMD5(path, false).substr(0, 4);
}

SyncFileListBuild BuildSyncFileList(dbw::DatabaseGrid& grid, SyncListMode mode, int64_t largestFileKb) {
  const int64_t records = static_cast<int64_t>(grid.Model().QueryIds().size());
  // Rounds up, so one record more than kGridMaxRows makes two pages. No records make no pages, and
  // an empty list is still written.
  const int64_t pages = (records + dbw::kGridMaxRows - 1) / dbw::kGridMaxRows;
  if (mode == SyncListMode::Download && pages > 1) {
    grid.RefreshList("");
    StopRequested = false;
  }
  ListBuilder list(mode, largestFileKb);
  std::string failure;
  int failureNumber = 0;
  for (int64_t page = 1; page <= pages; ++page) {
    // A single page is read as the grid already holds it, so the caller must have filled the grid
    // beforehand.
    if (pages > 1) {
      grid.Set_GridStartPoint(static_cast<int32_t>((page - 1) * dbw::kGridMaxRows));
      grid.Fill_DB_GRID();
    }
    // Records start at row 1.
    for (int row = 1; row < grid.Model().Rows(); ++row) {
      // A failing record is left out; the build goes on and tells the last failure.
      try {
        list.Record(grid, row);
      } catch (const std::system_error& e) {
        // filesystem_error derives from system_error, so a failed file_size arrives here with its
        // code. This handler must stand before the one for std::exception, which would catch it as
        // well.
        failure = e.code().message() + " " + e.what();
        failureNumber = e.code().value();
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
  }
  if (!list.build.invalidFiles.empty()) ShowInvalidFiles(list.build.invalidFiles);
  // The list is written even if some records failed. A failed write replaces an earlier record's
  // message in the error box.
  if (WriteSyncRequestList(list.build.files).empty()) failure = "web_input.txt cannot be written";
  if (!failure.empty()) {
    DialogBoxService& box = DialogBox();
    box.QueryEx(nullptr, failure + "\r\n" + list.lastPath + "\r\n" + list.lastCompanion,
                "Error #" + std::to_string(failureNumber), box.OKOnly(), 0, false);
  }
  // The move is needed because a member of a local object is not moved on return by itself; the
  // vectors would be copied.
  return std::move(list.build);
}

// Inside the retry loop, break means the line is done, continue tries the file again, and reaching
// the end of the loop body returns the error.
std::string SendSyncFileList(const std::string& replyList, const SyncSendContext& context) {
  const std::vector<SyncReplyLine> lines = ParseSyncReplyList(replyList);
  MD5Hash md5;
  for (size_t i = 0; i < lines.size(); ++i) {
    const SyncReplyLine& line = lines[i];
    std::string reply, description;
    bool existed = false;
    for (int retries = 0;; ++retries) {
      // Only a file that this run listed, under the target it listed it with, may leave.
      const bool listed = context.listed && std::any_of(context.listed->begin(), context.listed->end(),
                                                        [&](const SyncListFile& f) {
                                                          return f.path == line.path && f.target == line.target;
                                                        });
      // Checked again on each try, so a file that vanishes during a retry pause is skipped instead
      // of ending the run.
      if (!listed || !Exists(line.path)) break;
      existed = true;
      try {
        // Thrown to the handler below, so this text becomes the description in the returned error.
        if (!line.complete) throw std::runtime_error("a line of the list lacks its fields");
        if (context.caption) {
          context.caption("Upload " + std::to_string(i + 1) + " of " + std::to_string(lines.size()) + " : " +
                          line.path);
        }
        if (context.pump) context.pump();
        // An empty MD5 in the reply list never equals a digest, so such a file is always sent. A
        // match in either case of letters needs no transfer.
        if (EqualIgnoringAsciiCase(md5.HashFile(line.path), line.md5)) break;
        reply = SyncTransfer(context.transfer, line.path, line.target, "");
        // A stop pressed while the file went ends the run, whatever the transfer said.
        if (context.transfer.stop && context.transfer.stop->load()) return "USER ABORTED";
        if (TransferReplySucceeded(reply)) {
          // The used space is known only after the transfer. With a quota of 100, "OK :100" goes
          // on and "OK :101" ends the run, although that file was sent.
          if (TransferReplyUsedMb(reply) > static_cast<double>(context.quotaMb)) {
            reply = OnlineDiskFullText(context.quotaMb);
          } else {
            break;
          }
        } else if (TransferReplyTimedOut(reply) && retries < kMostRetries) {
          // Reached with retries at 0, 1 and 2; the fourth time-out falls through to the error
          // return.
          if (context.retryPause) context.retryPause(kRetryPauseMs);
          continue;
        }
      } catch (const std::exception& e) {
        description = e.what();
        if (TransferReplyTimedOut(reply) && retries < kMostRetries) {
          if (context.retryPause) context.retryPause(kRetryPauseMs);
          continue;
        }
      }
      // A refused transfer leaves description empty and explains itself in reply; an exception
      // fills description.
      return "Error while send files list :" + description + "\r\n" + reply + "\r\n" + line.path;
    }
    // Catches a stop pressed while an unchanged file was being hashed, a path that never reaches
    // the check after the transfer. Lines skipped as unlisted or absent do not look at the flag.
    if (existed && context.transfer.stop && context.transfer.stop->load()) return "USER ABORTED";
  }
  // The trailing space is part of the result, in the same form that TransferReplySucceeded looks
  // for.
  return "OK ";
}

}  // namespace tb
