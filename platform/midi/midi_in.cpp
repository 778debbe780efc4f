/*
 * Receives MIDI input through two backends, one over RtMidi and one that is fed by hand through
 * Deliver. Opening a device hands over the caller's handler and returns a port object, and the
 * handler stays in use until that port is destroyed. On the RtMidi side the port owns both the
 * client and the handler; on the null side the backend holds the handler and the port only reports
 * its own end.
 */
#include "platform/midi/midi_in.h"

#include "platform/midi/rtmidi_devices.h"

namespace tb {
namespace {

class AlsaInPort : public MidiInPort {
 public:
  AlsaInPort(midi_detail::RtMidiIn in, MidiInHandler handler) : in_(std::move(in)), handler_(std::move(handler)) {}
  ~AlsaInPort() override {
    // Closing ends RtMidi's input thread first: the callback is not running when it goes.
    BoundRtMidi()->rtmidi_close_port(in_.get());
    BoundRtMidi()->rtmidi_in_cancel_callback(in_.get());
  }
  bool Start(unsigned index) {
    const RtMidiLibrary& rt = *BoundRtMidi();
    // Set before the port opens, so that no message arrives without a handler. RtMidi keeps this
    // object's address, so the object must stay where it was built until it is closed.
    rt.rtmidi_in_set_callback(in_.get(), &AlsaInPort::Received, this);
    rt.rtmidi_in_ignore_types(in_.get(), true, true, true);  // SysEx, timing and active sensing never pass
    rt.rtmidi_open_port(in_.get(), index, "Tamboro Pro in");
    // rtmidi_open_port returns nothing; a failure shows in the wrapper's ok flag.
    return in_->ok;
  }

 private:
  static void Received(double, const unsigned char* message, size_t size, void* self) {
    if (!message || size == 0) return;
    static_cast<AlsaInPort*>(self)->handler_(message, size);
  }
  midi_detail::RtMidiIn in_;
  MidiInHandler handler_;
};

class AlsaInBackend : public MidiInBackend {
 public:
  int DeviceCount() override { return devices_.Count(); }
  std::string DeviceName(int index) override { return devices_.Name(index); }
  std::unique_ptr<MidiInPort> Open(int index, MidiInHandler handler) override {
    if (!devices_.Has(index)) return nullptr;
    midi_detail::RtMidiIn in = midi_detail::NewRtMidiIn();
    if (!in) return nullptr;
    auto port = std::make_unique<AlsaInPort>(std::move(in), std::move(handler));
    // On failure the port is destroyed on return, which closes and frees its client.
    if (!port->Start(static_cast<unsigned>(index))) return nullptr;
    return port;
  }

 private:
  midi_detail::RtMidiDevices devices_;
};

}  // namespace

class NullInPort : public MidiInPort {
 public:
  // Keeps a bare pointer, so the backend must outlive the port.
  NullInPort(NullMidiInBackend* owner, int index) : owner_(owner), index_(index) {}
  ~NullInPort() override { owner_->Closed(index_); }

 private:
  NullMidiInBackend* owner_;
  int index_;
};

std::unique_ptr<MidiInBackend> MakeAlsaInBackend() { return std::make_unique<AlsaInBackend>(); }

NullMidiInBackend::NullMidiInBackend(int devices, std::vector<std::string> names)
    : devices_(devices), names_(std::move(names)) {}

std::string NullMidiInBackend::DeviceName(int index) {
  if (index < 0 || index >= devices_) return {};
  if (static_cast<size_t>(index) < names_.size()) return names_[index];
  return "Null MIDI In " + std::to_string(index);
}

std::unique_ptr<MidiInPort> NullMidiInBackend::Open(int index, MidiInHandler handler) {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= devices_ || open_ >= 0) return nullptr;
  open_ = index;
  ++opens_;
  handler_ = std::move(handler);
  return std::make_unique<NullInPort>(this, index);
}

void NullMidiInBackend::Closed(int index) {
  std::lock_guard lock(mutex_);
  if (open_ != index) return;
  open_ = -1;
  handler_ = nullptr;
}

bool NullMidiInBackend::Deliver(const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  if (open_ < 0 || !handler_) return false;
  // Called under the lock, so a port being destroyed on another thread waits until the call is
  // over. A handler that calls back into this backend, or drops its port, would lock the same
  // mutex twice.
  handler_(bytes.data(), bytes.size());
  return true;
}

int NullMidiInBackend::OpenIndex() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int NullMidiInBackend::OpenCount() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

}  // namespace tb
