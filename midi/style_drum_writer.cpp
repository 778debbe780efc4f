/*
 * Writes the channel-10 events of a song copy to a MIDI file, handing them one by one to the file
 * control. The time signature, an optional tempo and the channel's program go first, then the
 * song's events pass a filter that drops, remaps or rescales them. The filter carries the time of
 * the last counted event and whether a note is out yet, and takes each delta from these. A refused
 * event or a failed save is thrown as ExportFailure, which ends in the error message and a false
 * result.
 */
#include "midi/style_drum_writer.h"

#include <cmath>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "midi/play_stop.h"
#include "midi/smf_export_writer.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kUnitsPerBar = 1920;  // four quarters of 480, whatever the song's division

class SectionWriter {
 public:
  SectionWriter(const SongCopy& song, const StyleSectionOptions& options, MidiFileControl& file)
      : song_(song), opt_(options), file_(file), out_(options.channelMap[10]) {}

  void Write() {
    Append(0xFF, 0x58, 0, 0, {char(std::clamp<int>(song_.BeatsPerBar, 1, 127)),
                              char(DenominatorPower(song_.BeatDenominator)), 24, 8});
    if (opt_.fixedTempo) {
      const double us = 480000.0 / opt_.tempoDivisor;
      // The tempo event holds three bytes, high byte first, so the value is kept within 1 to
      // 0xFFFFFF. A divisor of 1 gives 480000 us, written as 07 53 00.
      const auto t = static_cast<uint32_t>(std::clamp(us, 1.0, double(0xFFFFFF)));
      Append(0xFF, 0x51, 0, 0, {char(t >> 16), char(t >> 8), char(t)});
    }
    const int program = song_.Channels[10].ChannelProgram;
    Append(0xC0 + out_ - 1, program >= 128 ? StoredUserProgram(program, true) : DataByte(program), 0, 0);
    for (int32_t i = 1; i <= song_.EventCount; ++i) Event(song_.Events[static_cast<size_t>(i)]);
  }

 private:
  void Append(int status, int d1, int d2, int64_t delta, const std::string& bytes = {}) {
    file_.MsgStatus = status;
    file_.MsgData1 = d1;
    file_.MsgData2 = d2;
    file_.MsgDelta = delta;
    file_.MsgText.clear();
    file_.MsgBytes = bytes;
    if (!file_.Command(6)) throw ExportFailure("the event " + std::to_string(status) + " was refused");
  }

  void Event(const SongEvent& e) {
    const uint8_t s = e.EventStatus;
    // Lets through channel messages of channel 10 only, whose status ends in 9; 0xF0 and above
    // carry no channel.
    if (s < 0x80 || s > 0xEF || (s & 0x0F) != 9) return;
    // Until a note is written the delta is 0, which drops the silence before the section: a first
    // note at 3840 starts the file, and an event at 4320 follows 480 later. When rawCopy is not 0
    // no note is ever written, so all deltas stay 0.
    int64_t delta = opt_.zeroDeltas || !noteWritten_ ? 0 : int64_t{e.EventTime} - lastTime_;
    if (delta < 0) delta = 0;
    const int kind = s & 0xF0;
    const int status = kind + out_ - 1;
    const ExportChannel& ch = song_.Channels[10];
    // After the first event of a slot the others follow at once.
    auto write = [&](int st, int d1, int d2) {
      Append(st, d1, d2, delta);
      delta = 0;
    };
    if (kind == 0xC0) {
      // A locked program replaces the song's own. Its bank goes out first, MSB then LSB, because a
      // program change uses the bank selected before it.
      if (ch.ProgramLock && opt_.rawCopy != -1) {
        if (ch.ChannelProgram < 128) {
          write(0xB0 + out_ - 1, 0, DataByte(ch.BankMsb));
          write(0xB0 + out_ - 1, 32, DataByte(ch.BankLsb));
          write(status, DataByte(ch.ChannelProgram), DataByte(e.EventData2));
        } else {
          write(status, StoredUserProgram(ch.ChannelProgram, true), DataByte(e.EventData2));
        }
      } else {
        write(status, DataByte(e.EventData1), DataByte(e.EventData2));
      }
      lastTime_ = e.EventTime;
    } else if (kind == 0xB0) {
      if (opt_.rawCopy != 0) return;
      if (e.EventData1 == 7) {
        const int base = Settings().BaseMidiVol > 0 ? Settings().BaseMidiVol : 75;
        // Scales the volume by the channel's percent over the base: 150 percent over 75 turns 40
        // into 80.
        write(status, 7, DataByte(double(ch.ChannelVolumePercent) / base * e.EventData2));
        lastTime_ = e.EventTime;
      } else if ((e.EventData1 == 91 || e.EventData1 == 93) && out_ == 10 && opt_.drumEffectsMode == 1) {
        write(status, e.EventData1, 0);
      }
    } else if (kind == 0x80 || kind == 0x90) {
      if (opt_.rawCopy != 0 || out_ != 10) return;
      lastTime_ = e.EventTime;
      // The end is exclusive: firstBar 2 and endBar 4 keep the times 3840 to 7679.
      if (e.EventTime < opt_.firstBar * int64_t{kUnitsPerBar} || e.EventTime >= opt_.endBar * int64_t{kUnitsPerBar}) {
        return;
      }
      // The note goes through DrumMap and the result through KitNoteMap, while the velocity is
      // looked up by the unmapped note.
      const int note = song_.KitNoteMap[song_.DrumMap[e.EventData1 & 0x7F] & 0x7F];
      write(status, DataByte(note), DrumVelocity(song_, e.EventData1, e.EventData2, ch.VelocityOffset));
      noteWritten_ = true;
    } else {
      lastTime_ = e.EventTime;
    }
  }

  const SongCopy& song_;
  const StyleSectionOptions& opt_;
  MidiFileControl& file_;
  const int out_;
  int64_t lastTime_ = 0;
  bool noteWritten_ = false;
};

}  // namespace

bool SaveMidiFileWithOptions(const std::string& targetPath, const StyleSectionOptions& options) {
  StopSong();
  const SongCopy song = TakeSongCopy(false);
  try {
    // Written as "not above 0" so that NaN fails too.
    if (!(options.tempoDivisor > 0) || !std::isfinite(options.tempoDivisor)) {
      throw ExportFailure("the tempo divisor is not above 0");
    }
    if (options.channelMap[10] < 1 || options.channelMap[10] > 16) throw ExportFailure("no output channel");
    MidiFileControl file;
    file.Command(3);
    file.Command(10);
    file.Command(9);
    file.CurrentTrack(1);
    file.TicksPerQuarter = 480;
    SectionWriter(song, options, file).Write();
    file.FileName = targetPath;
    if (!file.Command(11)) throw ExportFailure("the file cannot be written");
    file.Command(2);
  } catch (const ExportFailure&) {
    DialogBox().Query(Tx("save_error", "Error saving file. "), DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
    return false;
  }
  if (!options.silent) ShowFileSaved();
  return true;
}

}  // namespace tb
