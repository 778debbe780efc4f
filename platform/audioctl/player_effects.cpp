/*
 * Runs interleaved stereo blocks in place through a fixed chain of effects, while another thread
 * changes their switches and settings. The setters store values in atomics and then raise a
 * version number. An effect with coefficients to work out recalculates them only when that number
 * differs from the last one it saw; the others read their values afresh for each block. The delay
 * lines are cut from one allocation, and an effect's share is written before its switch first goes
 * on.
 */
#include "platform/audioctl/player_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace tb::audioctl {
namespace {

using audio::DbToGain;
using audio::kPi;

constexpr float kMaxEchoMs = 2000, kMaxFlangeMs = 20;
// Comb and all-pass lengths at 44.1 kHz, the right side a little longer for width.
constexpr int kCombLen[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLen[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

// Integer fields pass through the float slots as raw bits. An integer 1 read as a float is a tiny
// fraction, about 1.4e-45, so a plain cast would give 0.
int32_t AsInt(float f) {
  int32_t i;
  std::memcpy(&i, &f, 4);
  return i;
}

}  // namespace

PlayerEffects::PlayerEffects(int rate)
    : rate_(float(rate)), autoWah_(SweepEffect::kAutoWah, rate_), phaser_(SweepEffect::kPhaser, rate_) {
  const size_t echoSize = size_t(kMaxEchoMs * rate / 1000) + 2;
  // Full depth swings the flanger to twice its delay, hence the factor 2. At 44.1 kHz this gives
  // 1768 floats, while the longest delay RunFlanger reads is 1765 samples.
  const size_t flangeSize = size_t(kMaxFlangeMs * 2 * rate / 1000) + 4;
  const float scale = rate_ / 44100.0f;
  const auto reverbSize = [scale](int length, int ch) { return size_t((length + ch * kStereoSpread) * scale) + 1; };
  size_t floats = 2 * (echoSize + flangeSize);
  for (int ch = 0; ch < 2; ++ch) {
    for (int length : kCombLen) floats += reverbSize(length, ch);
    for (int length : kAllpassLen) floats += reverbSize(length, ch);
  }
  lines_.reset(static_cast<float*>(std::calloc(floats, sizeof(float))));
  if (!lines_) throw std::bad_alloc();
  float* next = lines_.get();
  // Cuts the next stretch off the block. A run is just a start and a total, so one effect's lines
  // must be taken without another's in between, or TouchLines would clear the wrong floats.
  const auto take = [&next](LineRun& run, Line& line, size_t length) {
    if (!run.begin) run.begin = next;
    line = {next, length};
    next += length;
    run.floats += length;
  };
  for (Line& line : echoLine_) take(echoRun_, line, echoSize);
  for (Line& line : flangeLine_) take(flangeRun_, line, flangeSize);
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < kCombs; ++i) take(reverbRun_, combs_[ch][i].line, reverbSize(kCombLen[i], ch));
    for (int i = 0; i < kAllpasses; ++i) take(reverbRun_, allpasses_[ch][i].line, reverbSize(kAllpassLen[i], ch));
  }
  // Each effect starts with the DirectX defaults of its record.
  const CompressorParams comp;
  const DistortionParams dist;
  const EchoParams echo;
  const FlangerParams flanger;
  const ParamEqParams eq;
  const WavesReverbParams reverb;
  SetParams(kCompressor, &comp);
  SetParams(kDistortion, &dist);
  SetParams(kEcho, &echo);
  SetParams(kFlanger, &flanger);
  SetParams(kParamEq, &eq);
  SetParams(kWavesReverb, &reverb);
  const SweepParams sweep;
  SetParams(kAutoWah, &sweep);
  SetParams(kPhaser, &sweep);
}

// Turns the callers' effect numbers, which skip 5 and 6, into indexes of slots_, or -1 for an
// unknown one. A new effect also needs a case in RecordSize, a place in the list of CopySettings
// and room in slots_.
int PlayerEffects::SlotOf(int effect) {
  switch (effect) {
    case kCompressor: return 0;
    case kDistortion: return 1;
    case kEcho: return 2;
    case kFlanger: return 3;
    case kParamEq: return 4;
    case kWavesReverb: return 5;
    case kAutoWah: return 6;
    case kPhaser: return 7;
    default: return -1;
  }
}

void PlayerEffects::SetEnabled(int effect, bool on) {
  const int s = SlotOf(effect);
  if (on) TouchLines(effect);
  if (s >= 0) slots_[s].on.store(on);
}

