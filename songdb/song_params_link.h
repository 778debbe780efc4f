#pragma once
#include "midi/player_interfaces.h"

namespace tb {

// The song database's part of the MIDI transport and song load: the stored settings of the
// current song (CurrentSongSlot, CurrentSongSettings) and its timed events. The start-up
// registers it.
class SongDbLoadParams : public CurrentSongParams {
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
  int SecondTrackVolume() override;
  void SetSecondTrackVolume(int value) override;
  void ClearSecondTrack() override;
  bool StyleAccompaniment() override;
  uint8_t StyleByte() override;  // the style's packed player state
  int32_t ChordTransposition() override;
  std::string MediaPath() override;
  void SetMediaPath(const std::string& path) override;
  std::string SongTextFile() override;
  void ForgetSongTextFile() override;
  int StartLocator() override;
  void TakeStoredLocatorPositions() override;
  bool HasLocators() override;
  int32_t SongDatabaseId() override;
};

}  // namespace tb
