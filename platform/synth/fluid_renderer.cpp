#include "platform/synth/fluid_renderer.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>
#include "platform/synth/fluid_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tb::synth {

const char* const kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

namespace {

using audio::DbToGain;
using audio::kPi;
constexpr float kMaxDelayMs = 1500;
// The most voices the synth settings window offers, and the most a start may ask.
constexpr int kMostPolyphony = 128;
constexpr int kVoicesAtMost = 256;

void QuietLog(int, const char*, void*) {}

// What the MIDI engine's base volume takes off every channel volume it sends (75 of 100,
// "BaseMidiVol"'s default).
constexpr double kBaseVolume = 0.75;
// FluidSynth's own gain (0.2), raised by what the base volume takes off (the volume curve is
// squared): a song at the mixer's default faders sounds as FluidSynth renders it.
constexpr double kSynthGain = 0.2 / (kBaseVolume * kBaseVolume);
// A channel the song gives no volume holds the engine's default one (127) at the base volume,
// as the engine sends it whenever it sends the channels' volumes: at FluidSynth's own
// default (100) it would sound louder until the engine first does.
constexpr int kUnsetChannelVolume = int(127 * kBaseVolume);

// General MIDI 1 or 2 on (F0 7E <device> 09 01|03 F7), after which FluidSynth puts every
// channel back to its defaults.
bool IsGeneralMidiOn(const uint8_t* b, size_t n) {
  return n >= 5 && b[1] == 0x7E && b[3] == 0x09 && (b[4] == 0x01 || b[4] == 0x03);
}

// FluidSynth renders in blocks of this many frames.
constexpr uint64_t kSynthBlock = 64;

// FluidSynth may load samples with OpenMP threads: loading stays on the calling thread so
// that it never competes with the audio thread for the cores.
void LoadOnOneThread() {
  using SetThreads = void (*)(int);
  if (auto fn = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) fn(1);
}

}  // namespace

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void MixBuffers::Make() {
  bus.assign(size_t(FluidRenderer::kBuses) * 2 * audio::kMaxBlockFrames, 0.0f);
  fx.assign(size_t(4) * audio::kMaxBlockFrames, 0.0f);
  send.assign(size_t(2) * audio::kMaxBlockFrames, 0.0f);
  mix.assign(size_t(2) * audio::kMaxBlockFrames, 0.0f);
  for (auto& line : delayLine) line.assign(size_t(kMaxDelayMs * 48000 / 1000) + 2, 0.0f);
}

FluidRenderer::FluidRenderer(int64_t (*clockNs)()) : clockNs_(clockNs) {
  const float freqs[3] = {60, 1200, 5000};
  for (int b = 0; b < 3; ++b) {
    eqFreq_[b].store(freqs[b]);
    eqWidth_[b].store(36);
    eqGain_[b].store(0);
  }
}

FluidRenderer::~FluidRenderer() { Stop(); }

bool FluidRenderer::Start(const std::vector<std::string>& soundFonts, int polyphony, int sampleRate) {
  std::vector<SoundFontSource> sources;
  for (const auto& path : soundFonts) sources.push_back({path, nullptr});
  return StartSources(sources, polyphony, sampleRate);
}

LoadedSynth& LoadedSynth::operator=(LoadedSynth&& other) noexcept {
  if (this != &other) {
    End();
    settings_ = std::exchange(other.settings_, nullptr);
    synth_ = std::exchange(other.synth_, nullptr);
    rate_ = other.rate_;
    voices_ = other.voices_;
    loaded_ = other.loaded_;
    buffers_ = std::move(other.buffers_);
  }
  return *this;
}

void LoadedSynth::End() {
  if (synth_) Fluid().delete_fluid_synth(synth_);
  if (settings_) Fluid().delete_fluid_settings(settings_);
  synth_ = nullptr;
  settings_ = nullptr;
}

bool FluidRenderer::StartSources(const std::vector<SoundFontSource>& soundFonts, int polyphony, int sampleRate) {
  Stop();
  return StartLoaded(Load(soundFonts, polyphony, sampleRate));
}

