#include "midi/sequencer_tick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ui_state.h"
#include "midi/beats_bars.h"
#include "midi/engine_interfaces.h"
#include "midi/event_dispatch.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The song plays as part of something else: a crossfade, the song editor or an audio
// song's second track. It then ends quietly at its last event and tracks no locator.
bool PlaysAsPart() { return Ui().CrossfadeRunning || Ui().SongEditorOpen || SongFacts().MidiSecondTrack(); }

// Sends, in slot order, the events that lie before the position `before` gives. It is asked
// again after each event, as a tempo event moves it. Slots past EventCount hold no events.
template <class Before>
void SendEventsBefore(SongModel& m, Before before) {
  const int32_t last = std::min(m.EventCount, kLastDispatchSlot);
  while (m.PlayIndex < last && !m.SeekInProgress.load(std::memory_order_relaxed)) {
    const SongEvent& next = m.SongEventList[m.PlayIndex + 1];
    if (!(next.EventTime < before())) return;
    ++m.PlayIndex;
    DispatchEvent(m.PlayIndex);
  }
}

enum class DueStep { Later, Tempo, Done };

// Sends, in slot order, the events that fall due before `fraction` of the clock period, each
// stamped with its moment on the timeline. A tempo event moves the song to its own time and
// the period's progress to its moment before it goes out, so the events after it keep the
// new pace from there on; the walk then stops (Tempo) for the caller to look ahead again.
// Later: the next event falls due after `fraction`; Done: nothing more can be sent now.
DueStep SendDueBy(SongModel& m, double fraction, double speed, const TickTimeline& timeline) {
  const int32_t last = std::min(m.EventCount, kLastDispatchSlot);
  while (m.PlayIndex < last && !m.SeekInProgress.load(std::memory_order_relaxed)) {
    const SongEvent& next = m.SongEventList[m.PlayIndex + 1];
    const double pace = m.StepMs * speed * m.UnitsPerMs;  // song units per period
    if (!(pace > 0)) return DueStep::Done;
    const double at = m.PeriodDone + std::max(0.0, next.EventTime - m.SongPosition) / pace;
    if (!(at < fraction)) return DueStep::Later;
    const bool tempo = IsMeta(next, 0x51);
    if (tempo) {
      m.SongPosition = std::max<double>(m.SongPosition, next.EventTime);
      m.PeriodDone = at;
    }
    ++m.PlayIndex;
    {
      MessageDueTime due(timeline.At(at));
      DispatchEvent(m.PlayIndex);
    }
    if (tempo) return DueStep::Tempo;
  }
  return DueStep::Done;
}

// Where the song stands `ms` of song time after its position. A tempo event on the way
// changes the pace from its own time on, with the entry its dispatch will apply; in the ms
// time base the events' times already hold their tempo.
double PositionAfter(const SongModel& m, double ms) {
  double position = m.SongPosition;
  double unitsPerMs = m.UnitsPerMs;
  int32_t entry = m.TempoIndex;
  const int32_t last = std::min(m.EventCount, kLastDispatchSlot);
  for (int32_t s = m.PlayIndex + 1; s <= last && !m.msTimeBase && unitsPerMs > 0; ++s) {
    const SongEvent& e = m.SongEventList[s];
    if (!(e.EventTime < position + ms * unitsPerMs)) break;
    if (!IsMeta(e, 0x51) || entry < 0 || entry >= kTempoPlayable) continue;
    const double bpm = m.TempoBpm[entry++];
    if (!(bpm > 0)) continue;
    ms -= std::max(0.0, e.EventTime - position) / unitsPerMs;
    position = std::max<double>(position, e.EventTime);
    unitsPerMs = bpm * m.Ppqn / 60000.0;
  }
  return position + ms * unitsPerMs;
}

enum class SongEnd { None, Quietly, AtLocator, Loop, AtEnd };

// What the end test does with the song at the given position.
SongEnd EndAt(const SongModel& m, double position, bool asPart) {
  const double p = ClockPeriodMs();
  const int32_t last = std::clamp(m.EventCount, 0, kEventSlots - 1);
  const double t = m.SongEventList[last].EventTime;
  if (asPart) return position > t ? SongEnd::Quietly : SongEnd::None;
  const int stop = m.StopAtLocator;
  const int32_t stopAt =
      stop >= 1 && stop <= 10 ? SongTextData().Params.SongLocator[stop].position : 0;
  if (stopAt > 0) {
    // A stop locator past the song's last event ends the song at its end.
    return position > stopAt - p || position > t - p ? SongEnd::AtLocator : SongEnd::None;
  }
  if (position > t - p) return m.LoopSong && m.LoopEnabled ? SongEnd::Loop : SongEnd::AtEnd;
  return SongEnd::None;
}

// The events the song still holds up to where it ends go out before it ends: the song's
// last notes sound and end; a stop locator inside the song keeps what lies after it.
void SendEventsToTheEnd(SongModel& m) {
  const int stop = m.StopAtLocator;
  const int32_t stopAt =
      stop >= 1 && stop <= 10 ? SongTextData().Params.SongLocator[stop].position : 0;
  const double bound = stopAt > 0 ? stopAt : std::numeric_limits<double>::infinity();
  SendEventsBefore(m, [bound] { return bound; });
}

