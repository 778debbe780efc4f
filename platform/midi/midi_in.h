#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tb {

// Gets every short message the input receives as its bytes and their count, on the
// backend's own thread.
using MidiInHandler = std::function<void(const uint8_t* bytes, size_t n)>;

// One open MIDI input; destroying it closes the input and stops the handler's calls.
class MidiInPort {
 public:
  virtual ~MidiInPort() = default;
};

// The MIDI input devices of the machine, by device number from 0.
class MidiInBackend {
 public:
  virtual ~MidiInBackend() = default;
  virtual int DeviceCount() = 0;
  virtual std::string DeviceName(int index) = 0;
  // nullptr when the device cannot be opened.
  virtual std::unique_ptr<MidiInPort> Open(int index, MidiInHandler handler) = 0;
};

// The ALSA sequencer through RtMidi, SysEx and timing messages filtered out; a machine
// without ALSA MIDI has no inputs.
std::unique_ptr<MidiInBackend> MakeAlsaInBackend();

// Inputs whose messages the test delivers itself, from any thread.
class NullMidiInBackend : public MidiInBackend {
 public:
  explicit NullMidiInBackend(int devices, std::vector<std::string> names = {});
  int DeviceCount() override { return devices_; }
  std::string DeviceName(int index) override;
  std::unique_ptr<MidiInPort> Open(int index, MidiInHandler handler) override;

  // Hands the bytes to the open input's handler; false when no input is open.
  bool Deliver(const std::vector<uint8_t>& bytes);
  int OpenIndex() const;  // -1 when none is open
  int OpenCount() const;

 private:
  friend class NullInPort;
  void Closed(int index);
  int devices_;
  std::vector<std::string> names_;
  mutable std::mutex mutex_;
  MidiInHandler handler_;
  int open_ = -1;
  int opens_ = 0;
};

}  // namespace tb