LoadedSynth FluidRenderer::Load(const std::vector<SoundFontSource>& soundFonts, int polyphony, int sampleRate) {
  LoadedSynth l;
  if (!BoundFluid()) return l;
  // FluidSynth's messages would only clutter the terminal; failures are seen by their results.
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
    Fluid().fluid_set_log_function(level, &QuietLog, nullptr);
  l.rate_ = sampleRate;
  LoadOnOneThread();
  l.settings_ = Fluid().new_fluid_settings();
  Fluid().fluid_settings_setnum(l.settings_, "synth.sample-rate", double(sampleRate));
  Fluid().fluid_settings_setint(l.settings_, "synth.audio-channels", kBuses);
  Fluid().fluid_settings_setint(l.settings_, "synth.audio-groups", kBuses);
  Fluid().fluid_settings_setint(l.settings_, "synth.effects-groups", 1);
  // Only the audio callback calls into the synth once it runs: no locks inside FluidSynth.
  Fluid().fluid_settings_setint(l.settings_, "synth.threadsafe-api", 0);
  // The voices are all allocated here, so a later polyphony change never allocates: as many
  // as the settings window offers at most (each costs some 12 kB), more only when asked now.
  l.voices_ = std::clamp(std::max(polyphony, kMostPolyphony), 1, kVoicesAtMost);
  Fluid().fluid_settings_setint(l.settings_, "synth.polyphony", l.voices_);
  Fluid().fluid_settings_setnum(l.settings_, "synth.gain", kSynthGain);
  Fluid().fluid_settings_setint(l.settings_, "synth.cpu-cores", 1);
  l.synth_ = Fluid().new_fluid_synth(l.settings_);
  if (!l.synth_) {
    l.End();
    return l;
  }
  AddMemoryLoader(l.synth_);
  int loaded = 0;
  for (const auto& font : soundFonts) {
    const std::string& path = font.path;
    if (font.bytes ? LoadSoundFontBytes(l.synth_, *font.bytes, 1) >= 0
                   : path.size() > 2 && ::access(path.c_str(), R_OK) == 0 && Fluid().fluid_is_soundfont(path.c_str()) &&
                         Fluid().fluid_synth_sfload(l.synth_, path.c_str(), 1) != FLUID_FAILED)
      ++loaded;
  }
  if (loaded == 0 && Fluid().fluid_synth_sfload(l.synth_, kDefaultSoundFont, 1) == FLUID_FAILED) {
    l.End();
    return l;
  }
  l.loaded_ = loaded;
  Fluid().fluid_synth_set_polyphony(l.synth_, std::clamp(polyphony, 1, l.voices_));
  l.buffers_.Make();
  return l;
}

bool FluidRenderer::StartLoaded(LoadedSynth loaded) {
  Stop();
  loadedAsGiven_ = 0;
  if (!loaded.Loaded()) return false;
  settings_ = std::exchange(loaded.settings_, nullptr);
  synth_ = std::exchange(loaded.synth_, nullptr);
  rate_ = loaded.rate_;
  voices_ = loaded.voices_;
  loadedAsGiven_ = loaded.loaded_;
  SetUnsetChannelVolumes();
  tuneCents_ = 0;
  ResetDrumKeys();
  // A start is a fresh engine: our own processing goes back to neutral as well.
  masterGain_.store(1);
  compOn_.store(false);
  peqOn_.store(false);
  eqOn_.store(false);
  delayFeedback_.store(0);
  for (auto& b : buses_) {
    b.pan.store(0);
    b.level.store(1);
    b.output.store(0);
    b.distortion.store(0);
    b.phaser.store(0);
    b.compressor.store(0);
    b.filter.store(0);
    b.delaySend.store(0);
    b.peak.store(0);
    b.compState = {};
    b.lp[0] = b.lp[1] = 0;
    std::memset(b.ap, 0, sizeof b.ap);
  }
  // Fresh planes: the delay starts silent.
  buffers_ = std::move(loaded.buffers_);
  delayPos_ = 0;
  queue_.Clear();
  synthFrames_ = 0;
  return true;
}

void FluidRenderer::Stop() {
  if (synth_) Fluid().delete_fluid_synth(synth_);
  if (settings_) Fluid().delete_fluid_settings(settings_);
  synth_ = nullptr;
  settings_ = nullptr;
}

bool FluidRenderer::Post(const Command& c, int64_t dueNs) { return queue_.Post(c, dueNs); }

