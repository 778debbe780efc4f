#include "midi/midi_recorder.h"

#include <cmath>
#include <filesystem>
#include <mutex>

#include "midi/engine_interfaces.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kRecordPpqn = 480;

// The recorder as the engine and its neighbours call it.
class FileRecorder : public MidiRecorder {
 public:
  void RecordMidiEvent(uint8_t s, uint8_t d1, uint8_t d2, const std::string& data,
                       const std::string& text, int32_t tempo, bool flag) override {
    tb::RecordMidiEvent(s, d1, d2, data, text, tempo, flag);
  }
  void RecordTempo() override { tb::RecordTempo(); }
  void RecordTimeSignature() override { tb::RecordTimeSignature(); }
};

int DenominatorPower(int denominator) {
  int power = 0;
  while (denominator > 1) denominator >>= 1, ++power;
  return power;
}

void SetTimeSignature(MidiFileControl& f) {
  f.TimeSigNumerator = Song().BeatsPerBar;
  f.TimeSigDenominatorPower = DenominatorPower(Song().BeatDenominator);
}

}  // namespace

MidiRecorder& MidiFileRecorder() {
  static FileRecorder recorder;
  return recorder;
}

RecorderState& MidiRecorderState() {
  static RecorderState state;
  return state;
}

void StartMidiRecording(const std::string& path) {
  std::lock_guard lock(EngineMutex());
  RecorderState& r = MidiRecorderState();
  r.RecordSeekTarget = 0;
  r.SeekTargetPending = false;
  r.RecordLastPosition = 0;
  r.RecordTickCarry = 0;
  MidiFileControl& f = MIDIFileRec();
  f.ClearAll();
  f.Command(2);
  f.FileName = path;
  f.Command(3);
  f.Command(10);
  f.Command(9);
  f.CurrentTrack(1);
  f.TicksPerQuarter = kRecordPpqn;
  f.MsgStatus = 255;
  f.MsgData1 = 88;
  f.MsgDelta = 0;
  f.MsgBytes.clear();
  f.MsgText.clear();
  SetTimeSignature(f);
  f.Command(6);
  RunFlags().MidiRecordingOn = true;
  if (Song().Ppqn == 0) Song().Ppqn = kRecordPpqn;
}

void RecordMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, const std::string& data,
                     const std::string& text, int32_t tempo, bool timeSignature) {
  std::lock_guard lock(EngineMutex());
  RecorderState& r = MidiRecorderState();
  SongModel& m = Song();
  // The chase of a jump writes the channel state at the time of the last event before it.
  const bool chasing = m.SeekInProgress && r.RecordPlayStarted;
  const auto position = static_cast<int32_t>(std::floor(m.SongPosition));
  int64_t delta = 0;
  if (!chasing) {
    // After a jump the time runs on from the jump's target, with no gap for what was skipped.
    const int32_t from = r.SeekTargetPending && r.RecordPlayStarted ? r.RecordSeekTarget : r.RecordLastPosition;
    delta = std::max<int64_t>(0, int64_t{position} - from);
  }

  uint8_t value2 = data2;
  if (status >= 0xB0 && status <= 0xBF && data1 == 7) {
    // The engine scaled the volume by "BaseMidiVol": the file keeps the song's own value.
    const int base = Settings().BaseMidiVol;
    if (base > 0) value2 = static_cast<uint8_t>(std::min(127.0, std::nearbyint(data2 * 100.0 / base)));
  }

  MidiFileControl& f = MIDIFileRec();
  f.MsgStatus = status;
  f.MsgData1 = data1;
  f.MsgData2 = value2;
  f.MsgBytes = data;
  f.MsgText = text;
  if (tempo != 0) f.TempoMicroseconds = tempo;
  if (timeSignature) SetTimeSignature(f);

  const int ppqn = m.Ppqn > 0 ? m.Ppqn : kRecordPpqn;
  double scaled = static_cast<double>(kRecordPpqn) / ppqn * static_cast<double>(delta);
  r.RecordTickCarry += scaled - std::floor(scaled);
  if (r.RecordTickCarry >= 1.0) {
    r.RecordTickCarry -= 1.0;
    scaled += 1;
  }
  f.MsgDelta = static_cast<int64_t>(std::floor(scaled));
  f.Command(6);

  if (!chasing) {
    r.RecordLastPosition = position;
    r.RecordSeekTarget = 0;
    r.SeekTargetPending = false;
  }
}

void RecordTempo() {
  std::lock_guard lock(EngineMutex());
  const double bpm = Song().SongBpm * Song().TempoRatio;
  // Without a tempo there is nothing to write: the file keeps the tempo it has.
  if (!(bpm > 0)) return;
  RecordMidiEvent(0xFF, 81, 0, "", "", static_cast<int32_t>(60000000.0 / bpm), false);
}

void RecordTimeSignature() { RecordMidiEvent(0xFF, 88, 0, "", "", 0, true); }

void SetRecordSeekTarget(int32_t target) {
  std::lock_guard lock(EngineMutex());
  MidiRecorderState().RecordSeekTarget = target;
  MidiRecorderState().SeekTargetPending = true;
}

bool FinishMidiRecording(bool save) {
  std::lock_guard lock(EngineMutex());
  MidiFileControl& f = MIDIFileRec();
  std::error_code ec;
  // Without a recording a finish would write the last one's events again or delete its file.
  if (!RunFlags().MidiRecordingOn.exchange(false)) {
    return !f.FileName.empty() && std::filesystem::exists(f.FileName, ec);
  }
  f.FinishFlag = 0;
  // The file is written to a temporary and renamed over the path: the previous recording
  // stays until a kept one replaces it, and one that is dropped or empty never touches it.
  const bool written = save && f.TrackEventCount() > 1 && f.Command(11);
  f.Command(2);
  return written;
}

}  // namespace tb
