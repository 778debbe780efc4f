#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The free background songs: "/_download/medley.zip" of the background songs' server, unpacked
// into "_backtracks" of the exported-songs folder and added to the list. code is -1 when the
// download failed, else the unpacking's result (0 success); error says what went wrong.
struct BacktrackDownloadResult {
  int32_t code = -1;
  std::string error;
};
std::string BacktrackDownloadFolder();
BacktrackDownloadResult DownloadFreeBacktracks();

}  // namespace tb