bool FluidRenderer::SendMidi(const uint8_t* bytes, size_t n, int64_t dueNs) {
  if (!bytes || n == 0) return false;
  Command c;
  if (bytes[0] == 0xF0) {
    if (n > sizeof c.bytes) return false;
    c.kind = kSysex;
  } else if (bytes[0] >= 0x80 && bytes[0] < 0xF0) {
    if (n > 3) n = 3;
    c.kind = kMidi;
  } else {
    return false;  // system real-time and common messages mean nothing to the synth
  }
  c.size = uint8_t(n);
  std::memcpy(c.bytes, bytes, n);
  return Post(c, dueNs);
}

void FluidRenderer::SetReverb(double level, double roomSize, double damping, double width) {
  Command c;
  c.kind = kReverb;
  c.values[0] = level;
  c.values[1] = roomSize;
  c.values[2] = damping;
  c.values[3] = width;
  Post(c);
}

void FluidRenderer::SetChorus(double level) {
  Command c;
  c.kind = kChorus;
  c.values[0] = level;
  Post(c);
}

void FluidRenderer::SetPolyphony(int voices) {
  Command c;
  c.kind = kPoly;
  c.values[0] = std::clamp(voices, 1, std::max(voices_, 1));
  Post(c);
}

void FluidRenderer::SetFineTuning(int cents) {
  Command c;
  c.kind = kTune;
  c.values[0] = std::clamp(cents, -100, 100);
  Post(c);
}

void FluidRenderer::SetDrumChannel(int channel0, bool drum) {
  if (channel0 < 0 || channel0 >= kBuses) return;
  Command c;
  c.kind = kDrum;
  c.values[0] = channel0;
  c.values[1] = drum ? 1 : 0;
  Post(c);
}

void FluidRenderer::SetMasterCompressor(bool on, float gainDb, float thresholdDb, float ratio) {
  compGain_.store(gainDb);
  compThreshold_.store(thresholdDb);
  compRatio_.store(std::max(ratio, 1.0f));
  compOn_.store(on);
}

void FluidRenderer::SetMasterParamEq(bool on, float frequency, float gainDb, float widthSemitones) {
  peqFreq_.store(frequency);
  peqGain_.store(std::clamp(gainDb, -15.0f, 15.0f));
  peqWidth_.store(widthSemitones);
  peqVersion_.fetch_add(1, std::memory_order_release);
  peqOn_.store(on);
}

void FluidRenderer::SetEqBand(int band, float frequency, float widthSemitones) {
  if (band < 0 || band >= 3) return;
  eqFreq_[band].store(frequency);
  eqWidth_[band].store(widthSemitones);
  eqVersion_.fetch_add(1, std::memory_order_release);
}

void FluidRenderer::SetEqGains(const int* gains, int count) {
  for (int b = 0; b < 3 && b < count; ++b)
    eqGain_[b].store(std::clamp(gains[b], -100, 100) * 12.0f / 100.0f);
  eqVersion_.fetch_add(1, std::memory_order_release);
}

void FluidRenderer::SetEqEnabled(bool on, int bands) {
  eqBands_.store(std::clamp(bands, 0, 3));
  eqOn_.store(on && bands > 0);
}

void FluidRenderer::SetDelay(float feedbackPercent, float leftMs, float rightMs, bool cross) {
  delayFeedback_.store(std::clamp(feedbackPercent, 0.0f, 99.0f) / 100.0f);
  delayLeft_.store(std::clamp(leftMs, 1.0f, kMaxDelayMs));
  delayRight_.store(std::clamp(rightMs, 1.0f, kMaxDelayMs));
  delayCross_.store(cross);
}

float FluidRenderer::TakeBusPeak(int bus) { return Ok(bus) ? buses_[bus].peak.exchange(0) : 0; }

