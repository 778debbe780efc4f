/*
 * Moves the current chord forward as playback passes chord times, and keeps the chord bar's cells,
 * the played part of the chord line and the progress bar in step with it. TrackChordsAtEvent holds
 * the engine mutex and hands over to TrackMidi or TrackTimed, which either reach a chord or refill
 * the cells. The progress bar follows its own index, ProgressChordIndex, so it can start or hide
 * apart from CurrentChord. Windows are told by events, and HighlightChordCell copies the cells
 * into the grid it is given.
 */
#include "karaoke/chord_tracker.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kTrackedChords = 4000;
constexpr int kCells = 10;

// The lower limit also keeps the page arithmetic from dividing by zero; the upper one fits the ten
// cells: 8 with smooth scrolling fills cells 1 to 9 after cell 0.
int Cells() { return std::clamp<int>(Settings().Chordbarcells, 3, 8); }
bool Smooth() { return Settings().smthscrchrd; }
bool Scrolling() { return Settings().ChbScrll; }

bool ShowsPlayedChords() {
  const uint8_t mode = Settings().ModalitaKaraoke;
  return mode == 3 || mode == 6 || Ui().EditViewShown || Ui().MediaExplorerShown;
}

bool MonitorGridShown() { return Ui().KarMonitorOpen && Settings().Mel_mode3; }

const std::string& Name(const ChordList& c, int32_t p) {
  static const std::string none;
  return p >= 0 && p < static_cast<int32_t>(c.ChordName.size()) ? c.ChordName[p] : none;
}

int32_t Time(const ChordList& c, int32_t p) {
  return p >= 0 && p < static_cast<int32_t>(c.ChordTime.size()) ? c.ChordTime[p] : kChordEndTime;
}

int32_t LineOf(const ChordList& c, int32_t p) {
  return p >= 0 && p < static_cast<int32_t>(c.ChordLine.size()) ? c.ChordLine[p] : 0;
}

void SetCell(ChordList& c, int cell, const std::string& name) {
  if (cell >= 0 && cell < kCells) c.ChordBarCell[cell] = name;
}

void SetPlayed(ChordList& c, int32_t line) {
  if (line < 0 || line >= kLyricLineCount) return;
  // A negative length would turn into a huge count in substr and show the whole line as played;
  // one beyond the text just stops at its end.
  c.ChordLineSung[line] = c.ChordLineText[line].substr(0, std::max(c.PlayedChordLength, 0));
}

void ClearPlayed(ChordList& c, int32_t line) {
  if (line >= 0 && line < kLyricLineCount) c.ChordLineSung[line].clear();
}

// The played length after chord CurrentChord is reached; line is the lyric line in use.
void GrowPlayed(ChordList& c, int32_t line, bool firstOnSameLine) {
  const int32_t p = c.CurrentChord;
  const int32_t name = static_cast<int32_t>(Name(c, p).size());
  if (!Lyrics().WholeLineLyrics) {
    c.PlayedChordLength += c.ChordLineGap[std::clamp(p, 0, kLyricLineCount - 1)] + name;
    // Slot 0 is current from the start and is not reached by a step, so its name is added when
    // chord 1 follows on the same line.
    if (firstOnSameLine && p == 1 && LineOf(c, 0) == LineOf(c, 1))
      c.PlayedChordLength += static_cast<int32_t>(Name(c, 0).size());
  } else {
    // Whole lines share one gap per lyric line: with a gap of 34, C adds 35 and Am 36, in all 71.
    c.PlayedChordLength += c.ChordLineGap[std::clamp(line, 0, kLyricLineCount - 1)] + name;
  }
}

void StartScroll() {
  emit karaoke::Events().ChordScrollStartRequested(MonitorGridShown());
}

// cells 1 to count from the current chord on; cell 0 the one before it.
void FillScrolling(ChordList& c, int count) {
  if (c.CurrentChord > 0) SetCell(c, 0, Name(c, c.CurrentChord - 1));
  for (int i = 0; i < count; ++i) SetCell(c, i + 1, Name(c, c.CurrentChord + i));
}

