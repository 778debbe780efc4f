#include "karaoke/sylt_tag.h"

#include "core/cp1252.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kSignatureTime = 99'999'999;
constexpr size_t kHeadBytes = 55;
constexpr uint32_t kPaddingBytes = 257;

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

}  // namespace

std::string LongToBigEndianBytes(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string LongToSyncsafeBytes(uint32_t value) {
  return {char(value >> 21 & 127), char(value >> 14 & 127), char(value >> 7 & 127), char(value & 127)};
}

std::string BuildSyltTag() {
  KaraokeLyrics& k = Lyrics();
  const int32_t last = std::min(k.SyllableCount, kLyricLineCount - 1);
  for (int32_t i = 0; i <= last; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    s = ReplaceAll(ReplaceAll(s, "\n", "\r"), "\r", "\r\n");
  }
  bool pendingBreak = false;
  for (int32_t i = 0; i <= last; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    if (s.empty()) continue;
    if (s == "\r\n") {
      s.clear();
      pendingBreak = true;
    } else if (pendingBreak) {
      s = "\r\n" + ReplaceAll(s, "\r\n", "");
      pendingBreak = false;
    }
  }
  std::string entries;
  for (int32_t i = 0; i <= last; ++i) {
    std::string& s = k.Syllable[size_t(i)];
    s = ReplaceAll(s, "\r\n", "\n");
    if (s.empty()) continue;
    int32_t& t = k.SyllableMs[size_t(i)];
    if (t == 0) t = 1;
    entries += Utf8ToCp1252(s) + '\0' + LongToBigEndianBytes(t);
  }
  if (!entries.empty() && entries[0] == '\n') entries.erase(0, 1);
  if (!Settings().SyncSignatureOff) entries += "\nSyncro by Tamboro  " + std::string(1, '\0') + LongToBigEndianBytes(kSignatureTime);
  // The room after the frame is the tag's padding: inside the frame it would be a torn entry
  // for which other readers refuse the whole frame.
  const std::string padding(kPaddingBytes, '\0');
  const auto e = static_cast<uint32_t>(entries.size());
  std::string tag = "ID3" + std::string{3, 0, 0} + LongToSyncsafeBytes(e + 45 + kPaddingBytes) + "SYLT" +
                    LongToBigEndianBytes(int32_t(e + 35)) + std::string(2, '\0') + std::string(1, '\0') + "XXX" +
                    std::string{2, 1} + "Converted from Tamboro vX.00" + std::string(1, '\0');
  return tag.size() == kHeadBytes ? tag + entries + padding : std::string();
}

}  // namespace tb
