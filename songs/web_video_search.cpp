/*
 * Finds videos for a song title and artist, first among the titles of the downloaded web-video
 * list and then, when that gives no match or is skipped, through the search service.
 * RunWebVideoSearch drives it: it cuts the boxes into words and compares them with the list
 * titles, or else builds the service address, scans the JSON answer and loads a preview for each
 * result. The outcome goes into the one shared searchState, handed out by WebVideoSearch(). Link
 * recognition and statistics reports stand beside this path and leave that state alone.
 */
#include "songs/web_video_search.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "core/http_requests.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "core/text_encodings.h"
#include "core/text_helpers.h"
#include "settings/program_settings.h"
#include "songs/web_video_list.h"

namespace tb {
namespace {

constexpr int32_t kServiceTimeoutMs = 10000;
constexpr size_t kMaxSearchWords = 8;
constexpr size_t kLongestAnswerField = 4096;

WebVideoSearchState searchState;
ProgramStateReset searchReset("songs.WebVideoSearch", [] { searchState.reset(); });

// Works byte by byte, so the result is as long as text and an offset found in it is valid in text
// too; VideoIdFromLink counts on that. The cast to unsigned char is needed because tolower is
// undefined for negative characters.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Splits a code point into six-bit groups behind a lead byte that tells the length: U+00E8 becomes
// C3 A8. The caller has already replaced lone surrogates, which have no valid UTF-8 form.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::optional<uint32_t> Hex4(std::string_view text, size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  uint32_t v = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    v <<= 4;
    if (c >= '0' && c <= '9') v |= uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f') v |= uint32_t(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') v |= uint32_t(c - 'A' + 10);
    else return std::nullopt;
  }
  return v;
}

// The JSON string that follows key from pos on, its escapes decoded; pos moves past it.
std::optional<std::string> ReadStringField(std::string_view answer, std::string_view key, size_t& pos) {
  // The key is searched as plain text, colon included, with no regard to nesting. On failure pos
  // is left as it was.
  const size_t at = answer.find(key, pos);
  if (at == std::string_view::npos) return std::nullopt;
  size_t i = answer.find_first_not_of(" \t\r\n", at + key.size());
  if (i == std::string_view::npos || answer[i] != '"') return std::nullopt;
  std::string out;
  for (++i; i < answer.size(); ++i) {
    const char c = answer[i];
    if (c == '"') {
      pos = i + 1;
      return Trim(Utf8BytesToText(out));
    }
    // Ends the read when a string is oversized or is never closed in a long answer.
    if (out.size() > kLongestAnswerField) return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= answer.size()) return std::nullopt;
    switch (answer[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        std::optional<uint32_t> cp = Hex4(answer, i + 1);
        if (!cp) return std::nullopt;
        // i stands on the u; four more put it on the last digit, and the loop's own step moves
        // past that.
        i += 4;
        if (*cp >= 0xD800 && *cp < 0xDC00 && i + 2 < answer.size() && answer[i + 1] == '\\' && answer[i + 2] == 'u') {
          const std::optional<uint32_t> low = Hex4(answer, i + 3);
          if (low && *low >= 0xDC00 && *low < 0xE000) {
            // Joins a surrogate pair: D83C and DFB5 give 10000 + F000 + 3B5 = 1F3B5, all in hex. A
            // half without its partner becomes U+FFFD below.
            cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
        }
        if (*cp >= 0xD800 && *cp < 0xE000) cp = 0xFFFD;
        AppendUtf8(out, *cp);
        break;
      }
      default: out += answer[i]; break;  // \" \\ \/
    }
  }
  return std::nullopt;
}

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A query value as it travels: every value encoded, so nothing in it adds a parameter.
std::string Encoded(std::string_view value) { return UrlEncode(value, false); }

}  // namespace

WebVideoSearchState& WebVideoSearch() { return searchState; }

// Boxes of one character or less are left out, so with both short the result is one empty word. An
// artist alone gives text a leading space, which Trim removes before the split. Two spaces in a
// row yield an empty word, which ListTitleMatches skips as too short.
std::vector<std::string> WebVideoSearchWords(std::string_view song, std::string_view artist) {
  std::string text;
  if (song.size() > 1) text = StripAccents(song);
  if (artist.size() > 1) text += " " + StripAccents(artist);
  if (text.find(' ') == std::string::npos) return {text};
  const std::string trimmed = Trim(text);
  std::vector<std::string> words;
  size_t from = 0;
  while (words.size() < kMaxSearchWords) {
    const size_t space = trimmed.find(' ', from);
    // The eighth word takes all that remains: the letters a to j, spaced, end in "h i j".
    if (space == std::string::npos || words.size() + 1 == kMaxSearchWords) {
      words.push_back(trimmed.substr(from));
      break;
    }
    words.push_back(trimmed.substr(from, space - from));
    from = space + 1;
  }
  return words;
}