// Later switch-ons leave the lines alone, since the callback may be using them by then. touched is
// a plain bool, so switching must stay on one thread.
void PlayerEffects::TouchLines(int effect) {
  LineRun* run = effect == kEcho ? &echoRun_ : effect == kFlanger ? &flangeRun_ : effect == kWavesReverb ? &reverbRun_ : nullptr;
  if (!run || run->touched) return;
  // The callback has never run the effect, so writing its lines here races nothing.
  std::memset(run->begin, 0, run->floats * sizeof(float));
  run->touched = true;
}

bool PlayerEffects::Enabled(int effect) const {
  const int s = SlotOf(effect);
  return s >= 0 && slots_[s].on.load();
}

size_t PlayerEffects::RecordSize(int effect) {
  switch (effect) {
    case kCompressor: return sizeof(CompressorParams);
    case kDistortion: return sizeof(DistortionParams);
    case kEcho: return sizeof(EchoParams);
    case kFlanger: return sizeof(FlangerParams);
    case kParamEq: return sizeof(ParamEqParams);
    case kWavesReverb: return sizeof(WavesReverbParams);
    case kAutoWah:
    case kPhaser: return sizeof(SweepParams);
    default: return 0;
  }
}

// The records are runs of four-byte fields (floats and 32-bit integers), kept bit for bit.
bool PlayerEffects::SetParams(int effect, const void* record) {
  const int s = SlotOf(effect);
  if (s < 0 || !record) return false;
  float v[8] = {};
  static_assert(sizeof(FlangerParams) <= sizeof v && sizeof(SweepParams) <= sizeof v);
  const size_t size = RecordSize(effect);
  std::memcpy(v, record, size);
  // Relaxed stores are enough because the release below publishes them together. If a block
  // catches half a record, the raised version makes the next one recalculate.
  for (size_t i = 0; i < size / 4; ++i) slots_[s].p[i].store(v[i], std::memory_order_relaxed);
  slots_[s].version.fetch_add(1, std::memory_order_release);
  return true;
}

// Gives back the values as they were set. The limits are applied where an effect runs, so a wet
// mix of 150 reads back as 150 although RunEcho uses 100.
bool PlayerEffects::Params(int effect, void* record) const {
  const int s = SlotOf(effect);
  if (s < 0 || !record) return false;
  float v[8] = {};
  const size_t size = RecordSize(effect);
  for (size_t i = 0; i < size / 4; ++i) v[i] = slots_[s].p[i].load(std::memory_order_relaxed);
  std::memcpy(record, v, size);
  return true;
}

void PlayerEffects::CopySettings(const PlayerEffects& other) {
  for (int effect : {kCompressor, kDistortion, kEcho, kFlanger, kParamEq, kWavesReverb, kAutoWah, kPhaser}) {
    float record[8];
    other.Params(effect, record);
    SetParams(effect, record);
    SetEnabled(effect, other.Enabled(effect));
  }
  vocal_.store(other.vocal_.load());
  for (int i = 0; i < kMaxEqBands; ++i) {
    const Band& from = other.bands_[i];
    Band& to = bands_[i];
    // The band is withdrawn while its values change and offered again last, with release, so that
    // a callback which sees it in use also sees its new version.
    to.used.store(false);
    to.freq.store(from.freq.load());
    to.width.store(from.width.load());
    to.gain.store(from.gain.load());
    to.version.fetch_add(1, std::memory_order_release);
    to.used.store(from.used.load(), std::memory_order_release);
  }
}

// An exact match wins even when a free place came earlier in the scan, which keeps a frequency
// from being held twice. With all places taken and no match, the call fails and changes nothing.
bool PlayerEffects::AddEqBand(float frequency, float widthSemitones, float gainDb) {
  Band* free = nullptr;
  for (auto& b : bands_) {
    if (b.used.load() && b.freq.load() == frequency) {
      free = &b;
      break;
    }
    if (!free && !b.used.load()) free = &b;
  }
  if (!free) return false;
  free->freq.store(frequency);
  free->width.store(widthSemitones);
  free->gain.store(gainDb);
  free->version.fetch_add(1, std::memory_order_release);
  free->used.store(true, std::memory_order_release);
  return true;
}

