#pragma once
// The program's synth output, straight to a renderer of the bench's own.
#include <benchmark/benchmark.h>

#include "platform/midi/synth_output.h"
#include "platform/synth/fluid_renderer.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::bench {

class RendererOutput : public SynthOutput {
 public:
  explicit RendererOutput(synth::FluidRenderer& r) : r_(r) {}
  void SendData(int kind, uint8_t s, uint8_t d1, uint8_t d2) override { SendDataAt(kind, s, d1, d2, 0); }
  void SendDataAt(int, uint8_t s, uint8_t d1, uint8_t d2, int64_t dueNs) override {
    const uint8_t bytes[3] = {s, d1, d2};
    if (!r_.SendMidi(bytes, 3, dueNs)) ++dropped;
  }
  void DropPending() override { r_.DropPendingMidi(); }
  void StopEngine(int) override {}
  void InitEngine(const SynthEngineParams&) override {}
  void SetRevSend(int, int) override {}
  void SetFineTuning(int32_t) override {}
  int dropped = 0;  // messages the renderer's queue had no room for

 private:
  synth::FluidRenderer& r_;
};

// The synth engine on, with the renderer started; false, the benchmark skipped, without a
// SoundFont.
inline bool StartSynthRenderer(benchmark::State& state, synth::FluidRenderer& renderer) {
  Settings().SoundFonts = true;
  DeriveRoutingSettings();
  if (renderer.Start({}, 64)) return true;
  state.SkipWithError("no SoundFont");
  return false;
}

}  // namespace tb::bench
