/*
 * Turns the loaded song into a MIDI file as the given options ask. SaveMidiFile stops the song,
 * takes a copy under the engine lock and hands it to WriteSongCopyFile, which checks the options
 * and drives an ExportWriter. The writer sends the set-up values, walks the event slots in order
 * while turning song time into whole-tick deltas, then adds the closing events and the click
 * track. Its last written time, tick count and tempo segments carry over from step to step, so the
 * steps depend on their order. A failure travels as an ExportFailure and comes back as text.
 */
#include "midi/smf_export.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "midi/dry_run.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/play_stop.h"
#include "midi/smf_export_writer.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Lets a delta of 2.9999999 ticks, short only by rounding, count as 3.
constexpr double kWholeTick = 1e-6;

std::string SaveErrorText(const std::string& description) {
  return Tx("save_error", "Error saving file. ") + "\r\nERR NUM : 0-" + description;
}

}  // namespace
ExportVolumeTable& ExportVolumes() {
  static ExportVolumeTable table;
  return table;
}
const ProgramStateReset kExportVolumesReset("ExportVolumes", [] { ExportVolumes().reset(); });

// Rounds down to a power of two from 0 to 7: 8 gives 3, 6 gives 2, 128 and above give 7. A value
// below 1 falls back to 2, the quarter note.
int DenominatorPower(int denominator) {
  if (denominator < 1) return 2;
  int power = 0;
  while ((2 << power) <= denominator && power < 7) ++power;
  return power;
}

uint8_t DataByte(double v) {
  if (!(v > 0)) return 0;  // NaN too
  return static_cast<uint8_t>(std::min(std::nearbyint(v), 127.0));
}

MidiExportOptions MidiExportOptions::AllChannels() {
  MidiExportOptions o;
  for (int c = 1; c <= 16; ++c) {
    o.channelMap[c] = static_cast<uint8_t>(c);
    o.channelSelection[c] = true;
  }
  return o;
}

SongCopy TakeSongCopy(bool rebuildLyrics) {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  SongCopy s;
  // Both counts are held so that count + appended stays at most kEventSlots - 1, the last slot
  // copyEvents may read.
  const int32_t count = std::clamp(m.EventCount, 0, kEventSlots - 1);
  int32_t appended = std::clamp(m.AppendedEventCount, 0, kEventSlots - 1 - count);
  // Reads appended when it is called, not here, so the rebuild branch can set the new count first.
  auto copyEvents = [&] {
    const EventSlots& stored = m.SongEventList;
    s.Events.clear();
    for (int32_t i = 0; i <= count + appended; ++i) s.Events.push_back(stored[size_t(i)]);
  };
  if (rebuildLyrics) {
    // The rebuilds work on the song in place: they run on it and the song gets its own
    // events back, the copy keeping what they made.
    EventSlots kept = m.SongEventList;
    const int32_t keptAppended = m.AppendedEventCount;
    // Zeroed so that a rebuild starts right behind the song's own events. When neither rebuild
    // applies, the copy holds no appended events.
    m.AppendedEventCount = 0;
    ExportServices& services = ExportServicesSlot.Get();
    if (SongTextData().OwnSyncLyrics) {
      services.RebuildLyricEvents();
    } else if (Chords().ChordCount > 5) {
      services.RebuildChordAndTextEvents();
    }
    appended = std::clamp(m.AppendedEventCount, 0, kEventSlots - 1 - count);
    copyEvents();
    // The kept events may come back only after copyEvents has read the rebuilt ones.
    m.SongEventList = std::move(kept);
    m.AppendedEventCount = keptAppended;
  } else {
    copyEvents();
  }
  s.EventCount = count;
  s.AppendedEventCount = appended;
  s.msTimeBase = m.msTimeBase;
  s.Ppqn = m.Ppqn;
  s.TempoBpm = m.TempoBpm;
  s.TempoQuarter = m.TempoQuarter;
  s.TempoMicroseconds = m.TempoMicroseconds;
  s.BeatsPerBar = m.BeatsPerBar;
  s.BeatDenominator = m.BeatDenominator;
  s.BeatUnit = m.BeatUnit;
  s.SecondDrumChannel = m.SecondDrumChannel;
  const ChannelTables& t = Channels();
  for (int c = 0; c <= 16; ++c) {
    const ChannelEntry& e = t.ChannelState[c];
    ExportChannel& x = s.Channels[c];
    x.KeyShift = e.KeyShift;
    x.ChannelProgram = e.ChannelProgram;
    x.BankMsb = e.BankMsb;
    x.BankLsb = e.BankLsb;
    x.ChannelVolume = e.ChannelVolume;
    x.ChannelPan = e.ChannelPan;
    x.ReverbSend = e.ReverbSend;
    x.ChorusSend = e.ChorusSend;
    x.Controller85 = e.Controller85;
    x.ChannelVolumePercent = e.ChannelVolumePercent;
    x.VelocityOffset = e.VelocityOffset;
    x.ChannelMute = e.ChannelMute;
    x.ProgramLock = e.ProgramLock;
    x.PanLock = e.PanLock;
    x.ReverbLock = e.ReverbLock;
    x.ChorusLock = e.ChorusLock;
    x.Controller85Lock = e.Controller85Lock;
    x.OutputChannel = e.OutputChannel.load();
  }
  s.DrumMap = t.DrumMap;
  s.DrumNoteVolume = t.DrumNoteVolume;
  s.KitNoteMap = t.KitNoteMap;
  s.UserKitVolume = t.UserKitVolume;
  for (int n = 1; n <= 10; ++n) s.LocatorNames[n] = SongTextData().Params.SongLocator[n].name;
  s.ChordCount = Chords().ChordCount;
  s.ChordsFromTextEvents = Chords().ChordsFromTextEvents;
  return s;
}

