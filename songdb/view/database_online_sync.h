#pragma once
#include <functional>
#include <string>
#include <vector>

#include "songdb/sync/sync_file_list.h"
#include "songdb/view/database_part.h"
#include "songdb/view/id_syncro_labels.h"

class QWidget;

namespace tb {

class DataBaseW;
class KawButton;

// The database window's online corner: the web report, the ID-SYNCRO and the sync options,
// the uploads of the whole database and of the copy for the mobile apps, and the download of
// an online copy over the working database. Its buttons stand in the side panel's tool rows.
class DatabaseOnlineSync : public DatabaseWindowPart {
 public:
  // The buttons go into the side panel; the web report's button at webX in the third row.
  DatabaseOnlineSync(DataBaseW& window, QWidget* sidePanel, int webX);

  // The user's account code at the maker's services, given by whoever opens the window.
  std::function<std::string()> AccountCode;

  // The ID-SYNCRO of the account code, looked up when none is current, and shown.
  void ShowSyncId();
  // The ID-SYNCRO made from the account code (empty without one), and shown.
  void LookupSyncId();
  void cmdSendWebReport_Click();
  void cmdSyncOpt_Click();

  // The uploads ask for the service's terms once a run.
  void CmdUpload_Click();
  void CmdUploadMobile_Click();
  void SyncroDatabase_Upload();
  void SyncroDatabase_UploadMobile();
  void CmdDownload_Click();
  void SyncroDatabase_Download(const std::string& id);

  KawButton* cmdSendWebReport = nullptr;
  KawButton *CmdUpload = nullptr, *CmdUploadMobile = nullptr, *CmdDownload = nullptr;
  KawButton* cmdSyncOpt = nullptr;
  IdSyncroLabels LabelIdSyncro{};

 private:
  bool SyncTermsGate();
  void RunSyncUpload(void (DatabaseOnlineSync::*upload)());
  // The uploads' common checks and boxes; each that fails has told the user.
  void TellSync(const std::string& text, const char* title);
  void ReportSyncFailure(const std::string& result);
  bool SyncIdUsable();
  bool SyncWholeDatabase();  // the scope question: true for the whole database
  bool SyncServiceUsable(int64_t quotaMb, int64_t largestKb);
  bool SyncProceedAsked();
  bool SyncSizeFits(int64_t quotaMb, int64_t estimateKb);
  SyncTransferContext SyncContext(const std::string& accountCode);
  SyncSendContext SyncSending(const SyncTransferContext& transfer, int64_t quotaMb,
                              const std::vector<SyncListFile>& listed);
  // The "list" request with the list just written, its reply list fetched (kept in logPath in
  // debug mode) and the files it names sent.
  std::string SyncListCheck(const SyncSendContext& sending, const std::string& listPath, const std::string& logPath);

};

}  // namespace tb
