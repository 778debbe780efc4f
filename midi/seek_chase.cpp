/*
 * Brings the engine to a new song position by running over the events before it, in one of three
 * ways. SeekSong keeps the last controller values in the shared Chase() tables and the channel
 * state, and SendChasedState sends them after the run. ChaseToTime sends them as it meets them,
 * going forward from the play index. JumpToTime restarts from the beginning and applies only tempo
 * events. The runs hold the engine mutex and set SeekInProgress to keep the tick idle; held events
 * reach displays and players once the mutex is free.
 */
#include "midi/seek_chase.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/ui_state.h"
#include "midi/beats_bars.h"
#include "midi/channel_resets.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/midi_recorder.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/second_drum_sysex.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using midi::MidiEvents;
using midi::Raise;

constexpr int32_t kSeekLastSlot = kEventSlots - 1;  // 199999

bool SynthOn() { return Settings().SoundFonts; }

// Bank selects and program changes go out at once, in song order, during the run.
bool NrpnNew() { return Settings().nrpnnew; }

// Rows of 17 let channels 1 to 16 index without subtracting 1: controller 7 on channel 10 is slot
// 129.
int Slot(int controller, int channel) { return controller * 17 + channel; }

// With seen false the value is stored but not marked, and SendChasedState, which goes by the
// marks, leaves it out.
void Keep(int controller, int channel, uint8_t value, bool seen = true) {
  ChaseTables& t = Chase();
  t.ChaseControllerValues[Slot(controller, channel)] = value;
  if (seen) t.ChaseControllerSeen[Slot(controller, channel)] = true;
}

bool Seen(int controller, int channel) {
  return Chase().ChaseControllerSeen[Slot(controller, channel)];
}

uint8_t Kept(int controller, int channel) {
  return Chase().ChaseControllerValues[Slot(controller, channel)];
}

void SendCc(int channel, uint8_t controller, uint8_t value) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + channel - 1), controller, value, false);
}

// Song volume through the channel fader and the master volume.
uint8_t ScaledVolume(int channel, uint8_t songVolume) {
  const ChannelEntry& c = Channels().ChannelState[channel];
  // A song volume of 100 at fader 80 and master 50 gives 40. Results above 127 are cut to 127, the
  // largest MIDI data byte.
  const double v = songVolume * c.ChannelVolumePercent / 100.0 * Song().MasterMidiVolume / 100.0;
  return static_cast<uint8_t>(std::min(127.0, std::floor(v)));
}

// The tempo table is read in step with the tempo events: after a restart the first event takes
// entry 0, the next entry 1, so handling an event twice would shift the tempos after it. An index
// outside the playable range leaves the tempo as it is.
void ApplyTempoEntry(SongModel& m) {
  if (m.TempoIndex < 0 || m.TempoIndex >= kTempoPlayable) return;
  m.SongBpm = m.TempoBpm[m.TempoIndex];
  m.BeatLength = m.TempoQuarter[m.TempoIndex];
  ++m.TempoIndex;
  // At 120 BPM and 480 ticks a quarter this gives 0.96 units per ms.
  if (Settings().mticks) m.UnitsPerMs = m.SongBpm * m.Ppqn / 60000.0;
}

void SecondDrumChannelRule(const std::string& bytes) {
  const uint8_t channel = SecondDrumChannelOf(bytes);
  if (!channel) return;
  Song().SecondDrumChannel = channel;
  if (SynthOn()) Synth().SetSynthDrumChannel(channel, 1);
}

void ChaseSysEx(const std::string& bytes) {
  // Only the sending is held back for a reset; the drum rule below sees the message either way.
  if (!(Settings().ignorereset && IsResetSysEx(bytes))) SendSysExBytes(bytes);
  SecondDrumChannelRule(bytes);
}