void FillPaged(ChordList& c) {
  const int n = Cells();
  // Integer division finds the page start: chord 5 with 4 cells starts at 4, so the cells show 4
  // to 7. At chord 7 cell 0 already shows chord 8.
  const int32_t s = c.CurrentChord / n * n;
  for (int i = 0; i < n; ++i) SetCell(c, i, Name(c, s + i));
  if (c.CurrentChord % n == n - 1) SetCell(c, 0, Name(c, s + n));
}

void FillCells(ChordList& c, int scrollingCount, int32_t ms) {
  if (Scrolling()) {
    FillScrolling(c, scrollingCount);
    const ProgramSettings& o = Settings();
    if (o.chprogbar && (o.Mel_mode2 || o.Mel_mode3)) UpdateChordProgressBar(ms);
  } else {
    FillPaged(c);
  }
}

void TrackMidi(ChordList& c, int32_t position) {
  const SongModel& song = Song();
  const int32_t line = Lyrics().CurrentLine;
  // A chord can be reached before its lyric line begins; its length then belongs to the new line
  // and must stay.
  if (line >= 0 && LineOf(c, c.CurrentChord) != line && line != c.TrackedLine) {
    c.PlayedChordLength = 0;
    ClearPlayed(c, line);
  }
  c.TrackedLine = line;
  const int32_t time = song.SongEventList[std::clamp(position, 0, kEventSlots - 1)].EventTime;
  // A chord at exactly the event's time counts as reached. A call reaches one at most, so chords
  // at one time take one event each, and the cells wait for a call that reaches none.
  if (time < Time(c, c.CurrentChord + 1)) {
    const int n = Cells();
    // The position is the event index: the progress bar reads the song position.
    FillCells(c, Smooth() ? n + 1 : n, static_cast<int32_t>(std::lround(song.SongPosition)));
    return;
  }
  ++c.CurrentChord;
  GrowPlayed(c, line, true);
  if (ShowsPlayedChords()) SetPlayed(c, LineOf(c, c.CurrentChord));
  if (RunFlags().MidiRecordingOn.load())
    Recorder().RecordMidiEvent(255, 5, 0, std::string(), "%" + Name(c, c.CurrentChord), 0, false);
  if (Smooth()) StartScroll();
  c.ChordReached = true;
}

// Audio and video songs: ms is the player's position.
void TrackTimed(ChordList& c, int32_t ms, bool lines) {
  const int32_t line = Lyrics().AudioCurrentLine;
  if (lines) {
    if (line > 0 && line != c.TrackedLine) {
      c.PlayedChordLength = 0;
      ClearPlayed(c, line);
    }
    c.TrackedLine = line;
  }
  // Past chord 5 a late position is caught up in one call. The loop stops one chord short, so the
  // step below still reaches the last one and does its updates: from chord 6 of 61 it runs to 60,
  // then the step makes 61.
  while (Time(c, c.CurrentChord + 2) < ms && c.CurrentChord < c.ChordCount - 1 && c.CurrentChord > 5 && ms > 1)
    ++c.CurrentChord;
  const int n = Cells();
  if (Time(c, c.CurrentChord + 1) < ms && c.CurrentChord < c.ChordCount) {
    ++c.CurrentChord;
    if (lines) {
      GrowPlayed(c, line, false);
      if (ShowsPlayedChords()) SetPlayed(c, line);
    }
    if (Smooth()) {
      // The return below skips FillCells, so the cells are filled here before the scroll is
      // requested.
      for (int i = 0; i < n; ++i) SetCell(c, i + 1, Name(c, c.CurrentChord + i));
      StartScroll();
    }
    c.ChordReached = true;
    return;
  }
  if (lines) {
    if (c.CurrentChord > 0) SetCell(c, 0, Name(c, c.CurrentChord - 1));
    c.CurrentChord = std::min(c.CurrentChord, std::max(c.ChordCount, 0));
  }
  FillCells(c, n, ms);
}

}  // namespace

