#include "midi/sequencer_tick.h"

#include <algorithm>
#include <cmath>

#include "midi/beats_bars.h"
#include "midi/engine_links.h"
#include "midi/engine_options.h"
#include "midi/event_dispatch.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"

namespace tb {
namespace {

void EndSong(SongModel& m) {
  AllNotesOff();
  m.SongEndFlag = true;
  StopPlaybackTimer();
}

// True when the tick has nothing more to do after the end test.
bool EndTest(SongModel& m) {
  const double p = MidiOptions().RisTimer;
  const int32_t last = std::clamp(m.EventCount, 0, kEventSlots - 1);
  const double t = m.SongEventList[last].EventTime;
  TransportLink& tr = Transport();
  if (tr.CrossfadeRunning() || tr.SongEditorOpen() || tr.MidiSecondTrack()) {
    if (m.SongPosition > t) {
      StopPlaybackTimer();
      AllNotesOff();
      return true;
    }
    return false;
  }
  const int stop = m.StopAtLocator;
  const int32_t stopAt =
      stop >= 1 && stop <= 10 ? SongTextData().Params.SongLocator[stop].position : 0;
  if (stopAt > 0) {
    // A stop locator past the song's last event ends the song at its end.
    if (m.SongPosition > stopAt - p || m.SongPosition > t - p) {
      EndSong(m);
      return true;
    }
  } else if (m.SongPosition > t - p) {
    if (m.LoopSong && m.LoopEnabled) {
      tr.SeekSong(m.LoopStart, true, false);
    } else {
      StopPlaybackTimer();
      AllNotesOff();
      m.SongEndFlag = true;
    }
    return true;
  }
  if (m.TrackLocators) tr.TrackCurrentLocator(1);
  return false;
}

void BeatTest(SongModel& m) {
  const EngineOptions& o = MidiOptions();
  const double unit = m.BeatLength * m.BeatUnit;
  if (!(unit > 0)) return;  // no beat length yet: nothing to count
  if (m.SongPosition + o.MetrShift < m.NextBeatTime) return;
  StyleLink& style = Styles();
  m.BeatFlag = !m.BeatFlag;
  if (m.BeatInBar < m.BeatsPerBar) {
    if (m.BeatInBar == 0 && style.StyleTempoSync()) style.ResetSyncCounters();
    ++m.BeatInBar;
  } else {
    if (m.LocatorJumpPending) {
      m.LocatorJumpPending = false;
      Transport().GotoLocator(m.LocatorJumpTarget, false);
      return;
    }
    m.BeatInBar = 1;
    ++m.BarCount;
    style.ClearBarFlag();
    if (style.StyleTempoSync()) {
      style.ResetSyncCounters();
      style.SetNewBarFlag();
    }
    if (Transport().CountInBars() != 0 && Transport().MetronomeButtonValue() == 0) {
      m.MetronomeOn = false;
    }
  }
  if (m.SongPosition - m.NextBeatTime < 100 - o.MetrShift) MetronomeClick();
  AdvanceNextBeat(m);
}

}  // namespace

void SequencerTick() {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  if (m.SeekInProgress.load()) return;
  double k = 1;
  if (RunFlags().VideoCaptureRunning.load()) {
    k = Transport().VideoCaptureSpeed();
  } else if (RunFlags().SilentRecording.load()) {
    k = 5;
  }
  m.SongPosition += m.StepMs * m.UnitsPerMs * k;
  if (EndTest(m)) return;
  // Bounded by the song: slots past EventCount hold no events.
  const int32_t last = std::min(m.EventCount, kLastDispatchSlot);
  while (m.PlayIndex < last && !m.SeekInProgress.load(std::memory_order_relaxed) &&
         m.SongEventList[m.PlayIndex + 1].EventTime < m.SongPosition) {
    ++m.PlayIndex;
    DispatchEvent(m.PlayIndex);
  }
  BeatTest(m);
}

void MetronomeClick() {
  SongModel& m = Song();
  const EngineOptions& o = MidiOptions();
  const bool running = PlaybackTimerRunning();
  if (m.MetronomeOn && running) {
    const bool accent = m.BeatInBar == 1;
    const uint8_t note = accent ? o.Metron2 : o.Metron1;
    const uint8_t velocity = accent ? o.MetronV2 : o.MetronV1;
    if (o.metmthd == 0) {
      SendMidiShortToPort(0x99, note, velocity, o.DeviceMetronomo, false);
      SendMidiShortToPort(0x99, note, 0, o.DeviceMetronomo, false);
    } else if (o.metmthd <= 3) {
      Sounds().SendSoundFontMidi(0x99, note, velocity);
    }
  }
  if (m.VisualMetronomeOn && running && m.BeatInBar >= 0 && m.BeatInBar <= 15) {
    m.BeatMarks[m.BeatInBar] = true;
  }
}

}  // namespace tb
