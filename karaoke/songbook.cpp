/*
 * Turns the loaded song into ChordPro text and a table of paired chord and lyric lines, then into
 * an RTF document. GenerateChordPro empties the shared Songbook(), has it filled from MIDI events
 * or from the audio syllable and chord lists, and passes the last line to BuildSongbookRtf, which
 * also records where each lyric line will appear. While filling, CurrentLine, ChordColumn and
 * LineComplete carry the place from one syllable or chord to the next. An index past the table
 * throws std::out_of_range, which ends the generation with a message.
 */
#include "karaoke/songbook.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "karaoke/chord_names.h"
#include "karaoke/chord_notation.h"
#include "karaoke/chord_transposition.h"
#include "karaoke/lyric_event_rebuild.h"
#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Meta event types of the Standard MIDI File format, compared with the first data byte of an 0xFF
// event.
constexpr uint8_t kText = 0x01;
constexpr uint8_t kLyric = 0x05;
// The merge looks one syllable ahead, so a last slot of 4095 makes 4096 the highest syllable index
// it reads.
constexpr int32_t kLastMergeSlot = 4095;
constexpr int kItalian = 1, kEnglish = -1;

bool HasBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }
bool LoneBreak(std::string_view text) { return text == "\r" || text == "\n"; }

std::string WithoutBreaks(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

// Strips spaces only, not tabs or breaks; a text of nothing but spaces gives an empty string.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

int32_t Length(const std::string& line) { return static_cast<int32_t>(LyricLength(line)); }

// Line i of the table: past it the generation stops.
template <typename T>
T& At(std::vector<T>& lines, int32_t i) {
  // Table access relies on the check in at(): the exception it throws is the one GenerateChordPro
  // catches.
  return lines.at(static_cast<size_t>(i));
}

void NextLine(SongbookText& b) {
  // Tested before the step, so CurrentLine stays within 0 to 4096 even when the generation stops
  // here.
  if (b.CurrentLine + 1 >= kSongbookLines) throw std::out_of_range("songbook line");
  ++b.CurrentLine;
  b.ChordColumn = 0;
  b.LineComplete = false;
}

// Pads the chord line with spaces up to ChordColumn. With "C " in the line and column 6, four
// spaces go in and "G" lands at 6. When the line already reaches past the column nothing is
// padded, and the name simply follows the last separator.
void PlaceChord(SongbookText& b, const std::string& name, std::string_view separator) {
  std::string& line = At(b.ChordLines, b.CurrentLine);
  line.append(static_cast<size_t>(std::max(0, b.ChordColumn - Length(line))), ' ');
  line += name;
  line += separator;
}

// A chord of a MIDI song in the notation the chord list shows.
std::string ShownChord(std::string name, bool own) {
  // Own-sync and extractor names stay as they are. For the others the transposition comes first,
  // and the notation changes only between English and Italian; other values of either notation
  // leave the name alone.
  if (own || Chords().ChordsFromExtractor) return name;
  name = TransposeSongChord(name);
  const int32_t stored = FileChordNotation(), shown = ChordListNotation();
  if (stored == kEnglish && shown == kItalian) return ChordNameToItalian(name);
  if (stored == kItalian && shown == kEnglish) return ChordNameToEnglish(name);
  return name;
}

void AddSyllable(SongbookText& b, const std::string& text) {
  b.ChordProText += text;
  b.ChordColumn = Length(At(b.LyricLines, b.CurrentLine));
  if (b.LineComplete && !LoneBreak(text)) NextLine(b);
  std::string& line = At(b.LyricLines, b.CurrentLine);
  line += text;
  if (HasBreak(line)) b.LineComplete = true;
}

void ScanMidiSong(SongbookText& b, std::string_view separator) {
  bool own = false;
  {
    // Held just for this read: the lock is released before the song is stopped and events are
    // rebuilt, then taken again for the scan.
    std::lock_guard lock(EngineMutex());
    own = SongTextData().OwnSyncLyrics;
  }
  if (Chords().ChordsFromExtractor) {
    RebuildChordAndTextEvents();
    {
      std::lock_guard lock(EngineMutex());
      // The appended events become part of the normal count, and zeroing their own count keeps the
      // sum below from counting them twice: 100 and 8 become 108 and 0.
      Song().EventCount += Song().AppendedEventCount;
      Song().AppendedEventCount = 0;
    }
    std::vector<std::string> names(Chords().ChordName.begin(), Chords().ChordName.end());
    SetChordListNotation(DetectItalianChordNotation(names));
  } else {
    if (own) {
      StopSong();
      RebuildLyricEvents();
    }
    if (Chords().XfChords) {
      StopSong();
      RebuildChordEvents();
    }
  }
  const bool textLyrics = Lyrics().LyricsFromTextEvents;
  std::lock_guard lock(EngineMutex());
  const SongModel& song = Song();
  // This is an index, not a count: with 5 events slots 0 to 5 are read. The minimum keeps it
  // inside the event slots.
  const int32_t last = std::min(song.EventCount + song.AppendedEventCount, kEventSlots - 1);
  for (int32_t p = 0; p <= last; ++p) {
    const SongEvent& e = song.SongEventList[size_t(p)];
    if (e.EventStatus != 0xFF || e.EventData1 < 1 || e.EventData1 > 9) continue;
    const std::string& text = e.sTesto;
    // The order of the branches decides what a text is. A lyric event beginning with "%" is a
    // chord before it can be a syllable, and a type 1 event is a chord unless the lyrics come from
    // text events, so the last branch sees only songs of that kind.
    if (e.EventData1 == kLyric && text.starts_with('%')) {
      const std::string name = "%" + ShownChord(WithoutBreaks(text).substr(1), own);
      if (text.size() > 1) b.ChordProText += "[" + Trimmed(std::string_view(name).substr(1)) + "]";
      PlaceChord(b, Trimmed(std::string_view(name).substr(1)), separator);
    } else if (e.EventData1 == kText && !textLyrics) {
      const std::string name = Trimmed(ShownChord(WithoutBreaks(text), own));
      if (!text.empty()) b.ChordProText += "[" + name + "]";
      PlaceChord(b, name, separator);
    } else if (e.EventData1 == kLyric && !text.empty()) {
      AddSyllable(b, text);
    } else if (e.EventData1 == kText && !text.empty() && !text.starts_with('%') && !text.starts_with('@')) {
      // Here the break opens a line instead of closing one: it is handled before the text is
      // added, so "\rLa" starts the new line with its own break.
      if (HasBreak(text)) NextLine(b);
      b.ChordProText += text;
      b.ChordColumn = Length(At(b.LyricLines, b.CurrentLine));
      At(b.LyricLines, b.CurrentLine) += text;
    }
  }
}

void MergeAudioSong(SongbookText& b) {
  std::lock_guard lock(EngineMutex());
  const KaraokeLyrics& k = Lyrics();
  const ChordList& c = Chords();
  const auto syllable = [&k](int32_t j) -> const std::string& { return k.Syllable[size_t(j)]; };
  if (!c.HasChords) {
    for (int32_t j = 0; j < kSongbookLines && j < int32_t(k.Syllable.size()); ++j) {
      b.ChordProText += syllable(j);
      if (HasBreak(syllable(j))) NextLine(b);
      At(b.LyricLines, b.CurrentLine) += syllable(j);
    }
    return;
  }
  int32_t chord = 1, j = 0;
  while (chord <= kLastMergeSlot && j <= kLastMergeSlot) {
    const int32_t chordTime = c.ChordTime[size_t(chord)];
    // Syllables go out while the chord lies later than syllable j. A chord time below the previous
    // one marks the end of the filled list, and the remaining syllables go out too. With syllables
    // at 900 and 1200 and a chord at 1000, the first is written, then the chord, then the second.
    if (chordTime > k.SyllableMs[size_t(j)] || chordTime < c.ChordTime[size_t(chord - 1)]) {
      b.ChordProText += syllable(j);
      // Syllable j is already on the lyric line, so this length is the column where syllable j + 1
      // will start, and a chord placed next stands over that one.
      b.ChordColumn = Length(At(b.LyricLines, b.CurrentLine));
      if (HasBreak(syllable(j + 1))) {
        // A line still waiting to be closed gets its turn first, so two lone breaks in a row leave
        // a line holding just a break.
        if (b.LineComplete) NextLine(b);
        b.LineComplete = true;
      }
      ++j;
      if (!syllable(j).empty()) {
        if (b.LineComplete && !LoneBreak(syllable(j))) {
          NextLine(b);
        }
        At(b.LyricLines, b.CurrentLine) += syllable(j);
      }
    } else {
      const std::string name = Trimmed(WithoutBreaks(c.ChordName[size_t(chord)]));
      // Advanced before the name is tested; otherwise a nameless chord would be met again without
      // end.
      ++chord;
      if (name.empty()) continue;
      b.ChordProText += "[" + name + "]";
      PlaceChord(b, name, " ");
    }
  }
}

}  // namespace

