#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One video of the published web-video list.
struct YoutubeListEntry {
  std::string VideoId;
  std::string VideoTitle;
  bool operator==(const YoutubeListEntry&) const = default;
};

// The list in memory and whether a download and read succeeded this run; the folder the
// lists are published in, a setting of the installation with no address built in.
struct WebVideoListState {
  std::vector<YoutubeListEntry> YoutubeList;
  bool YoutubeListLoaded = false;
  std::string ListFolder;  // https; empty: no list to download
  void reset() { *this = WebVideoListState{}; }
};
WebVideoListState& WebVideoList();

// A video identifier as the web-video player takes it: 1 to 64 letters, digits, "-" and "_".
bool IsVideoId(std::string_view id);

// The list file's text (Windows-1252, one "id,title" line each, ended by CR LF): nothing when a
// line is empty or has no comma. A line whose identifier is no video identifier is dropped.
std::optional<std::vector<YoutubeListEntry>> ParseYoutubeList(std::string_view bytes);

// "ytb_list777.txt", in the developer's test mode "ytb_list778.txt".
std::string YoutubeListFileName(bool testMode);
// Where the downloaded list waits to be read: the user root's TMP folder.
std::string YoutubeListFilePath(bool testMode);

// Reads the downloaded list file into the list and deletes both list files; false, and the
// file kept, when it cannot be read or a line is bad.
bool LoadYoutubeListFiles(bool testMode);

// BrowseW.AggiornafilesYtb: the list downloaded from percorso (https; plain http only from this
// machine) when it is not in
// memory, then the grid filled with one YTB entry per video unless JUST_DOWNLOAD. A failed
// download sets ListEmptyFlag; a failed download or read leaves the grid as it was.
void AggiornafilesYtb(const std::string& percorso, uint8_t Slist, bool downloadforce, bool JUST_DOWNLOAD);

// The address of the list file under the setting of the web-video list's folder; empty when
// that setting is empty.
std::string YoutubeListAddress(bool testMode);

}  // namespace tb