void FluidRenderer::Apply(const Command& c) noexcept {
  switch (c.kind) {
    case kMidi: {
      const int ch = c.bytes[0] & 0x0F;
      const int d1 = c.size > 1 ? c.bytes[1] & 0x7F : 0;
      const int d2 = c.size > 2 ? c.bytes[2] & 0x7F : 0;
      switch (c.bytes[0] & 0xF0) {
        case 0x80: Fluid().fluid_synth_noteoff(synth_, ch, d1); break;
        case 0x90:
          Fluid().fluid_synth_noteon(synth_, ch, d1, d2);
          if (d2 > 0 && drumChannel_[ch] && drumKeys_[ch][d1].edited) StartDrumNote(ch, d1, d2);
          break;
        case 0xA0: Fluid().fluid_synth_key_pressure(synth_, ch, d1, d2); break;
        case 0xB0: ControlChange(ch, d1, d2); break;
        case 0xC0: Fluid().fluid_synth_program_change(synth_, ch, d1); break;
        case 0xD0: Fluid().fluid_synth_channel_pressure(synth_, ch, d1); break;
        case 0xE0: Fluid().fluid_synth_pitch_bend(synth_, ch, d1 | d2 << 7); break;
      }
      break;
    }
    case kSysex: {
      if (c.size < 3) break;
      int end = c.size - 1;
      while (end > 0 && c.bytes[end] != 0xF7) --end;
      if (end < 2) break;
      Fluid().fluid_synth_sysex(synth_, reinterpret_cast<const char*>(c.bytes + 1), end - 1, nullptr, nullptr,
                        nullptr, 0);
      // A reset puts the channels back to their defaults: the fine tuning stays ours, and so
      // does the volume of a channel the song has not set since.
      for (int ch = 0; ch < kBuses; ++ch) Fluid().fluid_synth_set_gen(synth_, ch, GEN_FINETUNE, float(tuneCents_));
      if (IsGeneralMidiOn(c.bytes, c.size)) SetUnsetChannelVolumes();
      for (auto& keys : drumKeys_) keys.fill(DrumKey{});
      break;
    }
    case kReverb:
      Fluid().fluid_synth_set_reverb_group_level(synth_, -1, std::clamp(c.values[0], 0.0, 1.0));
      Fluid().fluid_synth_set_reverb_group_roomsize(synth_, -1, std::clamp(c.values[1], 0.0, 1.0));
      Fluid().fluid_synth_set_reverb_group_damp(synth_, -1, std::clamp(c.values[2], 0.0, 1.0));
      Fluid().fluid_synth_set_reverb_group_width(synth_, -1, std::clamp(c.values[3], 0.0, 100.0));
      break;
    case kChorus: Fluid().fluid_synth_set_chorus_group_level(synth_, -1, std::clamp(c.values[0], 0.0, 10.0)); break;
    case kPoly: Fluid().fluid_synth_set_polyphony(synth_, int(c.values[0])); break;
    case kTune:
      tuneCents_ = int(c.values[0]);
      for (int ch = 0; ch < kBuses; ++ch) Fluid().fluid_synth_set_gen(synth_, ch, GEN_FINETUNE, float(tuneCents_));
      break;
    case kDrum:
      drumChannel_[size_t(c.values[0])] = c.values[1] != 0;
      Fluid().fluid_synth_set_channel_type(synth_, int(c.values[0]),
                                   c.values[1] != 0 ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
      if (c.values[1] != 0) Fluid().fluid_synth_bank_select(synth_, int(c.values[0]), 128);
      Fluid().fluid_synth_program_change(synth_, int(c.values[0]), 0);
      break;
  }
  applied_.fetch_add(1, std::memory_order_relaxed);
}

void FluidRenderer::SetUnsetChannelVolumes() noexcept {
  for (int ch = 0; ch < kBuses; ++ch) Fluid().fluid_synth_cc(synth_, ch, 7, kUnsetChannelVolume);
}

void FluidRenderer::ResetDrumKeys() noexcept {
  for (auto& keys : drumKeys_) keys.fill(DrumKey{});
  nrpnMsb_.fill(kNoParameter);
  nrpnLsb_.fill(kNoParameter);
  drumChannel_.fill(false);
  drumChannel_[9] = true;
}

void FluidRenderer::ControlChange(int ch, int cc, int value) noexcept {
  switch (cc) {
    case 85: buses_[ch].delaySend.store(value, std::memory_order_relaxed); break;  // our delay's send
    case 99: nrpnMsb_[ch] = uint8_t(value); break;
    case 98: nrpnLsb_[ch] = uint8_t(value); break;
    case 101:
    case 100: nrpnMsb_[ch] = nrpnLsb_[ch] = kNoParameter; break;  // an RPN follows
    case 6: {
      if (!drumChannel_[ch] || nrpnLsb_[ch] > 127) break;
      DrumKey& k = drumKeys_[ch][nrpnLsb_[ch]];
      const uint8_t v = uint8_t(value);
      switch (nrpnMsb_[ch]) {
        case 24: k.tune = v; break;
        case 28: k.pan = v; break;
        case 29: k.reverb = v; break;
        case 30: k.chorus = v; break;
        case 20: k.cutoff = v; break;
        case 21: k.resonance = v; break;
        default: break;
      }
      const DrumKey neutral;
      k.edited = k.tune != neutral.tune || k.pan != neutral.pan || k.reverb != neutral.reverb ||
                 k.chorus != neutral.chorus || k.cutoff != neutral.cutoff || k.resonance != neutral.resonance;
      break;
    }
    default: break;
  }
  Fluid().fluid_synth_cc(synth_, ch, cc, value);
}

void FluidRenderer::StartDrumNote(int ch, int key, int) noexcept {
  // The voices this note-on started: the newest ones of that channel and key.
  fluid_voice_t* voices[kVoicesAtMost + 1] = {};
  Fluid().fluid_synth_get_voicelist(synth_, voices, kVoicesAtMost, -1);
  unsigned newest = 0;
  for (int i = 0; voices[i]; ++i)
    if (Fluid().fluid_voice_get_channel(voices[i]) == ch && Fluid().fluid_voice_get_key(voices[i]) == key)
      newest = std::max(newest, Fluid().fluid_voice_get_id(voices[i]));
  const DrumKey& k = drumKeys_[ch][key];
  const std::pair<int, float> offsets[] = {
      {GEN_COARSETUNE, float(k.tune - 64)},                 // semitones
      {GEN_PAN, float(k.pan - 64) * 500.0f / 64.0f},        // 0.1 % of the width
      {GEN_REVERBSEND, float(k.reverb) * 1000.0f / 127.0f},
      {GEN_CHORUSSEND, float(k.chorus) * 1000.0f / 127.0f},
      {GEN_FILTERFC, float(k.cutoff - 64) * 50.0f},         // cents
      {GEN_FILTERQ, float(k.resonance - 64) * 3.0f},        // cB
  };
  for (int i = 0; voices[i]; ++i) {
    fluid_voice_t* v = voices[i];
    if (Fluid().fluid_voice_get_channel(v) != ch || Fluid().fluid_voice_get_key(v) != key || Fluid().fluid_voice_get_id(v) != newest) continue;
    for (const auto& [gen, offset] : offsets)
      if (offset != 0) Fluid().fluid_voice_gen_incr(v, gen, offset);
  }
  // A started voice takes a changed generator only when it is updated, which FluidSynth does
  // for the channel's own generators: setting them to what they are moves nothing but these.
  for (const auto& [gen, offset] : offsets)
    if (offset != 0) Fluid().fluid_synth_set_gen(synth_, ch, gen, Fluid().fluid_synth_get_gen(synth_, ch, gen));
}

void FluidRenderer::ProcessBus(int bus, float* l, float* r, int frames, int rate) noexcept {
  Bus& b = buses_[bus];
  const int dist = b.distortion.load(std::memory_order_relaxed);
  const int phaser = b.phaser.load(std::memory_order_relaxed);
  const int comp = b.compressor.load(std::memory_order_relaxed);
  const int filter = b.filter.load(std::memory_order_relaxed);
  float* ch[2] = {l, r};
  if (dist > 0) {
    const float drive = 1 + dist / 8.0f, norm = 1 / std::tanh(drive);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) ch[c][i] = std::tanh(drive * ch[c][i]) * norm;
  }
  if (phaser > 0) {
    // Four all-pass stages swept by a slow sine, mixed half and half with the dry sound.
    const float depth = phaser / 127.0f;
    for (int i = 0; i < frames; ++i) {
      b.phase += 0.5f / rate;
      if (b.phase > 1) b.phase -= 1;
      const float coef = -0.5f - 0.4f * depth * std::sin(2 * kPi * b.phase);
      for (int c = 0; c < 2; ++c) {
        float x = ch[c][i];
        for (int s = 0; s < 4; ++s) {
          const float y = coef * x + b.ap[c][s];
          b.ap[c][s] = x - coef * y;
          x = y;
        }
        ch[c][i] = 0.5f * (ch[c][i] + x);
      }
    }
  }
  if (filter > 0) {
    // Higher values close a one-pole low-pass further.
    const float cutoff = 20000.0f * std::pow(0.01f, filter / 127.0f);
    const float a = std::exp(-2 * kPi * cutoff / rate);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) ch[c][i] = b.lp[c] = ch[c][i] * (1 - a) + b.lp[c] * a;
  }
  if (comp > 0) {
    const float threshold = -comp * 30.0f / 127.0f, ratio = 4;
    b.compState.SetTimes(0.005f, 0.2f, float(rate));
    for (int i = 0; i < frames; ++i) {
      const float g = b.compState.Gain(std::max(std::fabs(l[i]), std::fabs(r[i])), threshold, ratio);
      l[i] *= g;
      r[i] *= g;
    }
  }
}

