#pragma once
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"

namespace tb {

// The melody bar: the song's time line drawn once per song, one pixel per 50 ms after a margin
// of 100 pixels, over 20 pages of 800 pixels; playback only moves the picture and its cursor.
constexpr int kMelodyBarMargin = 100;
constexpr int kMelodyBarPageWidth = 800;
constexpr int kMelodyBarPages = 20;
// Room past the last page mark for the texts that start near it.
constexpr int kMelodyBarWidth = kMelodyBarMargin + kMelodyBarPages * kMelodyBarPageWidth + 100;
// Once the picture's left has gone past this the strip has run out and stays where it is.
constexpr int kMelodyBarRunOut = -16000;

struct MelodyBarChord {
  int32_t Time = 0;
  std::string Name;
};
struct MelodyBarMark {
  int32_t Time = 0;  // song events: ms; locators: the song's unit
  std::string Text;  // the label as drawn
};

// What the strip shows of the loaded song. The notes are the melody notes of a MIDI song (the
// end of note k at k + 1) or the sung syllables of an audio or video song.
struct MelodyBarInputs {
  SongKind Kind = kMidiSong;
  double UnitsPerPixel = 50;  // song units per pixel
  std::vector<int32_t> NoteStarts, NoteEnds, NotePitches;
  std::vector<bool> LineBreak;  // the syllable is a lone line feed: not drawn
  std::vector<int32_t> Beats;   // beat times, ended by a value below 1
  int BeatsPerBar = 4;
  bool ChordsShown = false;     // "MelodyChrd"
  bool ChordsPresent = false;
  std::vector<MelodyBarChord> Chords;
  bool HasSongEvents = false;
  std::vector<MelodyBarMark> SongEvents;
  bool HasLocators = false;
  std::vector<MelodyBarMark> Locators;
};

// The loaded song's notes, beats and chords under the engine lock, with the bar's settings.
// A MIDI song with note lines ("MbarMode" 1 or 2) first has every note end that does not
// follow its start, or lies more than 10000 after it, set to start + 50 in the melody table.
// Song events and locators belong to other subsystems: the caller adds them.
MelodyBarInputs ReadMelodyBarInputs();

struct MelodyBarLayout {
  int Height = 25;
  int LabelOffset = 0;  // the note rows of "MbarMode" 2 and 1
  int ChordRow = 0;     // room for the bar numbers above the chords
};
MelodyBarLayout MelodyBarSize(const MelodyBarInputs& in);

// The whole strip, kMelodyBarWidth wide and as high as its layout.
QImage DrawMelodyBar(const MelodyBarInputs& in);

// Where playback is on the strip in pixels after the margin; nothing for a song that does not
// move the bar (a video song without synchronised lyrics or chords, no song).
struct MelodyBarClock {
  SongKind Kind = kMidiSong;
  double SongPosition = 0;
  double MsPerTick = 1;
  int32_t AudioMs = 0;
  int32_t VideoMs = 0;
  int SpeedFactor = 1;
  bool Synced = false, ChordsPresent = false;
};
std::optional<double> MelodyBarPlaybackX(const MelodyBarClock& c);

// The picture's left edge in its window and the cursor's x in the picture. page: the page
// shown in the paged mode, moved on as playback passes its end.
struct MelodyBarPlace {
  int Left = 0;
  int Cursor = kMelodyBarMargin;
};
// The strip moves under a cursor that stays 100 pixels right of panelWidth.
MelodyBarPlace ScrolledMelodyBar(double x, int panelWidth);
// The strip turns its pages under a moving cursor; cursorX is where the cursor stands. Playback
// before the page shown starts the pages over.
MelodyBarPlace PagedMelodyBar(double x, double cursorX, int32_t& page);

// The melody area's next state ("Mel_mode": 0 nothing, 1 MIDI sheet, 2 melody bar) and what
// shows then, by "MelodyBarMON" (0 main window, 1 monitor, 2 both). Another place changes
// nothing.
struct MelodyAreaStep {
  uint8_t Mode = 0;
  bool MainBar = false, MonitorBar = false;  // the bars shown after the step
  bool Sheet = false;                        // the MIDI sheet is shown where "MelodyBarMON" says
  bool Prepare = false;                      // the bar is drawn anew
};
std::optional<MelodyAreaStep> NextMelodyAreaMode(uint8_t where, uint8_t mode);

}  // namespace tb
