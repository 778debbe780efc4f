#include "platform/audioctl/waveform_analysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/audio_stream.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/os/shared_library.h"

namespace tb::audioctl {
namespace {

// aubio is built with FFmpeg under it: both are mapped at the first analysis, not at the
// program's start. Without it the analysis gives the peaks and no tempo.
struct Aubio {
  decltype(&::new_aubio_tempo) new_aubio_tempo = nullptr;
  decltype(&::aubio_tempo_do) aubio_tempo_do = nullptr;
  decltype(&::aubio_tempo_get_last_s) aubio_tempo_get_last_s = nullptr;
  decltype(&::del_aubio_tempo) del_aubio_tempo = nullptr;
  decltype(&::new_fvec) new_fvec = nullptr;
  decltype(&::del_fvec) del_fvec = nullptr;
  bool loaded = false;
};

const Aubio& LoadAubio() {
  static Aubio a;
  static std::once_flag once;
  std::call_once(once, [] {
    static os::SharedLibrary lib("libaubio.so.5");
    a.loaded = lib.Find(a.new_aubio_tempo, "new_aubio_tempo") && lib.Find(a.aubio_tempo_do, "aubio_tempo_do") &&
               lib.Find(a.aubio_tempo_get_last_s, "aubio_tempo_get_last_s") &&
               lib.Find(a.del_aubio_tempo, "del_aubio_tempo") && lib.Find(a.new_fvec, "new_fvec") &&
               lib.Find(a.del_fvec, "del_fvec");
  });
  return a;
}

// aubio hears the sound at half the rate (pairs of frames averaged): the beat tracker needs
// no highs, and the spectrum refines its figure.
constexpr uint_t kWindow = 512, kHop = 256;
constexpr size_t kFluxFrames = 256;  // the onset curve's step, 5.8 ms
constexpr float kLowestBpm = 80, kHighestBpm = 160;

// The tempo from the beat times: the median spacing, then the mean of the spacings near it,
// so that a missed or doubled beat does not pull the figure.
float TempoOfBeats(const std::vector<double>& beats) {
  if (beats.size() < 4) return 0;
  std::vector<double> gaps;
  for (size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
  std::vector<double> sorted = gaps;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  if (median <= 0) return 0;
  double sum = 0;
  int count = 0;
  for (double g : gaps) {
    if (std::fabs(g - median) < median * 0.1) {
      sum += g;
      ++count;
    }
  }
  return count > 0 ? float(60.0 * count / sum) : 0;
}

// How strongly the onset curve repeats at bpm: its spectrum at the beat rate and three harmonics.
double BeatStrength(const std::vector<float>& flux, double bpm, int rate) {
  const double period = 60.0 * rate / (bpm * double(kFluxFrames));
  double strength = 0;
  for (int h = 1; h <= 4; ++h) {
    const double w = 2 * M_PI * h / period;
    const double cw = std::cos(w), sw = std::sin(w);
    double re = 0, im = 0, c = 1, s = 0;
    for (float f : flux) {
      re += f * c;
      im += f * s;
      const double nc = c * cw - s * sw;
      s = s * cw + c * sw;
      c = nc;
    }
    strength += std::hypot(re, im);
  }
  return strength;
}

// aubio's beats give the tempo to a few percent, with the octave folded into 80-160 BPM;
// the onset curve's spectrum then places it to a hundredth.
float RefineTempo(float coarse, const std::vector<float>& flux, int rate) {
  if (coarse <= 0) return 0;
  while (coarse < kLowestBpm) coarse *= 2;
  while (coarse >= kHighestBpm) coarse /= 2;
  auto best = [&](double from, double to, double step) {
    double at = from, top = -1;
    for (double bpm = from; bpm <= to; bpm += step) {
      const double v = BeatStrength(flux, bpm, rate);
      if (v > top) {
        top = v;
        at = bpm;
      }
    }
    return at;
  };
  const double rough = best(coarse * 0.975, coarse * 1.025, 0.1);
  return float(best(rough - 0.12, rough + 0.12, 0.01));
}

}  // namespace

bool WaveformAnalysis::Analyse(SoundSource& source, int64_t lengthMs, const std::atomic<bool>& cancelled,
                               const Progress& progress, WaveformResult* result) {
  const int rate = audio::kEngineRate;
  const Aubio& au = LoadAubio();
  aubio_tempo_t* tempo = au.loaded ? au.new_aubio_tempo("default", kWindow, kHop, uint_t(rate / 2)) : nullptr;
  fvec_t* in = tempo ? au.new_fvec(kHop) : nullptr;
  fvec_t* beat = tempo ? au.new_fvec(1) : nullptr;
  const size_t peakFrames = size_t(rate) * kPeakMs / 1000;
  std::vector<float> block;
  std::vector<double> beats;
  std::vector<float> flux;
  float peak = 0;
  double energy = 0, lastEnergy = 0;
  size_t inPeak = 0, inHop = 0, inFlux = 0, frames = 0;
  float half = 0;  // the first of a pair of frames
  int shown = -1;
  bool ok = true;
  while (true) {
    if (cancelled.load()) {
      ok = false;
      break;
    }
    block.clear();
    const size_t n = source.Read(&block, 8192);
    if (n == 0) break;
    for (size_t i = 0; i < n; ++i) {
      const float l = block[2 * i], r = block[2 * i + 1];
      peak = std::max({peak, std::fabs(l), std::fabs(r)});
      if (++inPeak == peakFrames) {
        result->peaks.push_back(std::min(peak, 1.0f));
        peak = 0;
        inPeak = 0;
      }
      const float mono = (l + r) * 0.5f;
      energy += double(mono) * mono;
      if (++inFlux == kFluxFrames) {
        const double level = std::sqrt(energy / kFluxFrames);
        flux.push_back(float(std::max(0.0, level - lastEnergy)));
        lastEnergy = level;
        energy = 0;
        inFlux = 0;
      }
      if (!tempo) continue;
      if ((frames + i) % 2 == 0) {
        half = mono;
        continue;
      }
      in->data[inHop] = (half + mono) * 0.5f;
      if (++inHop == kHop) {
        inHop = 0;
        au.aubio_tempo_do(tempo, in, beat);
        if (beat->data[0] != 0) beats.push_back(au.aubio_tempo_get_last_s(tempo));
      }
    }
    frames += n;
    const int percent = lengthMs > 0 ? int(std::min<int64_t>(99, int64_t(frames) * 1000 / rate * 100 / lengthMs)) : 0;
    if (percent != shown && progress) progress(shown = percent);
  }
  if (ok && inPeak > 0) result->peaks.push_back(std::min(peak, 1.0f));
  result->bpm = ok ? RefineTempo(TempoOfBeats(beats), flux, rate) : 0;
  if (tempo) {
    au.del_fvec(beat);
    au.del_fvec(in);
    au.del_aubio_tempo(tempo);
  }
  return ok;
}

void WaveformAnalysis::Start(const std::string& path, Progress progress, Done done) {
  Launch([this, path](WaveformResult* result) {
    MediaDecoder dec;
    return dec.Open(path, audio::kEngineRate) && Analyse(dec, dec.LengthMs(), cancel_, progress_, result);
  }, std::move(progress), std::move(done));
}

void WaveformAnalysis::Start(SharedSound sound, Progress progress, Done done) {
  Launch([this, sound](WaveformResult* result) {
    DecodedSound source(sound, audio::kEngineRate, false);
    return Analyse(source, source.LengthMs(), cancel_, progress_, result);
  }, std::move(progress), std::move(done));
}

void WaveformAnalysis::Launch(std::function<bool(WaveformResult*)> work, Progress progress, Done done) {
  Cancel();
  progress_ = std::move(progress);
  cancel_.store(false);
  running_.store(true);
  worker_ = std::thread([this, work = std::move(work), done = std::move(done)] {
    WaveformResult result;
    // A file that cannot be read ends the analysis as given up: no waveform, no tempo.
    if (!work(&result)) result = {};
    if (!cancel_.load()) {
      if (progress_) progress_(100);
      if (done) done(result);
    }
    running_.store(false);
  });
}

void WaveformAnalysis::Cancel() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

}  // namespace tb::audioctl
