/*
 * Turns one stored song event into output messages. DispatchEvent reads the slot, caps both data
 * bytes at 127 and picks a handler by status: notes, drums, programs, controllers, SysEx or meta
 * events. The handlers read the settings and keep the channel tables in step with what they send.
 * A note-on stores the key it used in NoteOnKey, so the matching note-off still finds it after a
 * transpose or map change. Channels count from 1 in the tables, so status nibble 9 is entry 10.
 */
#include "midi/event_dispatch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/second_drum_sysex.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Velocity offset and limiting, shared by melodic and drum note-ons.
int OffsetAndLimit(int v, const ChannelEntry& c) {
  const ProgramSettings& o = Settings();
  // An offset of 64 is neutral. Velocity 100 with offset 40 becomes 76, and 30 with offset 30
  // would be -4 and becomes 0. An incoming 0 stays 0 even when a large offset would lift it.
  if (v + c.VelocityOffset - 64 < 1) {
    v = 0;
  } else if (v != 0) {
    v = v + c.VelocityOffset - 64;
    if (v >= 128) v = 127;
  }
  // The lower limit skips 0, or a silent note-on would start a note. With limits 50 and 100,
  // velocity 10 becomes 50 and 120 becomes 100.
  if (o.midiComp) {
    if (v != 0 && v < o.midiCompM) v = o.midiCompM;
    if (v > o.midiCompm) v = o.midiCompm;
  }
  return v;
}

void UpdatePeak(const ChannelEntry& c, int v) {
  SongModel& m = Song();
  if (v > m.PeakLevel.load(std::memory_order_relaxed)) {
    m.PeakLevel = static_cast<uint8_t>(std::floor(c.ChannelVolumePercent / 100.0 * v));
  }
}

bool StyleOwnsDrums() { return StylePlayerRunning(); }

bool EngineOn() { return Settings().SoundFonts; }

// The note a channel message plays: the untransposed note of a no-transpose or second
// drum channel, else the transposed key limited to 0..127.
bool NoteFor(int ch, int d1, int& note) {
  const SongModel& m = Song();
  const ChannelEntry& c = Channels().ChannelState[ch];
  if (c.NoTranspose || ch == m.SecondDrumChannel) {
    // The channel's own key shift still applies: key 36 with shift 2 plays 38 even while the song
    // is transposed by 5.
    note = d1 + c.KeyShift;
    const int slot = note + kNoteSlotOffset;
    return slot >= 0 && slot < kNoteSlots;  // outside the table the event is dropped
  }
  // Key 120 transposed by 12 would be 132 and plays 127, so several keys can end up on one note.
  note = std::clamp(d1 + m.Transpose + c.KeyShift, 0, 127);
  return true;
}

void Record(uint8_t s, uint8_t d1, uint8_t d2, const std::string& text) {
  if (!RunFlags().MidiRecordingOn.load()) return;
  Recorder().RecordMidiEvent(s, d1, d2, "", text, 0, false);
}

void NoteOff(uint8_t s, uint8_t d1, uint8_t d2) {
  const int ch = (s & 0x0F) + 1;
  ChannelTables& t = Channels();
  ChannelEntry& c = t.ChannelState[ch];
  c.ChannelActivity = false;
  int note = 0;
  // A reference into the table, so writing -1 through it frees the key. If key 60 went out as 60
  // and the transposition then moved to 2, the release still goes to 60, not 62.
  int16_t& owner = t.NoteOnKey[ch][d1 & 0x7F];
  if (owner >= 0) {
    note = owner;  // the key its note-on went out on
  } else if (!NoteFor(ch, d1, note)) {
    return;
  }
  // A note that sounds is released even on a muted channel, or it would hang.
  if (c.ChannelMute && !t.Sounding(ch, note)) return;
  // With MidiOptimize on, the release is a note-on of velocity 0, so status 0x83 leaves as 0x93.
  // Otherwise the original status and release velocity are kept.
  if (Settings().MidiOptimize) {
    SendMidiShort(static_cast<uint8_t>(0x90 + ch - 1), static_cast<uint8_t>(note), 0, false);
  } else {
    SendMidiShort(s, static_cast<uint8_t>(note), d2, false);
  }
  t.SetSounding(ch, note, false);
  owner = -1;
}

