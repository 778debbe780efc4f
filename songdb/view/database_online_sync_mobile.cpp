// The database window's upload for the mobile apps: the songs' settings files zipped, the
// database export, the song lists' names and the song files the service lacks, into the mobile
// area of the online space.
#include "songdb/view/database_online_sync.h"

#include <QCoreApplication>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/store_client.h"
#include "songdb/database_controls.h"
#include "songdb/database_export.h"
#include "songdb/song_settings_export.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_window.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

constexpr int64_t kMobileRecords = 10000, kDeskRecords = 30000;

std::array<SongListConfigEntry, 40> SongListsForMobile() {
  std::array<SongListConfigEntry, 40> lists;
  const SongListState& s = SongLists();
  for (size_t n = 1; n <= lists.size(); ++n) lists[n - 1] = {s.SongListNames[n], s.SongListStop[n], s.SongListMelodyOff[n]};
  return lists;
}

}  // namespace

void DatabaseOnlineSync::SyncroDatabase_UploadMobile() {
  DialogBoxService& box = DialogBox();
  if (!SyncIdUsable()) return;
  const int64_t limit = box.QueryEx(&window_, "Which device do you want to upload to?", "Upload mode",
                                    "Mobile devices Gold/Pro|Tamboro Gold Desk", 1, false) == 2
                            ? kDeskRecords
                            : kMobileRecords;
  std::string code;
  const int64_t quota = GetOnlineSyncQuota(code);
  const int64_t largest = GetOnlineMaxFileSize(code);
  const bool whole = SyncWholeDatabase();
  window_.RefreshList("");
  const SyncTransferContext transfer = SyncContext(code);
  const SyncTransferContext quiet{transfer.syncId, code, {}, {}, nullptr};
  std::string last = SyncTransfer(quiet, "", "", "used");
  if (!SyncServiceUsable(quota, largest)) return;
  if (TransferReplySucceeded(last) && TransferReplyUsedMb(last) > static_cast<double>(quota)) {
    return TellSync(OnlineDiskFullText(quota), "Info");
  }
  if (static_cast<int64_t>(window_.Grid().Model().QueryIds().size()) > limit) {
    return TellSync(
        "Database contains too many files, you cannot upload database greater than " + std::to_string(limit) + " files.",
        "Warning!");
  }
  if (!SyncProceedAsked()) return;
  window_.InfoAndWait().ShowWait("Database files calculation");
  const SyncFileListBuild list = BuildSyncFileList(window_.Grid(), SyncListMode::Mobile, largest);
  if (!SyncSizeFits(quota, list.estimateKb)) {
    window_.InfoAndWait().HideWait();
    return;
  }
  if (list.estimateKb == 0) return ReportSyncFailure("0 FILES VALID");
  // Only the mobile area is emptied, and only once every check has passed.
  if (whole) {
    const std::string emptied = SyncTransfer(quiet, "", "", "empty_mobile");
    if (!TransferReplySucceeded(emptied)) return ReportSyncFailure(emptied);
  }
  StopRequested = false;
  if (!DbControls().Data1.HasDatabase()) DbControls().Data1.Refresh();
  ExportSongDatabaseLinked(*DbControls().Data1.GetDatabase(), window_.Grid().getParameterSql());
  // An upload into a folder; the reply becomes the last one. False when the run must end.
  auto upload = [&](const std::string& path, const std::string& folder, const char* caption) {
    window_.InfoAndWait().ShowWaitCaption(caption);
    last = SyncTransfer(transfer, path, folder, "");
    if (TransferReplySucceeded(last)) return true;
    ReportSyncFailure(last);
    return false;
  };
  for (const std::string& zip : {ZipSongListFiles(), ZipSongListCompatFiles()}) {
    if (!zip.empty() && !upload(zip, "_tls", "Upload : TLS FILES")) return;
    if (TransferReplyUsedMb(last) > static_cast<double>(quota)) return ReportSyncFailure(OnlineDiskFullText(quota));
  }
  std::string noFolder;
  const std::string dbex = ExportSongDatabase(DbControls().Data1.DatabaseName, "|",
                                              Paths().TempFolderPath + "/TamboroGold_DB.dbex", noFolder, true);
  if (dbex.empty()) return ReportSyncFailure(last);
  if (!upload(dbex, "_mobile_files_", "Upload : DATABASE DBEX")) return;
  if (const std::string cfg = SaveSongListsConfig(SongListsForMobile()); !cfg.empty()) {
    if (!upload(cfg, "_mobile_files_", "Upload : SONGLISTS CONFIG")) return;
  }
  const std::string listPath = Paths().TempFolderPath + "/web_input.txt";
  window_.InfoAndWait().ShowWaitCaption("Upload : CLEAN WEB FILELIST ");
  QCoreApplication::processEvents();
  const std::string cleaned = SyncTransfer(quiet, listPath, "", "clean_mobile");
  if (!TransferReplySucceeded(cleaned)) return ReportSyncFailure(cleaned);
  window_.InfoAndWait().ShowWaitCaption("Upload : FILELIST CHECK ");
  QCoreApplication::processEvents();
  const std::string result =
      SyncListCheck(SyncSending(transfer, quota, list.files), listPath, Paths().TempFolderPath + "/log_web_ouput.txt");
  if (!TransferReplySucceeded(result)) return ReportSyncFailure(result);
  TellSync("Online sync completed!", "Info");
  window_.RefreshList("");
  window_.InfoAndWait().HideWait();
}

}  // namespace tb
