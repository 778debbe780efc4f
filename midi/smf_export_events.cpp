// What each song event becomes in the exported file: channel messages, SysEx and meta events.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "midi/engine_interfaces.h"
#include "midi/note_release.h"
#include "midi/smf_export_writer.h"
#include "midi/xf_chords.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kUserSounds = 96;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string WithoutPercent(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '%') out += c;
  }
  return out;
}

// With the option on, 64 becomes 63 while 63 stays, so both end up on the same bank.
int BankByte(int bank, bool lowerHighBanks) {
  const int b = DataByte(bank);
  return lowerHighBanks && b >= 64 ? b - 1 : b;
}

}  // namespace

// Programs from 128 up stand for user sounds: 130 is sound 130 - 127 = 3, and 223 is the last
// accepted. A number outside that range ends the whole export.
int StoredUserProgram(int program, bool drumKit) {
  const int n = program - 127;
  if (n < 1 || n > kUserSounds) throw ExportFailure("user sound " + std::to_string(n) + " does not exist");
  return DataByte(ExportServicesSlot.Get().UserSoundProgram(n, drumKit));
}

// Velocity 0 stays 0: a note-on with 0 is a release, and an offset would make it sound. Otherwise
// the note's volume applies first, then the offset around 64, then the mapped drum's volume: 50 %,
// velocity 100 and offset 74 give 60, which a drum at 50 % turns into 30.
int DrumVelocity(const SongCopy& song, int note, int velocity, int velocityOffset) {
  if (velocity == 0) return 0;
  const int d = note & 0x7F;
  const double w = std::nearbyint(song.DrumNoteVolume[d] / 100.0 * velocity + velocityOffset - 64);
  return DataByte(song.UserKitVolume[song.DrumMap[d] & 0x7F] / 100.0 * w);
}

void ExportWriter::ChannelMessage(int32_t i) {
  const SongEvent& e = events_[static_cast<size_t>(i)];
  const int c = (e.EventStatus & 0x0F) + 1;
  const int kind = e.EventStatus & 0xF0;
  if (kind == 0x80 || kind == 0x90) {
    // Notes on the drum channels keep a shift of 0, as their numbers choose instruments, not
    // pitches.
    if (c != 10 && c != song_.SecondDrumChannel) noteShift_ = opt_.transpose + song_.Channels[c].KeyShift;
  }
  // c is the song's channel and finds its settings; o is the file's and goes into the status byte.
  // An unselected channel writes nothing, and its time falls to the next written event.
  if (!opt_.channelSelection[c]) return;
  const int o = opt_.channelMap[c];
  switch (kind) {
    case 0xC0:
      return ProgramChange(i, c, o);
    case 0xB0:
      return ControlChange(i, c, o);
    case 0x80:
    case 0x90:
      return Note(i, c, o);
    default:
      return Emit(kind + o - 1, DataByte(e.EventData1), DataByte(e.EventData2));
  }
}

void ExportWriter::LockedProgram(int c, int o) {
  const ExportChannel& ch = song_.Channels[c];
  const int p = ch.ChannelProgram;
  if (p >= 128) return Emit(0xC0 + o - 1, StoredUserProgram(p, c == 10), 0);
  // The bank select has to precede the program change, as a receiver applies a bank only when the
  // program arrives.
  Emit(0xB0 + o - 1, 0, BankByte(ch.BankMsb, opt_.lowerHighBanks));
  Emit(0xB0 + o - 1, 32, DataByte(ch.BankLsb));
  Emit(0xC0 + o - 1, DataByte(p), 0);
}

void ExportWriter::ProgramChange(int32_t i, int c, int o) {
  SongEvent& e = events_[static_cast<size_t>(i)];
  if (opt_.rawCopy) return Emit(0xC0 + o - 1, DataByte(e.EventData1), 0);
  if (song_.Channels[c].ProgramLock) return LockedProgram(c, o);
  // The remap sees the bank last written for this song channel, and a new bank select goes out
  // only when the remap changes it.
  const auto [program, bank] = Sounds().RemapProgram(e.EventData1, writtenBankMsb_[c], o == 10);
  if (bank != writtenBankMsb_[c]) Emit(0xB0 + o - 1, 0, BankByte(bank, opt_.lowerHighBanks));
  // A remapped user sound has no one-byte program: its stored program goes out.
  const int written = program >= 128 ? StoredUserProgram(program, o == 10) : DataByte(program);
  // Changes the writer's own events_, so the SongCopy can be exported again with the same result.
  e.EventData1 = static_cast<uint8_t>(written);
  Emit(0xC0 + o - 1, written, 0);
}

