#pragma once
// For tests and benchmarks: an audio control whose SoundFont synth is a FluidSynth renderer
// of the caller's, which the caller pulls itself. Sets no output device.
#include <cstddef>
#include <cstdint>

#include "platform/audio/audio_stream.h"
#include "platform/audioctl/audio_control.h"
#include "platform/synth/fluid_renderer.h"

namespace tb::audioctl {

class RenderingSoundFonts : public SoundFontSynth {
 public:
  RenderingSoundFonts(AudioControl& owner, synth::FluidRenderer& r) : SoundFontSynth(owner), r_(r) {}
  int32_t Open(int16_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
  void ClosePlayer(int16_t) override {}
  void PlayMessage(int16_t, const uint8_t* m, int32_t len, int32_t, int64_t dueNs) override {
    r_.SendMidi(m, size_t(len), dueNs);
  }

 private:
  synth::FluidRenderer& r_;
};

class RenderingControl : public AudioControl {
 public:
  explicit RenderingControl(synth::FluidRenderer& r)
      : AudioControl(&stream_, {nullptr, nullptr, nullptr, &soundFonts_}), soundFonts_(*this, r) {}

 private:
  audio::AudioStream stream_;
  RenderingSoundFonts soundFonts_;
};

}  // namespace tb::audioctl
