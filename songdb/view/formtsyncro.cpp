/*
 * Shows how much online and local space synchronization has, lets the user choose the local folder
 * and deletes online files on request. The constructor only builds the widgets; Form_Load must
 * follow to fetch the quota and fill them in. Requests to the service go through Transfer, and its
 * replies set `used_`, from which the label and bar are drawn. A chosen folder waits in `chosen_`
 * until OK stores it, whereas deletions take effect at once.
 */
#include "songdb/view/formtsyncro.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>

#include <cmath>

#include "controls/ex_progress_bar.h"
#include "controls/folder_picker.h"
#include "controls/placed_controls.h"
#include "controls/system_display_helpers.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songdb/sync/sync_service.h"

namespace tb {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr uint32_t kBarGreen = 0x00C000;      // red 0, green 192, blue 0 as BGR
constexpr uint32_t kBarYellow = 0x80FFFF;     // 255, 255, 128
constexpr uint32_t kBarRed = 0x0000FF;        // 255, 0, 0
// A shown MB is 1000 * 1024 bytes: 10,240,000,000 free bytes appear as 10000 MB.
constexpr double kBytesPerShownMB = 1024000.0;

// Not writable here, or marked so for everyone (which even an administrator is told of).
bool ReadOnlyFolder(const std::string& folder) {
  struct stat st {};
  // access() lets an administrator write almost anywhere, so the mode bits are tested too: a
  // folder with mode 0555 counts as read-only for everyone. A failed stat() also counts, and it
  // has to come before the test of st_mode, which it fills.
  return ::access(folder.c_str(), W_OK) != 0 || ::stat(folder.c_str(), &st) != 0 || (st.st_mode & 0222) == 0;
}

}  // namespace

Formtsyncro::Formtsyncro(QWidget* parent) : QDialog(parent) {
  setObjectName("Formtsyncro");
  setWindowTitle("Web Database Syncronization Options");
  setFixedSize(470, 250);
  // Captions and values alternate in these arrays: odd places hold the values that later code
  // rewrites, and place 2 of LabelFreeSpace gets the mount point added.
  Labelsynpath = {PlacedLabel(this, "Local destination path:", {12, 12, 320, 18}),
                  PlacedLabel(this, "C:\\", {12, 32, 320, 18})};
  LabelFreeSpace = {PlacedLabel(this, "Used online space:", {12, 92, 150, 18}),
                    PlacedLabel(this, "<empty disk>", {166, 92, 292, 18}),
                    PlacedLabel(this, "Free disk :", {12, 58, 150, 18}),
                    PlacedLabel(this, "...", {166, 58, 170, 18})};
  DiskProgress = new ExProgressBar(this);
  DiskProgress->setGeometry(12, 114, 446, 16);
  DiskProgress->setMin(0);
  DiskProgress->setMax(100);
  DiskProgress->setValue(0);
  DiskProgress->setFillcolor(kBarGreen);
  LabelIdSyncro = MakeIdSyncroLabels(this, {12, 140, 320, 20});
  ButtonSelPath = PlacedButton(this, "Select path", {348, 12, 110, 26});
  CmdDefault = PlacedButton(this, "Default", {348, 44, 110, 26});
  ButtonDeleteAll = PlacedButton(this, "Delete all", {12, 172, 140, 28});
  ButtonDelMobile = PlacedButton(this, "Delete mobile", {160, 172, 140, 28});
  cmdOK = PlacedButton(this, "OK", {240, 212, 105, 28});
  CMDAnnulla = PlacedButton(this, "Cancel", {353, 212, 105, 28});
  connect(ButtonSelPath, &KawButton::Click, this, &Formtsyncro::ButtonSelPath_Click);
  connect(CmdDefault, &KawButton::Click, this, &Formtsyncro::CmdDefault_Click);
  connect(cmdOK, &KawButton::Click, this, &Formtsyncro::cmdOK_Click);
  connect(CMDAnnulla, &KawButton::Click, this, &Formtsyncro::CMDAnnulla_Click);
  connect(ButtonDeleteAll, &KawButton::Click, this, &Formtsyncro::ButtonDeleteAll_Click);
  connect(ButtonDelMobile, &KawButton::Click, this, &Formtsyncro::ButtonDelMobile_Click);
}

void Formtsyncro::Form_Load() {
  // Changing a window flag hides a window already on screen, so this method belongs before the
  // dialog is shown.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The quota comes first because the space display and the delete buttons depend on it. Above 0
  // the buttons work; at 0 they are disabled; below 0 the user is also told that the service isn't
  // active.
  quota_ = GetOnlineSyncQuota(accountCode_);
  const std::string& folder = Settings().tsynpath;
  Labelsynpath[1]->setText(Q(folder));
  ShowFreeDisk(folder, false);
  ShowIdSyncro(LabelIdSyncro, CurrentSyncroId());
  RefreshOnlineSpace();
  ButtonDelMobile->setEnabled(quota_ > 0);
  ButtonDeleteAll->setEnabled(quota_ > 0);
  if (quota_ < 0) {
    DialogBox().QueryEx(this,
                        "The online backup service for this account is not active.\r\nContact 'Kawenamusic' for more "
                        "information",
                        "Info", DialogBox().OKOnly(), 0, false);
  }
}

