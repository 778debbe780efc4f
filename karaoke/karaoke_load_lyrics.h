#pragma once
#include "midi/player_interfaces.h"

namespace tb {

// The karaoke engine's part of the MIDI transport and song load: its lyric model, the
// lyric case, the time labels and the chord detector. The start-up registers it.
class KaraokeLoadLyrics : public LyricsEngine {
 public:
  void ClearLyricLines() override;
  void ResetLyrics() override;
  void PrepareMidiLyrics() override;
  void SetLyricsCase(bool toLower) override;
  std::string FormatTimeString(int32_t value, bool inMs, bool withHours) override;
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments) override;
};

}  // namespace tb
