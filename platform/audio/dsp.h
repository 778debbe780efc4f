#pragma once
#include <algorithm>
#include <cmath>

// The small building blocks every effect chain of the engine shares. Everything here runs
// in the audio callback: no allocation, no locks.
namespace tb::audio {

constexpr float kPi = 3.14159265358979f;

inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// A biquad in transposed direct form II, stereo.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1[2] = {0, 0}, z2[2] = {0, 0};

  // A peaking band: width in octaves, gain in dB.
  void Peaking(float rate, float freq, float octaves, float gainDb) {
    freq = std::clamp(freq, 10.0f, rate * 0.45f);
    octaves = std::clamp(octaves, 0.05f, 6.0f);
    const float a = std::pow(10.0f, gainDb / 40.0f);
    const float w = 2 * kPi * freq / rate;
    const float alpha = std::sin(w) * std::sinh(std::log(2.0f) / 2 * octaves * w / std::sin(w));
    const float a0 = 1 + alpha / a;
    b0 = (1 + alpha * a) / a0;
    b1 = -2 * std::cos(w) / a0;
    b2 = (1 - alpha * a) / a0;
    a1 = b1;
    a2 = (1 - alpha / a) / a0;
  }

  void Lowpass(float rate, float freq, float q) {
    freq = std::clamp(freq, 10.0f, rate * 0.45f);
    const float w = 2 * kPi * freq / rate;
    const float alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    b0 = (1 - std::cos(w)) / 2 / a0;
    b1 = (1 - std::cos(w)) / a0;
    b2 = b0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }

  float Run(float x, int ch) {
    const float y = b0 * x + z1[ch];
    z1[ch] = b1 * x - a1 * y + z2[ch];
    z2[ch] = b2 * x - a2 * y;
    return y;
  }
};

// A peak compressor: its envelope follows the louder channel of each frame.
class PeakCompressor {
 public:
  void SetTimes(float attackSeconds, float releaseSeconds, float rate) {
    attack_ = std::exp(-1.0f / (attackSeconds * rate));
    release_ = std::exp(-1.0f / (releaseSeconds * rate));
  }
  // The gain for a frame whose louder channel reaches peak (1 below the threshold).
  float Gain(float peak, float thresholdDb, float ratio) {
    const float c = peak > envelope_ ? attack_ : release_;
    envelope_ = c * envelope_ + (1 - c) * peak;
    const float db = 20 * std::log10(std::max(envelope_, 1e-6f));
    return db > thresholdDb ? DbToGain((thresholdDb - db) * (1 - 1 / ratio)) : 1.0f;
  }

 private:
  float attack_ = 0, release_ = 0, envelope_ = 0;
};

}  // namespace tb::audio
