#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tb {

// One open MIDI output. Send takes one complete message: a short message of one to
// three bytes or a whole SysEx from F0 to F7.
class MidiOutPort {
 public:
  virtual ~MidiOutPort() = default;
  virtual bool Send(const uint8_t* bytes, size_t n) = 0;
  // The message due at dueNs of MidiClockNs (0: untimed); the moment it leaves, -1 when it
  // cannot.
  virtual int64_t SendAt(const uint8_t* bytes, size_t n, int64_t dueNs) = 0;
  // How long after its due moment a timed message is meant to leave.
  virtual int64_t LeadNs() const = 0;
};

// The MIDI output devices of the machine, by device number from 0.
class MidiPortBackend {
 public:
  virtual ~MidiPortBackend() = default;
  virtual int DeviceCount() = 0;
  virtual std::string DeviceName(int index) = 0;
  // nullptr when the device cannot be opened.
  virtual std::unique_ptr<MidiOutPort> Open(int index) = 0;
};

// The ALSA sequencer, each message on a queue with its due moment; a machine without ALSA
// MIDI has no devices.
std::unique_ptr<MidiPortBackend> MakeAlsaBackend();

// A message a null port or a fake synth received, with the monotonic time it arrived.
struct RecordedMidi {
  int port = 0;   // device number; -1 for the synth
  int kind = 0;   // the synth's message kind; 0 for a port
  std::vector<uint8_t> bytes;
  int64_t ns = 0;
};

// A monotonic clock in nanoseconds, the one recorded messages are stamped with.
int64_t MidiClockNs();

// Devices that record every message they get, in order: the tests' oracle.
class NullMidiBackend : public MidiPortBackend {
 public:
  explicit NullMidiBackend(int devices, std::vector<std::string> names = {});
  int DeviceCount() override { return devices_; }
  std::string DeviceName(int index) override;
  std::unique_ptr<MidiOutPort> Open(int index) override;

  // Devices listed in failing refuse to open.
  void FailOpen(int index) { failing_.push_back(index); }
  std::vector<RecordedMidi> Messages() const;
  void Reserve(size_t messages);
  void Append(RecordedMidi m);
  void Clear();
  int OpenCount() const { return opens_; }

 private:
  int devices_;
  std::vector<std::string> names_;
  std::vector<int> failing_;
  mutable std::mutex mutex_;
  std::vector<RecordedMidi> log_;
  int opens_ = 0;
};

}  // namespace tb