SongbookText& Songbook() {
  static SongbookText text;
  return text;
}
const ProgramStateReset kSongbookReset("Songbook", [] { Songbook().reset(); });

std::string RtfColorTable(const std::array<uint8_t, 9>& rgb) {
  // The table opens with an empty entry, the reader's default colour, so the three colours are
  // numbers 1 to 3: chords use \cf1, lyrics \cf2 and the title \cf3.
  std::string table = "{\\colortbl";
  for (size_t i = 0; i < 9; i += 3) {
    table += ";\\red" + std::to_string(rgb[i]) + "\\green" + std::to_string(rgb[i + 1]) + "\\blue" + std::to_string(rgb[i + 2]);
  }
  return table + ";}";
}

std::string EscapeRtfText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '\\' || ch == '{' || ch == '}') out += '\\';
    out += ch;
  }
  return out;
}

// RTF counts font sizes in half points, so 12 becomes \fs24. The space ends the control word and
// is not shown.
std::string RtfFontSize(int32_t points) { return "\\fs" + std::to_string(points * 2) + " "; }

std::string TransposeSongChord(const std::string& name) {
  bool own = false;
  int32_t semitones = 0;
  {
    // ScanMidiSong already holds this lock when it comes here through ShownChord, so the mutex
    // must let one thread lock it twice.
    std::lock_guard lock(EngineMutex());
    own = SongTextData().OwnSyncLyrics;
    semitones = Song().Transpose;
  }
  if (!Settings().ChrdTransposition || own) return name;
  return TransposeChordByNotation(name, semitones);
}

