/*
 * Gives the windows short, locked access to the song, its lyrics and its chords. Apart from the
 * two peak level functions, which rely on an atomic, each exported function takes EngineMutex()
 * itself, reads or changes the shared state, and returns copies, so no reference into that state
 * outlives the lock. The filters that callers pass in run while the lock is held, so a slow one
 * holds up the clock thread.
 */
#include "midi/song_commands.h"

#include <algorithm>
#include <mutex>

#include "midi/lyric_chord_state.h"
#include "midi/note_release.h"
#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/derived_settings.h"

namespace tb {

SongSnapshot ReadSongSnapshot() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  SongSnapshot s;
  s.kind = m.SongKind;
  s.position = m.SongPosition;
  s.playIndex = m.PlayIndex;
  // The clamp keeps the read inside the table: an index of -1 reads slot 0, and one past the end
  // reads the last slot.
  s.playIndexTime = m.SongEventList[size_t(std::clamp(m.PlayIndex, 0, kEventSlots - 1))].EventTime;
  s.lastEventTime = m.SongEventList[EventCountInSlots()].EventTime;
  s.eventCount = m.EventCount;
  s.bar = m.BarCount;
  s.beat = m.BeatInBar;
  s.numerator = m.BeatsPerBar;
  s.denominator = m.BeatDenominator;
  s.ppqn = m.Ppqn;
  s.bpm = m.SongBpm;
  s.tempoRatio = m.TempoRatio;
  s.quarter = m.TempoQuarter[size_t(std::clamp(m.TempoIndex, 0, kTempoEntries - 1))];
  s.transpose = m.Transpose;
  s.masterVolume = m.MasterMidiVolume;
  s.metronomeOn = m.MetronomeOn;
  s.msTimeBase = m.msTimeBase;
  s.multiTrackFile = m.MultiTrackFile;
  s.msPerTick = LoadState().MsPerTickAverageTempo;
  s.unitsPerMs = m.UnitsPerMs;
  s.initialMsPerTick = m.InitialMsPerTick;
  s.firstBpm = m.TempoBpm[0];
  // The target counts only while a jump is pending; a target left from an earlier jump reads as 0.
  s.queuedLocator = m.LocatorJumpPending ? m.LocatorJumpTarget : 0;
  s.linkedMidi = SongTextData().Params.LinkedMidiFlag;
  s.keyText = SongTextData().Params.SongKeyText;
  s.ownSyncLyrics = SongTextData().OwnSyncLyrics;
  return s;
}

SongKind PlayingSongKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

void SetMasterMidiVolume(int level) {
  std::lock_guard lock(EngineMutex());
  // Clamped before the cast, since 300 would wrap to 44 in a uint8_t instead of stopping at 100.
  Song().MasterMidiVolume = static_cast<uint8_t>(std::clamp(level, 0, 100));
}

double ResetSongTempo() {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  m.TempoRatio = 1.0;
  // The step is set together with the ratio: the plain clock period belongs to a ratio of 1.0.
  m.StepMs = ClockPeriodMs();
  return m.SongBpm;
}

void ResetSongKey() {
  std::lock_guard lock(EngineMutex());
  // Sounding notes are released while the old shift still stands, and the one lock keeps a tick
  // from coming between the two steps.
  ReleaseAllNotes();
  Song().Transpose = 0;
}

void ResetSongForLoad() {
  std::lock_guard lock(EngineMutex());
  Lyrics().ControllerSync = true;
  Song().TempoRatio = 1.0;
  TransportFlags().Stopped = true;
  Channels().DrumPartSwitch.fill(1);
}

uint8_t MidiPeakLevel() { return Song().PeakLevel; }

void LowerMidiPeakLevel(uint8_t peak, int32_t level) {
  // Stores level only if the value still equals peak. Read 90 and ask for 80: if the sequencer has
  // set 110 meanwhile, 110 stays. peak is a copy, so the value written back into it on failure is
  // dropped.
  Song().PeakLevel.compare_exchange_strong(peak, static_cast<uint8_t>(level));
}

void SetVisualMetronomeOn(bool on) {
  std::lock_guard lock(EngineMutex());
  Song().VisualMetronomeOn = on;
}

