#include "sound/styles/style_player.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/synth_messages.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "platform/forms/forms.h"
#include "platform/midi/midi_out.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "sound/sound_events.h"
#include "sound/styles/style_table.h"

namespace tb {
namespace {

// Two styles: the one that plays and the one the UI reads beside it. gState's bit 0 names
// the one that plays; bit 1 says the other is ready, and the tick swaps it in at the next
// pattern start. Only the tick flips bit 0, and only while bit 1 is set, so the UI, once it
// has cleared bit 1, owns the other buffer until it sets it again.
// The event tables are constant-initialized to zeros, so they sit in untouched zero pages
// until a style is read into them; an empty style is there for the clock from the start.
// The rest stays out of them: GCC 12 drops the initializers of a constinit array of
// objects that hold a string.
constinit StyleEvents gEvents[2];
struct StyleBuffer {
  explicit StyleBuffer(StyleEvents& events) : Events(events) {}
  StyleEvents& Events;
  double TickFactor = 0;
  std::string Name;
  uint8_t BarBeats = 4;
};
StyleBuffer gBuffers[2] = {StyleBuffer(gEvents[0]), StyleBuffer(gEvents[1])};
std::atomic<int> gState{0};
constexpr int kReady = 2;

StyleBuffer& Playing() { return gBuffers[gState.load(std::memory_order_acquire) & 1]; }

StyleBuffer& BeginRead() {
  int s = gState.load(std::memory_order_acquire);
  while ((s & kReady) && !gState.compare_exchange_weak(s, s & 1, std::memory_order_acq_rel)) {
  }
  return gBuffers[1 - (s & 1)];
}

void TakeOver(const StyleBuffer& b) {
  StylePlayerState& s = StylePlayer();
  s.BarBeats = b.BarBeats;
  s.KitPending = true;
}

// The tick's swap at a pattern start; false when nothing waits.
bool SwapInReadyStyle() {
  int s = gState.load(std::memory_order_acquire);
  if (!(s & kReady) || !gState.compare_exchange_strong(s, (s & 1) ^ 1, std::memory_order_acq_rel)) return false;
  TakeOver(Playing());
  return true;
}

// The style ticks as the second tick of the MIDI engine's clock thread.
constexpr auto kStyleTick = timers::ClockThread::Tick::Second;

// The clock pass keeps the ticks on a grid of periods from the start, so that a late wake-up
// never slows the pattern down: each pass runs the ticks of the periods that have passed.
// A stall longer than this is not made up for.
constexpr int64_t kMaxCatchUpNs = 500'000'000;
std::atomic<int64_t> gArmNs{0};
std::atomic<int64_t> gPeriodsDone{0};
std::atomic<int32_t> gArmedPeriod{0};

// The grid starts at the next pass, whose tick is the first.
void ArmStyleClock(int32_t periodMs) {
  gArmedPeriod = periodMs;
  gPeriodsDone = 0;
  gArmNs = 0;
}

// A port plays a message when it gets it: in a clock pass the port messages wait here for
// their due moment, and the clock wakes for them. Only the thread of the passes holds them.
struct HeldMessage {
  uint8_t status, data1, data2;
  int64_t dueNs;
};
constexpr int kHeldSlots = 1024;
HeldMessage gHeld[kHeldSlots];
int gHeldFirst = 0, gHeldCount = 0;
thread_local int64_t tPassNs = 0;  // the moment of the pass under way, 0 outside one

void SendToPort(const HeldMessage& m) {
  MessageDueTime due(m.dueNs);
  SendMidiShort(m.status, m.data1, m.data2, false);
}

// Sends the held messages due by nowNs (all of them with the largest value); the moment the
// next one is due, else the largest value.
int64_t SendHeldDueBy(int64_t nowNs) {
  while (gHeldCount > 0 && gHeld[gHeldFirst].dueNs <= nowNs) {
    SendToPort(gHeld[gHeldFirst]);
    gHeldFirst = (gHeldFirst + 1) % kHeldSlots;
    --gHeldCount;
  }
  return gHeldCount > 0 ? gHeld[gHeldFirst].dueNs : std::numeric_limits<int64_t>::max();
}

void SendAllHeld() { SendHeldDueBy(std::numeric_limits<int64_t>::max()); }

// A stop starts no note: the held note-ons go unsent, the offs and the rest go now.
void SendHeldAtStop() {
  for (; gHeldCount > 0; --gHeldCount) {
    const HeldMessage& m = gHeld[gHeldFirst];
    if ((m.status & 0xF0) != 0x90 || m.data2 == 0) SendToPort(m);
    gHeldFirst = (gHeldFirst + 1) % kHeldSlots;
  }
}

QTimer*& UiTimer() {
  static QTimer* timer = nullptr;
  return timer;
}

int ClockMode() { return Settings().MTTASKMidiEngine; }

void StartClock() {
  const int period = StylePlayer().TimerPeriod;
  const int mode = ClockMode();
  if (mode == 0) {
    if (!UiTimer()) {
      UiTimer() = new QTimer;
      QObject::connect(UiTimer(), &QTimer::timeout, [] { StyleTick(MidiClockNs()); });
    }
    UiTimer()->start(period);
  } else if (mode >= 1 && mode <= 4 && !MidiClockThread().IsRunning(kStyleTick)) {
    MidiClockThread().Start(
        period,
        [] {
          RaiseClockThreadPriority();
          MidiClockThread().WakeAt(StyleClockPass(MidiClockNs()));
        },
        kStyleTick);
  }
}

void StopClock() {
  if (UiTimer()) UiTimer()->stop();
  MidiClockThread().Stop(kStyleTick);
  SendHeldAtStop();  // no pass runs any more
}

// What STOP_ does once the clock no longer ticks.
void FinishStop() {
  StylePlayerState& s = StylePlayer();
  if (Settings().SoundFonts) {
    Viz3od().SoundFonts().ClosePlayer(kSynthStreamA);
    s.SynthStreamReady = false;
  }
  s.Running = false;
  const SongSettings& song = CurrentSongSettings();
  if (song.StyleFlag && song.StyleBytes[0] == 255 && song.StyleBytes[1] == 255) emit sound::Events().DrumRestoreRequested();
  s.KitPending = false;
  emit sound::Events().StyleRunningChanged(false);
}

void Send(uint8_t status, uint8_t d1, uint8_t d2, int64_t dueNs) {
  if (Settings().SoundFonts) {
    SendSoundFontMidi(status, d1, d2, dueNs);
    if (RunFlags().MidiRecordingOn.load()) Recorder().RecordMidiEvent(status, d1, d2, "", "", 0, false);
    return;
  }
  const HeldMessage m{status, d1, d2, dueNs};
  if (tPassNs != 0 && gHeldCount < kHeldSlots && (gHeldCount > 0 || dueNs > tPassNs)) {
    gHeld[(gHeldFirst + gHeldCount) % kHeldSlots] = m;
    ++gHeldCount;
    return;
  }
  SendToPort(m);
}

void PlayStyleEvent(const StyleEvent& e, int64_t dueNs) {
  StylePlayerState& s = StylePlayer();
  const int section = s.Section;
  if (e.Status >= 0x90 && e.Status <= 0x99) {
    if (e.Status != 0x8F + section) return;
    const int v = e.Data2 == 0 ? 0 : std::clamp(e.Data2 + s.Dynamics.load(), 0, 127);
    Send(0x99, e.Data1, static_cast<uint8_t>(v), dueNs);
  } else if (e.Status >= 0x80 && e.Status <= 0x89) {
    if (e.Status == 0x7F + section) Send(0x89, e.Data1, 0, dueNs);
  } else if (e.Status == 0x9A) {
    if (s.PercOn) Send(0x99, e.Data1, e.Data2, dueNs);
  } else if (e.Status == 0x8A) {
    if (s.PercOn) Send(0x89, e.Data1, 0, dueNs);
  } else if (e.Status == 0xC0 && s.KitPending) {
    if (!Settings().SoundFonts) {
      std::lock_guard lock(EngineMutex());
      Channels().ChannelState[10].ChannelProgram = e.Data1;
    }
    Send(0xC9, e.Data1, 0, dueNs);
    s.KitPending = false;
  }
}

// The pattern start of StyleTick; false when the player stopped itself after an ending.
bool PatternStart() {
  StylePlayerState& s = StylePlayer();
  const bool midiSync = StylePlayer().MidiSync;
  if (s.FillCarry && !midiSync) {
    s.FillCarry = false;
    s.FillStarted = true;
  } else if (s.FillOn) {
    s.Section = s.Variation.load();
    s.FillOn = s.FillCarry = s.FillStarted = false;
  }
  if (s.IntroPlaying) {
    s.Section = s.Variation.load();
    s.IntroPlaying = false;
  }
  if (s.EndingPlaying) {
    s.EndingPlaying = s.EndingRequest = false;
    s.Section = s.Variation.load();
    // The tick stops its own clock and leaves the rest of the stop to the UI thread.
    if (UiTimer() && ClockMode() == 0) {
      UiTimer()->stop();
    } else {
      MidiClockThread().Stop(kStyleTick);
      SendAllHeld();
    }
    s.Running = false;
    forms::PostToUi(FinishStop);
    return false;
  }
  SwapInReadyStyle();
  if (midiSync && !PlaybackTimerRunning()) {
    s.BarSynced = false;
    // A song prepared for MIDI sync starts on this pattern start.
    forms::PostToUi([] {
      if (!PlaybackTimerRunning()) StartPlaybackTimer();
    });
  }
  s.Beat = 1;
  s.BeatLed = true;
  s.PendingChange = false;
  if (s.IntroRequest) {
    s.Section = 5;
    s.IntroPlaying = true;
    s.IntroRequest = false;
  } else if (s.EndingRequest) {
    s.Section = 7;
    s.EndingPlaying = true;
  }
  return true;
}

int SongBeatsPerBar() {
  static std::atomic<int> known{4};
  std::unique_lock lock(EngineMutex(), std::try_to_lock);
  if (lock.owns_lock()) known = Song().BeatsPerBar;
  return known;
}

// A restart the sequencer asked for: 1 at the song's first beat, 2 at a bar line. The style
// tick takes it at the start of its next pass, so that a pass under way never writes its
// position over the restart.
std::atomic<int> gRestart{0};

void TakeRestart() {
  const int restart = gRestart.exchange(0);
  if (restart == 0) return;
  StylePlayerState& s = StylePlayer();
  s.Position = 0;
  s.EventIndex = 0;
  if (restart == 2) s.BarSynced = true;
}

class PlayerBarLines : public StyleBarLines {
 public:
  void RestartPattern(bool barLine) override { gRestart = barLine ? 2 : 1; }
  void EndSyncWait() override { StylePlayer().StyleSyncWait = false; }
  bool MidiSync() const override { return StylePlayer().MidiSync; }
  int32_t Bpm() const override { return StylePlayer().Bpm; }
  bool Running() const override { return StylePlayer().Running; }
};

}  // namespace

void StylePlayerState::reset() {
  Position = 0;
  EventIndex = 0;
  BarBeats = 4;
  Beat = 1;
  Section = Variation = 1;
  PercOn = FillOn = FillCarry = FillStarted = IntroRequest = IntroPlaying = EndingRequest = EndingPlaying = false;
  Running = MidiSync = false;
  Bpm = 120;
  Dynamics = 0;
  PendingChange = BeatLed = KitPending = TempoLock = StyleSyncWait = BarSynced = SynthStreamReady = false;
  TimerPeriod = 10;
  StyleName.clear();
}

StylePlayerState& StylePlayer() {
  static StylePlayerState state;
  return state;
}

const StyleEvents& LoadedStyle() { return Playing().Events; }
int32_t StyleEventCount() { return Playing().Events.EventCount; }
int32_t StylePpqn() { return Playing().Events.Ppqn; }
int32_t StyleTimeSigNum() { return Playing().Events.TimeSigNum; }
int32_t StyleTimeSigDen() { return Playing().Events.TimeSigDen; }
bool StyleLongBar() { return StyleTimeSigNum() > StyleTimeSigDen(); }

namespace {

// Reads the file into the buffer beside the playing one; it plays at once when the player
// is stopped, else from the next pattern start.
void ReadBeside(const std::string& filename, int group, int slot, uint8_t myStyBars, int32_t myStyTempo,
                bool skipPcg) {
  StylePlayerState& s = StylePlayer();
  StyleBuffer& b = BeginRead();
  const bool inTable = group >= 0 && group < kStyleGroups && slot >= 0 && slot < kStyleSlots;
  const StyleEntry entry = inTable ? StyleTable()[group][slot] : StyleEntry{};
  b.BarBeats = static_cast<uint8_t>(std::clamp(TimeSigBeats(entry.TimeSig), 0, 255));
  b.Name = entry.Name;
  int32_t bpm = s.TempoLock ? 0 : entry.Tempo;
  if (myStyBars != 0) b.BarBeats = myStyBars;
  if (myStyTempo != 0) {
    bpm = myStyTempo;
    b.Name = GetFileNameFromPath(filename, false);
  }
  const StyleFileError error = ReadStyleEvents(filename, skipPcg, b.Events);
  if (error != StyleFileError::None) DialogBox().Query(StyleFileErrorText(error), "OK", "", 0);
  b.TickFactor = b.Events.Ppqn > 0 ? 60000.0 / b.Events.Ppqn : 0;
  if (bpm > 0) StylePlayer().Bpm = bpm;
  if (s.Running) {
    gState.store((gState.load() & 1) | kReady, std::memory_order_release);
  } else {
    gState.store(1 - (gState.load() & 1), std::memory_order_release);
    TakeOver(b);
    s.EventIndex = 0;
  }
  s.StyleName = b.Name;
}

}  // namespace

void Load_Style(const std::string& filename, int group, int slot, uint8_t myStyBars, int32_t myStyTempo,
                bool skipPcg) {
  ReadBeside(filename, group, slot, myStyBars, myStyTempo, skipPcg);
  const ProgramSettings& o = Settings();
  if (o.SoundFonts) {
    if (o.CustomEff) ApplySynthReverbChorus();
    if (o.drmeffmode == 1) {
      SendMidiShort(0xB9, 91, 0, false);
      SendMidiShort(0xB9, 93, 0, false);
    }
  }
  emit sound::Events().StyleLoaded();
}

void QueuePendingStyle(const std::string& filename, int group, int slot) {
  StylePlayer().PendingChange = true;
  Load_Style(filename, group, slot);
}

void ResumeStyle() {
  StylePlayerState& s = StylePlayer();
  if (Settings().SoundFonts && !s.SynthStreamReady) {
    if (Viz3od().SoundFonts().Open(kSynthStreamA, 44100, 16, 0, 16) == 0) s.SynthStreamReady = true;
  }
  s.Running = true;
  if (!MidiClockThread().IsRunning(kStyleTick)) ArmStyleClock(s.TimerPeriod);
  StartClock();
  emit sound::Events().StyleRunningChanged(true);
}

void START_() {
  gRestart = 0;
  StylePlayer().Position = 0;
  StylePlayer().EventIndex = 0;
  ResumeStyle();
}

void STOP_() {
  StopClock();
  FinishStop();
}

void StyleTick(int64_t nowNs) {
  StylePlayerState& s = StylePlayer();
  if (!s.Running) return;
  TakeRestart();
  if (s.Position == 0 && !PatternStart()) return;
  const StyleBuffer& b = Playing();
  const StyleEvents& ev = b.Events;
  const int32_t ppqn = ev.Ppqn;
  if (ppqn <= 0 || b.TickFactor <= 0) return;  // a refused file: silence
  const int period = s.TimerPeriod;
  if (MidiClockThread().IsRunning(kStyleTick) && MidiClockThread().Period(kStyleTick) != period)
    MidiClockThread().SetPeriod(period, kStyleTick);

  double position = s.Position;
  if (position >= s.Beat * ppqn) s.BeatLed = true;
  s.Beat = static_cast<uint8_t>(static_cast<int64_t>(std::nearbyint(position - 1)) / ppqn + 1);
  double step = period * StylePlayer().Bpm / b.TickFactor;
  if (RunFlags().SilentRecording.load()) step *= 5;
  const double from = position;
  position += step;
  s.Position = position;

  const bool barLocked = s.BarSynced && StylePlayer().MidiSync && PlaybackTimerRunning();
  const double songBar = barLocked ? SongBeatsPerBar() * ppqn : 0;
  int32_t index = s.EventIndex;
  while (index <= ev.EventCount && ev.Events[index].Tick < position) {
    const StyleEvent& e = ev.Events[index];
    const double fraction = std::clamp((e.Tick - from) / step, 0.0, 1.0);
    const int64_t due = nowNs > 0 ? nowNs + std::llround(fraction * period * 1e6) : 0;
    if (!barLocked || position <= songBar) PlayStyleEvent(e, due);
    ++index;
  }
  s.EventIndex = index;

  const bool longBar = ev.TimeSigNum > ev.TimeSigDen;
  const int barBeats = s.BarBeats;
  if (s.FillOn) {
    if (!s.FillStarted && !longBar && position >= (barBeats - 1) * ppqn)
      s.FillCarry = true;
    else
      s.FillStarted = true;
    if (position <= 3 * ppqn && longBar) s.FillCarry = true;
  }
  if (longBar && position >= barBeats * ppqn && s.FillCarry && s.FillOn) {
    s.Section = s.Variation.load();
    s.FillOn = s.FillCarry = false;
    s.Position = 0;
    s.EventIndex = 0;
  }
  if (s.EventIndex > ev.EventCount && !barLocked) {
    s.Position = 0;
    s.EventIndex = 0;
  }
}

int64_t StyleClockPass(int64_t nowNs) {
  const int32_t period = std::max<int32_t>(1, StylePlayer().TimerPeriod);
  if (period != gArmedPeriod.load()) ArmStyleClock(period);  // a new period: a new grid from now
  const int64_t periodNs = int64_t(period) * 1'000'000;
  if (gArmNs.load() == 0) gArmNs = nowNs - periodNs;
  const int64_t elapsed = (nowNs - gArmNs.load()) / periodNs;
  const int64_t done = gPeriodsDone.load();
  tPassNs = nowNs;
  if (elapsed > done) {
    gPeriodsDone = elapsed;
    const int64_t ticks = std::min(elapsed - done, kMaxCatchUpNs / periodNs + 1);
    for (int64_t i = elapsed - ticks + 1; i <= elapsed && StylePlayer().Running; ++i)
      StyleTick(gArmNs.load() + i * periodNs);
  }
  tPassNs = 0;
  return std::min(SendHeldDueBy(nowNs), gArmNs.load() + (gPeriodsDone.load() + 1) * periodNs);
}

void RegisterStyleBarLines() {
  static PlayerBarLines barLines;
  StyleBarLinesSlot.Set(&barLines);
}

}  // namespace tb
