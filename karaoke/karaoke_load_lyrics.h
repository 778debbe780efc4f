#pragma once
#include "midi/player_links.h"

namespace tb {

// The karaoke engine's part of a MIDI song load: its lyric model, the lyric case, the
// time labels and the chord detector. The application registers it, or the display that
// derives from it, with SetKaraokeDisplayLink.
class KaraokeLoadLyrics : public KaraokeDisplayLink {
 public:
  void ResetLyrics() override;
  void PrepareMidiLyrics() override;
  void SetLyricsCase(bool toLower) override;
  std::string FormatTimeString(int32_t value, bool inMs, bool withHours) override;
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments) override;
};

}  // namespace tb