// Remaps a program; sends the user sound and the new bank as the remap asks. Returns the result.
int RemapChannelProgram(int channel, int program) {
  ChannelEntry& c = Channels().ChannelState[channel];
  const auto [result, bank] = Sounds().RemapProgram(program, c.BankMsb, channel == 10);
  // Compared before BankMsb is overwritten below. A result of 128 or more stands for a user sound,
  // sent here with numbers from 1 up (128 gives 1); for a lower result the program change itself
  // is left to the callers.
  if (result != program || bank != c.BankMsb) {
    c.ProgramRemapped = true;
    if (result >= 128) Sounds().SendUserSound(channel, result - 127);
  }
  if (bank != c.BankMsb) {
    c.BankMsb = static_cast<uint8_t>(bank);
    SendCc(channel, 0, c.BankMsb);
  }
  c.ChannelProgram = result;
  return result;
}

void AutoMfx(int channel, int program) {
  ChannelEntry& c = Channels().ChannelState[channel];
  if (c.MfxLock || channel == 10 || !SynthOn() || !Settings().mfxAuto) return;
  c.MfxPreset = static_cast<uint8_t>(Synth().AutoMfxPreset(program, c.BankMsb));
  Synth().ApplyChannelMfx(channel - 1, c.MfxPreset);
}

// One beat on; after the bar's last beat, the first of the next bar.
void StepBeat(SongModel& m) {
  if (m.BeatInBar < m.BeatsPerBar) {
    ++m.BeatInBar;
  } else {
    m.BeatInBar = 1;
    ++m.BarCount;
  }
}

// SeekSong counts a beat on an event at the next beat time and carries the fraction.
void CountBeatsSeek(SongModel& m, int32_t time) {
  if (time < m.NextBeatTime) return;
  AdvanceNextBeat(m);
  StepBeat(m);
}

// The chase and the jump count only past the beat time and round it.
void CountBeatsChase(SongModel& m, int32_t time) {
  if (time <= m.NextBeatTime) return;
  m.NextBeatTime = static_cast<int32_t>(std::lround(m.NextBeatTime + m.BeatLength * m.BeatUnit));
  StepBeat(m);
}

void RestartCounters(SongModel& m) {
  m.PlayIndex = 0;
  m.TempoIndex = 0;
  m.BeatLength = m.TempoQuarter[0];
  m.NextBeatTime = 0;
  // Zero, so that the first counted beat makes it 1 while BarCount stays 0.
  m.BeatInBar = 0;
  m.BarCount = 0;
  m.SongBpm = m.TempoBpm[0];
}

// The position is taken now; the players move once the engine mutex is released, as the
// held events go out.
void SeekOtherPlayers(int32_t position) {
  const int32_t ms = UnitsToMs(position);
  // ms is captured by value because this runs after SeekOtherPlayers has returned.
  midi::RaiseHeld([ms] {
    AudioPlayerSide& a = AudioSide();
    if (a.SecondTrackOn()) a.SeekSecondTrack(ms);
    if (SongFacts().LinkedVideo() && Settings().hvidsync) emit midi::Events().VideoSeekRequested(ms);
  });
}

void RefillScreenLines() {
  KaraokeLyrics& k = Lyrics();
  k.SlotRedraw.fill(true);
  const int32_t line = k.CurrentLine;
  for (int i = 0; i < 3; ++i) k.SlotLineText[(line + i) % 4] = k.Line(line + i);
  for (int i = 0; i < 4; ++i) k.SlotSungText[i].clear();
  if (Ui().SongbookMode) Raise(&MidiEvents::MusicStandColorsResetRequested);
}

void ClearKaraokeState() {
  Raise(&MidiEvents::DisplayTimerIndexClearRequested);
  ClearLyricSlots();
  Lyrics().CurrentLine = 0;
  Raise(&MidiEvents::KaraokeLineFlagsClearRequested);
  Chords().CurrentChord = 0;
  Raise(&MidiEvents::DisplayCountersClearRequested);
}

// The last slot a run may read: the song's events, never past the run's own limit.
int32_t RunEnd(int32_t limit) { return std::clamp(Song().EventCount, 0, limit); }

// A negative position is taken as 0 without wrapping.
int32_t NonNegative(int32_t position) { return std::max<int32_t>(position, 0); }

// The event at the play index as a run reads it: its channel 1 to 16, its kind of message
// and that channel's state.
struct RunEvent {
  // The references reach the live song and channel state, so writing to c changes the channel at
  // once. k and c come from the low status nibble even for SysEx, where 0xF0 gives channel 1, so
  // they have meaning only for channel messages.
  SongModel& m;
  const SongEvent& e;
  const ProgramSettings& o;
  int k;
  uint8_t kind;
  ChannelEntry& c;
};

