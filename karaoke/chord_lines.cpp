/*
 * Places the loaded song's chords over its lyrics in two stages that meet in the shared ChordList.
 * The mapping functions turn chord times into columns, and for MIDI events also into lyric lines.
 * GenerateChordLines then turns these into text, by column or evenly spread; MapChordsToSyllables
 * sets the WholeLineLyrics flag used in that choice, so it has to run first. The public functions
 * lock the engine mutex themselves and some call one another, so one thread must be able to lock
 * it repeatedly.
 */
#include "karaoke/chord_lines.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kLastPosition = kMaxChords;
// The length is passed because the mark holds zero bytes; without it the string would end at the
// first one.
const std::string kNextLineMark("\xF0\x00\x20\x24\x00\x08\xF7", 7);

bool ShowsChordLines() {
  const uint8_t mode = Settings().ModalitaKaraoke;
  return mode == 3 || mode == 6 || Ui().EditViewShown || Ui().MediaExplorerShown;
}

// With -1 the loops from 0 up to this value do not run at all.
int32_t LastChord(const ChordList& c) { return std::clamp(c.ChordCount, -1, kLastPosition); }

int32_t Length(const std::string& s) { return static_cast<int32_t>(s.size()); }

int32_t Line(int32_t index) { return std::clamp(index, 0, kLyricLineCount - 1); }

void ClearLines(ChordList& c) {
  for (std::string& line : c.ChordLineText) line.clear();
  std::fill(c.ChordLineGap.begin(), c.ChordLineGap.end(), 0);
}

bool IsLyric(const SongEvent& e) {
  const uint8_t type = Lyrics().LyricsFromTextEvents ? 1 : 5;
  return IsMeta(e, type) && !e.sTesto.empty();
}

// Walks events and chords together: k is the line, j the last chord placed, s the line's text so
// far, whose length is the column. A syllable is added before its chord is placed, so a chord on
// "world\r" after "Hello " gets column 11.
void MapByLyricEvents(const SongModel& song, ChordList& c) {
  const bool lookBack = Settings().midikmode2;
  int32_t k = 0, j = 0;
  std::string s;
  bool pending = false;
  const int32_t last = std::min(song.EventCount, kEventSlots - 1);
  for (int32_t i = 1; i <= last; ++i) {
    const SongEvent& e = song.SongEventList[i];
    if (IsLyric(e)) {
      if (pending) {
        ++k;
        s.clear();
        pending = false;
      }
      const std::string& text = e.sTesto;
      // Only the new syllable's breaks go: the line so far has none, and a line of thousands of
      // syllables read again at each one cost its length squared.
      s += StripLineBreaks(text);
      const bool leadingCr = text.front() == '\r';
      const bool laterCr = text.find('\r', 1) != std::string::npos && text.front() != '@';
      if (leadingCr || laterCr) {
        // With lookBack, a break at the same time as the lyric found waits for the next lyric, and
        // chords in between stay on the old line. A later break searches from its own event, so
        // "world\r" finds its own time and waits.
        if (!lookBack || PrecedingLyricTimeDiffers(i, !leadingCr)) {
          ++k;
          s.clear();
        } else {
          pending = true;
        }
      }
    }
    if (e.EventTime >= c.ChordTime[j + 1] && j < kLastPosition) {
      ++j;
      // Over a line beginning with '%' or '@' the chord keeps the column 0 set by
      // MapChordsToLyricLines.
      if (s.empty() || (s.front() != '%' && s.front() != '@')) c.ChordColumn[j] = Length(s);
      c.ChordLine[j] = Line(k);
    }
  }
  for (int32_t p = j + 1; p <= LastChord(c); ++p) c.ChordLine[p] = c.ChordLine[j];
}

