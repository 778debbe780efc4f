// A Standard MIDI File through the MIDI file control: read, every event of every track
// selected, then written back through the control's own writer. A file the writer made
// must read and write again to the very same bytes.
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/midifile/midi_file.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads `from` and writes each event it gives to `to`; false when `from` does not read.
bool Copy(const std::string& from, const std::string& to) {
  tb::MidiFileControl reader;
  reader.FileName = from;
  if (!reader.Command(1)) return false;
  tb::MidiFileControl writer;
  writer.Command(3);
  writer.TicksPerQuarter = reader.TicksPerQuarter;
  for (int t = 1; t <= reader.TrackCount(); ++t) {
    TB_FUZZ_CHECK(reader.CurrentTrack(t));
    writer.NewTrack();
    const int64_t count = reader.TrackEventCount();
    for (int64_t e = 1; e <= count; ++e) {
      TB_FUZZ_CHECK(reader.CurrentEvent(e));
      writer.MsgStatus = reader.MsgStatus;
      writer.MsgData1 = reader.MsgData1;
      writer.MsgData2 = reader.MsgData2;
      writer.MsgDelta = reader.MsgDelta;
      writer.MsgText = reader.MsgText;
      writer.MsgBytes = reader.MsgBytes;
      writer.TempoMicroseconds = reader.TempoMicroseconds;
      writer.TimeSigNumerator = reader.TimeSigNumerator;
      writer.TimeSigDenominatorPower = reader.TimeSigDenominatorPower;
      writer.KeySigSharps = reader.KeySigSharps;
      writer.KeySigMinor = reader.KeySigMinor;
      writer.Command(6);
    }
    TB_FUZZ_CHECK(!reader.CurrentEvent(count + 1));
  }
  TB_FUZZ_CHECK(!reader.CurrentTrack(reader.TrackCount() + 1));
  writer.FileName = to;
  TB_FUZZ_CHECK(writer.Command(11));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = tb::fuzz::ScratchPath("input.mid");
  static const std::string once = tb::fuzz::ScratchPath("once.mid");
  static const std::string twice = tb::fuzz::ScratchPath("twice.mid");
  tb::fuzz::WriteFile(input, data, size);
  if (!Copy(input, once)) return 0;
  TB_FUZZ_CHECK(Copy(once, twice));
  TB_FUZZ_CHECK(ReadAll(once) == ReadAll(twice));
  return 0;
}