void TrackChordsAtEvent(int32_t position, bool update) {
  bool refresh = false;
  {
    std::lock_guard lock(EngineMutex());
    ChordList& c = Chords();
    if (c.CurrentChord < 1) c.ChordReached = false;
    if (c.ChordListBusy || c.CurrentChord >= kTrackedChords) {
      for (std::string& played : c.ChordLineSung) played.clear();
    } else {
      switch (Song().SongKind) {
        case kMidiSong: TrackMidi(c, position); break;
        case kAudioSong: TrackTimed(c, position, true); break;
        case kVideoSong: TrackTimed(c, position, false); break;
        default: break;
      }
    }
    c.CurrentChord = std::min(c.CurrentChord, kTrackedChords);
    refresh = update || (Smooth() && !c.ChordReached);
  }
  // The events go out after the mutex is released, so receivers on other threads don't wait for
  // the tracker.
  if (!refresh) return;
  emit karaoke::Events().HighlightChordCellRequested(true);
  if (MonitorGridShown()) emit karaoke::Events().SyncMonitorChordGridRequested(true);
}

void UpdateChordProgressBar(int32_t b) {
  // The tracker calls this with the mutex already held, which needs a mutex that one thread can
  // lock again.
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  const SongModel& song = Song();
  const ProgramSettings& o = Settings();
  // x is song units per millisecond and c1 the gap that equals one second. At 0.5 ms per tick with
  // mticks on and a TempoRatio of 1, x is 2 and c1 2000, so a chord 3000 ticks ahead gives a bar
  // of 1500 ms.
  double x = 0, c1 = 1000;
  switch (song.SongKind) {
    case kMidiSong: {
      const double msPerTick = song.TempoMsPerTick[std::clamp(song.TempoIndex, 0, kTempoEntries - 1)];
      double ticksPerMs = o.mticks && msPerTick > 0 ? 1.0 / msPerTick : 1.0;
      if (ticksPerMs <= 0) ticksPerMs = 1;
      x = song.TempoRatio * (o.mticks ? ticksPerMs : 1.0);
      c1 = std::floor(ticksPerMs * 1000);
      break;
    }
    case kAudioSong:
    case kVideoSong: x = 1; break;
    default: return;
  }
  // A monitor recording runs the song that many times faster: so runs the bar.
  const int speed = Ui().VideoCaptureSpeed;
  if (RunFlags().VideoCaptureRunning.load() && speed > 1) {
    x *= speed;
    c1 = std::floor(c1 / speed);
  }
  const int32_t t = Time(c, c.ProgressChordIndex + 1);
  const bool main = o.Mel_mode2 && !Ui().DjPanelShown;
  const bool monitor = o.Mel_mode3 && Ui().KarMonitorOpen;
  if (t - b > c1 && !c.ProgressBarShown && x > 0) {
    c.ProgressBarShown = true;
    emit karaoke::Events().ChordProgressBarStartRequested(main, monitor, static_cast<int>((t - b) / x));
  }
  if (t >= b || c.ProgressChordIndex >= kTrackedChords) return;
  c.ProgressBarShown = false;
  while (Time(c, c.ProgressChordIndex + 1) < b && c.ProgressChordIndex < kTrackedChords) ++c.ProgressChordIndex;
  emit karaoke::Events().ChordProgressBarHideRequested(o.Mel_mode2, monitor);
}

int ChordGridColumns() { return Cells() + (Smooth() ? 1 : 0); }

bool HighlightChordCell(ChordGridView& grid, bool update) {
  std::lock_guard lock(EngineMutex());
  const ChordList& c = Chords();
  if (!c.HasChords) return false;
  bool changed = false;
  if (update || !Smooth()) {
    const int columns = std::min(ChordGridColumns(), kCells);
    for (int i = 0; i < columns; ++i) {
      if (grid.Cells[i] != c.ChordBarCell[i]) {
        grid.Cells[i] = c.ChordBarCell[i];
        changed = true;
      }
    }
  }
  if (!Scrolling()) {
    const int col = c.CurrentChord % Cells();
    if (grid.Highlighted != col) {
      grid.Highlighted = col;
      changed = true;
    }
  }
  return changed;
}

}  // namespace tb
