/*
 * Connects the LyricsEngine interface to the free functions of the lyric code, passing arguments
 * and results through unchanged.
 */
#include "karaoke/karaoke_load_lyrics.h"

#include "karaoke/chord_detector.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/lyric_model.h"
#include "karaoke/midi_lyric_lines.h"

namespace tb {

// Without tb:: the name would find this member first and call itself without end; the same holds
// below.
void KaraokeLoadLyrics::ClearLyricLines() { tb::ClearLyricLines(); }
void KaraokeLoadLyrics::ResetLyrics() { tb::ResetLyrics(); }
void KaraokeLoadLyrics::PrepareMidiLyrics() { tb::PrepareMidiLyrics(); }
void KaraokeLoadLyrics::SetLyricsCase(bool toLower) { tb::SetLyricsCase(toLower); }

std::string KaraokeLoadLyrics::FormatTimeString(int32_t value, bool inMs, bool withHours) {
  return tb::FormatTimeString(value, inMs, withHours);
}

std::optional<int32_t> KaraokeLoadLyrics::RunChordExtractor(const std::vector<std::string>& arguments) {
  return tb::RunChordExtractor(arguments);
}

}  // namespace tb