RunEvent EventAtPlayIndex() {
  SongModel& m = Song();
  const SongEvent& e = m.SongEventList[m.PlayIndex];
  const int k = (e.EventStatus & 0x0F) + 1;
  return {m, e, Settings(), k, static_cast<uint8_t>(e.EventStatus & 0xF0), Channels().ChannelState[k]};
}

// The chase and the jump begin: the lyrics are drawn whole again, the tick keeps off until
// the run ends, a negative position is taken as 0.
SongModel& BeginRun(int32_t& position) {
  SongModel& m = Song();
  Chase().KaraokeFullRedraw = true;
  // Nothing in the run itself clears this again; the calling function does so when it is done.
  m.SeekInProgress = true;
  position = NonNegative(position);
  return m;
}

// The chase and the jump: every event before position goes through handle, the beats counted
// as they pass.
template <typename Handle>
void RunEventsBefore(SongModel& m, int32_t position, Handle handle) {
  const int32_t end = RunEnd(kLastDispatchSlot);
  // PlayIndex is the last event dealt with and the test looks one ahead, so an event exactly at
  // position is left to be played. With events at 0, 480 and 960 and position 960, the run ends on
  // the one at 480.
  while (m.PlayIndex < end && m.SongEventList[m.PlayIndex + 1].EventTime < position) {
    ++m.PlayIndex;
    // Comes before the beat count, so that a tempo event already sets the length of the beat
    // counted on it.
    handle();
    CountBeatsChase(m, m.SongEventList[m.PlayIndex].EventTime);
  }
}

}  // namespace

// At 0.96 units per ms, 960 units give 1000 ms. A rate of zero or less returns the position
// unchanged, which avoids the division.
int32_t UnitsToMs(int32_t position) {
  const double upm = Song().UnitsPerMs;
  return static_cast<int32_t>(std::lround(upm > 0 ? position / upm : position));
}

void OpenSongCdgFile() {
  const std::string& path = LoadState().CurrentSongPath;
  // Swaps the last three characters, as in song.mid to song.cdg; a shorter path raises nothing.
  if (path.size() >= 3) Raise(&MidiEvents::CdgFileOpenRequested, path.substr(0, path.size() - 3) + "cdg");
}

ChaseTables& Chase() {
  static ChaseTables tables;
  return tables;
}