void MapByOwnSync(const SongModel& song, ChordList& c) {
  const KaraokeLyrics& lyrics = Lyrics();
  int32_t k = 0, j = 0, col = 0, placed = 0;
  // One slot is left free because the loop also reads event i + 1.
  const int32_t last = std::min(song.EventCount, kEventSlots - 2);
  for (int32_t i = 0; i <= last; ++i) {
    const SongEvent& e = song.SongEventList[i];
    if (e.EventStatus == 240 && e.EventData1 == 0 && e.sTesto == kNextLineMark) {
      ++k;
      col = 0;
    }
    // This moves the chord reached by earlier events, since those due now are taken further down;
    // placed lets it act once per chord.
    if (e.EventStatus == 176 && e.EventData1 == 31 && SongTextData().OwnSyncController && j != placed) {
      placed = j;
      const std::string& t = lyrics.Line(c.ChordLine[j]);
      const int32_t d = e.EventData2;
      if (d >= 1 && d <= 126) {
        const auto upTo = t.begin() + std::min<size_t>(d, t.size());
        // Blanks among the first d characters count extra: in "la la la" with d = 4, "la l" holds
        // one, so the column is 5.
        col = d + static_cast<int32_t>(std::count(t.begin(), upTo, ' '));
      } else if (d == 127) {
        col = Length(t);
      } else {
        col = t.size() < 6 ? 0 : Length(t);
      }
      c.ChordColumn[j] = col;
    }
    while (e.EventTime >= c.ChordTime[j + 1] && j < kLastPosition) {
      ++j;
      c.ChordLine[j] = Line(std::max(k - 1, 0));
    }
    if (e.sTesto.size() > 1 && song.SongEventList[i + 1].EventTime == 0) c.ChordColumn[j] = col;
  }
}

}  // namespace

void GenerateChordLines() {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  for (std::string& played : c.ChordLineSung) played.clear();
  const SongKind kind = Song().SongKind;
  if (!Lyrics().WholeLineLyrics && (kind == kMidiSong || kind == kAudioSong)) {
    BuildChordLinesByColumn();
    return;
  }
  if (!ShowsChordLines()) return;
  int32_t r = 0;
  // Entries from 4095 up take the line after the last smaller one. They do not move r, so 3, 4095,
  // 4095 becomes 3, 4, 4.
  for (int32_t& line : c.ChordLine) {
    if (line < 4095) {
      r = line;
    } else {
      line = r + 1;
    }
  }
  ClearLines(c);
  // Each star marks where SpreadChordLines will put blanks.
  for (int32_t p = 0; p <= LastChord(c); ++p) c.ChordLineText[Line(c.ChordLine[p])] += c.ChordName[p] + "*";
  SpreadChordLines(kLyricLineCount - 1);
}

void BuildChordLinesByColumn() {
  if (!ShowsChordLines()) return;
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  ClearLines(c);
  int32_t r = 0;
  for (int32_t p = 0; p <= LastChord(c); ++p) {
    if (c.ChordLine[p] >= 1023) {
      c.ChordLine[p] = r + 1;
    } else {
      r = c.ChordLine[p];
    }
    std::string& line = c.ChordLineText[Line(c.ChordLine[p])];
    // After "C " a chord at column 6 gets 12 - 2 = 10 blanks; one whose place is already passed
    // gets none. The gap is stored per chord here, but per line in SpreadChordLines.
    const int32_t pad = std::max(2 * c.ChordColumn[p] - Length(line), 0);
    line += std::string(pad, ' ') + c.ChordName[p] + " ";
    c.ChordLineGap[p] = pad + 1;
  }
}

void SpreadChordLines(int32_t lastLine) {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  const KaraokeLyrics& lyrics = Lyrics();
  for (int32_t i = 0; i <= std::min(lastLine, kLyricLineCount - 1); ++i) {
    std::string& line = c.ChordLineText[i];
    if (line.empty()) continue;
    const int32_t k = static_cast<int32_t>(std::count(line.begin(), line.end(), '*'));
    int32_t b = 2 * Length(lyrics.Line(i)) - Length(line);
    // A line without stars must not divide by zero. For "Cmaj7*G7sus4*" over "Hi", b is 4 - 13 =
    // -9, then -8, so the width falls back to 1.
    if (k > 0) b = 2 * (b / k);
    const int32_t width = b > 0 ? b : 1;
    std::string spread;
    for (char ch : line) {
      if (ch == '*') {
        spread.append(width, ' ');
      } else {
        spread += ch;
      }
    }
    line = std::move(spread);
    c.ChordLineGap[i] = width;
  }
}