void ExportWriter::ControlChange(int32_t i, int c, int o) {
  const SongEvent& e = events_[static_cast<size_t>(i)];
  const int status = 0xB0 + o - 1;
  const int n = e.EventData1;
  const int v = DataByte(e.EventData2);
  if (opt_.rawCopy) return Emit(status, DataByte(n), v);
  const ExportChannel& ch = song_.Channels[c];
  if (n == 7) {
    if (ExportVolumes().ExportVolumeFixed[c]) return;
    // The fallback keeps the divisor above 0. With a base of 75, volume 100 at 150 % gives 200,
    // which DataByte holds at 127.
    const int base = Settings().BaseMidiVol > 0 ? Settings().BaseMidiVol : 75;
    return Emit(status, 7, DataByte(double(v) * ch.ChannelVolumePercent / base));
  }
  if ((n == 91 || n == 93) && o == 10 && opt_.drumEffectsMode == 1) return Emit(status, n, 0);
  if (n == 0 || n == 32) {
    // LockedProgram sends its own bank with each program change, so the song's bank selects are
    // dropped. The others are remembered for ProgramChange.
    if (ch.ProgramLock) return;
    (n == 0 ? writtenBankMsb_ : writtenBankLsb_)[c] = static_cast<uint8_t>(v);
    return Emit(status, n, v);
  }
  if (n == 121) return;
  // The set-up block has sent the locked value; the song's own must not replace it.
  if ((n == 93 && ch.ChorusLock) || (n == 91 && ch.ReverbLock) || (n == 85 && ch.Controller85Lock) ||
      (n == 10 && ch.PanLock)) {
    return;
  }
  Emit(status, DataByte(n), v);
}

void ExportWriter::Note(int32_t i, int c, int o) {
  const SongEvent& e = events_[static_cast<size_t>(i)];
  const int kind = e.EventStatus & 0xF0;
  const ExportChannel& ch = song_.Channels[c];
  const int d2 = e.EventData2;
  int note = 0, velocity = 0;
  if (!opt_.rawCopy && o == 10) {
    velocity = DrumVelocity(song_, e.EventData1, d2, ch.VelocityOffset);
    // The note passes two maps: if DrumMap turns 38 into 40 and KitNoteMap turns 40 into 41, 41 is
    // written.
    note = DataByte(song_.KitNoteMap[song_.DrumMap[e.EventData1 & 0x7F] & 0x7F]);
  } else {
    if (opt_.rawCopy) {
      velocity = DataByte(d2);
    } else if (d2 != 0) {
      velocity = DataByte(d2 + ch.VelocityOffset - 64);
    }
    // The shift applies to raw copies too. Note 120 shifted by 12 is held at 127.
    note = DataByte(e.EventData1 + noteShift_);
  }
  Emit(kind + o - 1, note, velocity);
  // Releases count as well, so ClosingEvents compares the song's end with the last note-on or
  // note-off written.
  lastNoteTime_ = e.EventTime;
}

void ExportWriter::SysEx(int32_t i) {
  // The prefix below is given its length of 4 because its second byte is zero: without it the
  // string would end after F0 and match every SysEx here.
  const std::string& t = events_[static_cast<size_t>(i)].sTesto;
  // The program's own lyric-sync messages go into the file as lyric events instead.
  if (t.size() <= 5 || StartsWith(t, std::string("\xF0\x00\x20\x24", 4))) return;
  if (IsResetSysEx(t)) return EmitMeta(2, "");
  // Only the closing F7 may have its top bit: a message the file cannot hold is left out.
  for (size_t k = 1; k + 1 < t.size(); ++k) {
    if (static_cast<uint8_t>(t[k]) > 127) return;
  }
  EmitData(0xF0, 0, t.substr(1));
}

