#pragma once
// Inside the MIDI layer only: the ALSA device list behind the input and output backends.
#include <RtMidi.h>

#include <memory>
#include <string>

namespace tb::midi_detail {

// The ports of one RtMidi direction (RtMidiIn or RtMidiOut); empty when the machine has no
// ALSA sequencer. RtMidi reports a vanished device by throwing: that reads as no device.
template <typename RtMidiPort>
class RtMidiDevices {
 public:
  RtMidiDevices() {
    try {
      probe_ = std::make_unique<RtMidiPort>(RtMidi::LINUX_ALSA, "Tamboro Pro");
    } catch (...) {
      probe_.reset();
    }
  }
  int Count() const {
    if (!probe_) return 0;
    try {
      return static_cast<int>(probe_->getPortCount());
    } catch (...) {
      return 0;
    }
  }
  std::string Name(int index) const {
    if (!probe_) return {};
    try {
      return probe_->getPortName(static_cast<unsigned>(index));
    } catch (...) {
      return {};
    }
  }
  bool Has(int index) const { return probe_ && index >= 0 && index < Count(); }

 private:
  std::unique_ptr<RtMidiPort> probe_;
};

}  // namespace tb::midi_detail