// In the millisecond time base event times are not ticks, so the file gets a fixed 480 per
// quarter. With fromFirstNote the clock stays off until EventLoop meets a note-on. events_ is the
// writer's own copy, which ProgramChange alters.
ExportWriter::ExportWriter(const SongCopy& song, const MidiExportOptions& options,
                           MidiFileControl& file)
    : song_(song), opt_(options), file_(file), events_(song.Events) {
  filePpqn_ = song.msTimeBase ? 480 : (song.Ppqn > 0 ? song.Ppqn : 480);
  timingFromStart_ = !options.fromFirstNote;
  songEnd_ = song.EventLimit() < static_cast<int32_t>(events_.size())
                 ? events_[static_cast<size_t>(song.EventLimit())].EventTime
                 : 0;
  segments_.push_back({0, 0, 1.0});
}

void ExportWriter::Append(int status, int d1, int d2, int64_t delta) {
  file_.MsgStatus = status;
  file_.MsgData1 = d1;
  file_.MsgData2 = d2;
  file_.MsgDelta = delta;
  file_.MsgText.clear();
  file_.MsgBytes.clear();
  if (!file_.Command(6)) throw ExportFailure("the event " + std::to_string(status) + " was refused");
  // Only track 1 moves writtenTicks_, the base of the tempo segments; click events leave it alone.
  if (file_.CurrentTrack() == 1) writtenTicks_ += static_cast<double>(delta);
}

void ExportWriter::AppendData(int status, int type, const std::string& bytes, int64_t delta) {
  file_.MsgStatus = status;
  file_.MsgData1 = type;
  file_.MsgData2 = 0;
  file_.MsgDelta = delta;
  file_.MsgText.clear();
  file_.MsgBytes = bytes;
  if (!file_.Command(6)) throw ExportFailure("the event " + std::to_string(status) + " was refused");
  if (file_.CurrentTrack() == 1) writtenTicks_ += static_cast<double>(delta);
}

// The first event of a slot takes the whole delta and later ones get 0, so a bank select and its
// program change share one time. slotWrote_ tells EventLoop that the slot's time has been used.
void ExportWriter::Emit(int status, int d1, int d2) {
  Append(status, d1, d2, slotDelta_);
  slotDelta_ = 0;
  slotWrote_ = true;
}

void ExportWriter::EmitData(int status, int type, const std::string& bytes) {
  AppendData(status, type, bytes, slotDelta_);
  slotDelta_ = 0;
  slotWrote_ = true;
}

// To be called once the tempo event is out and unitsPerTick_ is new: writtenTicks_ then stands at
// the change itself.
void ExportWriter::MarkTempoSegment(double songTime) {
  segments_.push_back({songTime, writtenTicks_, unitsPerTick_});
}

