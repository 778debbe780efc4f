#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

constexpr int kLyricLineCount = 4097;   // lines 0 to 4096
constexpr int kSlotEntries = 11;        // room for 11 screen slots; 4 are used
constexpr int kMaxSyllables = 4000;
constexpr int kMaxChords = 4000;
constexpr int32_t kChordEndTime = 99999999;

// The loaded song's lyrics. Texts are the file's raw bytes (UTF-8 or Windows-1252);
// they are decoded only when they are drawn.
struct KaraokeLyrics {
  std::vector<std::string> LyricLine = std::vector<std::string>(kLyricLineCount);
  std::vector<int32_t> LineStartTime = std::vector<int32_t>(kLyricLineCount);
  int32_t CurrentLine = 0;
  int32_t AudioCurrentLine = 0;
  std::string SungText;
  std::string AudioSungText;
  int32_t ScreenSlotCount = 4;
  std::array<std::string, kSlotEntries> SlotSungText{};
  std::array<std::string, kSlotEntries> SlotLineText{};
  std::array<bool, 4> SlotRedraw{};
  std::vector<std::string> Syllable = std::vector<std::string>(kLyricLineCount);
  std::vector<int32_t> SyllableMs = std::vector<int32_t>(kLyricLineCount);
  int32_t SyllableCount = 0;
  int32_t SyllableIndex = 0;
  bool SyllablesTimed = false;
  std::vector<int32_t> SingStartTimes = std::vector<int32_t>(kLyricLineCount);
  int32_t SingStartIndex = 0;
  int32_t MonitorSingStartIndex = 0;
  bool MonitorSingStartShown = false;
  bool ControllerSync = true;
  bool SyncMarksLineEnds = false;
  bool SyncLineArmed = false;
  uint8_t SyncSungChars = 0;
  bool LyricsFromTextEvents = true;
  bool LineStartPending = false;
  bool WholeLineLyrics = false;

  // Line n, or the empty text for an index outside 0..4096.
  const std::string& Line(int32_t n) const;
  // Writes to lines outside 0..4096 are dropped.
  std::string* LineRef(int32_t n);
  void reset() { *this = KaraokeLyrics{}; }
};

// The loaded song's chords: chord k (1 to ChordCount) has its name and time at index k;
// the time after the last chord holds kChordEndTime.
struct ChordList {
  int32_t ChordCount = 0;
  std::vector<std::string> ChordName = std::vector<std::string>(kMaxChords + 2);
  std::vector<int32_t> ChordTime = std::vector<int32_t>(kMaxChords + 2);
  std::vector<int32_t> ChordColumn = std::vector<int32_t>(kMaxChords + 2);
  std::vector<int32_t> ChordLine = std::vector<int32_t>(kMaxChords + 2);
  std::vector<std::string> ChordLineText = std::vector<std::string>(kLyricLineCount);
  std::vector<int32_t> ChordLineGap = std::vector<int32_t>(kLyricLineCount);
  std::vector<std::string> ChordLineSung = std::vector<std::string>(kLyricLineCount);
  std::array<std::string, 10> ChordBarCell{};
  int32_t CurrentChord = 0;
  // The chord display's progress through the song (the chord tracker's).
  int32_t TrackedLine = 0;          // the lyric line seen on the tracker's last call
  int32_t PlayedChordLength = 0;    // characters of the current chord line already reached
  bool ChordReached = false;
  int32_t ProgressChordIndex = 0;   // the chord whose time the progress bar counts down to
  bool ProgressBarShown = false;
  bool ChordListBusy = false;       // a transposition, seek or key reset rebuilds the list
  bool HasChords = false;
  bool ChordsFromTextEvents = false;
  bool XfChords = false;
  bool ChordsFromExtractor = false;

  void reset() { *this = ChordList{}; }
};

// The one instance of each: the MIDI import fills them, the karaoke engine runs on them.
KaraokeLyrics& Lyrics();
ChordList& Chords();

// Empties what a song load writes: the lines with their start times and the chords' names,
// times, lines and columns.
void ClearLinesAndChords();

}  // namespace tb
