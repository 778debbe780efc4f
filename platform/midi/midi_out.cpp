/*
 * Supplies the MIDI clock, the ALSA output backend and a null backend that records what it is
 * sent. A null port stamps each message with its device number and the time, then appends it to
 * the backend's one log, so the messages of several ports form a single sequence. The backend must
 * outlive its ports, which point back to it.
 */
#include "platform/midi/midi_out.h"

#include <time.h>

#include <algorithm>

#include "platform/midi/alsa_seq_out.h"

namespace tb {
namespace {

class NullPort : public MidiOutPort {
 public:
  NullPort(NullMidiBackend* owner, int index) : owner_(owner), index_(index) {}
  bool Send(const uint8_t* bytes, size_t n) override {
    owner_->Append({index_, 0, std::vector<uint8_t>(bytes, bytes + n), MidiClockNs()});
    return true;
  }
  // No queue: a message leaves when it is handed over, timed or not.
  int64_t SendAt(const uint8_t* bytes, size_t n, int64_t) override { return Send(bytes, n) ? MidiClockNs() : -1; }
  int64_t LeadNs() const override { return 0; }

 private:
  NullMidiBackend* owner_;
  int index_;
};

}  // namespace

int64_t MidiClockNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Widened before the multiplication, so that it is done in 64 bits: 2 s and 5 ns give
  // 2000000005.
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::unique_ptr<MidiPortBackend> MakeAlsaBackend() { return seq::MakeSequencerBackend(); }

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
  // The copy is made under the lock, so the caller can read it while ports go on recording.
  std::lock_guard lock(mutex_);
  return log_;
}

void NullMidiBackend::Append(RecordedMidi m) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(m));
}

void NullMidiBackend::Reserve(size_t messages) {
  std::lock_guard lock(mutex_);
  // Room made ahead keeps the log from being moved as it grows; each message's bytes are still
  // allocated on their own.
  log_.reserve(messages);
}

void NullMidiBackend::Clear() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

}  // namespace tb
