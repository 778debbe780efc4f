#include "karaoke/lyric_kind.h"

#include <string_view>

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/file_search.h"
#include "karaoke/lyric_model.h"
#include "karaoke/side_sync_file.h"

namespace tb {

namespace {

// Number of consecutive hits, each search two bytes after the previous hit, at most limit.
template <typename OnHit>
int CountHits(std::string_view bytes, std::string_view pattern, int limit, OnHit onHit) {
  int hits = 0;
  size_t start = 0;
  while (hits < limit) {
    const size_t at = FindPattern(bytes, pattern, start);
    if (at == 0) break;
    ++hits;
    onHit(at);
    start = at + 1;
  }
  return hits;
}

}  // namespace

uint8_t GetMidiLyricsKind(const std::string& path) {
  if (!FileExists(path)) return 0;
  const std::string bytes = ReadSearchable(path);
  if (CountHits(bytes, std::string_view("\x20\x24\x00\x04", 4), 2, [](size_t) {}) == 2) return 3;
  int textBytes = 0;
  const int lyricHits = CountHits(bytes, "\xFF\x05", 33, [&](size_t at) {
    // The first text byte, assuming a one-byte length: three bytes after the FF.
    const size_t first = at + 2;
    if (first < bytes.size() && bytes[first] != '\0' && bytes[first] != '%') ++textBytes;
  });
  if (lyricHits >= 10 && textBytes > 1) return 1;
  if (CountHits(bytes, "\xFF\x01", 9, [](size_t) {}) == 9) return 2;
  return 0;
}

uint8_t GetAudioLyricsKind(const std::string& path) {
  if (!FileExists(path)) return 0;
  const std::string bytes = ReadSearchable(path);
  AudioLyricsMarks marks;
  marks.ownSyncBlock = FindPattern(bytes, "<TB5SYNCT>", 0) > 0;
  marks.syltFrame = FindPattern(bytes, "SYLT", 0) > 0;
  const size_t a = FindPattern(bytes, "LYRICSBEGIN", 0);
  marks.lyrics3 = a > 0 && FindPattern(bytes, "LYRICS200", a) > a + 50;
  return GetAudioLyricsKind(path, marks);
}

uint8_t GetAudioLyricsKind(const std::string& path, const AudioLyricsMarks& marks) {
  return GetAudioLyricsKind(path, marks, FindStoreLyricsFiles(Paths().StoreFolderPath, path));
}

StoreLyricsFiles FindStoreLyricsFiles(const std::string& storeFolder, const std::string& path,
                                      std::chrono::steady_clock::time_point lookedSince) {
  // The store folder is listed once for a run over many songs, not twice for each.
  static CompanionFileIndex storeIndex;
  if (storeFolder.empty()) return {};
  auto found = storeIndex.FindEach(storeFolder + "/" + GetFileNameFromPath(path, true), {".ttl", ".ttx"}, lookedSince);
  return {found[0].has_value(), std::move(found[1])};
}

uint8_t GetAudioLyricsKind(const std::string& path, const AudioLyricsMarks& marks, const StoreLyricsFiles& store) {
  if (store.linked) return 3;
  if (marks.ownSyncBlock) return 4;
  if (marks.syltFrame) return 1;
  uint8_t result = marks.lyrics3 ? 2 : 0;
  if (store.sideSync && FindPattern(ReadSearchable(*store.sideSync), "<TB5SYNCT>", 0) > 0) result = 5;
  if (Ui().MultitrackOpen) {
    LoadSideSyncFile(path, Paths().TempFolderPath + "/tmt_syn.ttx");
    if (Lyrics().SyllablesTimed) return 6;
  }
  return result;
}

}  // namespace tb
