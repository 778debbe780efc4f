#pragma once
// Which files of the database window's records belong online, under which target folder and
// how much room they take; and the sending of the files whose online copy is missing or differs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "songdb/sync/sync_service.h"

namespace tb::dbw {
class DatabaseGrid;
}

namespace tb {

// The three flows the list serves.
enum class SyncListMode { Upload, Download, Mobile };

// The target folder of a song's file: "IMPORTED SONGS" for a song in a folder of that name
// (any case), else the folder's name and the folder key: "_" and the first 4 digits of
// FolderPathMD5 of the path, or no key in download mode or below tsynpath's "IMPORTED SONGS".
std::string SyncFolderKey(const std::string& path, SyncListMode mode);

// One build: the request list, the files refused (too large, missing event-linked files) and
// the estimate in KB.
struct SyncFileListBuild {
  std::vector<SyncListFile> files;
  std::vector<std::string> invalidFiles;
  int64_t estimateKb = 0;
};

// BuildSyncFileList: every record of every page of the grid's query (the grid is left on the
// last page when there are several), files above largestFileKb refused; writes web_input.txt
// and shows the invalid-files box and the error box as they apply.
SyncFileListBuild BuildSyncFileList(dbw::DatabaseGrid& grid, SyncListMode mode, int64_t largestFileKb);

// The upload's view of the run.
struct SyncSendContext {
  SyncTransferContext transfer;
  int64_t quotaMb = 0;
  // Only these paths are ever sent: the list just written.
  const std::vector<SyncListFile>* listed = nullptr;
  std::function<void(const std::string& caption)> caption;  // the wait frame's text
  std::function<void()> pump;                               // the windows' events once per file
  std::function<void(int32_t ms)> retryPause;               // the wait before a timed-out file goes again
};

// SendSyncFileList: each reply-list line whose local file exists and whose MD5 differs from
// the online one is uploaded to its target. "OK " when every line was handled, "USER ABORTED"
// after a stop, else "Error while send files list :" + description + CR LF + reply + CR LF +
// path.
std::string SendSyncFileList(const std::string& replyList, const SyncSendContext& context);

}  // namespace tb
