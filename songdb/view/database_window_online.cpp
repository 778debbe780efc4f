// The database window's online commands: the web report, the video-link files, the ID-SYNCRO
// and the sync options.
#include <QCoreApplication>
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/waiting_view.h"
#include "songdb/sync/sync_quota.h"
#include "songdb/sync/sync_service.h"
#include "songdb/sync/video_link_files.h"
#include "songdb/sync/web_report.h"
#include "songdb/view/database_window.h"
#include "songdb/view/formtsyncro.h"
#include "songdb/youtube_start.h"

namespace tb {
namespace {

constexpr uint32_t kMarkedBorder = 192;
constexpr int64_t kMostStartSeconds = 3600;

}  // namespace

void DataBaseW::HighlightButton(KawButton& button) { button.setBorderColor(kMarkedBorder); }

void DataBaseW::cmdSendWebReport_Click() {
  setCursor(Qt::WaitCursor);
  cmdSendWebReport->setEnabled(false);
  DialogBoxService& box = DialogBox();
  const std::string question =
      "Send the song list online? (WebMonitor report)\r\nThe song list will be sent according to the criteria shown "
      "in the database. Any existing list will be overwritten and updated.";
  if (box.QueryEx(this, question, "Info", box.YesNo(), 0, false) == 1) {
    ShowWaiting("Please wait...", "Generating list..", 0, false);
    const std::string code = AccountCode ? AccountCode() : std::string();
    const int32_t pages = WebReportPages(static_cast<int64_t>(grid_->Model().QueryIds().size()));
    ShowWaiting("Please wait...", "Send database pages (" + std::to_string(pages) + " page/s)", 0, false);
    // Only a positive number is an account code; anything else ends the report silently.
    if (!code.empty() && code.find_first_not_of("0123456789") == std::string::npos &&
        code.find_first_not_of('0') != std::string::npos) {
      const std::string reply = UploadWebReport(*grid_, code, pages);
      if (reply.size() >= 2 && (reply[0] | 0x20) == 'o' && (reply[1] | 0x20) == 'k') {
        box.QueryEx(this, "Operation completed!", "Info", box.OKOnly(), 0, false);
      } else {
        box.Query("Send list error- Error Description:\r\n" + reply.substr(0, 255), box.OKOnly(), "Error!", 0);
      }
    }
  }
  ShowWaiting("", "", -1, false);
  cmdSendWebReport->setEnabled(true);
  unsetCursor();
}

void DataBaseW::LookupSyncId() {
  CurrentSyncroId() = MakeSyncroId(AccountCode ? AccountCode() : std::string());
  ShowIdSyncro(LabelIdSyncro, CurrentSyncroId());
}

void DataBaseW::cmdSyncOpt_Click() {
  setCursor(Qt::WaitCursor);
  cmdSyncOpt->setEnabled(false);
  QCoreApplication::processEvents();
  {
    Formtsyncro options(this);
    // Shown first, so that what its loading tells stands over it.
    options.setWindowModality(Qt::ApplicationModal);
    options.show();
    options.Form_Load();
    options.exec();
  }
  cmdSyncOpt->setEnabled(true);
  unsetCursor();
}

std::string DataBaseW::save_ytb_to(const std::string& folder, bool silent, int32_t row) {
  if (folder.empty()) return "";
  mousePause();
  const std::string last = SaveVideoLinkFiles(*grid_, folder, row);
  if (!silent) {
    RefreshList("");
    DialogBox().QueryEx(this, "Copy finished in'" + folder + "'", "Info", DialogBox().OKOnly(), 0, false);
  }
  mouseReady();
  return last;
}

void DataBaseW::setYTBStartPoint() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  const int row = m.Row();
  if (row < 1 || row >= m.Rows()) return;
  DialogBoxService& box = DialogBox();
  // The start point belongs to a video link's address: any other record's File is a path.
  if (m.TextMatrix(row, dbw::kColType) != "YTB") {
    box.QueryEx(this, "Error , #ibox" + std::string("not a video link (YTB)"), "Error!", box.OKOnly(), 0, false);
    return;
  }
  const std::string field = m.TextMatrix(row, dbw::kColFile);
  const std::string answer = box.InputQueryEx(nullptr, "Enter the number of seconds (0 to cancel)", "CUE/START Point",
                                              YoutubeStartOf(field), box.OKCancel(), 0, true);
  if (answer.empty() || answer == "-1") return;
  const double number = std::strtod(answer.c_str(), nullptr);
  const int64_t seconds = std::isfinite(number) ? static_cast<int64_t>(std::floor(std::clamp(number, -1.0, 3601.0))) : 0;
  if (seconds < 0 || seconds > kMostStartSeconds) {
    box.QueryEx(this, "Number not valid , insert integer between 0 and 3600)", "Info", box.OKOnly(), 0, false);
    return;
  }
  const std::optional<std::string> address = YoutubeAddressWithStart(field, seconds);
  if (!address) return;
  grid_->Model().SetCol(dbw::kColFile);
  if (!grid_->AGGIORNACampo(dao::Value(*address))) {
    box.QueryEx(this, "Error , #ibox" + std::string("the address could not be stored"), "Error!", box.OKOnly(), 0,
                false);
  }
}

}  // namespace tb