bool PlayerEffects::RemoveEqBand(float frequency) {
  for (auto& b : bands_) {
    if (b.used.load() && b.freq.load() == frequency) {
      b.used.store(false);
      return true;
    }
  }
  return false;
}

bool PlayerEffects::SetEqBandGain(float frequency, float gainDb) {
  for (auto& b : bands_) {
    if (b.used.load() && b.freq.load() == frequency) {
      b.gain.store(gainDb);
      b.version.fetch_add(1, std::memory_order_release);
      return true;
    }
  }
  return false;
}

int PlayerEffects::EqBandCount() const {
  int n = 0;
  for (auto& b : bands_) n += b.used.load();
  return n;
}

// io holds two floats per frame. Each effect works on the output of the one before, so the order
// of these calls shapes the sound: the reverb, for instance, also takes in the repeats of the
// echo.
void PlayerEffects::Process(float* io, int frames) noexcept {
  RunVocal(io, frames);
  RunBands(io, frames);
  if (slots_[SlotOf(kParamEq)].on.load(std::memory_order_relaxed)) RunParamEq(io, frames);
  if (slots_[SlotOf(kDistortion)].on.load(std::memory_order_relaxed)) RunDistortion(io, frames);
  if (slots_[SlotOf(kCompressor)].on.load(std::memory_order_relaxed)) RunCompressor(io, frames);
  // Acquire: the first switch-on's touch of the delay lines comes before the callback runs them.
  if (slots_[SlotOf(kFlanger)].on.load(std::memory_order_acquire)) RunFlanger(io, frames);
  RunSweep(kAutoWah, autoWah_, io, frames);
  RunSweep(kPhaser, phaser_, io, frames);
  if (slots_[SlotOf(kEcho)].on.load(std::memory_order_acquire)) RunEcho(io, frames);
  if (slots_[SlotOf(kWavesReverb)].on.load(std::memory_order_acquire)) RunReverb(io, frames);
}

void PlayerEffects::RunVocal(float* io, int frames) {
  const float k = std::clamp(vocal_.load(std::memory_order_relaxed), 0.0f, 1.0f);
  if (k <= 0) return;
  for (int i = 0; i < frames; ++i) {
    const float mid = (io[2 * i] + io[2 * i + 1]) * 0.5f;
    io[2 * i] -= k * mid;
    io[2 * i + 1] -= k * mid;
  }
}

void PlayerEffects::RunBands(float* io, int frames) {
  for (auto& b : bands_) {
    if (!b.used.load(std::memory_order_acquire)) continue;
    // The version is read before the values, so a change that lands in between raises it again for
    // the next block. Read afterwards, it could mark values as seen that the filter never got.
    const uint32_t v = b.version.load(std::memory_order_acquire);
    if (v != b.seen) {
      b.seen = v;
      // Semitones become octaves: a width of 24 gives 2.
      b.filter.Peaking(rate_, b.freq.load(), b.width.load() / 12.0f, b.gain.load());
    }
    if (b.gain.load(std::memory_order_relaxed) == 0) continue;
    for (int i = 0; i < frames; ++i) {
      io[2 * i] = b.filter.Run(io[2 * i], 0);
      io[2 * i + 1] = b.filter.Run(io[2 * i + 1], 1);
    }
  }
}

// Leaves seen alone while the effect is off, so settings made meanwhile are taken up in the first
// block after it is switched on.
void PlayerEffects::RunSweep(int effect, SweepEffect& sweep, float* io, int frames) {
  Slot& s = slots_[SlotOf(effect)];
  if (!s.on.load(std::memory_order_relaxed)) return;
  const uint32_t v = s.version.load(std::memory_order_acquire);
  if (v != s.seen) {
    s.seen = v;
    sweep.Set({s.p[0].load(), s.p[1].load(), s.p[2].load(), s.p[3].load(), s.p[4].load(), s.p[5].load()});
  }
  sweep.Process(io, frames);
}

void PlayerEffects::RunParamEq(float* io, int frames) {
  Slot& s = slots_[SlotOf(kParamEq)];
  const uint32_t v = s.version.load(std::memory_order_acquire);
  if (v != s.seen) {
    s.seen = v;
    paramEq_.Peaking(rate_, s.p[0].load(), s.p[1].load() / 12.0f, std::clamp(s.p[2].load(), -15.0f, 15.0f));
  }
  for (int i = 0; i < frames; ++i) {
    io[2 * i] = paramEq_.Run(io[2 * i], 0);
    io[2 * i + 1] = paramEq_.Run(io[2 * i + 1], 1);
  }
}

