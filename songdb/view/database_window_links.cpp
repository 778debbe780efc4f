// The database window's video-link files of the chosen records, and the start point of the
// current one.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/dialog_box.h"
#include "songdb/sync/video_link_files.h"
#include "songdb/view/database_window.h"
#include "songdb/youtube_start.h"

namespace tb {
namespace {

constexpr int64_t kMostStartSeconds = 3600;

}  // namespace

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
