#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// The song-level data the import collects on its pass for the karaoke engine, the chord
// displays, the melody bar and the locators. Texts are raw bytes.
constexpr int kLyricLines = 4097;     // 0 to 4096
constexpr int kChordPositions = 4098; // names and times 0 to 4097
constexpr int kMelodySlots = 4097;
constexpr int kMelodyNotes = 4000;
constexpr int32_t kChordListEnd = 99999999;

struct KaraokeLyricsModel {
  std::vector<std::string> lines = std::vector<std::string>(kLyricLines);
  std::vector<int32_t> lineStart = std::vector<int32_t>(kLyricLines);
  bool noSyncController = true;  // no progress controller 127 was seen
};

// Chord j (1 to ChordCount): time, line and column at j, name at j + 1.
struct ChordListModel {
  std::vector<std::string> names = std::vector<std::string>(kChordPositions);
  std::vector<int32_t> times = std::vector<int32_t>(kChordPositions);
  std::vector<int32_t> lines = std::vector<int32_t>(kLyricLines);
  std::vector<int32_t> columns = std::vector<int32_t>(kLyricLines);
  int32_t ChordCount = 0;
  bool ChordsPresent = false;
};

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

struct SongTexts {
  KaraokeLyricsModel KaraokeLyrics;
  ChordListModel ChordList;
  MelodyNoteListModel MelodyNoteList;
  SongParamsState Params;
  bool OwnSyncLyrics = false;
  bool OwnSyncController = false;
  bool XfChordsFound = false;
  void reset();
};

// Guarded by EngineMutex() like the song model.
SongTexts& SongTextData();

}  // namespace tb