// Names the disk that holds the folder. The free space is measured only when `withSpace` is true;
// Form_Load passes false because RefreshOnlineSpace fills in the figure right after.
void Formtsyncro::ShowFreeDisk(const std::string& folder, bool withSpace) {
  LabelFreeSpace[2]->setText(Q("Free disk - " + MountPointOf(folder) + ":"));
  if (withSpace) {
    const double mb = std::round(double(GetDiskSpaceBytes(folder, 1)) / kBytesPerShownMB);
    LabelFreeSpace[3]->setText(Q(std::to_string(int64_t(mb)) + " MB"));
  }
}

std::string Formtsyncro::Transfer(const std::string& action) const {
  return SyncTransfer({CurrentSyncroId(), accountCode_, {}, {}, nullptr}, "", "", action);
}

// Asks the service for the space in use and redraws. If the request fails, the online figures stay
// as they were, but the local disk is still refreshed.
void Formtsyncro::RefreshOnlineSpace() {
  const std::string reply = Transfer("used");
  if (TransferReplySucceeded(reply)) {
    used_ = int64_t(TransferReplyUsedMb(reply));
    // A reported 1 MB is shown as 0, and use above the quota is cut to it: 120 of 100 MB reads as
    // 100 of 100.
    if (used_ == 1) used_ = 0;
    if (used_ > quota_) used_ = quota_;
    ShowOnlineSpaceBar();
    LabelFreeSpace[1]->setText(quota_ < 1 ? QStringLiteral("?????")
                                          : Q(std::to_string(used_) + " MB of " + std::to_string(quota_) + " MB"));
  }
  ShowFreeDisk(Settings().tsynpath, true);
}

void Formtsyncro::ShowOnlineSpaceBar() {
  if (quota_ == 0) return;  // no share of nothing
  // Rounding comes before the colour ranges, so no share falls between 60 and 61: 603 of 1000 MB
  // gives 60 and green, 607 gives 61 and yellow. Red starts at 81.
  const auto value = static_cast<int32_t>(std::round(double(used_) / double(quota_) * 100.0));
  DiskProgress->setValue(value);
  if (value >= 0 && value <= 60) DiskProgress->setFillcolor(kBarGreen);
  else if (value >= 61 && value <= 80) DiskProgress->setFillcolor(kBarYellow);
  else if (value >= 81 && value <= 100) DiskProgress->setFillcolor(kBarRed);
}

void Formtsyncro::ButtonSelPath_Click() {
  std::string folder = BrowseForFolder(81, this);
  // An empty path means no folder was picked, and the earlier choice stands.
  if (folder.empty()) return;
  if (ReadOnlyFolder(folder)) {
    DialogBox().QueryEx(this, folder + "\r\nIs read only, select another path.", "Error!", DialogBox().OKOnly(), 0,
                        false);
    return;
  }
  // A trailing slash is dropped, so "/mnt/songs/" becomes "/mnt/songs". The length test keeps the
  // root folder "/" from turning into an empty path.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  chosen_ = folder;
  Labelsynpath[1]->setText(Q(chosen_));
  ShowFreeDisk(chosen_, true);
}

void Formtsyncro::CmdDefault_Click() {
  // Only the pending choice changes here; the setting is written on OK.
  chosen_ = GetFolderOfPath(Paths().UserFolderPath);
  Labelsynpath[1]->setText(Q(chosen_));
}

void Formtsyncro::cmdOK_Click() {
  // With nothing chosen, or a folder that has vanished since, the old setting stays. The options
  // are saved and the dialog closes either way.
  if (!chosen_.empty() && IsFolder(chosen_)) Settings().tsynpath = chosen_;
  SaveOptions();
  accept();
}

void Formtsyncro::CMDAnnulla_Click() { reject(); }

bool Formtsyncro::Confirmed(const std::string& question) {
  return DialogBox().QueryEx(this, question + "\r\nNB. This operation is irreversible", "Warning!",
                             DialogBox().YesNo(), 0, false) == 1;
}

void Formtsyncro::ButtonDeleteAll_Click() {
  if (!Confirmed("Are you sure you want to PERMANENTLY DELETE all files and the online synchronized database?")) return;
  if (!TransferReplySucceeded(Transfer("empty"))) return;
  // Once the service confirms the deletion nothing is left online, so the figures are set to zero
  // without asking again.
  used_ = 0;
  LabelFreeSpace[1]->setText(Q("<empty disk>   SIZE: " + std::to_string(quota_) + " MB"));
  ShowOnlineSpaceBar();
}

void Formtsyncro::ButtonDelMobile_Click() {
  if (!Confirmed("Are you sure you want to PERMANENTLY DELETE files used for mobile devices?")) return;
  if (!TransferReplySucceeded(Transfer("empty_mobile"))) return;
  // Other online files may remain after this deletion, so the space in use has to be requested
  // anew.
  RefreshOnlineSpace();
  ShowOnlineSpaceBar();
}

}  // namespace tb