void NoteOn(uint8_t s, uint8_t d1, uint8_t d2) {
  const int ch = (s & 0x0F) + 1;
  ChannelTables& t = Channels();
  ChannelEntry& c = t.ChannelState[ch];
  c.ChannelActivity = true;
  if (c.ChannelMute) return;
  const double scaled = d2 * c.VelocityScale;
  // The negated comparison also drops NaN, which must not reach the integer conversion. A product
  // of 300 drops the event, while 128 to 255 is capped at 127 below.
  if (scaled > 255 || !(scaled >= 0)) return;  // the velocity arithmetic overflows
  int v = static_cast<int>(std::floor(scaled));
  if (v >= 128) v = 127;
  v = OffsetAndLimit(v, c);
  int16_t& owner = t.NoteOnKey[ch][d1 & 0x7F];
  int note = 0;
  // The velocity can be 0 in the event itself or because the offset pushed it down; both take this
  // path.
  if (v == 0 && owner >= 0) {
    note = owner;  // a silent note-on ends the note that sounds
  } else if (!NoteFor(ch, d1, note)) {
    return;
  }
  SendMidiShort(s, static_cast<uint8_t>(note), static_cast<uint8_t>(v), false);
  if (v != 0) {
    t.SetSounding(ch, note, true);
    owner = static_cast<int16_t>(note);
  } else {
    t.SetSounding(ch, note, false);
    c.ChannelActivity = false;
    owner = -1;
  }
  UpdatePeak(c, v);
  if (v != 0) c.LastVelocity = static_cast<uint8_t>(v);
}

void DrumNoteOff(uint8_t d1, uint8_t d2) {
  ChannelTables& t = Channels();
  if (t.ChannelState[10].ChannelMute || StyleOwnsDrums()) return;
  int16_t& owner = t.NoteOnKey[10][d1 & 0x7F];
  // The kit note stored at the note-on wins over the current DrumMap. Sounding and NoteOnKey hold
  // kit notes; only the sent byte goes through KitNoteMap. With 36 mapped to kit 35 and 35 to 40,
  // the tables mark 35 and the output gets 40.
  const int kit = owner >= 0 ? owner : t.DrumMap[d1 & 0x7F];
  const int n = t.KitNoteMap[kit & 0x7F];
  t.SetSounding(10, kit, false);
  owner = -1;
  if (Settings().MidiOptimize) {
    SendMidiShort(0x99, static_cast<uint8_t>(n), 0, false);
  } else {
    SendMidiShort(0x89, static_cast<uint8_t>(n), d2, false);
  }
}