// Words are looked for anywhere in the title, also inside longer words, after both sides went
// through the same normalising and lower case. With no counted word the last line still asks for
// three hits, so nothing matches.
bool ListTitleMatches(const std::vector<std::string>& words, std::string_view title) {
  const std::string normal = Lower(NormalizeForSearch(title));
  int counted = 0;
  int found = 0;
  for (const std::string& w : words) {
    if (w.size() <= 2) continue;
    ++counted;
    if (normal.find(Lower(NormalizeForSearch(w))) != std::string::npos) ++found;
  }
  if (counted == 1 || counted == 2) return found == counted;
  if (counted == 3) return found >= 2;
  return found >= 3;
}

std::vector<WebVideoResult> SearchWebVideoList(std::string_view song, std::string_view artist) {
  const std::vector<std::string> words = WebVideoSearchWords(song, artist);
  std::vector<WebVideoResult> matches;
  for (const YoutubeListEntry& e : WebVideoList().YoutubeList) {
    if (!ListTitleMatches(words, e.VideoTitle)) continue;
    matches.push_back({e.VideoId, e.VideoTitle, std::string(kInternalSearchText), ThumbnailAddress(e.VideoId), {}});
    if (matches.size() == kMaxWebVideoResults) break;
  }
  return matches;
}

// Walks the text forward with one position, so the keys of each result must come in the order
// videoId, title, description, url. A failure anywhere discards the results already read, while
// zero announced results make a valid, empty answer.
std::optional<std::vector<WebVideoResult>> ParseSearchAnswer(std::string_view answer) {
  constexpr std::string_view kTotal = "\"totalResults\":";
  size_t pos = answer.find(kTotal);
  if (pos == std::string_view::npos) return std::nullopt;
  pos += kTotal.size();
  const size_t comma = answer.find(',', pos);
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string number = Trim(answer.substr(pos, comma - pos));
  char* end = nullptr;
  // The whole piece up to the comma must be a number. A huge one is held at the largest long by
  // strtol and then cut to 15 below.
  const long announced = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || announced < 0) return std::nullopt;
  const size_t count = std::min<size_t>(size_t(announced), kMaxWebVideoResults);
  std::vector<WebVideoResult> results;
  for (size_t n = 0; n < count; ++n) {
    WebVideoResult r;
    std::optional<std::string> id = ReadStringField(answer, "\"videoId\":", pos);
    if (!id || id->empty() || id->size() > 64 || !std::all_of(id->begin(), id->end(), IsIdCharacter)) return std::nullopt;
    std::optional<std::string> title = ReadStringField(answer, "\"title\":", pos);
    if (!title) return std::nullopt;
    // A separate position, because the read moves beyond the description's key; with pos itself
    // moved, the search for that key below would land in the next result.
    size_t descriptionEnd = pos;
    std::optional<std::string> description = ReadStringField(answer, "\"description\":", descriptionEnd);
    if (!description) return std::nullopt;
    pos = answer.find("\"description\":", pos);  // the picture's address is looked for from there
    std::optional<std::string> url = ReadStringField(answer, "\"url\":", pos);
    if (!url) return std::nullopt;
    results.push_back({std::move(*id), std::move(*title), std::move(*description), std::move(*url), {}});
  }
  if (results.size() > 1) std::swap(results[0], results[1]);
  return results;
}

std::string WebVideoSearchAddress(std::string_view song, std::string_view artist, int filterChoice) {
  const std::string& host = Settings().OnlineAddresses.WebVideoSearch;
  if (host.empty()) return "";
  // For "my song" and "me&you" with filter 0 this makes my+song+me&you+karaoke. Encoding follows
  // the joining, so these pluses travel as %2B.
  std::string query = std::string(song) + "+" + std::string(artist) + (filterChoice == 0 ? "+karaoke" : "");
  std::replace(query.begin(), query.end(), ' ', '+');
  return host + "youtube_search?q=" + Encoded(query) + "&m=" + std::to_string(kMaxWebVideoResults);
}

