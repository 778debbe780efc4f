#pragma once
#include "midi/song_loading.h"

namespace tb {

// The karaoke engine's part of a MIDI song load: its lyric model, the lyric case, the
// time labels and the chord detector. The application registers one with SetLyricsLoadLink.
class KaraokeLoadLyrics : public LyricsLoadLink {
 public:
  void ResetLyrics() override;
  void PrepareMidiLyrics() override;
  int16_t ulcaseKar() override;
  void SetLyricsCase(bool toLower) override;
  std::string FormatTimeString(int32_t value, bool inMs, bool withHours) override;
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments) override;
};

}  // namespace tb