// Stores what the event at the play index changes, so that a long run ends with one message per
// kept controller instead of a flood. SysEx, controllers without a case below and, with nrpnnew,
// banks and programs go out at once. Events for a locked setting are dropped.
void CollectChaseEvent(bool quiet) {
  const auto [m, e, o, k, kind, c] = EventAtPlayIndex();
  if (kind == 0xB0) {
    const uint8_t cc = e.EventData1, v = e.EventData2;
    switch (cc) {
      case 0:
      case 32:
        if (c.BankMsbFixed || c.ProgramLock) return;
        Keep(cc, k, v);
        if (NrpnNew()) SendMidiShort(e.EventStatus, cc, v, false);
        (cc == 0 ? c.BankMsb : c.BankLsb) = v;
        return;
      case 1: case 8: case 11: case 64: case 65: case 66: case 84: case 94:
      case 120: case 121: case 123:
        Keep(cc, k, v);
        return;
      case 7:
        // Stored unscaled; SendChasedState applies the fader and the master volume.
        c.ChannelVolume = v;
        Keep(cc, k, v);
        return;
      case 10:
        if (c.PanLock) return;
        c.ChannelPan = v;
        Keep(cc, k, v);
        return;
      case 85:
        if (c.Controller85Lock) return;
        c.Controller85 = v;
        Keep(cc, k, v);
        return;
      case 91:
      case 93: {
        if (cc == 91 ? c.ReverbLock : c.ChorusLock) return;
        (cc == 91 ? c.ReverbSend : c.ChorusSend) = v;
        // The drum effects of the synth stay as the drum mode sets them.
        const bool drumEffects = k == 10 && SynthOn() && o.drmeffmode;
        Keep(cc, k, v, !drumEffects);
        return;
      }
      default:
        // Not marked as seen, since this controller is sent right here or not at all. The bound
        // keeps the write inside the table.
        if (cc < kChaseControllers) Keep(cc, k, v, false);
        if (!quiet && !o.SelMidiCTRL) SendMidiShort(e.EventStatus, cc, v, false);
        return;
    }
  }
  if (kind == 0xE0) {
    Chase().ChasePitchBendSeen[k] = true;
    Chase().PitchBendLsb[k] = e.EventData1;
    Chase().PitchBendMsb[k] = e.EventData2;
    return;
  }
  if (kind == 0xC0) {
    if (c.ProgramLock) return;
    const int result = RemapChannelProgram(k, e.EventData1);
    // From 128 up the user sound has already gone out in RemapChannelProgram.
    if (NrpnNew() && result < 128) {
      ApplyFixedBanks();
      SendMidiShort(e.EventStatus, static_cast<uint8_t>(result), 0, false);
    }
    return;
  }
  if (e.EventStatus == 0xF0) {
    ChaseSysEx(e.sTesto);
    return;
  }
  if (IsMeta(e, 0x51)) {
    ApplyTempoEntry(m);
    const bool recording = RunFlags().MidiRecordingOn.load();
    if (recording) Recorder().RecordTempo();
    // Scales the clock step to the other tempo: 90 against a song tempo of 120 gives a ratio of
    // 0.75. The test for a song tempo above 0 protects the division.
    if (StyleBarLinesSlot.Get().MidiSync() && m.SongBpm > 0) {
      m.TempoRatio = StyleBarLinesSlot.Get().Bpm() / m.SongBpm;
      m.StepMs = ClockPeriodMs() * m.TempoRatio;
    }
    if (recording) Recorder().RecordTimeSignature();
  }
}

// Sends the outcome of the run for channels 1 to 16. Bank selects come before the program change,
// which makes them take effect, and controller 121 comes before the other controllers, because it
// resets controllers and would undo them. The special cases of channel 10 concern only its sound;
// its controllers are sent like the others.
void SendChasedState() {
  const ProgramSettings& o = Settings();
  const bool styleBusy = StylePlayerRunning() || Ui().DrummerPanelShown;
  if (Ui().DrummerPanelShown) Channels().ChannelState[10].ProgramLock = true;
  for (int k = 1; k <= 16; ++k) {
    ChannelEntry& c = Channels().ChannelState[k];
    const auto status = [k](uint8_t base) { return static_cast<uint8_t>(base + k - 1); };
    if (k == 10 && styleBusy) {
      // The style player owns the drum sound.
    } else if (k == 10 && o.XlightDrm) {
      MapDrumKitFamily(c.ChannelProgram);
    } else {
      bool sendProgram = true;
      if (NrpnNew()) {
        // The run has already sent banks and programs except on locked channels, whose own sound
        // is sent here.
        sendProgram = c.ProgramLock;
        if (sendProgram) {
          SendCc(k, 0, c.BankMsb);
          SendCc(k, 32, c.BankLsb);
        }
      } else {
        if (Seen(0, k)) SendCc(k, 0, c.BankMsb = Kept(0, k));
        if (Seen(32, k)) SendCc(k, 32, c.BankLsb = Kept(32, k));
      }
      // Leaves out user sounds, numbered from 128, and a negative program, neither of which fits a
      // program change.
      if (sendProgram && c.ChannelProgram >= 0 && c.ChannelProgram < 128) {
        ApplyFixedBanks();
        SendMidiShort(status(0xC0), static_cast<uint8_t>(c.ChannelProgram), 0, false);
      }
      if (SynthOn()) {
        if (!o.mfxAuto) {
          Synth().ApplyChannelMfx(k - 1, c.MfxPreset);
        } else if (!c.MfxLock) {
          c.MfxPreset = k == 10 ? 0 : static_cast<uint8_t>(Synth().AutoMfxPreset(c.ChannelProgram, c.BankMsb));
          Synth().ApplyChannelMfx(k - 1, c.MfxPreset);
        }
      }
    }
    if (Seen(121, k)) SendCc(k, 121, Kept(121, k));
    if (Seen(7, k)) SendCc(k, 7, ScaledVolume(k, c.ChannelVolume));
    if (Seen(10, k)) SendCc(k, 10, c.ChannelPan);
    if (Seen(93, k)) SendCc(k, 93, c.ChorusSend);
    if (Seen(91, k)) SendCc(k, 91, c.ReverbSend);
    for (uint8_t cc : {1, 11, 8, 64, 65, 66})
      if (Seen(cc, k)) SendCc(k, cc, Kept(cc, k));
    if (Chase().ChasePitchBendSeen[k])
      SendMidiShort(status(0xE0), Chase().PitchBendLsb[k], Chase().PitchBendMsb[k], false);
    // The run never marks controller 85 on a channel that locks it, so the lock is tested as well
    // to get the stored value sent.
    if ((Seen(85, k) || c.Controller85Lock) && o.mfxDelay) SendCc(k, 85, c.Controller85);
    for (uint8_t cc : {84, 94, 120, 123})
      if (Seen(cc, k)) SendCc(k, cc, Kept(cc, k));
  }
}