std::string BuildSongbookRtf(const SongbookHeading& heading, int32_t lastLine, uint8_t orientation) {
  const ProgramSettings& s = Settings();
  std::array<uint8_t, 9> rgb{};
  for (size_t i = 0; i < 3; ++i) SplitRgbColor(s.SongbookColors[i], rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  SongbookText& b = Songbook();
  // Ranges of an earlier build must not survive: this one may have fewer lines or an orientation
  // that shows none.
  std::fill(b.LyricRanges.begin(), b.LyricRanges.end(), SongbookText::Range{});
  b.LinesPerEntry = s.rtfi >= 1 ? 3 : 2;
  const std::string title = heading.title + " (" + heading.interpreter + ")";
  b.TitleLength = Length(title);
  int32_t position = b.TitleLength + 1, line = 1;
  const auto shownLine = [&position, &line](const std::string& text) {
    // Raw CR and LF in RTF source are ignored by readers, so they must not count towards the
    // length.
    const SongbookText::Range range{position, Length(WithoutBreaks(text)), line};
    position += range.length + 1;
    ++line;
    return range;
  };
  std::string rtf = "{\\rtf1\\ansi\\deff0" + RtfColorTable(rgb);
  rtf += RtfFontSize(s.rtfs + 2) + "\\b \\cf3 " + EscapeRtfText(heading.title) + " (" + EscapeRtfText(heading.interpreter) +
         ")\\b0 \\line " + RtfFontSize(s.rtfs);
  for (int32_t i = 0; i <= lastLine; ++i) {
    const std::string& chords = At(b.ChordLines, i);
    const std::string& lyrics = At(b.LyricLines, i);
    if (s.rtfi >= 1) {
      rtf += RtfFontSize(s.rtfi) + "\\line " + RtfFontSize(s.rtfs);
      // The range is not needed, but the call moves position and line past the spacer.
      shownLine("");
    }
    rtf += RtfFontSize(s.rtfs);
    const std::string chordPart = "\\b0 \\cf1 " + EscapeRtfText(chords) + "\\line ";
    const std::string lyricPart = "\\b \\cf2 " + EscapeRtfText(lyrics) + "\\line ";
    if (orientation == 0) {
      rtf += chordPart + lyricPart;
      shownLine(chords);
      At(b.LyricRanges, i) = shownLine(lyrics);
    } else if (orientation == 1) {
      rtf += lyricPart + chordPart;
      At(b.LyricRanges, i) = shownLine(lyrics);
      shownLine(chords);
    }
  }
  return rtf + "}";
}

std::optional<std::string> GenerateChordPro(const SongbookHeading& heading, bool silent, int32_t extraLines) {
  SongbookText& b = Songbook();
  b.reset();
  const std::string separator = Settings().rtfs2;
  b.ChordProText = "{title:" + heading.title + "} \n{subtitle:" + heading.interpreter + "} \n";
  try {
    const SongKind kind = Song().SongKind;
    if (kind == kMidiSong) {
      ScanMidiSong(b, separator);
    } else if (kind == kAudioSong) {
      MergeAudioSong(b);
    } else {
      if (!silent) DialogBox().Query(Tx("songbook_invalid_file", "* - Invalid file"), DialogBox().OKOnly(), Tx("warning_title", "Warning!"), 0);
      return std::nullopt;
    }
    // The extra lines are the still empty table lines after the last one used; asking for more
    // than the table has throws as well.
    return BuildSongbookRtf(heading, b.CurrentLine + extraLines, Settings().rtfo);
  } catch (const std::out_of_range&) {
    // Shown even when silent is set, which holds back the message about the kind of song only.
    DialogBox().Query(Tx("songbook_error", "error in procedure Generate_CHRDPRO"), DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
    return std::nullopt;
  }
}

}  // namespace tb
