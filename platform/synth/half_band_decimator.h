#pragma once
#include <vector>

namespace tb::synth {

// Halves the sample rate of one channel: a linear-phase half-band low-pass (Kaiser-windowed,
// flat within 0.01 dB to 20 kHz and at least 60 dB down from 24 kHz at 88.2 kHz in), then
// every other sample. The sound comes out kDelay output frames late.
//
// The input goes straight into the decimator's own buffer, behind the history it keeps, so
// a renderer writes there and nothing is copied. No allocation after construction: it runs
// in the audio callback.
class HalfBandDecimator {
 public:
  static constexpr int kPairs = 24;  // tap pairs beside the centre
  static constexpr int kDelay = kPairs - 1;

  explicit HalfBandDecimator(int maxFrames);

  // Where the next 2 * frames input samples go (frames at most maxFrames), zeroed.
  float* Input(int frames) noexcept;
  // Writes `frames` output samples from the 2 * frames samples put into Input(frames).
  void Decimate(float* out, int frames) noexcept;
  void Reset() noexcept;

 private:
  static constexpr int kHistory = 4 * kPairs - 2;  // the filter's length less one
  std::vector<float> buffer_;                      // history, then the new input
};

}  // namespace tb::synth
