// The database window's online sync uploads: the terms both upload buttons ask for once a
// run, and the whole database sent to the online space with its STORE files and song files.
#include "songdb/view/database_online_sync.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>

#include "controls/form_dialog.h"
#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/store_client.h"
#include "core/ui_state.h"
#include "core/waiting_view.h"
#include "settings/program_settings.h"
#include "songdb/database_files.h"
#include "songdb/sync/sync_file_list.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_window.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// Accepted once, asked again after each start of the program.
bool termsAccepted = false;
const ProgramStateReset resetTerms("sync_terms_accepted", [] { termsAccepted = false; });

}  // namespace

bool DatabaseOnlineSync::SyncTermsGate() {
  if (termsAccepted) return true;
  const std::string terms = FetchSyncTerms(LanguageCode());
  ShowWaiting("", "", -1, false);
  DialogBoxService& box = DialogBox();
  if (!SyncTermsReceived(terms)) {
    box.QueryEx(&window_,
                "The server cannot be reached.\r\nCheck the internet connection and the firewall, or try again later.",
                "Warning!", box.OKOnly(), 0, false);
    return false;
  }
  termsAccepted = ShowFormDialog("Database Synchronization Terms of Service",
                                 "Use of the Database Synchronization web service is subject to acceptance of the "
                                 "TERMS OF SERVICE.\r\nPlease read the terms of service below carefully",
                                 terms + "\r\n\r\nDo you accept the Database Synchronization terms of service?", "", "",
                                 "I have read the terms of service and accept.", true, false, &window_);
  return termsAccepted;
}

void DatabaseOnlineSync::RunSyncUpload(void (DatabaseOnlineSync::*upload)()) {
  if (!SyncTermsGate()) return;
  CmdUpload->hide();
  CmdUploadMobile->hide();
  (this->*upload)();
  CmdUpload->show();
  CmdUploadMobile->show();
}

void DatabaseOnlineSync::CmdUpload_Click() { RunSyncUpload(&DatabaseOnlineSync::SyncroDatabase_Upload); }

void DatabaseOnlineSync::CmdUploadMobile_Click() { RunSyncUpload(&DatabaseOnlineSync::SyncroDatabase_UploadMobile); }

SyncTransferContext DatabaseOnlineSync::SyncContext(const std::string& accountCode) {
  SyncTransferContext c;
  c.syncId = CurrentSyncroId();
  c.accountCode = accountCode;
  const QPoint corner = window_.mapToGlobal(QPoint(0, 0));
  c.at = {corner.x(), corner.y()};
  c.progress = [this](int64_t sent, int64_t total) {
    if (total > 0) window_.InfoAndWait().ShowWaitProgress(std::to_string(sent * 100 / total) + " %");
    QCoreApplication::processEvents();
    return true;
  };
  c.stop = &StopRequested;
  return c;
}

SyncSendContext DatabaseOnlineSync::SyncSending(const SyncTransferContext& transfer, int64_t quotaMb,
                                       const std::vector<SyncListFile>& listed) {
  SyncSendContext s;
  s.transfer = transfer;
  s.quotaMb = quotaMb;
  s.listed = &listed;
  s.caption = [this](const std::string& text) { window_.InfoAndWait().ShowWaitCaption(text); };
  s.pump = [] { QCoreApplication::processEvents(); };
  // The window stays usable while a timed-out file waits for its next try.
  s.retryPause = [](int32_t ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  };
  return s;
}

std::string DatabaseOnlineSync::SyncListCheck(const SyncSendContext& sending, const std::string& listPath,
                                     const std::string& logPath) {
  const std::string reply = SyncTransfer({sending.transfer.syncId, sending.transfer.accountCode, {}, {}, nullptr},
                                         listPath, "", "list");
  const std::string list = FetchSyncReplyList(sending.transfer.syncId, TransferReplyData(reply));
  if (Ui().DebugMode) SaveTextFile(logPath, list, true);
  if (StopRequested) return "USER ABORTED";
  return SendSyncFileList(list, sending);
}

void DatabaseOnlineSync::TellSync(const std::string& text, const char* title) {
  DialogBox().QueryEx(&window_, text, title, DialogBox().OKOnly(), 0, false);
}

void DatabaseOnlineSync::ReportSyncFailure(const std::string& result) {
  window_.InfoAndWait().HideWait();
  DialogBox().Query(SyncErrorText(result), DialogBox().OKOnly(), "Error!", 0);
}

bool DatabaseOnlineSync::SyncIdUsable() {
  // One that a refused upload cleared is looked up again.
  if (CurrentSyncroId().empty()) LookupSyncId();
  std::string& id = CurrentSyncroId();
  if (SyncroIdValid(id)) return true;
  const std::string text = SyncroIdNotValidText(id);
  id.clear();
  ReportSyncFailure(text);
  return false;
}

