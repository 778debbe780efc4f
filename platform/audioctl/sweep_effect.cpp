#include "platform/audioctl/sweep_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp.h"

namespace tb::audioctl {

using audio::kPi;

void SweepEffect::Retune(float centre) {
  centre = std::clamp(centre, 20.0f, rate_ * 0.45f);
  const float w = 2 * kPi * centre / rate_;
  if (kind_ == kAutoWah) {
    // A constant 0 dB peak band-pass of Q 3: the wah's vowel.
    const float alpha = std::sin(w) / (2 * 3.0f);
    const float a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  } else {
    const float t = std::tan(w / 2);
    allpass_ = (t - 1) / (t + 1);
  }
}

float SweepEffect::Filter(float x, int ch) {
  if (kind_ == kAutoWah) {
    const float y = b0_ * x + z1_[ch];
    z1_[ch] = -a1_ * y + z2_[ch];
    z2_[ch] = b2_ * x - a2_ * y;
    return y;
  }
  // y = a x + x[n-1] - a y[n-1], kept as one state per stage.
  for (float& s : stage_[ch]) {
    const float y = allpass_ * x + s;
    s = x - allpass_ * y;
    x = y;
  }
  return x;
}

void SweepEffect::Process(float* io, int frames) noexcept {
  const SweepParams& p = params_;
  const float feedback = std::clamp(p.feedback, -0.95f, 0.95f);
  const double step = std::max(0.0f, p.rate) / rate_;
  for (int i = 0; i < frames; ++i) {
    if (--untilRetune_ <= 0) {
      untilRetune_ = kControlFrames;
      const float sweep = 0.5f + 0.5f * std::sin(float(2 * kPi * phase_));
      Retune(p.frequency * std::exp2(std::max(0.0f, p.range) * sweep));
    }
    for (int ch = 0; ch < 2; ++ch) {
      const float x = io[2 * i + ch];
      const float y = Filter(x + feedback * last_[ch], ch);
      last_[ch] = y;
      io[2 * i + ch] = p.dry * x + p.wet * y;
    }
    phase_ += step;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
  }
}

}  // namespace tb::audioctl