void ExportWriter::Meta(int32_t i) {
  const SongEvent& e = events_[static_cast<size_t>(i)];
  const int n = e.EventData1;
  switch (n) {
    case 0x51:
      return Tempo(i);
    case 0x58: {
      const size_t slash = e.sTesto.find('/');
      // Stands when the text has no slash. "6/8" gives the bytes 6 and 3, followed by 24 and 8
      // unless the song kept its own last two.
      int num = 4, den = 4;
      if (slash != std::string::npos) {
        num = std::atoi(e.sTesto.substr(0, slash).c_str());
        den = std::atoi(e.sTesto.substr(slash + 1).c_str());
      }
      std::string data = {char(DataByte(num)), char(DenominatorPower(den)), 24, 8};
      if (e.MetaData.size() >= 4) data.replace(2, 2, e.MetaData, 2, 2);
      return EmitMeta(0x58, data);
    }
    case 0x59:
      if (e.MetaData.size() >= 2) EmitMeta(0x59, e.MetaData.substr(0, 2));
      return;
    case 0x7F:
      // The song's own XF chords are written from its chord events, in the chosen format.
      if (!e.MetaData.empty() && !StartsWith(e.MetaData, "\x43\x7B\x01")) EmitMeta(0x7F, e.MetaData);
      return;
    default:
      if (n >= 1 && n <= 9) TextLike(i, n);
      return;
  }
}

void ExportWriter::Tempo(int32_t i) {
  if (nextTempoEntry_ >= kTempoEntries) throw ExportFailure("the tempo map has no entry left");
  const double bpm = song_.TempoBpm[static_cast<size_t>(nextTempoEntry_)];
  if (!(bpm > 0) || (opt_.fixedTempo && song_.msTimeBase)) return;
  const int32_t stored = song_.TempoMicroseconds[static_cast<size_t>(nextTempoEntry_)];
  double us = 0;
  if (!song_.msTimeBase) {
    // Without a stored value, 100 BPM at ratio 1.25 gives 60000000 / 100 / 1.25 = 480000.
    us = stored > 0 ? stored / opt_.tempoRatio : 60000000.0 / bpm / opt_.tempoRatio;
  } else {
    const double quarter = song_.TempoQuarter[static_cast<size_t>(nextTempoEntry_)];
    if (!(quarter > 0)) return;
    // This slot's delta was worked out with the old value, which is right for the time up to the
    // change. A quarter of 600 ms over 480 ticks makes 1.25 from here on.
    unitsPerTick_ = quarter / filePpqn_;
    us = stored > 0 ? stored / opt_.tempoRatio : filePpqn_ * 1000.0 * unitsPerTick_ / opt_.tempoRatio;
  }
  const auto t = static_cast<uint32_t>(std::clamp(std::floor(us), 1.0, double(0xFFFFFF)));
  // Moves on only when a tempo is written, so entries are used up in the order of the written
  // tempo events.
  ++nextTempoEntry_;
  EmitMeta(0x51, {char(t >> 16), char(t >> 8), char(t)});
  if (song_.msTimeBase) MarkTempoSegment(events_[static_cast<size_t>(i)].EventTime);
}

void ExportWriter::TextLike(int32_t i, int n) {
  const SongEvent& e = events_[static_cast<size_t>(i)];
  const std::string& text = e.sTesto;
  const bool chordText = !text.empty() && text[0] == '%';
  if (n == 5 && opt_.chordEvents && chordText) {
    switch (Settings().svechmd) {
      case 1:
        return EmitMeta(1, WithoutPercent(text));
      case 2: {
        const std::string name = ExportServicesSlot.Get().ChordNameToEnglish(WithoutPercent(text));
        const uint32_t xf = EncodeXfChord(name);
        return EmitMeta(0x7F, {0x43, 0x7B, 0x01, char(xf & 0xFF), char((xf >> 8) & 0xFF),
                               char((xf >> 16) & 0xFF), char((xf >> 24) & 0xFF)});
      }
      default:
        return EmitMeta(5, text);
    }
  }
  // A chord that was not asked for is dropped here, not written as a lyric. Markers pass even
  // without lyricEvents.
  if (chordText || !(opt_.lyricEvents || n == 6)) return;
  if (n == 6) {
    ++markerCount_;
    // The first ten markers take the locator names, even an empty one; from the eleventh on the
    // song's text is kept.
    if (markerCount_ <= 10 && !opt_.ownMarkerTexts) return EmitMeta(6, song_.LocatorNames[markerCount_]);
  }
  if (n == 1 && song_.ChordsFromTextEvents && song_.ChordCount > 5) return;
  EmitMeta(n, text);
}

}  // namespace tb
