/*
 * Switches a player's sound effects and hands over their parameters. Each SetDx routine fills the
 * one record kept for its effect and passes it through Hand to the control. The two preset
 * routines turn a preset number and an amount into such calls, then switch off the competing
 * effects an earlier preset may have left on. The records are shared by all players, so they show
 * only the last call made.
 */
#include "audio/dx_effects.h"

#include <cmath>

#include "audio/audio_song_state.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// With skip set, enable has no effect and only the parameters go out. Otherwise the switch comes
// first, with -1 for on and 0 for off.
void Hand(int16_t player, int effect, bool enable, const void* record, bool skip) {
  auto& ctl = Viz3od();
  if (!skip) ctl.SwitchEffect(player, effect, enable ? -1 : 0);
  ctl.SetEffectParams(player, effect, record);
}

struct EchoRow { float left, right, feedback; };
constexpr EchoRow kEchoPresets[12] = {{500, 500, 25}, {495, 515, 25}, {200, 200, 20}, {100, 200, 20},
                                      {400, 400, 30}, {333, 333, 50}, {440, 440, 45}, {600, 620, 40},
                                      {600, 600, 0},  {600, 620, 0},  {30, 30, 40},   {30, 45, 40}};
// f is a frequency step for EnhancerCenter, not a frequency in Hz. cut turns the gain negative, so
// the row lowers its band instead of raising it.
struct EqRow { float f, bandwidth; bool cut; };
constexpr EqRow kEchoEqPresets[6] = {{86, 18, false}, {53, 12, false}, {60, 24, false},
                                     {60, 24, true},  {24, 21, true},  {20, 20, true}};
constexpr EqRow kReverbEqPresets[4] = {{53, 12, false}, {60, 24, false}, {60, 24, true}, {24, 21, true}};
struct ReverbRow { float time, ratio; };
constexpr ReverbRow kReverbPresets[8] = {{2500, 0.3f}, {700, 0.5f},  {1700, 0.3f}, {2650, 0.6f},
                                         {2999, 0.99f}, {70, 0.01f}, {140, 0.99f}, {10, 0.99f}};

// Passes skip as false, so the switch is sent whatever the preset's caller asked for.
void EnhancerOff(int16_t player) { SetDxEnhancer(player, false, 30, 0, 0, false); }

}  // namespace

DxEffectRecords& DxRecords() {
  static DxEffectRecords records;
  return records;
}

// Step 24 gives 2.4 x 2.4 x 24 = 138.24, so 138. The product is narrowed to float before the
// floor, which can lift one a hair below a whole number up to it.
float EnhancerCenter(float f) { return std::floor(float((f / 10.0) * (f / 10.0) * f)); }

void SetDxCompressor(int16_t player, bool enable, bool skip) {
  const auto& o = Settings();
  auto& r = DxRecords().compressor;
  r = {o.AudioCGain, 3, 1500, o.AudioCThold, o.CompressorRatio, 0};
  Hand(player, audioctl::kCompressor, enable, &r, skip);
}

// Uses the same record and the same effect as SetDxCompressor, only with the TSEC settings, so
// whichever of the two ran last for a player decides its compressor.
void SetDxSynthCompressor(int16_t player, bool enable, bool skip) {
  const auto& o = Settings();
  auto& r = DxRecords().compressor;
  r = {o.TSECGain, 3, 1500, o.TSECThold, o.TSECRatio, 0};
  Hand(player, audioctl::kCompressor, enable, &r, skip);
}

void SetDxDistortion(int16_t player, bool enable, float postEqCenter, float edge, bool skip) {
  auto& r = DxRecords().distortion;
  // The gain falls as the edge rises: edge 0 gives -10 and edge 10 gives -20.
  r = {-25 - (edge - 15), edge, postEqCenter, 1400, 8000};
  Hand(player, audioctl::kDistortion, enable, &r, skip);
}

void SetDxEcho(int16_t player, bool enable, float wetDryMix, float feedback, float leftDelay, float rightDelay,
               bool skip) {
  auto& r = DxRecords().echo;
  r = {wetDryMix, feedback, leftDelay, rightDelay, 1};
  Hand(player, audioctl::kEcho, enable, &r, skip);
}