// Counts on from the last segment at or before songTime; of two at the same time the later wins.
// From a segment at 2000 ms, tick 1920 and 1.25 ms per tick, 2600 ms gives 1920 + 600 / 1.25 =
// 2400.
double ExportWriter::FileTickAt(double songTime) const {
  if (songTime < segments_.front().songTime) return -1;
  const TickSegment* seg = &segments_.front();
  for (const TickSegment& s : segments_) {
    if (s.songTime > songTime) break;
    seg = &s;
  }
  return seg->fileTick + (songTime - seg->songTime) / seg->unitsPerTick;
}

void ExportWriter::Write() {
  file_.TicksPerQuarter = filePpqn_;
  const int den = song_.BeatDenominator;
  const std::string signature = {char(std::clamp<int>(song_.BeatsPerBar, 1, 127)),
                                 char(DenominatorPower(den)), 24, 8};
  AppendMeta(0x58, signature, 0);
  if (opt_.fixedTempo && song_.msTimeBase) {
    // Makes one tick last 1 ms at ratio 1: 480 ticks give a quarter of 480000 microseconds.
    const double us = filePpqn_ * 1000.0 / opt_.tempoRatio;
    const auto t = static_cast<uint32_t>(std::clamp(us, 1.0, double(0xFFFFFF)));
    AppendMeta(0x51, {char(t >> 16), char(t >> 8), char(t)}, 0);
  }
  if (!opt_.rawCopy) SetupBlock();
  EventLoop();
  ClosingEvents();
  // Comes after EventLoop, whose tempo segments place the clicks.
  if (opt_.channelSelection[0]) ClickTrack();
}

void ExportWriter::SetupBlock() {
  for (int c = 1; c <= 16; ++c) {
    if (!opt_.channelSelection[c]) continue;
    const ExportChannel& ch = song_.Channels[c];
    const int o = opt_.channelMap[c];
    const int cc = 0xB0 + o - 1;
    Append(cc, 121, 0, 0);
    if (ch.ChorusLock) Append(cc, 93, DataByte(ch.ChorusSend), 0);
    if (ch.ReverbLock) Append(cc, 91, DataByte(ch.ReverbSend), 0);
    if (ch.Controller85Lock) Append(cc, 85, DataByte(ch.Controller85), 0);
    if (ch.PanLock) Append(cc, 10, DataByte(ch.ChannelPan), 0);
    if (ExportVolumes().ExportVolumeFixed[c]) Append(cc, 7, DataByte(ExportVolumes().ExportVolume[c]), 0);
    if (ch.ProgramLock) {
      // LockedProgram writes through Emit, which spends slotDelta_; the set-up has to stay at
      // delta 0.
      slotDelta_ = 0;
      LockedProgram(c, o);
    }
  }
}

void ExportWriter::EventLoop() {
  const int32_t limit = song_.EventLimit();
  for (int32_t i = 1; i <= limit; ++i) {
    const SongEvent& e = events_[static_cast<size_t>(i)];
    if (timingFromStart_) pendingDelta_ = (e.EventTime - lastWrittenTime_) / unitsPerTick_;
    // A delta that is whole but for the rounding of a tempo's units per tick counts as whole.
    deltaCarry_ += pendingDelta_ - std::floor(pendingDelta_ + kWholeTick);
    // Pays a tick back once the dropped fractions exceed one. With two written deltas of 1.6 the
    // first gives 1 and carries 0.6; the second lifts the carry to 1.2, leaves 0.2 and gives 2.
    if (deltaCarry_ > 1) {
      deltaCarry_ -= 1;
      pendingDelta_ += 1;
    }
    if (pendingDelta_ < 0) pendingDelta_ = 0;
    slotDelta_ = static_cast<int64_t>(std::floor(pendingDelta_ + kWholeTick));
    slotWrote_ = false;
    const uint8_t s = e.EventStatus;
    // The first note-on in slot order starts the clock, even on an unselected channel. Its time
    // becomes the origin, so the note goes out at delta 0 behind the empty meta event, and the
    // single new segment makes FileTickAt return -1 for the lead-in.
    if (!timingFromStart_ && s >= 0x90 && s <= 0x9F) {
      EmitMeta(0, "");
      lastWrittenTime_ = e.EventTime;
      timingFromStart_ = true;
      segments_.assign(1, {double(e.EventTime), writtenTicks_, unitsPerTick_});
    }
    if (s >= 0x80 && s <= 0xEF) {
      ChannelMessage(i);
    } else if (s == 0xF0) {
      SysEx(i);
    } else if (s == 0xFF) {
      Meta(i);
    }
    // A slot that wrote nothing leaves this time alone, so the next delta covers its share as
    // well.
    if (slotWrote_) lastWrittenTime_ = e.EventTime;
    // ChannelMessage sets the shift for melodic notes only; left standing, it would move a later
    // drum note sent to another output channel.
    noteShift_ = 0;
  }
}

