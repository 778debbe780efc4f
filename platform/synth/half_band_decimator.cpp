#include "platform/synth/half_band_decimator.h"

#include <array>
#include <cmath>
#include <cstring>

namespace tb::synth {
namespace {

constexpr int kPairs = HalfBandDecimator::kPairs;
constexpr double kBeta = 6.5;  // the Kaiser window's shape: about 66 dB of stop band

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50; ++k) {
    term *= (x / 2) * (x / 2) / (double(k) * k);
    sum += term;
  }
  return sum;
}

// The taps at odd distances 1, 3, 5, ... from the centre, whose own tap is 1/2; the taps at
// even distances are zero in a half-band filter. Scaled so that the filter passes DC at 1.
const std::array<float, kPairs>& Taps() {
  static const std::array<float, kPairs> taps = [] {
    std::array<double, kPairs> c{};
    double sum = 0;
    for (int k = 0; k < kPairs; ++k) {
      const int n = 2 * k + 1;
      const double ideal = std::sin(M_PI * n / 2) / (M_PI * n);
      const double edge = double(n) / (2 * kPairs);
      c[k] = ideal * BesselI0(kBeta * std::sqrt(1 - edge * edge)) / BesselI0(kBeta);
      sum += c[k];
    }
    std::array<float, kPairs> out{};
    for (int k = 0; k < kPairs; ++k) out[k] = float(c[k] * 0.25 / sum);
    return out;
  }();
  return taps;
}

}  // namespace

HalfBandDecimator::HalfBandDecimator(int maxFrames) : buffer_(size_t(kHistory + 2 * maxFrames), 0.0f) {
  Taps();  // built here, never first in the audio callback
}

float* HalfBandDecimator::Input(int frames) noexcept {
  float* in = buffer_.data() + kHistory;
  std::memset(in, 0, sizeof(float) * 2 * size_t(frames));
  return in;
}

void HalfBandDecimator::Decimate(float* out, int frames) noexcept {
  const std::array<float, kPairs>& taps = Taps();
  const float* b = buffer_.data();
  // Output m is the filter's output at input 2m + 1: a whole number of output frames late.
  for (int m = 0; m < frames; ++m) {
    const float* centre = b + 2 * m + 2 * kPairs;
    float sum = 0.5f * centre[0];
    for (int k = 0; k < kPairs; ++k) sum += taps[k] * (centre[-(2 * k + 1)] + centre[2 * k + 1]);
    out[m] = sum;
  }
  std::memmove(buffer_.data(), b + 2 * frames, sizeof(float) * kHistory);
}

void HalfBandDecimator::Reset() noexcept { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }

}  // namespace tb::synth