void SetDxFlanger(int16_t player, bool enable, float wetDryMix, float delay, float depth, float feedback,
                  bool skip) {
  auto& r = DxRecords().flanger;
  r.wetDryMix = wetDryMix;
  r.depth = depth;
  r.feedback = feedback;
  r.frequency = 0.25f;
  r.waveform = 0;
  r.delay = delay;
  r.phase = 0;
  Hand(player, audioctl::kFlanger, enable, &r, skip);
}

void SetDxEnhancer(int16_t player, bool enable, float f, float gain, float bandwidth, bool skip) {
  auto& r = DxRecords().paramEq;
  r = {EnhancerCenter(f), bandwidth, gain};
  Hand(player, audioctl::kParamEq, enable, &r, skip);
}

void SetDxReverb(int16_t player, bool enable, float reverbMix, float reverbTime, float highFreqRatio, bool skip) {
  auto& r = DxRecords().reverb;
  r = {0, reverbMix, reverbTime, highFreqRatio};
  Hand(player, audioctl::kWavesReverb, enable, &r, skip);
}

// Amount 0 switches the chosen effect off but still sends its parameters. skip applies to the
// chosen effect only; the one switched off afterwards is always switched.
void ApplyDxReverbPreset(int16_t player, uint8_t preset, uint8_t amount, bool skip) {
  const bool enable = amount != 0;
  if (preset >= 1 && preset <= 8) {
    const auto& row = kReverbPresets[preset - 1];
    // Amount 40 gives a mix of 10 - 25.1 = -15.1.
    SetDxReverb(player, enable, amount / 4.0f - 25.1f, row.time, row.ratio, skip);
  } else if (preset >= 9 && preset <= 12) {
    const auto& row = kReverbEqPresets[preset - 9];
    // Amount 67 gives a gain of 10, or -10 on a cut row.
    const float gain = amount / 6.7f;
    SetDxEnhancer(player, enable, row.f, row.cut ? -gain : gain, row.bandwidth, skip);
  }
  // Preset 0 comes here too, having set no reverb. The equaliser is left alone while AudioENH is
  // on, because the enhancer uses the same effect.
  if (preset <= 8) {
    if (!Settings().AudioENH) EnhancerOff(player);
  } else {
    // Numbers above 12 match no table but still switch the reverb off.
    SetDxReverb(player, false, 30, 0, 0, false);
  }
}

void ApplyDxEchoPreset(int16_t player, uint8_t preset, uint8_t amount, bool skip) {
  const bool enable = amount != 0;
  if (preset >= 1 && preset <= 12) {
    const auto& row = kEchoPresets[preset - 1];
    SetDxEcho(player, enable, amount / 2.0f, row.feedback, row.left, row.right, skip);
  } else if (preset >= 13 && preset <= 18) {
    const auto& row = kEchoEqPresets[preset - 13];
    const float gain = amount / 6.7f;
    SetDxEnhancer(player, enable, row.f, row.cut ? -gain : gain, row.bandwidth, skip);
  } else if (preset == 19 || preset == 20) {
    // Presets 19 and 20 differ only in the centre frequency. The amount sets the edge, and through
    // it the gain.
    SetDxDistortion(player, enable, preset == 19 ? 2400.0f : 4000.0f, amount / 6.7f, skip);
  }
  const bool enhancerFree = !Settings().AudioENH;
  // Of echo, equaliser and distortion only the chosen one may stay on, apart from an equaliser
  // held by the enhancer. Numbers above 20 fall through all the branches and change nothing.
  if (preset <= 12) {
    if (enhancerFree) EnhancerOff(player);
    SetDxDistortion(player, false, 4000, 0, false);
  } else if (preset <= 18) {
    SetDxEcho(player, false, 30, 0, 0, 0, false);
    SetDxDistortion(player, false, 4000, 0, false);
  } else if (preset <= 20) {
    if (enhancerFree) EnhancerOff(player);
    SetDxEcho(player, false, 30, 0, 0, 0, false);
  }
}

}  // namespace tb