void ExportWriter::ClosingEvents() {
  if (opt_.secondsAtEnd > 0) {
    AppendMeta(2, "", static_cast<int64_t>(opt_.secondsAtEnd * 1000.0 / unitsPerTick_));
  }
  if (opt_.tailNote && lastNoteTime_ < songEnd_) Append(0x90, 1, 0, 1000);
  // When the last slots wrote nothing, pendingDelta_ still holds the distance to the final one,
  // and an empty event keeps the file that long.
  if (static_cast<int32_t>(lastWrittenTime_) < songEnd_) {
    AppendMeta(2, "", static_cast<int64_t>(std::floor(pendingDelta_)));
  }
}

void ExportWriter::ClickTrack() {
  const DryRunResult run = DryRunSong(song_, song_.AppendedEventCount);
  file_.NewTrack();
  file_.CurrentTrack(2);
  Append(0xB9, 91, 0, 0);
  Append(0xB9, 93, 0, 0);
  const ProgramSettings& o = Settings();
  int64_t at = 0;
  for (const ClickBeat& beat : run.ClickBeatList) {
    // Each click at its own beat: the beats follow the song's signatures and tempo changes.
    const double tick = FileTickAt(beat.BeatTime);
    if (tick < 0) continue;  // in the lead-in the file leaves out
    // Rounds the absolute tick, not the gap between beats, so rounding errors do not add up.
    const auto t = static_cast<int64_t>(std::nearbyint(tick));
    const bool accent = beat.BeatNumber == 1;
    Append(0x99, DataByte(accent ? o.Metron2 : o.Metron1), DataByte(accent ? o.MetronV2 : o.MetronV1),
           std::max<int64_t>(t - at, 0));
    at = std::max(at, t);
  }
}

bool WriteSongCopyFile(const SongCopy& song, const std::string& targetPath,
                       const MidiExportOptions& options, std::string& error) {
  try {
    // Written as a negation so that NaN is refused too; the ratio is used as a divisor.
    if (!(options.tempoRatio > 0) || !std::isfinite(options.tempoRatio)) {
      throw ExportFailure("the tempo ratio is not above 0");
    }
    if (song.EventLimit() >= kEventSlots || song.EventLimit() >= static_cast<int32_t>(song.Events.size())) {
      throw ExportFailure("the song holds too many events");
    }
    // Covers unselected channels as well, so a default-made map of zeros is refused.
    for (int c = 1; c <= 16; ++c) {
      if (options.channelMap[c] < 1 || options.channelMap[c] > 16) {
        throw ExportFailure("channel " + std::to_string(c) + " has no output channel");
      }
    }
    MidiFileControl file;
    file.Command(3);
    file.Command(10);
    file.Command(9);
    file.CurrentTrack(1);
    ExportWriter writer(song, options, file);
    writer.Write();
    file.FinishFlag = 0;
    file.FileName = targetPath;
    if (!file.Command(11)) throw ExportFailure("the file cannot be written");
    file.Command(2);
    return true;
  } catch (const ExportFailure& failure) {
    error = failure.what();
    return false;
  }
}

void ShowFileSaved() {
  DialogBox().Query(Tx("file_saved", "File saved successfully."), DialogBox().OKOnly(), Tx("ok", "OK"), 0);
}

bool SaveMidiFile(const std::string& targetPath, MidiExportOptions options) {
  StopSong();
  if (!Song().msTimeBase) options.fixedTempo = false;
  const SongCopy song = TakeSongCopy(!options.keepLyricEvents);
  std::string error;
  if (!WriteSongCopyFile(song, targetPath, options, error)) {
    DialogBox().Query(SaveErrorText(error), DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
    return false;
  }
  if (!options.silent) ShowFileSaved();
  return true;
}

}  // namespace tb
