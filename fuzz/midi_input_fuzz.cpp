// Bytes from a MIDI keyboard: messages of up to four bytes (each input byte's low two bits
// give the length of the message after it) through the MIDI input to the ports, straight
// and through the digital piano's parts. A port only ever gets valid short messages.
#include <algorithm>
#include <vector>

#include "core/ui_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/midi_support.h"
#include "midi/midi_input.h"
#include "settings/derived_settings.h"

namespace {

tb::NullMidiBackend* g_ports = nullptr;

// Three parts on, each an octave above the one before from the given shift.
void SetPianoParts(uint8_t shift) {
  for (int part = 0; part < 10; ++part) {
    tb::PianoPartSettings p;
    p.PartOff = part > 2;
    p.OutputChannel = static_cast<uint8_t>(part + 1);
    p.KeyShift = static_cast<uint8_t>(shift + part * 12);
    p.LowKey = 10;
    p.HighKey = 120;
    tb::Ui().PianoParts[part] = p;
  }
}

bool ValidShort(const std::vector<uint8_t>& b) {
  if (b.empty() || b.size() > 3 || b[0] < 0x80) return false;
  for (size_t i = 1; i < b.size(); ++i) {
    if (b[i] > 127) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_ports = tb::fuzz::OpenRecordingPorts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_ports->Clear();
  for (bool shown : {false, true}) {
    tb::Ui().PianoPanelShown = shown;
    for (size_t i = 0; i < size;) {
      const int32_t length = data[i] & 3;
      SetPianoParts(data[i]);
      ++i;
      const int32_t n = static_cast<int32_t>(std::min<size_t>(length + 1, size - i));
      tb::Settings().KeySens = static_cast<uint8_t>(data[i - 1] >> 6);
      tb::DeriveRoutingSettings();
      tb::MidiInShortMessageProc(data + i, n, 0);
      i += static_cast<size_t>(n);
    }
  }
  for (const tb::RecordedMidi& m : g_ports->Messages()) TB_FUZZ_CHECK(ValidShort(m.bytes));
  return 0;
}