void PlayerEffects::RunDistortion(float* io, int frames) {
  Slot& s = slots_[SlotOf(kDistortion)];
  const uint32_t v = s.version.load(std::memory_order_acquire);
  if (v != s.seen) {
    s.seen = v;
    distLow_.Lowpass(rate_, s.p[4].load(), 0.707f);
    const float centre = s.p[2].load();
    // Bandwidth over centre, both in Hz, sets the width: the defaults give 2400 / 2400 = 1. The
    // floor under the centre prevents a division by zero.
    distPost_.Peaking(rate_, centre, std::clamp(s.p[3].load() / std::max(centre, 1.0f), 0.1f, 4.0f), 6.0f);
  }
  const float gain = DbToGain(std::clamp(s.p[0].load(), -60.0f, 0.0f));
  // The edge grows the drive slowly at first, so low settings only warm the sound.
  const float edge = std::clamp(s.p[1].load(), 0.0f, 100.0f) / 100.0f;
  // Edge 15 gives a drive of 1.9 and edge 100 gives 41. Dividing by tanh(drive) brings a sample of
  // 1 back to 1, and a drive of at least 1 keeps that divisor above zero.
  const float drive = 1.0f + edge * edge * 40.0f;
  const float norm = 1.0f / std::tanh(drive);
  for (int i = 0; i < frames * 2; ++i) {
    const int ch = i & 1;
    float x = distLow_.Run(io[i], ch);
    x = std::tanh(drive * x) * norm;
    io[i] = distPost_.Run(x, ch) * gain;
  }
}

void PlayerEffects::RunCompressor(float* io, int frames) {
  Slot& s = slots_[SlotOf(kCompressor)];
  const float makeUp = DbToGain(std::clamp(s.p[0].load(), -60.0f, 60.0f));
  const float attack = std::max(s.p[1].load(), 0.01f), release = std::max(s.p[2].load(), 1.0f);
  const float threshold = s.p[3].load(), ratio = std::max(s.p[4].load(), 1.0f);
  compressor_.SetTimes(attack / 1000, release / 1000, rate_);
  for (int i = 0; i < frames; ++i) {
    // The louder side sets one gain for both, so the balance between left and right holds while
    // the level drops.
    const float peak = std::max(std::fabs(io[2 * i]), std::fabs(io[2 * i + 1]));
    const float g = makeUp * compressor_.Gain(peak, threshold, ratio);
    io[2 * i] *= g;
    io[2 * i + 1] *= g;
  }
}

void PlayerEffects::RunEcho(float* io, int frames) {
  Slot& s = slots_[SlotOf(kEcho)];
  const float wet = std::clamp(s.p[0].load(), 0.0f, 100.0f) / 100;
  const float fb = std::clamp(s.p[1].load(), 0.0f, 99.0f) / 100;
  const size_t size = echoLine_[0].size();
  // Delays in samples: 500 ms at 44.1 kHz is 22050. The least is 1, since a delay of 0 would read
  // the oldest sample in the line, the one about to be overwritten.
  size_t delay[2];
  for (int ch = 0; ch < 2; ++ch)
    delay[ch] = std::clamp<size_t>(size_t(std::clamp(s.p[2 + ch].load(), 1.0f, kMaxEchoMs) * rate_ / 1000), 1, size - 1);
  const bool swap = AsInt(s.p[4].load()) != 0;
  for (int i = 0; i < frames; ++i) {
    float out[2];
    // Both sides are read before either is written, because the swap needs the other side's echo.
    // Adding size keeps the unsigned index from going below zero.
    for (int ch = 0; ch < 2; ++ch) out[ch] = echoLine_[ch][(echoPos_ + size - delay[ch]) % size];
    for (int ch = 0; ch < 2; ++ch) {
      const float in = io[2 * i + ch];
      // Pan delay sends each side's echo to the other side on every repeat.
      const float back = swap ? out[1 - ch] : out[ch];
      echoLine_[ch][echoPos_] = in + back * fb;
      io[2 * i + ch] = in * (1 - wet) + out[ch] * wet;
    }
    echoPos_ = (echoPos_ + 1) % size;
  }
}

