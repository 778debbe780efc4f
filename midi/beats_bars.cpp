/*
 * Turns tempo and event times into beats: a table of beat times, a position written as bar and
 * beat, and the clicks before a song starts. The table and the position both walk the event list,
 * adding tempo times BeatUnit per beat and moving through TempoQuarter at tempo events. The
 * count-in is a chain of timer calls on one shared run: CountIn fills it, PlayBeat clicks and
 * books the next call, and EndCountIn runs the caller's done. The engine mutex is released before
 * events are raised.
 */
#include "midi/beats_bars.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/sequencer_tick.h"
#include "midi/song_model.h"
#include "midi/ui_wait.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using midi::MidiEvents;
using midi::Raise;

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

bool IsTempo(const SongEvent& e) { return IsMeta(e, 0x51); }

int32_t TimeOf(const SongModel& m, int32_t slot) {
  return slot >= 0 && slot < kEventSlots ? m.SongEventList[slot].EventTime : 0;
}

// The count-in that runs: its beat arithmetic and the beat it has got to.
struct CountInRun {
  int bars = 0;
  int32_t beatsPerBar = 4;
  int64_t beatMs = 1;    // one beat
  int64_t rest = 1;      // the wait after the last click when the count-in ends on the start beat
  int64_t lastBeat = 5;  // that beat of the last bar; beatsPerBar + 1 plays the bar whole
  int bar = 1, beat = 1;
  std::function<void()> done;
  UiWait wait;
};

CountInRun& Run() {
  static CountInRun run;
  return run;
}

void After(int64_t ms, void (*next)()) { Run().wait.After(ms, next); }

// The metronome stays on after a count-in only when its button is on, unless the count-in
// was cut short.
void EndCountIn(bool wholeCountIn) {
  if (wholeCountIn && Ui().MetronomeButton == 0) {
    std::lock_guard lock(EngineMutex());
    Song().MetronomeOn = false;
  }
  Raise(&MidiEvents::NotifyTimerEnableRequested);
  // Taken out of the run before the call, so that done can start another count-in without its new
  // callback being cleared afterwards.
  std::function<void()> done = std::move(Run().done);
  Run().done = nullptr;
  if (done) done();
}

void EndOnTheStartBeat() { EndCountIn(false); }

void PlayBeat() {
  CountInRun& run = Run();
  const ProgramSettings& o = Settings();
  if (run.beat > run.beatsPerBar) {
    run.beat = 1;
    ++run.bar;
  }
  // With 0 bars this holds on the first call, and done runs without a click.
  if (run.bar > run.bars) {
    EndCountIn(true);
    return;
  }
  if (run.beat == 1) {
    Raise(&MidiEvents::WaitTextShown, " Wait  -" + std::to_string(run.bars - run.bar + 1),
          o.ModalitaKaraoke == kScrollingKaraokeMode);
  }
  if (Ui().EscapeHeld) {
    EndCountIn(false);
    return;
  }
  bool visual = false;
  {
    std::lock_guard lock(EngineMutex());
    visual = Song().VisualMetronomeOn;
  }
  if (visual) Raise(&MidiEvents::MetLampRequested, run.beat);
  SendMetronomeNote(run.beat == 1);
  // A rest of 1 stands for a start on the beat itself; the bar is then played out whole instead of
  // ending here.
  if (run.bar == run.bars && run.beat == run.lastBeat && run.rest != 1) {
    After(std::max<int64_t>(1, run.rest + o.MetrShift), EndOnTheStartBeat);
    return;
  }
  ++run.beat;
  After(run.beatMs, PlayBeat);
}

}  // namespace

int32_t BuildBeatTable(int32_t n) {
  SongModel& m = Song();
  std::vector<int32_t>& table = m.BeatTable;
  if (n == -1) std::fill(table.begin(), table.end(), 0);
  double q = m.TempoQuarter[0];
  double s = 0;
  int32_t j = 0;
  int t = 0;
  table[0] = 1;
  const int32_t lastBeat = kBeatTableSize - 17;  // room for the 16 beats after the song
  const int32_t count = std::min(m.EventCount, kEventSlots - 1);
  for (int32_t k = 0; k < count; ++k) {
    if (IsTempo(m.SongEventList[k]) && t < kTempoPlayable) q = m.TempoQuarter[t++];
    const double step = q * m.BeatUnit;
    // Every beat up to the next event, also across a long rest.
    while (step > 0 && j < lastBeat && TimeOf(m, k + 1) >= s) {
      // s keeps the fractions and only the stored value is rounded, so errors do not add up: steps
      // of 120.4 store 120, 241 and 361.
      s += step;
      ++j;
      const int32_t v = Nearest(s);
      table[j] = v == 0 ? 1 : v;
      if (n == 0) return 1;
      if (n > 0 && j == n) return static_cast<int32_t>(std::floor(s));
    }
  }
  for (int i = 0; i < 16 && j + i + 1 < kBeatTableSize; ++i) {
    table[j + i + 1] = Nearest(table[j + i] + q * m.BeatUnit);
  }
  // Also reached with n above 0 when the walk ends before beat n; the result is then 0.
  return n == 0 ? 1 : 0;
}

