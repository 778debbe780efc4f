#pragma once
#include "midi/player_links.h"

namespace tb {

// The song database's part of a MIDI song load: the stored settings of the current song
// (CurrentSongSlot) and its timed events. The application registers it, or the current
// song that derives from it, with SetCurrentSongLink.
class SongDbLoadParams : public CurrentSongLink {
 public:
  // A database that cannot be read is logged and the song loads with the reset values.
  // The stored locators and key go to the MIDI engine's tables.
  void LoadMidiSongParams() override;
  void ClearSongEvents() override;
  std::string GivenTitle() override;
  std::string Author() override;
  std::string Interpreter() override;
  bool SecondTrack() override;
  std::string SecondTrackPath() override;
  void ClearSecondTrack() override;
  bool StyleAccompaniment() override;
  int32_t ChordTransposition() override;
  std::string SongTextFile() override;
  void ForgetSongTextFile() override;
  int StartLocator() override;
};

}  // namespace tb