void SeekSong(int32_t position, bool quietControllers, bool fromStart) {
  midi::HeldEvents held;  // the displays hear of the seek once the mutex is released
  // Has to be declared after held: locals are destroyed in reverse order, so the mutex is released
  // first and the held events go out after it.
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  ChaseTables& t = Chase();
  try {
    // Clearing the marks is enough, as values left from an earlier run are not read without them.
    t.ChaseControllerSeen.fill(false);
    t.ChasePitchBendSeen.fill(false);
    for (int k = 1; k <= 16; ++k) Channels().ChannelState[k].ProgramRemapped = false;
    t.KaraokeFullRedraw = true;
    m.SeekInProgress = true;
    // Nothing of the old place may sound at the new one.
    DropPendingSynthMessages();
    m.PeriodDone = 0;
    position = NonNegative(position);
    if (position == 0) m.SongPosition = 0;
    Raise(&MidiEvents::MelodyNoteCounterClearRequested);
    ReleaseAllNotes();
    const int32_t at = std::clamp(m.PlayIndex, 0, kSeekLastSlot);
    // Going forward, the run continues from the play index and reads only the events in between. A
    // target at or before the current event needs tempo, beats and controllers rebuilt from the
    // start: with the current event at 1920, a seek to 960 restarts and one to 3840 goes on.
    if (m.SongEventList[at].EventTime >= position || fromStart) RestartCounters(m);
    ClearKaraokeState();
    SeekOtherPlayers(position);
    SetRecordSeekTarget(position);
    const int32_t end = RunEnd(kSeekLastSlot);
    while (m.PlayIndex < end && m.SongEventList[m.PlayIndex + 1].EventTime < position) {
      ++m.PlayIndex;
      const bool panel = Ui().DrummerPanelShown;
      // With this lock set, CollectChaseEvent skips the song's banks and programs for channel 10.
      if (panel) Channels().ChannelState[10].ProgramLock = true;
      CollectChaseEvent(quietControllers || panel);
      CountBeatsSeek(m, m.SongEventList[m.PlayIndex].EventTime);
    }
    // The target itself, since the last event read lies before it.
    m.SongPosition = position;
    SendChasedState();
    RefillScreenLines();
  } catch (...) {
    // The song stays where the run got to; the tick must not stay blocked.
  }
  m.SeekInProgress = false;
}