// True when the tick has nothing more to do after the end test.
bool EndTest(SongModel& m) {
  const bool asPart = PlaysAsPart();
  switch (EndAt(m, m.SongPosition, asPart)) {
    case SongEnd::Quietly:
      SendEventsToTheEnd(m);
      StopPlaybackTimer();
      AllNotesOff();
      return true;
    case SongEnd::AtLocator:
      SendEventsToTheEnd(m);
      AllNotesOff();
      m.SongEndFlag = true;
      StopPlaybackTimer();
      return true;
    case SongEnd::Loop:
      SendEventsToTheEnd(m);
      SeekSong(m.LoopStart, true, false);
      return true;
    case SongEnd::AtEnd:
      SendEventsToTheEnd(m);
      StopPlaybackTimer();
      AllNotesOff();
      m.SongEndFlag = true;
      return true;
    case SongEnd::None:
      break;
  }
  if (!asPart && m.TrackLocators) LocatorCommandsSlot.Get().TrackCurrentLocator(1);
  return false;
}

// How much faster than the clock the song runs: a video export at its capture speed, a
// silent recording 5 times.
double SpeedFactor() {
  if (RunFlags().VideoCaptureRunning.load()) return Ui().VideoCaptureSpeed;
  if (RunFlags().SilentRecording.load()) return 5;
  return 1;
}

void BeatTest(SongModel& m) {
  const ProgramSettings& o = Settings();
  const double unit = m.BeatLength * m.BeatUnit;
  if (!(unit > 0)) return;  // no beat length yet: nothing to count
  if (m.SongPosition + o.MetrShift < m.NextBeatTime) return;
  const bool sync = StyleBarLinesSlot.Get().MidiSync();
  m.BeatFlag = !m.BeatFlag;
  if (m.BeatInBar < m.BeatsPerBar) {
    if (m.BeatInBar == 0 && sync) StyleBarLinesSlot.Get().RestartPattern(false);
    ++m.BeatInBar;
  } else {
    if (m.LocatorJumpPending) {
      m.LocatorJumpPending = false;
      LocatorCommandsSlot.Get().GotoLocator(m.LocatorJumpTarget, false);
      return;
    }
    m.BeatInBar = 1;
    ++m.BarCount;
    StyleBarLinesSlot.Get().EndSyncWait();
    if (sync) StyleBarLinesSlot.Get().RestartPattern(true);
    if (Ui().CountInBars != 0 && Ui().MetronomeButton == 0) {
      m.MetronomeOn = false;
    }
  }
  if (m.SongPosition - m.NextBeatTime < 100 - o.MetrShift) MetronomeClick();
  AdvanceNextBeat(m);
}

}  // namespace

int64_t TickTimeline::At(double fraction) const {
  return startNs == 0 ? 0 : startNs + std::llround(fraction * periodNs);
}

void SequencerTick(const TickTimeline& timeline) {
  midi::HeldEvents held;  // what the pass tells goes out once the mutex is released
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  if (m.SeekInProgress.load()) return;
  const double k = SpeedFactor();
  // The events of the period go out at their moments, through its tempo events, unless
  // the song ends, loops or stops in it: the end test then sends what it keeps.
  if (EndAt(m, PositionAfter(m, m.StepMs * k * (1 - m.PeriodDone)), PlaysAsPart()) == SongEnd::None) {
    while (SendDueBy(m, 1, k, timeline) == DueStep::Tempo) {
    }
  }
  m.SongPosition = PositionAfter(m, m.StepMs * k * (1 - m.PeriodDone));
  m.PeriodDone = 0;
  if (EndTest(m)) return;
  MessageDueTime due(timeline.At(1));
  SendEventsBefore(m, [&m] { return m.SongPosition; });
  BeatTest(m);
}

double DispatchEventsDueBy(double fraction, const TickTimeline& timeline) {
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  if (m.SeekInProgress.load() || !PlaybackTimerRunning()) return 1;
  fraction = std::clamp(fraction, 0.0, 1.0);
  const double k = SpeedFactor();
  const bool asPart = PlaysAsPart();
  // What the next tick will not send, as it ends, loops or stops the song instead, must
  // not go out early either; a tempo event on the way may move that end, so it is asked
  // again after each.
  DueStep step = DueStep::Tempo;
  while (step == DueStep::Tempo) {
    const double rest = m.StepMs * k * (1 - m.PeriodDone);
    if (!(rest > 0) || EndAt(m, PositionAfter(m, rest), asPart) != SongEnd::None) return 1;
    step = SendDueBy(m, fraction, k, timeline);
  }
  const double pace = m.StepMs * k * m.UnitsPerMs;
  const int32_t last = std::min(m.EventCount, kLastDispatchSlot);
  if (step != DueStep::Later || m.PlayIndex >= last || !(pace > 0)) return 1;
  const SongEvent& next = m.SongEventList[m.PlayIndex + 1];
  return std::clamp(m.PeriodDone + (next.EventTime - m.SongPosition) / pace, fraction, 1.0);
}

void SendMetronomeNote(bool accent) {
  const ProgramSettings& o = Settings();
  const uint8_t note = accent ? o.Metron2 : o.Metron1;
  const uint8_t velocity = accent ? o.MetronV2 : o.MetronV1;
  if (o.metmthd == 0) {
    SendMidiShortToPort(0x99, note, velocity, o.DeviceMetronomo, false);
    SendMidiShortToPort(0x99, note, 0, o.DeviceMetronomo, false);
  } else if (o.metmthd <= 3) {
    Synth().SendSoundFontMidi(0x99, note, velocity);
  }
}

void MetronomeClick() {
  SongModel& m = Song();
  const bool running = PlaybackTimerRunning();
  if (m.MetronomeOn && running) SendMetronomeNote(m.BeatInBar == 1);
  if (m.VisualMetronomeOn && running && m.BeatInBar >= 0 && m.BeatInBar <= 15) {
    m.BeatMarks[m.BeatInBar] = true;
  }
}

void SetMetronomeOn(bool on) {
  {
    std::lock_guard lock(EngineMutex());
    Song().MetronomeOn = on;
  }
  Ui().MetronomeButton = on ? 1 : 0;
  emit midi::Events().MetronomeSwitched(on);
}

}  // namespace tb
