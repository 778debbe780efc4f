#pragma once
// Inside the MIDI layer only: the ALSA device list behind the input backend.
#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/rtmidi_library.h"

namespace tb::midi_detail {

// The "Tamboro Pro" client RtMidi's input opens on the ALSA sequencer; empty without
// librtmidi or when RtMidi cannot open the sequencer.
struct RtMidiInDelete {
  void operator()(RtMidiInPtr in) const { BoundRtMidi()->rtmidi_in_free(in); }
};
using RtMidiIn = std::unique_ptr<RtMidiWrapper, RtMidiInDelete>;

inline RtMidiIn NewRtMidiIn() {
  const RtMidiLibrary* rt = BoundRtMidi();
  if (!rt) return {};
  // RtMidi's own queue size: the callback takes the messages anyway.
  RtMidiIn in(rt->rtmidi_in_create(RTMIDI_API_LINUX_ALSA, "Tamboro Pro", 100));
  if (in && !in->ok) in.reset();
  return in;
}

// The input ports; empty when the machine has no ALSA sequencer, a port RtMidi cannot
// name has no name. The sequencer is opened at the first question, not when the
// backend is installed.
class RtMidiDevices {
 public:
  int Count() const {
    RtMidiInPtr probe = Probe();
    if (!probe) return 0;
    const unsigned count = BoundRtMidi()->rtmidi_get_port_count(probe);
    return count > unsigned(INT_MAX) ? 0 : static_cast<int>(count);  // a failure answers -1
  }
  std::string Name(int index) const {
    RtMidiInPtr probe = Probe();
    if (!probe) return {};
    // Asked without a buffer, RtMidi tells the length the name needs.
    int length = 0;
    if (BoundRtMidi()->rtmidi_get_port_name(probe, static_cast<unsigned>(index), nullptr, &length) < 0 || length <= 0)
      return {};
    std::vector<char> name(static_cast<size_t>(length));
    if (BoundRtMidi()->rtmidi_get_port_name(probe, static_cast<unsigned>(index), name.data(), &length) < 0) return {};
    return name.data();
  }
  bool Has(int index) const { return index >= 0 && index < Count(); }

 private:
  RtMidiInPtr Probe() const {
    std::call_once(opened_, [this] { probe_ = NewRtMidiIn(); });
    return probe_.get();
  }

  mutable std::once_flag opened_;
  mutable RtMidiIn probe_;
};

}  // namespace tb::midi_detail