bool DatabaseOnlineSync::SyncWholeDatabase() {
  if (window_.Grid().getParameterSql().text.empty()) return true;
  DialogBoxService& box = DialogBox();
  const bool whole = box.QueryEx(&window_,
                                 "The database is filtered or has one or more active selections.\r\nDo you want to "
                                 "proceed with processing the selected items? (Choose YES)\r\nChoose NO to process "
                                 "the whole database",
                                 "Info", box.YesNo(), 0, false) == 2;
  if (whole) {
    window_.ShowWholeDatabase();
  }
  return whole;
}

bool DatabaseOnlineSync::SyncServiceUsable(int64_t quotaMb, int64_t largestKb) {
  if (quotaMb == -1) {
    TellSync("Service not avaible or invalid internet connection. Retry later", "Warning!");
    return false;
  }
  if (quotaMb < 1 || largestKb < 1) {
    TellSync("The online backup service for this account is not active.\r\nContact 'Kawenamusic' for more information",
             "Info");
    return false;
  }
  return true;
}

bool DatabaseOnlineSync::SyncProceedAsked() {
  return DialogBox().QueryEx(&window_,
                             "Proceed with loading the complete database and shown files?\r\nThe sync ID for this "
                             "computer is \r\n" + CurrentSyncroId(),
                             "Info", DialogBox().YesNo(), 0, false) != 2;
}

bool DatabaseOnlineSync::SyncSizeFits(int64_t quotaMb, int64_t estimateKb) {
  if (quotaMb >= estimateKb / 1000) return true;
  TellSync("Database filesize is " + std::to_string(estimateKb / 1000) + " MB\r\nCannot process data for more than " +
               std::to_string(quotaMb) + " MB",
           "Warning!");
  return false;
}

void DatabaseOnlineSync::SyncroDatabase_Upload() {
  DialogBoxService& box = DialogBox();
  if (!SyncIdUsable()) return;
  std::string code;
  const int64_t quota = GetOnlineSyncQuota(code);
  const int64_t largest = GetOnlineMaxFileSize(code);
  const bool whole = SyncWholeDatabase();
  // Nothing online changes before every check has passed and the last question was answered.
  if (!SyncServiceUsable(quota, largest)) return;
  window_.RefreshList("");
  SyncTransferContext transfer = SyncContext(code);
  const SyncTransferContext quiet{transfer.syncId, code, {}, {}, nullptr};
  // A whole upload empties the online copy first, so only a partial one counts what lies there.
  if (!whole) {
    const std::string used = SyncTransfer(quiet, "", "", "used");
    if (TransferReplySucceeded(used) && TransferReplyUsedMb(used) > static_cast<double>(quota)) {
      return TellSync(OnlineDiskFullText(quota), "Info");
    }
  }
  if (!SyncProceedAsked()) return;
  window_.InfoAndWait().ShowWait("Database files calculation");
  const SyncFileListBuild list = BuildSyncFileList(window_.Grid(), SyncListMode::Upload, largest);
  window_.InfoAndWait().HideWait();
  if (!SyncSizeFits(quota, list.estimateKb)) return;
  if (list.estimateKb == 0 &&
      box.QueryEx(&window_, "No valid files found. Send the database anyway?", "Warning!", box.YesNo(), 1, false) == 2) {
    return ReportSyncFailure("0 FILES VALID");
  }
  const std::string listPath = Paths().TempFolderPath + "/web_input.txt";
  if (whole) {
    const std::string emptied = SyncTransfer(quiet, "", "", "empty&type=root");
    if (!TransferReplySucceeded(emptied)) return ReportSyncFailure(emptied);
  }
  StopRequested = false;
  const std::string copy = Paths().TempFolderPath + "/webdb.tb6pro";
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  dbw::BackUpDB(copy, true);
  // Each upload's reply carries the used space, which must stay within the quota.
  auto upload = [&](const std::string& path, const std::string& folder) {
    const std::string reply = SyncTransfer(transfer, path, folder, "");
    if (StopRequested) return std::string("USER ABORTED");
    // An empty reply is a file too large for any transfer.
    if (!TransferReplySucceeded(reply)) return reply.empty() ? "Cannot send " + path : reply;
    if (TransferReplyUsedMb(reply) > static_cast<double>(quota)) return OnlineDiskFullText(quota);
    return std::string();
  };
  window_.InfoAndWait().ShowWait("Upload : MAIN DATABASE");
  if (std::string e = upload(copy, ""); !e.empty()) return ReportSyncFailure(e);
  if (const std::string zip = ZipStoreFiles(Settings().StorePassword); !zip.empty()) {
    window_.InfoAndWait().ShowWaitCaption("Upload : STORE FOLDER");
    if (std::string e = upload(zip, "_store"); !e.empty()) return ReportSyncFailure(e);
  }
  window_.InfoAndWait().ShowWaitCaption("Upload : FILELIST CHECK ");
  QCoreApplication::processEvents();
  const std::string result = SyncListCheck(SyncSending(transfer, quota, list.files), listPath,
                                           Paths().UserFolderPath + "/log_web_ouput.txt");
  if (!TransferReplySucceeded(result)) return ReportSyncFailure(result);
  TellSync("Online sync completed!", "Info");
  window_.RefreshList("");
  window_.InfoAndWait().HideWait();
}

}  // namespace tb
