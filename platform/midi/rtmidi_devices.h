#pragma once
// Inside the MIDI layer only: the ALSA device list behind the input and output backends.
#include <RtMidi.h>

#include <memory>
#include <mutex>
#include <string>

namespace tb::midi_detail {

// The ports of one RtMidi direction (RtMidiIn or RtMidiOut); empty when the machine has no
// ALSA sequencer. RtMidi reports a vanished device by throwing: that reads as no device. The
// sequencer is opened at the first question, not when the backend is installed.
template <typename RtMidiPort>
class RtMidiDevices {
 public:
  int Count() const {
    RtMidiPort* probe = Probe();
    if (!probe) return 0;
    try {
      return static_cast<int>(probe->getPortCount());
    } catch (...) {
      return 0;
    }
  }
  std::string Name(int index) const {
    RtMidiPort* probe = Probe();
    if (!probe) return {};
    try {
      return probe->getPortName(static_cast<unsigned>(index));
    } catch (...) {
      return {};
    }
  }
  bool Has(int index) const { return index >= 0 && index < Count(); }

 private:
  RtMidiPort* Probe() const {
    std::call_once(opened_, [this] {
      try {
        probe_ = std::make_unique<RtMidiPort>(RtMidi::LINUX_ALSA, "Tamboro Pro");
      } catch (...) {
        probe_.reset();
      }
    });
    return probe_.get();
  }

  mutable std::once_flag opened_;
  mutable std::unique_ptr<RtMidiPort> probe_;
};

}  // namespace tb::midi_detail