void DrumNoteOn(uint8_t d1, uint8_t d2) {
  ChannelTables& t = Channels();
  ChannelEntry& c = t.ChannelState[10];
  c.ChannelActivity = true;
  if (c.ChannelMute || StyleOwnsDrums()) return;
  const int note = d1 & 0x7F;
  // DrumNoteVolume is a percentage indexed by the incoming note, before DrumMap is applied.
  const double product = d2 * c.VelocityScale * t.DrumNoteVolume[note] / 100.0;
  if (product > 255 || !(product >= 0)) return;
  int v = static_cast<int>(std::nearbyint(product));  // halves to even
  const int kit = t.DrumMap[note] & 0x7F;
  // A program above 127 is a user kit, which adds a second percentage, this one indexed by the kit
  // note.
  if (c.ChannelProgram > 127) {
    v = static_cast<int>(std::nearbyint(t.UserKitVolume[kit] / 100.0 * v));
    if (v >= 128) v = 127;
  }
  v = OffsetAndLimit(v, c);
  // Stored before the part switch acts, so a part switched off still leaves the velocity it would
  // have had.
  if (v != 0) c.LastVelocity = static_cast<uint8_t>(v);
  v = v * t.DrumPartSwitch[DrumPartClass(kit)];
  if (v >= 128) v = 127;
  t.DrumHit[note] = 255;
  const int n = t.KitNoteMap[kit];
  // Ends the earlier stroke of the same kit note before striking it again.
  if (t.Sounding(10, kit)) SendMidiShort(0x99, static_cast<uint8_t>(n), 0, false);
  SendMidiShort(0x99, static_cast<uint8_t>(n), static_cast<uint8_t>(v), false);
  c.ChannelActivity = true;
  t.SetSounding(10, kit, true);
  t.NoteOnKey[10][note] = static_cast<int16_t>(kit);
  UpdatePeak(c, v);
  if (v == 0) c.ChannelActivity = false;
}

void ProgramChange(uint8_t s, uint8_t d1, uint8_t d2) {
  const int ch = (s & 0x0F) + 1;
  const bool drum = s == 0xC9;
  if (drum && StyleOwnsDrums()) return;
  ChannelEntry& c = Channels().ChannelState[ch];
  if (c.ProgramLock) return;
  // In this mode the kit mapping replaces the whole path below: no remap, bank change or effect
  // preset.
  if (drum && Settings().XlightDrm) {
    MapDrumKitFamily(d1);
    return;
  }
  const auto [p, b] = Sounds().RemapProgram(d1, c.BankMsb, drum);
  if (p != d1 || b != c.BankMsb) {
    c.ProgramRemapped = true;
    // User sounds count from 1 while their programs start at 128, so program 130 is user sound 3.
    if (p >= 128) Sounds().SendUserSound(ch, p - 127);
  }
  // The bank must go out before the program change, because a receiver applies a bank select only
  // with the next program change. A bank outside 0..127 is not sent and leaves the stored one
  // alone.
  if (b != c.BankMsb && b >= 0 && b <= 127) {
    SendMidiShort(static_cast<uint8_t>(0xB0 + ch - 1), 0, static_cast<uint8_t>(b), false);
    c.BankMsb = static_cast<uint8_t>(b);
  }
  c.ChannelProgram = p;
  const ProgramSettings& o = Settings();
  if (!drum && EngineOn() && o.mfxAuto && !c.MfxLock) {
    c.MfxPreset = static_cast<uint8_t>(Synth().AutoMfxPreset(p, b));
    Synth().ApplyChannelMfx(ch - 1, c.MfxPreset);
  }
  // Runs ahead of the program change so that a fixed bank is in place when the program arrives. It
  // can send banks for other channels too.
  ApplyFixedBanks();
  // A user sound (128 and above) has no program byte: the router drops it, the user sound
  // went out above.
  if (p >= 0 && p <= 255) SendMidiShort(s, static_cast<uint8_t>(p), d2, false);
}

