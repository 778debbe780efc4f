// The database window's online corner: its buttons, the web report, the ID-SYNCRO and the
// sync options.
#include "songdb/view/database_online_sync.h"

#include <QCoreApplication>
#include <QCursor>

#include "controls/kaw_button.h"
#include "controls/placed_controls.h"
#include "core/dialog_box.h"
#include "core/waiting_view.h"
#include "songdb/database_controls.h"
#include "songdb/sync/sync_quota.h"
#include "songdb/sync/sync_service.h"
#include "songdb/sync/web_report.h"
#include "songdb/view/database_window.h"
#include "songdb/view/formtsyncro.h"

namespace tb {
namespace {

KawButton* Tool(QWidget* parent, const char* caption, int x, int y, int w, const char* tip) {
  KawButton* b = PlacedButton(parent, caption, QRect(x, y, w, 22));
  b->setToolTip(QString::fromStdString(DbText(tip)));
  return b;
}

}  // namespace

DatabaseOnlineSync::DatabaseOnlineSync(DataBaseW& window, QWidget* sidePanel, int webX)
    : DatabaseWindowPart(window) {
  QWidget* p = sidePanel;
  cmdSendWebReport = Tool(p, "Web", webX, 74, 40, "Send song list online (report for WebMonitor)");
  CmdUpload = Tool(p, "Sync", webX + 44, 74, 40, "Send the database and its files to the online space");
  CmdUploadMobile = Tool(p, "Mob", webX + 88, 74, 36, "Send the database to the mobile apps");
  // Its options at the end of the first row, the ID and the restore above the rows, all inside
  // the side panel of a 1024 pixel window.
  LabelIdSyncro = MakeIdSyncroLabels(p, {596, 2, 132, 18});
  cmdSyncOpt = Tool(p, "Opt", 742, 22, 36, "Web Database Syncronization Options");
  CmdDownload = Tool(p, "Restore", 730, 0, 56, "Replace the database with its online copy and fetch its files");
  connect(cmdSendWebReport, &KawButton::Click, this, &DatabaseOnlineSync::cmdSendWebReport_Click);
  connect(CmdUpload, &KawButton::Click, this, &DatabaseOnlineSync::CmdUpload_Click);
  connect(CmdUploadMobile, &KawButton::Click, this, &DatabaseOnlineSync::CmdUploadMobile_Click);
  connect(cmdSyncOpt, &KawButton::Click, this, &DatabaseOnlineSync::cmdSyncOpt_Click);
  connect(CmdDownload, &KawButton::Click, this, &DatabaseOnlineSync::CmdDownload_Click);
}

void DatabaseOnlineSync::ShowSyncId() {
  if (CurrentSyncroId().empty()) LookupSyncId();
  else ShowIdSyncro(LabelIdSyncro, CurrentSyncroId());
}

void DatabaseOnlineSync::LookupSyncId() {
  CurrentSyncroId() = MakeSyncroId(AccountCode ? AccountCode() : std::string());
  ShowIdSyncro(LabelIdSyncro, CurrentSyncroId());
}

void DatabaseOnlineSync::cmdSendWebReport_Click() {
  window_.setCursor(Qt::WaitCursor);
  cmdSendWebReport->setEnabled(false);
  DialogBoxService& box = DialogBox();
  const std::string question =
      "Send the song list online? (WebMonitor report)\r\nThe song list will be sent according to the criteria shown "
      "in the database. Any existing list will be overwritten and updated.";
  if (box.QueryEx(&window_, question, "Info", box.YesNo(), 0, false) == 1) {
    ShowWaiting("Please wait...", "Generating list..", 0, false);
    const std::string code = AccountCode ? AccountCode() : std::string();
    const int32_t pages = WebReportPages(static_cast<int64_t>(window_.Grid().Model().QueryIds().size()));
    ShowWaiting("Please wait...", "Send database pages (" + std::to_string(pages) + " page/s)", 0, false);
    // Only a positive number is an account code; anything else ends the report silently.
    if (!code.empty() && code.find_first_not_of("0123456789") == std::string::npos &&
        code.find_first_not_of('0') != std::string::npos) {
      const std::string reply = UploadWebReport(window_.Grid(), code, pages);
      if (reply.size() >= 2 && (reply[0] | 0x20) == 'o' && (reply[1] | 0x20) == 'k') {
        box.QueryEx(&window_, "Operation completed!", "Info", box.OKOnly(), 0, false);
      } else {
        box.Query("Send list error- Error Description:\r\n" + reply.substr(0, 255), box.OKOnly(), "Error!", 0);
      }
    }
  }
  ShowWaiting("", "", -1, false);
  cmdSendWebReport->setEnabled(true);
  window_.unsetCursor();
}

void DatabaseOnlineSync::cmdSyncOpt_Click() {
  window_.setCursor(Qt::WaitCursor);
  cmdSyncOpt->setEnabled(false);
  QCoreApplication::processEvents();
  {
    Formtsyncro options(&window_);
    // Shown first, so that what its loading tells stands over it.
    options.setWindowModality(Qt::ApplicationModal);
    options.show();
    options.Form_Load();
    options.exec();
  }
  cmdSyncOpt->setEnabled(true);
  window_.unsetCursor();
}

}  // namespace tb