void PlayerEffects::RunFlanger(float* io, int frames) {
  Slot& s = slots_[SlotOf(kFlanger)];
  const float wet = std::clamp(s.p[0].load(), 0.0f, 100.0f) / 100;
  const float depth = std::clamp(s.p[1].load(), 0.0f, 100.0f) / 100;
  const float fb = std::clamp(s.p[2].load(), -99.0f, 99.0f) / 100;
  const float freq = std::clamp(s.p[3].load(), 0.0f, 10.0f);
  const bool triangle = AsInt(s.p[4].load()) == 0;
  const float delayMs = std::clamp(s.p[5].load(), 0.0f, kMaxFlangeMs);
  const size_t size = flangeLine_[0].size();
  const double step = freq / rate_;
  for (int i = 0; i < frames; ++i) {
    const double ph = flangePhase_ - std::floor(flangePhase_);
    const float lfo = triangle ? float(1 - 4 * std::fabs(ph - 0.5)) : std::sin(float(2 * kPi * ph));
    // With a 2 ms delay and full depth at 44.1 kHz, d swings between 1 and 177.4 samples. It never
    // drops under 1, so the interpolation gives the cell about to be overwritten no weight.
    const float d = std::max(1.0f, delayMs * rate_ / 1000 * (1 + depth * lfo) + 1);
    for (int ch = 0; ch < 2; ++ch) {
      const float pos = float(flangePos_) - d + float(size);
      const size_t i0 = size_t(pos) % size, i1 = (i0 + 1) % size;
      const float frac = pos - std::floor(pos);
      const float delayed = flangeLine_[ch][i0] * (1 - frac) + flangeLine_[ch][i1] * frac;
      const float in = io[2 * i + ch];
      flangeLine_[ch][flangePos_] = in + delayed * fb;
      io[2 * i + ch] = in * (1 - wet) + delayed * wet;
    }
    flangePos_ = (flangePos_ + 1) % size;
    flangePhase_ += step;
    if (flangePhase_ > 1e6) flangePhase_ -= std::floor(flangePhase_);
  }
}

void PlayerEffects::RunReverb(float* io, int frames) {
  Slot& s = slots_[SlotOf(kWavesReverb)];
  const uint32_t v = s.version.load(std::memory_order_acquire);
  if (v != s.seen) {
    s.seen = v;
    reverbIn_ = DbToGain(std::clamp(s.p[0].load(), -96.0f, 0.0f));
    reverbWet_ = DbToGain(std::clamp(s.p[1].load(), -96.0f, 0.0f));
    // At 1000 ms and 44.1 kHz the first comb, 1117 samples long, gets a factor of about 0.84; some
    // 39.5 passes in a second bring the sound down to a thousandth.
    const float timeMs = std::clamp(s.p[2].load(), 1.0f, 3000.0f);
    // Each comb loses 60 dB over the reverb time.
    for (int i = 0; i < kCombs; ++i)
      combFeedback_[i] = std::pow(10.0f, -3.0f * float(combs_[0][i].line.size()) / (timeMs * rate_ / 1000));
    // A small high-frequency ratio makes the highs die away faster.
    damp_ = std::clamp(1.0f - s.p[3].load(), 0.0f, 0.95f) * 0.5f;
  }
  constexpr float kInScale = 0.015f;
  for (int i = 0; i < frames; ++i) {
    const float in = (io[2 * i] + io[2 * i + 1]) * kInScale * reverbIn_;
    for (int ch = 0; ch < 2; ++ch) {
      float acc = 0;
      for (int c = 0; c < kCombs; ++c) {
        Comb& cb = combs_[ch][c];
        const float out = cb.line[cb.pos];
        // A one-pole low-pass inside the loop, so every pass dulls the repeat further. damp_ stays
        // at or under 0.475, which lets part of the fresh sample through each time.
        cb.store = out * (1 - damp_) + cb.store * damp_;
        cb.line[cb.pos] = in + cb.store * combFeedback_[c];
        cb.pos = (cb.pos + 1) % cb.line.size();
        acc += out;
      }
      for (int a = 0; a < kAllpasses; ++a) {
        Allpass& ap = allpasses_[ch][a];
        const float buf = ap.line[ap.pos];
        const float out = buf - acc;
        ap.line[ap.pos] = acc + buf * 0.5f;
        ap.pos = (ap.pos + 1) % ap.line.size();
        acc = out;
      }
      // The reverb is added to the dry sound, unlike the echo and the flanger, which fade between
      // the two.
      io[2 * i + ch] += acc * reverbWet_;
    }
  }
}

}  // namespace tb::audioctl
