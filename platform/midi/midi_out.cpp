#include "platform/midi/midi_out.h"

#include <RtMidi.h>
#include <time.h>

#include <algorithm>

#include "platform/midi/rtmidi_devices.h"

namespace tb {
namespace {

class AlsaPort : public MidiOutPort {
 public:
  explicit AlsaPort(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {}
  ~AlsaPort() override {
    try {
      out_->closePort();
    } catch (...) {
    }
  }
  bool Send(const uint8_t* bytes, size_t n) override {
    try {
      out_->sendMessage(bytes, n);
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  std::unique_ptr<RtMidiOut> out_;
};

class AlsaBackend : public MidiPortBackend {
 public:
  int DeviceCount() override { return devices_.Count(); }
  std::string DeviceName(int index) override { return devices_.Name(index); }
  std::unique_ptr<MidiOutPort> Open(int index) override {
    if (!devices_.Has(index)) return nullptr;
    try {
      auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Tamboro Pro");
      out->openPort(static_cast<unsigned>(index), "Tamboro Pro out");
      return std::make_unique<AlsaPort>(std::move(out));
    } catch (...) {
      return nullptr;
    }
  }

 private:
  midi_detail::RtMidiDevices<RtMidiOut> devices_;
};

class NullPort : public MidiOutPort {
 public:
  NullPort(NullMidiBackend* owner, int index) : owner_(owner), index_(index) {}
  bool Send(const uint8_t* bytes, size_t n) override {
    owner_->Append({index_, 0, std::vector<uint8_t>(bytes, bytes + n), MidiClockNs()});
    return true;
  }

 private:
  NullMidiBackend* owner_;
  int index_;
};

}  // namespace

int64_t MidiClockNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::unique_ptr<MidiPortBackend> MakeAlsaBackend() { return std::make_unique<AlsaBackend>(); }

NullMidiBackend::NullMidiBackend(int devices, std::vector<std::string> names)
    : devices_(devices), names_(std::move(names)) {}

std::string NullMidiBackend::DeviceName(int index) {
  if (index >= 0 && index < static_cast<int>(names_.size())) return names_[index];
  return "Null MIDI " + std::to_string(index);
}

std::unique_ptr<MidiOutPort> NullMidiBackend::Open(int index) {
  if (index < 0 || index >= devices_) return nullptr;
  if (std::find(failing_.begin(), failing_.end(), index) != failing_.end()) return nullptr;
  std::lock_guard lock(mutex_);
  ++opens_;
  return std::make_unique<NullPort>(this, index);
}

std::vector<RecordedMidi> NullMidiBackend::Messages() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void NullMidiBackend::Append(RecordedMidi m) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(m));
}

void NullMidiBackend::Reserve(size_t messages) {
  std::lock_guard lock(mutex_);
  log_.reserve(messages);
}

void NullMidiBackend::Clear() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

}  // namespace tb
