#pragma once
#include <cstdint>
#include <string>

namespace tb {

// What the synth engine is given when the MIDI engine restarts it, in the order of its
// start call.
struct SynthEngineParams {
  int device = 0;          // engine output device type
  int32_t audioBuffer = 200;
  uint8_t volume = 100;
  uint8_t polyphony = 64;
  uint8_t drumEffectMode = 1;
  int asioDriver = 0;
  std::string soundSet;    // path of the sound set
  std::string extra1, extra2;
  int32_t value10 = -1;
  int32_t value11 = 0;     // light mode: 0 on a restart
  int32_t value12 = 0;     // routing flag: 0 on a restart
  bool extraSoundBank = false;
};

// The program's own synth as a MIDI output: the audio engine implements it.
// SendData may be called on the clock thread for every message: it must not block.
class SynthOutput {
 public:
  static constexpr int kRouted = 3;    // a message after channel routing
  static constexpr int kDirect = 128;  // a message sent past the routing
  virtual ~SynthOutput() = default;
  virtual void SendData(int kind, uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // A message due at a moment of MidiClockNs (0: now).
  virtual void SendDataAt(int kind, uint8_t status, uint8_t data1, uint8_t data2, int64_t dueNs) = 0;
  // Forgets the messages given with a due time that have not sounded yet.
  virtual void DropPending() = 0;
  virtual void StopEngine(int code) = 0;
  virtual void InitEngine(const SynthEngineParams& params) = 0;
  virtual void SetRevSend(int reverb, int chorus) = 0;
  virtual void SetFineTuning(int32_t cents) = 0;
};

}  // namespace tb
