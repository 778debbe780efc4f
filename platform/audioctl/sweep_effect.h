#pragma once
#include <array>

namespace tb::audioctl {

// Parameters of the auto-wah and the phaser: levels of the dry and the swept sound, the share
// of the swept output fed back into its input, and the sweep: a sine of `rate` Hz moving the
// filter from `frequency` Hz up `range` octaves and back.
struct SweepParams { float dry = 0.5f, wet = 0.5f, feedback = 0, rate = 1, range = 4, frequency = 100; };

// An effect whose filter a low-frequency sine sweeps: a resonant band-pass (auto-wah) or four
// first-order all-passes whose sum with the dry sound gives moving notches (phaser). Runs on
// the audio callback; no allocation.
class SweepEffect {
 public:
  enum Kind { kAutoWah, kPhaser };
  SweepEffect(Kind kind, float rate) : kind_(kind), rate_(rate) {}
  void Set(const SweepParams& p) { params_ = p; }
  void Process(float* io, int frames) noexcept;

 private:
  static constexpr int kStages = 4;
  static constexpr int kControlFrames = 32;  // the filter follows the sweep this often
  void Retune(float centre);
  float Filter(float x, int ch);

  const Kind kind_;
  const float rate_;
  SweepParams params_;
  double phase_ = 0;
  int untilRetune_ = 0;
  float last_[2] = {0, 0};
  // band-pass (biquad) or all-pass coefficient
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, allpass_ = 0;
  float z1_[2] = {0, 0}, z2_[2] = {0, 0};
  std::array<float, kStages> stage_[2] = {};
};

}  // namespace tb::audioctl