std::string WebVideoStatisticsAddress(std::string_view type, std::string_view title, std::string_view link,
                                      std::string_view searchText, bool internal) {
  const ProgramSettings::OnlineAddressTable& a = Settings().OnlineAddresses;
  if (a.WebVideoStatistics.empty()) return "";
  std::string search(searchText);
  std::replace(search.begin(), search.end(), '|', '?');
  return a.WebVideoStatistics + "ytbinfo.php?SN=" + Encoded(a.ServiceUserId) + "&TY=" + Encoded(type) +
         "&TI=" + Encoded(title) + "&LK=" + Encoded(link) + "&SC=" + Encoded(search) + "&IE=" + (internal ? "INT" : "EXT");
}

void SendWebVideoStatistics(const std::string& address) {
  if (address.empty()) return;
  // Static so that it outlives this call, as the report is sent on a worker.
  static tCurlConnection connection;
  connection.Connect(kServiceTimeoutMs, true);
  connection.SendDataFast(address, false);
}

// A watch address without a usable identifier counts as a link too; VideoIdFromLink is the
// stricter test.
bool IsWebVideoLink(std::string_view text) {
  const std::string lower = Lower(text);
  return lower.find("youtube.com/watch") != std::string::npos || lower.find("youtu.be") != std::string::npos;
}

std::optional<std::string> VideoIdFromLink(std::string_view text) {
  const std::string lower = Lower(text);
  std::string id;
  if (lower.find("youtube.com/watch") != std::string::npos) {
    const size_t v = lower.rfind("v=");
    if (v == std::string::npos) return std::nullopt;
    // Cut from text, not from lower, because identifiers are case-sensitive. It runs to the next &
    // or, without one, to the end.
    const std::string_view rest = text.substr(v + 2);
    id = std::string(rest.substr(0, rest.find('&')));
  } else if (lower.find("youtu.be") != std::string::npos) {
    const size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(slash + 1);
    id = std::string(rest.substr(0, rest.find('?')));
  } else {
    return std::nullopt;
  }
  id = Trim(id);
  if (id.empty() || id.size() > 64 || !std::all_of(id.begin(), id.end(), IsIdCharacter)) return std::nullopt;
  return id;
}

std::string ThumbnailAddress(std::string_view link) {
  const std::string& host = Settings().OnlineAddresses.WebVideoPictures;
  if (host.empty()) return "";
  // A list link may carry parameters: v1?t=5 gives /vi/v1/default.jpg.
  return host + "/vi/" + std::string(link.substr(0, link.find('?'))) + "/default.jpg";
}

QImage LoadThumbnail(const std::string& address) {
  if (address.empty()) return {};
  return ThumbnailFromBytes(HttpGetBounded(address, kServiceTimeoutMs, kLargestThumbnailBytes));
}

QImage ThumbnailFromBytes(std::string_view bytes) {
  // fromRawData does not copy, so bytes must stay alive while the reader works; the returned
  // picture has its own pixels.
  QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // Data whose header gives no size is refused as well. The same limit is checked again on the
  // decoded picture.
  if (!size.isValid() || size.width() > kLargestThumbnailSide || size.height() > kLargestThumbnailSide) return {};
  QImage picture;
  if (!reader.read(&picture) || picture.width() > kLargestThumbnailSide || picture.height() > kLargestThumbnailSide)
    return {};
  return picture;
}

bool RunWebVideoSearch(std::string_view song, std::string_view artist, bool webOnly) {
  WebVideoSearchState& s = searchState;
  // Cleared before anything can fail, so a false return leaves no old results behind.
  s.results.clear();
  s.listMatchesShown = false;
  if (!webOnly) {
    WebVideoList().ListFolder = Settings().OnlineAddresses.WebVideoLists;
    // ListFolder has to be set first because YoutubeListAddress builds on it. The arguments ask
    // for a download only when no list is in memory, and leave the song grid alone.
    AggiornafilesYtb(YoutubeListAddress(false), 0, false, true);
    std::vector<WebVideoResult> matches = SearchWebVideoList(song, artist);
    if (!matches.empty()) {
      for (WebVideoResult& r : matches) r.thumbnail = LoadThumbnail(r.thumbnailAddress);
      s.results = std::move(matches);
      s.listMatchesShown = true;
      return true;
    }
  }
  const std::string address = WebVideoSearchAddress(song, artist, s.filterChoice);
  if (address.empty()) return false;
  std::optional<std::vector<WebVideoResult>> found = ParseSearchAnswer(HttpGetText(address, kServiceTimeoutMs));
  if (!found || found->empty()) return false;
  for (WebVideoResult& r : *found) r.thumbnail = LoadThumbnail(r.thumbnailAddress);
  s.results = std::move(*found);
  return true;
}

}  // namespace tb
