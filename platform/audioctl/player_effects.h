#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/audio/dsp.h"
#include "platform/audioctl/sweep_effect.h"

namespace tb::audioctl {

// Parameter records of the player effects, in the field order of the DirectX effect
// structures the callers fill (all floats but the integer fields noted).
struct CompressorParams { float gain = 0, attack = 10, release = 200, threshold = -20, ratio = 3, predelay = 4; };
struct DistortionParams { float gain = -18, edge = 15, postEqCenter = 2400, postEqBandwidth = 2400, preLowpassCutoff = 8000; };
struct EchoParams { float wetDryMix = 50, feedback = 50, leftDelay = 500, rightDelay = 500; int32_t panDelay = 0; };
struct FlangerParams { float wetDryMix = 50, depth = 100, feedback = -50, frequency = 0.25f; int32_t waveform = 1; float delay = 2; int32_t phase = 2; };
struct ParamEqParams { float center = 8000, bandwidth = 12, gain = 0; };
struct WavesReverbParams { float inGain = 0, reverbMix = 0, reverbTime = 1000, highFreqRtRatio = 0.001f; };

// Effect numbers the callers pass; the auto-wah and the phaser are ours, beside the DirectX
// numbers, and take a SweepParams record.
enum EffectNumber : int {
  kCompressor = 1, kDistortion = 2, kEcho = 3, kFlanger = 4, kParamEq = 7, kWavesReverb = 8, kAutoWah = 9, kPhaser = 10
};

using audio::Biquad;

// The effect chain of one player. The user-interface thread sets switches and parameters;
// the audio callback runs Process. Every buffer is allocated by the constructor, so the
// callback never allocates; parameters cross threads as atomics and are taken up at the
// start of the next block. The delay lines of the echo, the flanger and the reverb are one
// block from calloc, whose untouched zero pages cost a player nothing until one of those
// effects is first switched on; then the switching thread touches that effect's lines,
// never the callback.
class PlayerEffects {
 public:
  static constexpr int kMaxEqBands = 16;
  explicit PlayerEffects(int rate);

  void SetEnabled(int effect, bool on);
  bool Enabled(int effect) const;
  // Copies the record that `record` points to (its type follows the effect number).
  bool SetParams(int effect, const void* record);
  // Fills the record of the effect's type that `record` points to with its parameters.
  bool Params(int effect, void* record) const;
  // Takes over every switch, parameter, the vocal removal and the equaliser bands of
  // `other`, so that this chain sounds as that one (an offline render of a player).
  void CopySettings(const PlayerEffects& other);

  // Vocal removal: level 0..100 of cancelling what both sides share.
  void SetVocalRemover(float level) { vocal_.store(level / 100.0f); }
  float VocalRemover() const { return vocal_.load() * 100.0f; }

  // Equaliser bands by frequency: adding a frequency that is there changes it.
  bool AddEqBand(float frequency, float widthSemitones, float gainDb);
  bool RemoveEqBand(float frequency);
  // The gain of the band at frequency; false when there is none.
  bool SetEqBandGain(float frequency, float gainDb);
  int EqBandCount() const;

  void Process(float* io, int frames) noexcept;

 private:
  struct Slot {
    std::atomic<bool> on{false};
    std::array<std::atomic<float>, 8> p{};
    std::atomic<uint32_t> version{0};
    uint32_t seen = ~0u;
  };
  void RunCompressor(float* io, int frames);
  void RunDistortion(float* io, int frames);
  void RunEcho(float* io, int frames);
  void RunFlanger(float* io, int frames);
  void RunParamEq(float* io, int frames);
  void RunReverb(float* io, int frames);
  void RunVocal(float* io, int frames);
  void RunBands(float* io, int frames);
  void RunSweep(int effect, SweepEffect& sweep, float* io, int frames);
  void TouchLines(int effect);
  static int SlotOf(int effect);
  static size_t RecordSize(int effect);

  const float rate_;
  Slot slots_[8];
  std::atomic<float> vocal_{0};

  // compressor
  audio::PeakCompressor compressor_;
  // distortion
  Biquad distLow_, distPost_;
  // One delay line: a run of the block.
  struct Line {
    float* data = nullptr;
    size_t length = 0;
    float& operator[](size_t i) const { return data[i]; }
    size_t size() const { return length; }
  };
  // An effect's lines, side by side in the block.
  struct LineRun {
    float* begin = nullptr;
    size_t floats = 0;
    bool touched = false;
  };
  struct FreeLines { void operator()(float* p) const { std::free(p); } };
  std::unique_ptr<float[], FreeLines> lines_;
  LineRun echoRun_, flangeRun_, reverbRun_;
  // echo: lines of seconds each
  Line echoLine_[2];
  size_t echoPos_ = 0;
  // flanger
  Line flangeLine_[2];
  size_t flangePos_ = 0;
  double flangePhase_ = 0;
  // parametric equaliser
  Biquad paramEq_;
  // reverb: parallel combs into series all-passes per side
  static constexpr int kCombs = 8, kAllpasses = 4;
  struct Comb { Line line; size_t pos = 0; float store = 0; };
  struct Allpass { Line line; size_t pos = 0; };
  Comb combs_[2][kCombs];
  Allpass allpasses_[2][kAllpasses];
  float combFeedback_[kCombs] = {};
  float damp_ = 0.2f, reverbWet_ = 1, reverbIn_ = 1;
  SweepEffect autoWah_, phaser_;
  // equaliser bands
  struct Band {
    std::atomic<float> freq{0}, width{0}, gain{0};
    std::atomic<bool> used{false};
    std::atomic<uint32_t> version{0};
    uint32_t seen = ~0u;
    Biquad filter;
  };
  Band bands_[kMaxEqBands];
};

}  // namespace tb::audioctl
