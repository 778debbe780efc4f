#include "songdb/sync/video_link_files.h"

#include <vector>

#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/md5_digest.h"
#include "core/text_helpers.h"
#include "settings/program_settings.h"
#include "songdb/database_grid.h"
#include "songdb/song_record_maintenance.h"

namespace tb {
namespace {

constexpr int32_t kNoticeTimeoutMs = 10000;

VideoLinkRecord RecordOfRow(const dbw::DatabaseGridModel& model, int row) {
  return {model.TextMatrix(row, 1), model.TextMatrix(row, 3), model.TextMatrix(row, 4),
          model.TextMatrix(row, 5), model.TextMatrix(row, 7), model.TextMatrix(row, 18)};
}

std::vector<int> ChosenRows(dbw::DatabaseGrid& grid, int32_t row) {
  dbw::DatabaseGridModel& model = grid.Model();
  dbw::DatabaseWindowState& state = grid.State();
  std::vector<int> rows;
  if (row >= 1) {
    if (row < model.Rows()) rows.push_back(row);
    return rows;
  }
  if (!state.WholeGridSelected && state.SelectionList.empty() && model.Row() >= 1 && model.Row() < model.Rows()) {
    state.SelectionList = model.TextMatrix(model.Row(), 1) + ",";
  }
  for (int r = 1; r < model.Rows(); ++r) {
    if (state.WholeGridSelected || dbw::InSelection(state.SelectionList, model.TextMatrix(r, 1))) rows.push_back(r);
  }
  return rows;
}

}  // namespace

std::string VideoLinkFileText(const VideoLinkRecord& r) {
  return UnscrambleText(r.link) + "\r\n" + r.title + "\r\n" + r.artist + "\r\n" + r.author + "\r\n" + r.key;
}

std::string VideoLinkFilePath(const std::string& folder, const VideoLinkRecord& r) {
  return folder + "/" + RemoveInvalidFileNameChars(r.title) + "_" + RemoveInvalidFileNameChars(r.id) + ".ytb";
}

std::string VideoLinkNoticeAddress(const VideoLinkRecord& r) {
  const std::string& host = Settings().OnlineAddresses.VendorInfoHost;
  if (host.empty()) return "";
  auto e = [](const std::string& text) { return UrlEncode(text, false); };
  // "$KEY=" with a dollar sign is what the service reads.
  return host + "/tbytbget.php?ID=" + e(UnscrambleText(r.link)) + "&TIT=" + e(r.title) + "&INT=" + e(r.artist) +
         "&AUT=" + e(r.author) + "$KEY=" + e(r.key);
}

std::string SaveVideoLinkFiles(dbw::DatabaseGrid& grid, const std::string& folder, int32_t row) {
  if (folder.empty()) return "";
  dbw::DatabaseGridModel& model = grid.Model();
  model.Redraw(false);
  std::string last;
  for (int r : ChosenRows(grid, row)) {
    if (model.TextMatrix(r, 8) != "YTB") continue;
    const VideoLinkRecord record = RecordOfRow(model, r);
    emit grid.WaitShown("SAVE :" + record.title);
    last = VideoLinkFilePath(folder, record);
    SaveTextFile(last, VideoLinkFileText(record), false);
    const std::string notice = VideoLinkNoticeAddress(record);
    if (!notice.empty()) HttpGetText(notice, kNoticeTimeoutMs);
  }
  if (grid.State().WholeGridSelected) {
    grid.State().WholeGridSelected = false;
    emit grid.SelectedCountShown(grid.SelectedCountText());
  }
  grid.State().SelectionList.clear();
  model.Redraw(true);
  return last;
}

}  // namespace tb
