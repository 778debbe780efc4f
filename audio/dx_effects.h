#pragma once
#include <cstdint>

#include "platform/audioctl/player_effects.h"

namespace tb {

// The six shared effect records: each routine fills one and hands it to the player.
struct DxEffectRecords {
  audioctl::CompressorParams compressor;
  audioctl::DistortionParams distortion;
  audioctl::EchoParams echo;
  audioctl::FlangerParams flanger;
  audioctl::ParamEqParams paramEq;
  audioctl::WavesReverbParams reverb;
};
DxEffectRecords& DxRecords();

// Each routine switches the effect (unless skip) and always sets its parameters.
void SetDxCompressor(int16_t player, bool enable, bool skip);
void SetDxSynthCompressor(int16_t player, bool enable, bool skip);
void SetDxDistortion(int16_t player, bool enable, float postEqCenter, float edge, bool skip);
void SetDxEcho(int16_t player, bool enable, float wetDryMix, float feedback, float leftDelay, float rightDelay,
               bool skip);
void SetDxFlanger(int16_t player, bool enable, float wetDryMix, float delay, float depth, float feedback,
                  bool skip);
// f is the frequency step (15..110) of the settings window's slider.
void SetDxEnhancer(int16_t player, bool enable, float f, float gain, float bandwidth, bool skip);
void SetDxReverb(int16_t player, bool enable, float reverbMix, float reverbTime, float highFreqRatio, bool skip);
void ApplyDxReverbPreset(int16_t player, uint8_t preset, uint8_t amount, bool skip);
void ApplyDxEchoPreset(int16_t player, uint8_t preset, uint8_t amount, bool skip);

// The equaliser's centre frequency of a frequency step: Int((f / 10)^2 x f).
float EnhancerCenter(float f);

}  // namespace tb
