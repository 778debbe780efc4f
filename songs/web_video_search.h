#pragma once
#include <QImage>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One video the search window shows.
struct WebVideoResult {
  std::string videoId;      // for list matches the list's link, which may carry "?" and parameters
  std::string title;
  std::string description;  // "From internal search" for list matches
  std::string thumbnailAddress;
  QImage thumbnail;         // null when none could be loaded
};

// What the search window keeps for the run, across its openings.
struct WebVideoSearchState {
  std::vector<WebVideoResult> results;  // at most kMaxWebVideoResults
  int rememberedRow = 1;
  int filterChoice = 0;  // 0 karaoke only, 1 all
  bool listMatchesShown = false;  // the last search showed matches of the list
  void reset() { *this = WebVideoSearchState(); }
};
WebVideoSearchState& WebVideoSearch();

constexpr size_t kMaxWebVideoResults = 15;
inline constexpr std::string_view kInternalSearchText = "From internal search";

// The search words of the title and artist boxes: one word without a space, else at most
// 8 parts split at single spaces.
std::vector<std::string> WebVideoSearchWords(std::string_view song, std::string_view artist);
// A list title matches when every counted word is in it (one or two words), two of three,
// or three of none or four and more; only words longer than 2 characters count.
bool ListTitleMatches(const std::vector<std::string>& words, std::string_view title);
// The first matches of the web-video list in memory, in list order, without pictures.
std::vector<WebVideoResult> SearchWebVideoList(std::string_view song, std::string_view artist);

// The search service's JSON answer, scanned for its announced results (at most 15, the first
// two exchanged); nothing when it announces none or holds fewer than announced. An
// identifier outside the site's character set fails the answer.
std::optional<std::vector<WebVideoResult>> ParseSearchAnswer(std::string_view answer);

// The service's address for a search; empty without a search host.
std::string WebVideoSearchAddress(std::string_view song, std::string_view artist, int filterChoice);
// A statistics report: a search (type "RIC") or a play ("LAN"); empty without a host.
std::string WebVideoStatisticsAddress(std::string_view type, std::string_view title, std::string_view link,
                                      std::string_view searchText, bool internal);
// Sent on a worker, its answer unread.
void SendWebVideoStatistics(const std::string& address);

// The watch or short link the title box may hold; the video identifier of such a link.
bool IsWebVideoLink(std::string_view text);
std::optional<std::string> VideoIdFromLink(std::string_view text);

// The site's small preview of a video and the picture at an address, decoded in memory.
std::string ThumbnailAddress(std::string_view link);
QImage LoadThumbnail(const std::string& address);
// A server's bytes as a preview: a picture of at most kLargestThumbnailSide on each side
// (the site's are 120 x 90), its size read before any pixel is; anything else is null.
inline constexpr int kLargestThumbnailSide = 1280;
inline constexpr int64_t kLargestThumbnailBytes = 4 << 20;
QImage ThumbnailFromBytes(std::string_view bytes);

// SearchYoutube's searches without the window: the list first (unless webOnly), else the
// service; the results replace the kept ones. True when there is something to show.
bool RunWebVideoSearch(std::string_view song, std::string_view artist, bool webOnly);

}  // namespace tb