void MapChordsToLyricLines() {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  std::fill(c.ChordLine.begin(), c.ChordLine.end(), 0);
  std::fill(c.ChordColumn.begin(), c.ChordColumn.end(), 0);
  // The loops look ahead at ChordTime[j + 1], so the list needs an end time behind its last chord.
  c.ChordTime[std::clamp(c.ChordCount + 1, 0, kLastPosition + 1)] = kChordEndTime;
  if (SongTextData().OwnSyncLyrics) {
    MapByOwnSync(Song(), c);
  } else {
    MapByLyricEvents(Song(), c);
  }
}

bool PrecedingLyricTimeDiffers(int32_t e, bool inclusive) {
  std::lock_guard lock(EngineMutex());
  const SongModel& song = Song();
  e = std::clamp(e, 1, kEventSlots - 1);
  // If no earlier text is found, only an event at time 0 counts as having the same time.
  int32_t found = 0;
  for (int32_t i = inclusive ? e : e - 1; i >= 1; --i) {
    const std::string& t = song.SongEventList[i].sTesto;
    // Where char is signed, the byte 240 would compare as negative without the cast and never
    // match.
    if (t.size() > 1 && t.front() != '%' && static_cast<uint8_t>(t.front()) != 240) {
      found = song.SongEventList[i].EventTime;
      break;
    }
  }
  return song.SongEventList[e].EventTime != found;
}

void MapChordsToSyllables() {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  KaraokeLyrics& k = Lyrics();
  // Here j runs up to count itself and j + 2 is read, so three slots are kept back.
  const int32_t count = std::clamp(k.SyllableCount, 0, kLyricLineCount - 3);
  auto startsLine = [&](int32_t j) { return k.Syllable[j].find_first_of("\r\n") != std::string::npos; };
  int32_t i = 0, j = 0;
  while (j < count && k.Syllable[j].empty()) {
    if (k.SyllableMs[j] < c.ChordTime[i + 1] && i < kLastPosition) c.ChordColumn[++i] = 0;
    ++j;
  }
  int32_t sum = 0, lines = 0, longer = 0;
  bool done = false;
  for (j = 0; j <= count && !done; ++j) {
    const std::string& text = k.Syllable[j];
    if (text.size() > 1) ++longer;
    if (startsLine(j)) {
      // Blanks trimmed, the line break kept and taken off as the one.
      const size_t from = text.find_first_not_of(' ');
      const size_t to = text.find_last_not_of(' ');
      const int32_t trimmed = from == std::string::npos ? 0 : static_cast<int32_t>(to - from + 1);
      sum = trimmed > 0 ? trimmed - 1 : trimmed;
      ++lines;
    } else {
      sum += Length(text);
    }
    int32_t d = 0;
    // A chord may be early by half the next syllable's length: with syllables at 2000 and 3000, d
    // is 500, so a chord at 2600 already belongs to the one at 2000's successor step, not before
    // it. Unset times of 0 after the last syllable would make d negative, hence the lower bound.
    if (!startsLine(j + 1))
      d = std::clamp(static_cast<int32_t>(std::lround((k.SyllableMs[j + 2] - k.SyllableMs[j + 1]) / 2.0)), 0, 10000);
    while (c.ChordTime[i + 1] - d < k.SyllableMs[j + 1]) {
      if (++i > kLastPosition) {
        i = kLastPosition;
        done = true;
        break;
      }
      c.ChordColumn[i] = sum;
      if (i > c.ChordCount) {
        done = true;
        break;
      }
    }
    if (!done && k.SyllableMs[j + 1] == 0) c.ChordColumn[i] = sum;
  }
  // Five longer syllables on two lines give 5 < 12, so GenerateChordLines will spread the chords.
  k.WholeLineLyrics = longer < lines + 10;
}

}  // namespace tb