// Applies the event at the play index and sends it at once, so nothing has to be sent after the
// run. Notes match no branch and stay silent.
void ChaseEventNow() {
  const auto [m, e, o, k, kind, c] = EventAtPlayIndex();
  const uint8_t cc = e.EventData1, v = e.EventData2;
  if (kind == 0xB0) {
    switch (cc) {
      case 0:
      case 32:
        if ((cc == 0 ? c.BankMsbFixed : c.BankLsbFixed) || c.ProgramLock) return;
        (cc == 0 ? c.BankMsb : c.BankLsb) = v;
        // Cases that break share the send below the switch; those that return have sent their own
        // message or hold the event back.
        break;
      case 1: case 8: case 64: case 65: case 66: case 78:
        break;
      case 7:
        c.ChannelVolume = v;
        SendMidiShort(e.EventStatus, cc, ScaledVolume(k, v), false);
        return;
      case 10:
        if (c.PanLock) return;
        c.ChannelPan = v;
        break;
      case 71: c.Timbre = v; break;
      case 72: c.ReleaseTime = v; break;
      case 73: c.AttackTime = v; break;
      case 74: c.Cutoff = v; break;
      case 75: c.DecayTime = v; break;
      case 76: c.VibratoRate = v; break;
      case 77: c.VibratoDepth = v; break;
      case 85:
        if (c.Controller85Lock) return;
        // Stored even when mfxDelay is off and nothing is sent.
        c.Controller85 = v;
        if (!o.mfxDelay) return;
        break;
      case 91:
        if (c.ReverbLock) return;
        c.ReverbSend = v;
        break;
      case 93:
        if (c.ChorusLock) return;
        c.ChorusSend = v;
        break;
      default:
        if (o.SelMidiCTRL) return;
        break;
    }
    SendMidiShort(e.EventStatus, cc, v, false);
    return;
  }
  if (kind == 0xC0) {
    if (c.ProgramLock) return;
    AutoMfx(k, cc);
    if (k == 10 && o.XlightDrm) {
      MapDrumKitFamily(cc);
      return;
    }
    const int result = RemapChannelProgram(k, cc);
    // The remap may have changed program and bank, so the automatic preset is chosen again from
    // the result.
    AutoMfx(k, result);
    ApplyFixedBanks();
    if (result < 128) SendMidiShort(e.EventStatus, static_cast<uint8_t>(result), v, false);
    return;
  }
  if (kind == 0xD0 || kind == 0xE0) {
    if (!o.LightEvent) SendMidiShort(e.EventStatus, cc, v, false);
    return;
  }
  if (e.EventStatus == 0xF0) {
    ChaseSysEx(e.sTesto);
    return;
  }
  if (IsMeta(e, 0x51)) ApplyTempoEntry(m);
}

// Runs forward from the play index without restarting the counters, so events already passed are
// not read again and a position behind it makes the run handle nothing. A position after the last
// event resets the player instead.
void ChaseToTime(int32_t position) {
  midi::HeldEvents held;
  // A unique_lock, because the mutex has to be given up early when the position lies past the last
  // event.
  std::unique_lock lock(EngineMutex());
  SongModel& m = BeginRun(position);
  Raise(&MidiEvents::DisplayCountersClearRequested);
  ResetChannelActivity();
  const int32_t last = std::clamp(m.EventCount, 0, kSeekLastSlot);
  if (m.SongEventList[last].EventTime < position) {
    // The clock stops outside the mutex, which a waiting tick would never get; the tick
    // stays idle meanwhile, as the seek is still in progress.
    lock.unlock();
    ResetPlayer();
    return;
  }
  m.SongPosition = position;
  AllNotesOff();
  SeekOtherPlayers(position);
  RunEventsBefore(m, position, [] { ChaseEventNow(); });
  if (Chords().ChordCount > 1) Raise(&MidiEvents::ChordLineCatchUpRequested);
  m.SeekInProgress = false;
}

// Rebuilds beats, bars and tempo from the start of the song without sending controllers, programs
// or SysEx of the passed events, so the channels keep the sound they had.
void JumpToTime(int32_t position) {
  midi::HeldEvents held;
  std::lock_guard lock(EngineMutex());
  SongModel& m = BeginRun(position);
  Raise(&MidiEvents::MelodyNoteCounterClearRequested);
  AllNotesOff();
  ClearKaraokeState();
  RestartCounters(m);
  SeekOtherPlayers(position);
  RunEventsBefore(m, position, [&m] {
    if (IsMeta(m.SongEventList[m.PlayIndex], 0x51)) ApplyTempoEntry(m);
  });
  m.SongPosition = position;
  if (LoadState().CdgFound) OpenSongCdgFile();
  m.SeekInProgress = false;
  RefillScreenLines();
}

}  // namespace tb
