#pragma once
#include "platform/midi/synth_output.h"
#include "platform/synth/tse_library.h"

namespace tb::synth {

// The synth library as the MIDI engine's synth output: every call goes to the Tse_
// functions, so the messages of the clock thread reach the audio thread without waiting.
class TseSynthOutput : public SynthOutput {
 public:
  void SendData(int kind, uint8_t status, uint8_t data1, uint8_t data2) override;
  void SendDataAt(int kind, uint8_t status, uint8_t data1, uint8_t data2, int64_t dueNs) override;
  void DropPending() override;
  void StopEngine(int code) override;
  void InitEngine(const SynthEngineParams& params) override;
  void SetRevSend(int reverb, int chorus) override;
  void SetFineTuning(int32_t cents) override;
  const std::string& SoundSet() const { return soundSet_; }  // as the library gave it back

 private:
  std::string soundSet_;
};

}  // namespace tb::synth
