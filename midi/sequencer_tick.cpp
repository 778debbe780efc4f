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
// again after each event, as a tempo event moves it. Returns the next event still to come,
// none once no further slot can be sent: slots past EventCount hold no events. With
// stopAtTempo, a tempo event is left for the tick and returned.
template <class Before>
const SongEvent* SendEventsBefore(SongModel& m, Before before, bool stopAtTempo = false) {
  const int32_t last = std::min(m.EventCount, kLastDispatchSlot);
  while (m.PlayIndex < last && !m.SeekInProgress.load(std::memory_order_relaxed)) {
    const SongEvent& next = m.SongEventList[m.PlayIndex + 1];
    if (!(next.EventTime < before())) return &next;
    if (stopAtTempo && IsMeta(next, 0x51)) return &next;
    ++m.PlayIndex;
    DispatchEvent(m.PlayIndex);
  }
  return nullptr;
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
  using midi::MidiEvents;
  const bool sync = Ui().StyleTempoSync;
  m.BeatFlag = !m.BeatFlag;
  if (m.BeatInBar < m.BeatsPerBar) {
    if (m.BeatInBar == 0 && sync) midi::Raise(&MidiEvents::StyleSyncCountersResetRequested);
    ++m.BeatInBar;
  } else {
    if (m.LocatorJumpPending) {
      m.LocatorJumpPending = false;
      LocatorCommandsSlot.Get().GotoLocator(m.LocatorJumpTarget, false);
      return;
    }
    m.BeatInBar = 1;
    ++m.BarCount;
    midi::Raise(&MidiEvents::StyleBarFlagClearRequested);
    if (sync) {
      midi::Raise(&MidiEvents::StyleSyncCountersResetRequested);
      midi::Raise(&MidiEvents::StyleNewBarFlagSetRequested);
    }
    if (Ui().CountInBars != 0 && Ui().MetronomeButton == 0) {
      m.MetronomeOn = false;
    }
  }
  if (m.SongPosition - m.NextBeatTime < 100 - o.MetrShift) MetronomeClick();
  AdvanceNextBeat(m);
}

}  // namespace

void SequencerTick() {
  midi::HeldEvents held;  // what the pass tells goes out once the mutex is released
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  if (m.SeekInProgress.load()) return;
  m.SongPosition = PositionAfter(m, m.StepMs * SpeedFactor());
  if (EndTest(m)) return;
  SendEventsBefore(m, [&m] { return m.SongPosition; });
  BeatTest(m);
}

double DispatchEventsDueBy(double fraction) {
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  if (m.SeekInProgress.load() || !PlaybackTimerRunning()) return 1;
  fraction = std::clamp(fraction, 0.0, 1.0);
  const double k = SpeedFactor();
  const bool asPart = PlaysAsPart();
  // How far the next tick moves the song; 0 when it ends, loops or stops the song instead of
  // sending, since what it will not send must not go out early either. A tempo event waits
  // for the tick, which moves the song through it at both paces; so does what follows it.
  const auto step = [&] {
    const double s = m.StepMs * m.UnitsPerMs * k;
    return s > 0 && EndAt(m, m.SongPosition + s, asPart) == SongEnd::None ? s : 0.0;
  };
  const SongEvent* next = SendEventsBefore(
      m,
      [&] {
        const double s = step();
        return s > 0 ? m.SongPosition + fraction * s : -std::numeric_limits<double>::infinity();
      },
      true);
  const double s = step();
  if (!next || !(s > 0) || IsMeta(*next, 0x51) || m.SeekInProgress.load()) return 1;
  return std::clamp((next->EventTime - m.SongPosition) / s, fraction, 1.0);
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

}  // namespace tb
