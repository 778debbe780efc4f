#pragma once
// The video-link files (.ytb) that carry a record of type YTB outside the database, and the
// notice the maker's information service gets for each one written.
#include <cstdint>
#include <string>

namespace tb::dbw {
class DatabaseGrid;
}

namespace tb {

struct VideoLinkRecord {
  std::string id, title, artist, author, link, key;
};

// The five lines, the link scrambled, without the final line end the text writer adds.
std::string VideoLinkFileText(const VideoLinkRecord& record);
// folder/title without the characters no file name may hold, "_" and the record's ID, so that
// two records of one title keep a file each.
std::string VideoLinkFilePath(const std::string& folder, const VideoLinkRecord& record);
// The notice's address on VendorInfoHost; "" when no such host is set.
std::string VideoLinkNoticeAddress(const VideoLinkRecord& record);

// save_ytb_to's work on the grid: row 1 or above that row, else every row in the all-records
// mode, else the chosen records (the current one when none is chosen). Records of type YTB
// only; each file written (the text writer reports a failure) and its notice sent. Ends the
// all-records mode and empties the chosen list; the path of the last file, "" when none.
std::string SaveVideoLinkFiles(dbw::DatabaseGrid& grid, const std::string& folder, int32_t row);

}  // namespace tb