void FluidRenderer::RenderSynth(int from, int to, float* const* outs, float* const* fx) noexcept {
  if (to <= from) return;
  float* o[kBuses * 2];
  float* f[4];
  for (int i = 0; i < kBuses * 2; ++i) o[i] = outs[i] + from;
  for (int i = 0; i < 4; ++i) f[i] = fx[i] + from;
  Fluid().fluid_synth_process(synth_, to - from, 4, f, kBuses * 2, o);
  synthFrames_ += uint64_t(to - from);
}

void FluidRenderer::Render(float* out, int frames) noexcept {
  if (!synth_) return;
  // FluidSynth adds into the planes it is given.
  float* outs[kBuses * 2];
  for (int i = 0; i < kBuses * 2; ++i) {
    outs[i] = &buffers_.bus[size_t(i) * audio::kMaxBlockFrames];
    std::memset(outs[i], 0, sizeof(float) * frames);
  }
  float* fx[4];
  for (int i = 0; i < 4; ++i) {
    fx[i] = &buffers_.fx[size_t(i) * audio::kMaxBlockFrames];
    std::memset(fx[i], 0, sizeof(float) * frames);
  }
  // FluidSynth starts what it is given at its next 64-frame block: each message waits for
  // the block start nearest its frame, and the synth renders up to there before it.
  queue_.BeginBlock(clockNs_(), frames, rate_);
  Command c;
  int frame = 0, done = 0;
  while (queue_.Next(&c, &frame)) {
    const uint64_t at = synthFrames_ + uint64_t(frame);
    const uint64_t start = (at + kSynthBlock / 2) / kSynthBlock * kSynthBlock;
    const int until = int(std::clamp<int64_t>(int64_t(start) - int64_t(synthFrames_), done, frames));
    RenderSynth(done, until, outs, fx);
    done = until;
    Apply(c);
  }
  RenderSynth(done, frames, outs, fx);

  // The synth's reverb and chorus, then each bus through its effects, pan and level into the
  // mix, and into the delay's send where the channel feeds it.
  float* m = buffers_.mix.data();
  const float master = masterGain_.load(std::memory_order_relaxed);
  for (int i = 0; i < frames; ++i) {
    m[2 * i] = (fx[0][i] + fx[2][i]) * master;
    m[2 * i + 1] = (fx[1][i] + fx[3][i]) * master;
  }
  float* sendL = &buffers_.send[0];
  float* sendR = &buffers_.send[audio::kMaxBlockFrames];
  // The delay runs while a channel feeds it, its send planes only once a fed bus sounds.
  bool anySend = false, sendFilled = false;
  for (int bus = 0; bus < kBuses; ++bus) {
    float* l = outs[2 * bus];
    float* r = outs[2 * bus + 1];
    ProcessBus(bus, l, r, frames, rate_);
    Bus& b = buses_[bus];
    const float pan = std::clamp(b.pan.load(std::memory_order_relaxed), -50.0f, 50.0f) / 50.0f;
    const float level = b.level.load(std::memory_order_relaxed) * master;
    const float gl = level * (pan > 0 ? 1 - pan : 1), gr = level * (pan < 0 ? 1 + pan : 1);
    const float send = b.delaySend.load(std::memory_order_relaxed) / 127.0f;
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
      const float lo = l[i] * gl, ro = r[i] * gr;
      m[2 * i] += lo;
      m[2 * i + 1] += ro;
      peak = std::max(peak, std::max(std::fabs(lo), std::fabs(ro)));
    }
    if (peak > b.peak.load(std::memory_order_relaxed)) b.peak.store(peak, std::memory_order_relaxed);
    if (send <= 0) continue;
    anySend = true;
    if (peak == 0) continue;
    if (!sendFilled) {
      std::memset(sendL, 0, sizeof(float) * frames);
      std::memset(sendR, 0, sizeof(float) * frames);
      sendFilled = true;
    }
    const float sl = gl * send, sr = gr * send;
    for (int i = 0; i < frames; ++i) {
      sendL[i] += l[i] * sl;
      sendR[i] += r[i] * sr;
    }
  }

  const size_t dsize = buffers_.delayLine[0].size();
  const size_t dl = size_t(delayLeft_.load(std::memory_order_relaxed) * rate_ / 1000);
  const size_t dr = size_t(delayRight_.load(std::memory_order_relaxed) * rate_ / 1000);
  const float dfb = delayFeedback_.load(std::memory_order_relaxed);
  const bool cross = delayCross_.load(std::memory_order_relaxed);
  if (anySend || dfb > 0) {
    for (int i = 0; i < frames; ++i) {
      const float el = buffers_.delayLine[0][(delayPos_ + dsize - std::min(dl, dsize - 1)) % dsize];
      const float er = buffers_.delayLine[1][(delayPos_ + dsize - std::min(dr, dsize - 1)) % dsize];
      const float inL = sendFilled ? sendL[i] : 0.0f, inR = sendFilled ? sendR[i] : 0.0f;
      buffers_.delayLine[0][delayPos_] = inL + (cross ? er : el) * dfb;
      buffers_.delayLine[1][delayPos_] = inR + (cross ? el : er) * dfb;
      delayPos_ = (delayPos_ + 1) % dsize;
      m[2 * i] += el;
      m[2 * i + 1] += er;
    }
  }
  // Master processing over the whole synth sound.
  if (eqOn_.load(std::memory_order_relaxed)) {
    const uint32_t v = eqVersion_.load(std::memory_order_acquire);
    if (v != eqSeen_) {
      eqSeen_ = v;
      for (int b = 0; b < 3; ++b)
        eq_[b].Peaking(float(rate_), eqFreq_[b].load(), eqWidth_[b].load() / 12.0f, eqGain_[b].load());
    }
    const int bands = eqBands_.load(std::memory_order_relaxed);
    for (int b = 0; b < bands; ++b)
      for (int i = 0; i < frames; ++i) {
        m[2 * i] = eq_[b].Run(m[2 * i], 0);
        m[2 * i + 1] = eq_[b].Run(m[2 * i + 1], 1);
      }
  }
  if (peqOn_.load(std::memory_order_relaxed)) {
    const uint32_t v = peqVersion_.load(std::memory_order_acquire);
    if (v != peqSeen_) {
      peqSeen_ = v;
      peq_.Peaking(float(rate_), peqFreq_.load(), peqWidth_.load() / 12.0f, peqGain_.load());
    }
    for (int i = 0; i < frames; ++i) {
      m[2 * i] = peq_.Run(m[2 * i], 0);
      m[2 * i + 1] = peq_.Run(m[2 * i + 1], 1);
    }
  }
  if (compOn_.load(std::memory_order_relaxed)) {
    const float makeUp = DbToGain(compGain_.load(std::memory_order_relaxed));
    const float threshold = compThreshold_.load(std::memory_order_relaxed);
    const float ratio = compRatio_.load(std::memory_order_relaxed);
    compressor_.SetTimes(0.003f, 0.5f, float(rate_));
    for (int i = 0; i < frames; ++i) {
      const float peak = std::max(std::fabs(m[2 * i]), std::fabs(m[2 * i + 1]));
      const float g = makeUp * compressor_.Gain(peak, threshold, ratio);
      m[2 * i] *= g;
      m[2 * i + 1] *= g;
    }
  }
  for (int i = 0; i < frames * 2; ++i) out[i] += m[i];
}

}  // namespace tb::synth
