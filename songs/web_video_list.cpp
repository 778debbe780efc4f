#include "songs/web_video_list.h"

#include <filesystem>

#include "core/cp1252.h"
#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/waiting_view.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

constexpr size_t kLongestId = 64;
// A list of the grid's capacity with long titles stays well under this.
constexpr size_t kLargestListFile = 64 * 1024 * 1024;

// The list comes over TLS; plain HTTP only from this machine, where nothing travels.
bool SecureListAddress(const std::string& url) {
  return url.starts_with("https://") || url.starts_with("http://127.0.0.1:") || url.starts_with("http://localhost:");
}

}  // namespace

WebVideoListState& WebVideoList() {
  static WebVideoListState state;
  return state;
}

bool IsVideoId(std::string_view id) {
  if (id.empty() || id.size() > kLongestId) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::vector<YoutubeListEntry>> ParseYoutubeList(std::string_view bytes) {
  std::vector<YoutubeListEntry> list;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 2;
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    at = next;
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;  // an empty line too
    const std::string_view id = line.substr(0, comma);
    std::string_view title = line.substr(comma + 1);
    title = title.substr(0, title.find(','));
    // An identifier the player would not take is no video: the line goes.
    if (!IsVideoId(id)) continue;
    list.push_back({std::string(id), Cp1252ToUtf8(std::string(title))});
  }
  return list;
}

std::string YoutubeListFileName(bool testMode) { return testMode ? "ytb_list778.txt" : "ytb_list777.txt"; }

std::string YoutubeListFilePath(bool testMode) { return Paths().TempFolderPath + "/" + YoutubeListFileName(testMode); }

std::string YoutubeListAddress(bool testMode) {
  std::string folder = WebVideoList().ListFolder;
  if (folder.empty()) return "";
  if (!folder.ends_with('/')) folder += '/';
  return folder + YoutubeListFileName(testMode);
}

bool LoadYoutubeListFiles(bool testMode) {
  WebVideoListState& state = WebVideoList();
  state.YoutubeList.clear();
  const std::optional<std::string> bytes = os::ReadInputFile(YoutubeListFilePath(testMode), kLargestListFile);
  if (!bytes) return false;
  std::optional<std::vector<YoutubeListEntry>> list = ParseYoutubeList(*bytes);
  if (!list) return false;
  state.YoutubeList = std::move(*list);
  std::error_code ec;
  for (bool mode : {false, true}) std::filesystem::remove(YoutubeListFilePath(mode), ec);
  return true;
}

void AggiornafilesYtb(const std::string& percorso, uint8_t /*Slist*/, bool downloadforce, bool JUST_DOWNLOAD) {
  WebVideoListState& state = WebVideoList();
  SongListState& lists = SongLists();
  if (downloadforce) state.YoutubeListLoaded = false;
  lists.ListEmptyFlag = false;
  if (!state.YoutubeListLoaded) {
    const std::string name = percorso.substr(percorso.rfind('/') + 1);
    const bool testMode = name == YoutubeListFileName(true);
    const bool downloaded = SecureListAddress(percorso) &&
                            DownloadUrlToFile(percorso, YoutubeListFilePath(testMode), "Ytb Songlist");
    if (!downloaded) {
      state.YoutubeListLoaded = false;
      lists.ListEmptyFlag = true;
      ShowWaiting("", "", -1, false);
      return;
    }
    state.YoutubeListLoaded = LoadYoutubeListFiles(testMode);
    ShowWaiting("", "", -1, false);
    if (!state.YoutubeListLoaded) return;
  }
  if (JUST_DOWNLOAD) return;

  const std::vector<YoutubeListEntry>& list = state.YoutubeList;
  const int64_t n = int64_t(list.size());
  try {
    const GridShape shape = BeginGridFill(n == 0 ? 0 : n - 1, 8);
    if (n == 0) {
      state.YoutubeListLoaded = false;  // the next opening downloads again
      return;
    }
    const int32_t videoColour = int32_t(Settings().Videocol);
    FileEntry e;
    e.FileType = "YTB";
    int32_t col = 0;
    for (int64_t k = 0; k < n; ++k) {
      const int32_t row = int32_t(k % shape.rowsPerColumn);
      col = int32_t(k / shape.rowsPerColumn);
      e.Title = list[size_t(k)].VideoTitle;
      e.FilePath = list[size_t(k)].VideoId;
      lists.GridEntries.Set(row, col, e);
      GridCell* cell = FilesGrid().EditCell(row, col);
      if (!cell) continue;
      cell->ForeColor = videoColour;
      cell->Picture = CellPicture::Ytb;  // whatever "KarIcon" says
      cell->Text = TitleCellText(e);
    }
    EndGridFill(col);
  } catch (...) {
    state.YoutubeListLoaded = false;
    lists.ListEmptyFlag = true;
  }
}

}  // namespace tb