void ControlChange(uint8_t s, uint8_t d1, uint8_t d2) {
  if (s == 0xB9 && StyleOwnsDrums()) return;
  const int ch = (s & 0x0F) + 1;
  ChannelEntry& c = Channels().ChannelState[ch];
  const ProgramSettings& o = Settings();
  auto send = [&] { SendMidiShort(s, d1, d2, false); };
  switch (d1) {
    case 0:
      // A refused bank is not stored either, so the channel state keeps the bank in use.
      if (c.BankMsbFixed || c.ProgramLock) return;
      c.BankMsb = d2;
      send();
      return;
    // These pass through whatever SelMidiCTRL says, unlike the controllers that reach the default
    // case.
    case 1: case 8: case 64: case 65: case 66: case 78:
    case 84: case 94: case 98: case 99: case 100: case 101: case 120: case 121: case 123:
      send();
      return;
    case 7: {
      // The table keeps the song's own value and only the sent byte is scaled: 100 at 50 percent
      // channel volume and 50 percent master goes out as 25.
      c.ChannelVolume = d2;
      int v = static_cast<int>(std::floor(c.ChannelVolumePercent / 100.0 * d2 *
                                          Song().MasterMidiVolume / 100.0));
      if (v >= 128) v = 127;
      SendMidiShort(s, 7, static_cast<uint8_t>(v), false);
      return;
    }
    case 10:
      if (c.PanLock) return;
      c.ChannelPan = d2;
      send();
      return;
    case 32:
      if (c.BankLsbFixed || c.ProgramLock) return;
      c.BankLsb = d2;
      send();
      return;
    case 71: c.Timbre = d2; send(); return;
    case 72: c.ReleaseTime = d2; send(); return;
    case 73: c.AttackTime = d2; send(); return;
    case 74: c.Cutoff = d2; send(); return;
    case 75: c.DecayTime = d2; send(); return;
    case 76: c.VibratoRate = d2; send(); return;
    case 77: c.VibratoDepth = d2; send(); return;
    case 85:
      if (c.Controller85Lock) return;
      // Stored even when mfxDelay keeps it from being sent.
      c.Controller85 = d2;
      if (o.mfxDelay) send();
      return;
    case 91:
    case 93: {
      if (d1 == 91 ? c.ReverbLock : c.ChorusLock) return;
      (d1 == 91 ? c.ReverbSend : c.ChorusSend) = d2;
      // The level is stored in every unlocked case; only channel 10 on the synth with a drum
      // effect mode is held back.
      if (!(s == 0xB9 && EngineOn() && o.drmeffmode != 0)) send();
      return;
    }
    default:
      if (!o.SelMidiCTRL) send();
      return;
  }
}

void SysEx(const std::string& bytes) {
  if (!Ui().DrummerPanelShown) {
    if (!Settings().ignorereset || !IsResetSysEx(bytes)) SendSysExBytes(bytes);
  }
  // Runs even when the message was not sent, so the song's second drum channel is known in either
  // case. A result of 0 means the message names none.
  const int drum = SecondDrumChannelOf(bytes);
  if (drum) {
    Song().SecondDrumChannel = static_cast<uint8_t>(drum);
    if (EngineOn()) Synth().SetSynthDrumChannel(drum, 1);
  }
}

// "n/d" into its two numbers; false when either is missing or above 255.
bool ParseSignature(const std::string& text, int& num, int& den) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  // std::stoi throws on missing digits and on overflow. Either number may already be overwritten
  // when this fails, so the caller must not use them after false.
  try {
    num = std::stoi(text.substr(0, slash));
    den = std::stoi(text.substr(slash + 1));
  } catch (...) {
    return false;
  }
  return num >= 0 && num <= 255 && den >= 0 && den <= 255;
}