bool TakeBeatMark(int beat) {
  std::lock_guard lock(EngineMutex());
  auto& marks = Song().BeatMarks;
  if (beat < 0 || beat >= static_cast<int>(marks.size()) || !marks[size_t(beat)]) return false;
  // Cleared under the same lock that tested it, so two callers cannot both take one mark.
  marks[size_t(beat)] = false;
  return true;
}

void DropAppendedEvents() {
  std::lock_guard lock(EngineMutex());
  Song().AppendedEventCount = 0;
}

void KeepAppendedEvents() {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  // Only the count grows: 1000 events with 50 appended become 1050. AppendedEventCount keeps its
  // value, so call this once for each load.
  m.EventCount += m.AppendedEventCount;
}

LyricFacts ReadLyricFacts() {
  std::lock_guard lock(EngineMutex());
  const KaraokeLyrics& k = Lyrics();
  LyricFacts f;
  f.controllerSync = k.ControllerSync;
  f.syllablesTimed = k.SyllablesTimed;
  f.hasChords = Chords().HasChords;
  f.syllableCount = k.SyllableCount;
  f.currentLine = k.CurrentLine;
  f.audioCurrentLine = k.AudioCurrentLine;
  return f;
}

void SetControllerSync(bool on) {
  std::lock_guard lock(EngineMutex());
  Lyrics().ControllerSync = on;
}

void RedrawLyricSlots() {
  std::lock_guard lock(EngineMutex());
  Lyrics().SlotRedraw.fill(true);
}

namespace {

// The caller holds the lock.
std::vector<TimedEntry> TimedIn(const std::vector<std::string>& texts, const std::vector<int32_t>& times, int32_t first,
                               int32_t last, int32_t offset, const std::function<bool(int32_t)>& inWindow) {
  std::vector<TimedEntry> out;
  // last is included. The size tests end the loop early when a count runs ahead of either list.
  for (int32_t i = first; i <= last && size_t(i) < texts.size() && size_t(i) < times.size(); ++i) {
    // The filter and the result both see the shifted time: 1500 with offset 200 is tested and
    // returned as 1300.
    const int32_t t = times[size_t(i)] - offset;
    if (inWindow(t)) out.push_back({i, t, texts[size_t(i)]});
  }
  return out;
}

}  // namespace

std::vector<TimedEntry> ChordsIn(const std::function<bool(int32_t)>& inWindow) {
  std::lock_guard lock(EngineMutex());
  const ChordList& c = Chords();
  return TimedIn(c.ChordName, c.ChordTime, 1, std::min(c.ChordCount, kMaxChords), 0, inWindow);
}

std::vector<TimedEntry> SyllablesIn(int32_t offset, const std::function<bool(int32_t)>& inWindow) {
  std::lock_guard lock(EngineMutex());
  const KaraokeLyrics& l = Lyrics();
  return TimedIn(l.Syllable, l.SyllableMs, 0, std::min(l.SyllableCount, kMaxSyllables), offset, inWindow);
}

int32_t FirstBeatFrom(double position) {
  std::lock_guard lock(EngineMutex());
  const std::vector<int32_t>& table = Song().BeatTable;
  // With beats 0, 480, 960, position 500 gives 2 and position 1000 gives 3, the size.
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] >= position) return int32_t(i);
  }
  return int32_t(table.size());
}

BeatReached LastBeatUpTo(double position) {
  std::lock_guard lock(EngineMutex());
  const std::vector<int32_t>& table = Song().BeatTable;
  BeatReached r;
  for (size_t i = 0; i < table.size() && table[i] <= position; ++i) {
    // A zero marks an unfilled entry except at index 0, where the first beat may truly lie at 0.
    // With 0, 480, 960, 0, position 500 gives last 1, while 2000 gives last 2 and past true.
    if (i > 0 && table[i] == 0) {
      r.past = true;
      break;
    }
    r.last = int32_t(i);
  }
  return r;
}

std::vector<int32_t> BeatTimes(int64_t first, int64_t count) {
  std::lock_guard lock(EngineMutex());
  const std::vector<int32_t>& table = Song().BeatTable;
  std::vector<int32_t> out;
  // A negative first skips the missing beats but does not move the end: first -2 with count 5
  // gives beats 0 to 2.
  for (int64_t i = std::max<int64_t>(first, 0); i < first + count && i < int64_t(table.size()); ++i) {
    out.push_back(table[size_t(i)]);
  }
  return out;
}

}  // namespace tb
