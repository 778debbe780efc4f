#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tb::audio {

// Measures of rendered sound, used where the program (and its tests) check what came out.
// Every function reads one channel of interleaved samples: frames [from, to) of `channel`.

inline std::vector<float> Channel(const std::vector<float>& interleaved, int channels, int channel,
                                  size_t from = 0, size_t to = SIZE_MAX) {
  std::vector<float> out;
  const size_t frames = interleaved.size() / channels;
  to = std::min(to, frames);
  for (size_t i = from; i < to; ++i) out.push_back(interleaved[i * channels + channel]);
  return out;
}

inline double Rms(const std::vector<float>& x) {
  if (x.empty()) return 0;
  double s = 0;
  for (float v : x) s += double(v) * v;
  return std::sqrt(s / double(x.size()));
}

inline double Peak(const std::vector<float>& x) {
  double p = 0;
  for (float v : x) p = std::max(p, double(std::fabs(v)));
  return p;
}

// Level of one frequency (Goertzel), as the amplitude of a sine of that frequency.
inline double ToneLevel(const std::vector<float>& x, double freq, double rate) {
  if (x.empty()) return 0;
  const double w = 2 * M_PI * freq / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / double(x.size());
}

// Fundamental frequency by normalised autocorrelation, searched between lo and hi Hz and
// refined by parabolic interpolation; 0 for silence.
inline double Pitch(const std::vector<float>& x, double rate, double lo = 50, double hi = 2000) {
  if (x.size() < 64 || Rms(x) < 1e-5) return 0;
  const size_t minLag = size_t(rate / hi), maxLag = std::min(size_t(rate / lo), x.size() / 2);
  std::vector<double> r(maxLag + 2, 0.0);
  for (size_t lag = minLag; lag <= maxLag + 1 && lag < x.size(); ++lag) {
    double s = 0, e1 = 0, e2 = 0;
    for (size_t i = 0; i + lag < x.size(); ++i) {
      s += double(x[i]) * x[i + lag];
      e1 += double(x[i]) * x[i];
      e2 += double(x[i + lag]) * x[i + lag];
    }
    r[lag] = s / std::sqrt(std::max(e1 * e2, 1e-30));
  }
  // The first peak that comes near the best one is the fundamental, not a multiple of it.
  double best = 0;
  for (size_t lag = minLag + 1; lag <= maxLag; ++lag) best = std::max(best, r[lag]);
  size_t pick = 0;
  for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
    if (r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1] && r[lag] > 0.9 * best) {
      pick = lag;
      break;
    }
  }
  if (!pick) return 0;
  const double a = r[pick - 1], b = r[pick], c = r[pick + 1];
  const double denom = a - 2 * b + c;
  const double shift = std::fabs(denom) > 1e-12 ? 0.5 * (a - c) / denom : 0;
  return rate / (double(pick) + shift);
}

// Index of the first frame whose level passes the threshold; SIZE_MAX when none does.
inline size_t FirstAbove(const std::vector<float>& x, float threshold) {
  for (size_t i = 0; i < x.size(); ++i)
    if (std::fabs(x[i]) > threshold) return i;
  return SIZE_MAX;
}

// The places where a steady sine of `freq` breaks (a gap, a repeat, a jump of phase): the
// first sample of each run of samples that do not follow from the two before them, from the
// first sample past half of `level` to the end.
inline std::vector<size_t> ToneBreaks(const std::vector<float>& x, double freq, double rate, double level) {
  std::vector<size_t> breaks;
  const double c2 = 2 * std::cos(2 * M_PI * freq / rate);
  const size_t start = FirstAbove(x, float(level / 2));
  if (start == SIZE_MAX) return breaks;
  size_t lastBad = 0;
  for (size_t n = start + 2; n < x.size(); ++n) {
    if (std::fabs(x[n] - c2 * x[n - 1] + x[n - 2]) <= level * 1e-3) continue;
    if (breaks.empty() || n > lastBad + 2) breaks.push_back(n);
    lastBad = n;
  }
  return breaks;
}

}  // namespace tb::audio