std::string FormatSongPosition(int32_t position, bool barBeatOnly) {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  if (m.SongKind != kMidiSong) return std::to_string(position) + " ms";
  double q = m.TempoQuarter[0];
  int t = 0;
  double s = 0, beatStart = 0;
  int32_t bar = 0, beat = 0, l = 0;
  const int32_t count = std::min(m.EventCount, kEventSlots - 2);
  while (l < count && TimeOf(m, l + 1) <= position) {
    ++l;
    if (IsTempo(m.SongEventList[l]) && t < kTempoPlayable) q = m.TempoQuarter[t++];
    const double step = q * m.BeatUnit;
    // With 4 beats to a bar and a step of 120, position 250 lies in the beat begun at 240, the
    // third of bar 0. Bars count from 0, so the fifth beat is 1:1.
    while (step > 0 && s <= position && TimeOf(m, l + 1) >= s) {
      beatStart = s;
      s += step;
      if (beat < m.BeatsPerBar) {
        ++beat;
      } else {
        beat = 1;
        ++bar;
      }
    }
  }
  std::string text = std::to_string(bar) + ":" + std::to_string(beat);
  // Past the beat: the milliseconds from the beat's start.
  const double perMs = m.UnitsPerMs > 0 ? m.UnitsPerMs : 1;
  const auto ms = static_cast<int64_t>(std::llround((position - beatStart) / perMs));
  if (!barBeatOnly && ms > 0) text += " +" + std::to_string(ms) + "ms";
  return text;
}

void CountIn(uint8_t bars, float tempo, std::function<void()> done) {
  CancelCountIn();
  // Written as a negation so that a NaN tempo is turned away too.
  if (Ui().CrossfadeRunning || !(tempo > 0)) {
    if (done) done();
    return;
  }
  CountInRun& run = Run();
  run.done = std::move(done);
  int32_t beatsPerBar = 4;
  double unitsPerMs = 1, ratio = 1, loopStart = 0, beatUnit = 1;
  {
    std::lock_guard lock(EngineMutex());
    const SongModel& m = Song();
    beatsPerBar = std::max<int32_t>(1, m.BeatsPerBar);
    unitsPerMs = m.UnitsPerMs > 0 ? m.UnitsPerMs : 1;
    ratio = m.TempoRatio > 0 ? m.TempoRatio : 1;
    loopStart = m.LoopStart;
    beatUnit = m.BeatUnit;
  }
  const int64_t d = std::max<int64_t>(1, std::llround(60.0 / tempo * 1000 * beatUnit));
  const double offset = (loopStart - 20) / ratio / unitsPerMs;
  const int64_t o1 = static_cast<int64_t>(std::floor(offset));
  const int64_t o2 = static_cast<int64_t>(std::nearbyint(offset));
  // The % operator keeps the sign of a negative offset, so a whole length is added and the
  // remainder taken again. For an offset of -20, beats of 500 ms and 4 beats to a bar, r is 480
  // and startBeat is 4.
  int64_t r = ((o1 % d) + d) % d;
  const int64_t barLength = d * beatsPerBar;
  const int64_t startBeat = (((o2 % barLength) + barLength) % barLength) / d + 1;
  if (r == 0) r = 1;
  run.bars = bars;
  run.beatsPerBar = beatsPerBar;
  run.beatMs = d;
  run.rest = r;
  // PlayBeat wraps before a beat of beatsPerBar + 1 is clicked, so that value lets the last bar
  // run whole.
  run.lastBeat = Settings().METCHCK ? startBeat : beatsPerBar + 1;
  run.bar = run.beat = 1;
  PlayBeat();
}

void CancelCountIn() {
  CountInRun& run = Run();
  // A timer left pending would go on clicking with the values of the next run.
  run.wait.Cancel();
  run.done = nullptr;
}

void AdvanceBeat(int32_t& nextBeatTime, double& beatFraction, double unit) {
  const double whole = std::floor(unit);
  nextBeatTime += static_cast<int32_t>(whole);
  beatFraction += unit - whole;
  // Three beats of 120.4 add 120, 120 and 121: the fraction passes 1 at the third and leaves 0.2.
  while (beatFraction > 1) {
    ++nextBeatTime;
    beatFraction -= 1;
  }
}

void AdvanceNextBeat(SongModel& m) { AdvanceBeat(m.NextBeatTime, m.BeatFraction, m.BeatLength * m.BeatUnit); }

}  // namespace tb
