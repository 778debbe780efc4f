#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

constexpr int32_t kSongbookLines = 4097;  // lines 0 to 4096

// What the last songbook generation made of the loaded song: the ChordPro text and, one
// element per songbook line, the chord line (names at the columns of their syllables) and
// the lyric line (the sung syllables with the breaks they carry). UI thread.
struct SongbookText {
  std::string ChordProText;
  std::vector<std::string> ChordLines = std::vector<std::string>(kSongbookLines);
  std::vector<std::string> LyricLines = std::vector<std::string>(kSongbookLines);
  // Where the last RTF shows each line's lyrics once a reader has it: the start and length
  // in characters of the document's text (one character for each line break; the breaks the
  // syllables carry are not shown) and its line number; -1 where the orientation shows none.
  struct Range {
    int32_t start = -1, length = 0, line = -1;
  };
  std::vector<Range> LyricRanges = std::vector<Range>(kSongbookLines);
  int32_t TitleLength = 0;
  int32_t LinesPerEntry = 3;  // 2 without the spacer lines
  int32_t CurrentLine = 0;
  int32_t ChordColumn = 0;
  bool LineComplete = false;
  void reset() { *this = SongbookText{}; }
};
SongbookText& Songbook();

// The title and interpreter the main window shows for the loaded song.
struct SongbookHeading {
  std::string title, interpreter;
};

// The songbook of the loaded MIDI or audio song: its ChordPro text and line arrays, and the
// RTF document of its lines plus extraLines empty ones (chords above or below by "rtfo", in
// the songbook colours and size). Other kinds: "* - Invalid file" unless silent, nothing. A
// line past the table stops the generation with "error in procedure Generate_CHRDPRO" and
// gives nothing; what was built so far stays in Songbook().
std::optional<std::string> GenerateChordPro(const SongbookHeading& heading, bool silent, int32_t extraLines);
// The RTF of lines 0 to lastLine; throws std::out_of_range past the table.
std::string BuildSongbookRtf(const SongbookHeading& heading, int32_t lastLine, uint8_t orientation);

std::string RtfColorTable(const std::array<uint8_t, 9>& rgb);
std::string EscapeRtfText(std::string_view text);
std::string RtfFontSize(int32_t points);
// The name moved with the song's transposition while "ChrdTransposition" is on and the song
// has no own sync.
std::string TransposeSongChord(const std::string& name);

}  // namespace tb
