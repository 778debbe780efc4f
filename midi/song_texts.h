#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

constexpr int kMelodySlots = 4097;
constexpr int kMelodyNotes = 4000;

// Channel-4 melody notes; the end of note k lies in slot k + 1.
struct MelodyNoteListModel {
  std::vector<int32_t> onTime = std::vector<int32_t>(kMelodySlots);
  std::vector<uint8_t> note = std::vector<uint8_t>(kMelodySlots);
  std::vector<int32_t> offTime = std::vector<int32_t>(kMelodySlots);
};

struct SongLocatorEntry {
  int32_t position = 0;  // song units, 0 = not set
  std::string name;      // at most 16 characters
};

// What the import shares with the song parameters.
struct SongParamsState {
  std::array<SongLocatorEntry, 12> SongLocator{};  // 1 to 10 used
  bool StoredLocatorsInUse = false;  // the database holds locators for the song
  bool LinkedMidiFlag = false;       // an audio song's linked media is a MID or KAR file
  std::string SongKeyText;           // 4 characters, "-" or empty
};

// The song-level data the import collects on its pass for the melody bar and the locators;
// its lyric lines and chords go straight into Lyrics() and Chords(). Texts are raw bytes.
struct SongTexts {
  MelodyNoteListModel MelodyNoteList;
  SongParamsState Params;
  bool OwnSyncLyrics = false;
  bool OwnSyncController = false;
  void reset();
};

// Guarded by EngineMutex() like the song model.
SongTexts& SongTextData();

}  // namespace tb