void Meta(uint8_t s, uint8_t d1, uint8_t d2, const std::string& text) {
  SongModel& m = Song();
  const bool recording = RunFlags().MidiRecordingOn.load();
  switch (d1) {
    case 0x51: {
      // Tempo events carry no value here: each one takes the next entry of the tempo map, and an
      // entry without a positive tempo is passed over. Past the last playable entry the tempo
      // stays as it is.
      if (m.TempoIndex >= 0 && m.TempoIndex < kTempoPlayable) {
        const double bpm = m.TempoBpm[m.TempoIndex];
        if (bpm > 0) {
          m.SongBpm = bpm;
          if (!m.msTimeBase) {
            // Ticks per millisecond: 120 bpm at 480 ticks per quarter gives 0.96.
            m.UnitsPerMs = m.SongBpm * m.Ppqn / 60000.0;
          } else {
            m.BeatLength = m.TempoQuarter[m.TempoIndex];
          }
        }
        ++m.TempoIndex;
      }
      if (Ui().StyleFollowsSong) {
        midi::Raise(&midi::MidiEvents::StyleTempoRequested, m.SongBpm * m.TempoRatio);
      } else if (StyleBarLinesSlot.Get().MidiSync() && m.SongBpm > 0) {
        // Here the song follows the style. A style at 120 against a song at 100 gives a ratio of
        // 1.2, so a 5 ms clock period advances the song by 6 ms.
        m.TempoRatio = StyleBarLinesSlot.Get().Bpm() / m.SongBpm;
        m.StepMs = ClockPeriodMs() * m.TempoRatio;
      }
      if (recording) Recorder().RecordTempo();
      return;
    }
    case 0x58: {
      // A signature that arrives on a full bar closes that bar; one that arrives earlier restarts
      // the beat count without counting a bar.
      if (m.BeatInBar >= m.BeatsPerBar) ++m.BarCount;
      int num = 0, den = 0;
      if (!ParseSignature(text, num, den)) return;
      // One zero replaces both numbers, so "0/8" becomes 4/4 and not 4/8.
      if (num == 0 || den == 0) num = den = 4;
      m.BeatsPerBar = static_cast<uint8_t>(num);
      m.BeatDenominator = static_cast<uint8_t>(den);
      m.BeatInBar = 0;
      if (recording) Recorder().RecordTimeSignature();
      return;
    }
    case 0x06:
      // The recording gets the current locator's name, not the text of the event.
      if (recording) Record(s, d1, d2, LocatorCommandsSlot.Get().CurrentLocatorName());
      return;
    case 0x01:
    case 0x05:
      return;
    default:
      if (recording) Record(s, d1, d2, text);
      return;
  }
}

}  // namespace

// The result indexes DrumPartSwitch. Notes below 35 and above 81 fall through to 7.
int DrumPartClass(int k) {
  if (k == 35 || k == 36) return 0;
  if (k >= 37 && k <= 40) return 1;
  if (k == 41 || k == 43 || k == 45 || k == 47 || k == 48 || k == 50) return 2;
  if (k == 42 || k == 44 || k == 46) return 3;
  if (k == 49 || k == 51 || k == 52 || k == 53 || k == 55 || k == 57 || k == 59) return 4;
  if (k == 54 || k == 56 || k == 58 || (k >= 60 && k <= 68)) return 5;
  if (k >= 69 && k <= 81) return 6;
  return 7;
}

void DispatchEvent(int32_t slot) {
  SongModel& m = Song();
  if (slot < 1 || slot >= kEventSlots) return;
  const SongEvent& e = m.SongEventList[slot];
  const uint8_t s = e.EventStatus;
  // Data bytes above 127 are never played.
  const uint8_t d1 = e.EventData1 > 127 ? 127 : e.EventData1;
  const uint8_t d2 = e.EventData2 > 127 ? 127 : e.EventData2;
  if (s >= 0x01 && s <= 0x7F) return;
  // Channel 10 notes must be caught before the switch, whose 0x80 and 0x90 cases would play them
  // as melodic notes.
  if (s == 0x89) return DrumNoteOff(d1, d2);
  if (s == 0x99) return DrumNoteOn(d1, d2);
  switch (s & 0xF0) {
    case 0x80: return NoteOff(s, d1, d2);
    case 0x90: return NoteOn(s, d1, d2);
    case 0xB0: return ControlChange(s, d1, d2);
    case 0xC0: return ProgramChange(s, d1, d2);
    case 0xD0:
    case 0xE0:
      if (Settings().LightEvent == 0) SendMidiShort(s, d1, d2, false);
      return;
    default:
      break;
  }
  if (s == 0xF0) return SysEx(e.sTesto);
  if (s == 0xFF) return Meta(s, d1, d2, e.sTesto);
  Record(s, d1, d2, "");  // 0x00, 0xA0 to 0xAF, 0xF1 to 0xFE: never sent
}

}  // namespace tb
