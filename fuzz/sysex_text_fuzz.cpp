// SysEx as text (the song-start list of the options, items of hexadecimal bytes between
// "|") and as a song's bytes, through the output router to MIDI ports. Whatever the text,
// a port only ever gets whole SysEx messages.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/midi_support.h"
#include "midi/note_release.h"

namespace {

tb::NullMidiBackend* g_ports = nullptr;

bool WholeSysEx(const std::vector<uint8_t>& b) {
  if (b.size() < 3 || b.size() > 126 || b.front() != 0xF0) return false;
  for (size_t i = 1; i < b.size(); ++i) {
    if (b[i] > 127 && b[i] != 0xF7) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_ports = tb::fuzz::OpenRecordingPorts();
  tb::Settings().SendSYSEX = true;
  tb::Settings().SysExSleep = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  g_ports->Clear();
  for (int mode : {0, 1}) {
    tb::Settings().SysexMode = static_cast<uint8_t>(mode);
    for (size_t start = 0;;) {
      const size_t bar = text.find('|', start);
      tb::SendSysExText(mode, text.substr(start, bar == std::string::npos ? bar : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    tb::SendSysExBytes(text);
  }
  tb::IsResetSysEx(text);
  for (const tb::RecordedMidi& m : g_ports->Messages()) TB_FUZZ_CHECK(WholeSysEx(m.bytes));
  return 0;
}
