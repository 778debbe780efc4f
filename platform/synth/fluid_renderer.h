#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audio/dsp.h"
#include "platform/synth/memory_soundfont.h"
#include "platform/synth/timed_event_queue.h"

// FluidSynth's own declarations of its two handles: its header (and the definitions its
// package asks for) stays with the units that call it.
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace tb::synth {

// Debian's General MIDI SoundFont, the sound set when none is chosen.
extern const char* const kDefaultSoundFont;

// The monotonic clock in ns, the one due times are on.
int64_t MonotonicNs();

// The planes a running renderer mixes in, some 1.2 MB made zero: made by Load with the synth
// they serve, on its thread, so that making a renderer costs its caller nothing.
struct MixBuffers {
  void Make();  // every plane at its size, zero
  std::vector<float> bus;   // 2 x kBuses planes
  std::vector<float> fx;    // reverb L R, chorus L R
  std::vector<float> send;  // the delay's send, L R
  std::vector<float> mix;   // the synth's own sound before it joins the mix
  std::array<std::vector<float>, 2> delayLine;
};

// A FluidSynth made and given its SoundFonts, which takes the most of a renderer's start:
// made on any thread (FluidRenderer::Load), then started by a renderer (StartLoaded). One
// never started is ended with it.
class LoadedSynth {
 public:
  LoadedSynth() = default;
  LoadedSynth(LoadedSynth&& other) noexcept { *this = std::move(other); }
  LoadedSynth& operator=(LoadedSynth&& other) noexcept;
  ~LoadedSynth() { End(); }
  bool Loaded() const { return synth_ != nullptr; }

 private:
  friend class FluidRenderer;
  void End();
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int rate_ = 0, voices_ = 0, loaded_ = 0;
  MixBuffers buffers_;
};

// FluidSynth rendered per MIDI channel into 16 stereo buses, each with our channel effects
// (distortion, phaser, compressor, filter), pan and delay send, summed with the synth's
// reverb and chorus into a master with compressor, parametric EQ, 3-band EQ and delay.
//
// Threads: Start and Stop on one control thread while the renderer is not attached to a
// stream. Everything else may be called from any thread: MIDI and settings that FluidSynth
// must apply travel through a lock-free queue that the audio callback empties before each
// block (producers take a short mutex among themselves, the callback never does); our own
// effect values are atomics. MIDI may carry its due time: the callback then applies it inside
// the block, where it falls.
//
// FluidSynth starts what it is given only at the start of its next 64-frame block: a timed
// message goes to the block start nearest its moment, so it lands within 32 frames of it
// (0.73 ms at 44.1 kHz, less than one message takes on a MIDI cable).
class FluidRenderer : public audio::MixSource {
 public:
  static constexpr int kBuses = 16;
  // The MIDI clock hands a message over at its moment, woken for it. With every core busy
  // even a real-time thread's wake-up now and then comes several milliseconds late (up to
  // 7.4 ms in 10,000 wake-ups on a loaded 15-core machine): that much later it still plays
  // at its own frame, and every timed message sounds as much after its moment.
  static constexpr int64_t kHandOverNs = 10000000;

  // clockNs: where the audio callback reads the moment it runs (a test's clock may stand in).
  explicit FluidRenderer(int64_t (*clockNs)() = &MonotonicNs);
  ~FluidRenderer() override;
  FluidRenderer(const FluidRenderer&) = delete;
  FluidRenderer& operator=(const FluidRenderer&) = delete;

  // Loads the SoundFonts in order (the last one loaded wins where they overlap); an empty
  // list or only unreadable files load the default SoundFont. False when nothing loads.
  bool Start(const std::vector<std::string>& soundFonts, int polyphony, int sampleRate = audio::kEngineRate);
  // The same from files and SoundFonts held in memory, in order.
  bool StartSources(const std::vector<SoundFontSource>& soundFonts, int polyphony,
                    int sampleRate = audio::kEngineRate);
  // What a start loads, on any thread: nothing Loaded() when nothing loads.
  static LoadedSynth Load(const std::vector<SoundFontSource>& soundFonts, int polyphony,
                          int sampleRate = audio::kEngineRate);
  // Starts with a synth loaded before; false when it is none.
  bool StartLoaded(LoadedSynth loaded);
  void Stop();
  bool IsStarted() const { return synth_ != nullptr; }
  // How many of the SoundFonts given to the last Start loaded (0: the default one stands in).
  int LoadedSoundFonts() const { return loadedAsGiven_; }

  // Plain MIDI bytes: a channel message (1..3 bytes) or a whole system-exclusive message
  // (F0 .. F7, at most 64 bytes), due at dueNs of the monotonic clock (0: at once). A timed
  // message sounds one audio buffer and kHandOverNs after its moment, at the start of the
  // synth's block nearest to it, when it comes no later than kHandOverNs after its moment.
  // False when the queue is full or the bytes make no message.
  bool SendMidi(const uint8_t* bytes, size_t n, int64_t dueNs = 0);
  // Timed messages not played yet are dropped (a seek or a stop of the song).
  void DropPendingMidi() { queue_.DropPending(); }

  // FluidSynth settings, applied in the callback.
  void SetReverb(double level, double roomSize, double damping, double width);
  void SetChorus(double level);
  // At most the voices the start made: the settings window's most, or the start's own
  // polyphony when that was more.
  void SetPolyphony(int voices);
  void SetFineTuning(int cents);
  void SetDrumChannel(int channel0, bool drum);

  // Our own processing.
  void SetMasterGain(float gain) { masterGain_.store(gain); }
  void SetBusPan(int bus, float pan) { if (Ok(bus)) buses_[bus].pan.store(pan); }   // -50..50
  void SetBusLevel(int bus, float level) { if (Ok(bus)) buses_[bus].level.store(level); }
  void SetBusOutput(int bus, int output) { if (Ok(bus)) buses_[bus].output.store(output); }
  int BusOutput(int bus) const { return Ok(bus) ? buses_[bus].output.load() : 0; }
  // Channel effects 0 (off) .. 127.
  void SetBusDistortion(int bus, int v) { if (Ok(bus)) buses_[bus].distortion.store(v); }
  void SetBusPhaser(int bus, int v) { if (Ok(bus)) buses_[bus].phaser.store(v); }
  void SetBusCompressor(int bus, int v) { if (Ok(bus)) buses_[bus].compressor.store(v); }
  void SetBusFilter(int bus, int v) { if (Ok(bus)) buses_[bus].filter.store(v); }
  int BusDistortion(int bus) const { return Ok(bus) ? buses_[bus].distortion.load() : 0; }
  void SetMasterCompressor(bool on, float gainDb, float thresholdDb, float ratio);
  void SetMasterParamEq(bool on, float frequency, float gainDb, float widthSemitones);
  void SetEqBand(int band, float frequency, float widthSemitones);
  void SetEqGains(const int* gains, int count);  // -100..100 = -12..+12 dB
  void SetEqEnabled(bool on, int bands);
  // Delay: feedback %, left and right delay ms, cross flag; fed by each channel's
  // controller 85.
  void SetDelay(float feedbackPercent, float leftMs, float rightMs, bool cross);

  // Peak of each bus since the last call (0..1).
  float TakeBusPeak(int bus);
  uint64_t MessagesApplied() const { return applied_.load(); }
  // Timed messages that came too late for their own frame and sounded late.
  uint64_t LateMidi() const { return queue_.LateItems(); }

  void Render(float* out, int frames) noexcept override;

 private:
  static bool Ok(int bus) { return bus >= 0 && bus < kBuses; }
  struct Command {
    uint8_t kind = 0;
    uint8_t size = 0;
    uint8_t bytes[64] = {};
    double values[4] = {};
  };
  enum : uint8_t { kMidi, kSysex, kReverb, kChorus, kPoly, kTune, kDrum };
  bool Post(const Command& c, int64_t dueNs = 0);
  void RenderSynth(int from, int to, float* const* outs, float* const* fx) noexcept;
  void Apply(const Command& c) noexcept;
  void ProcessBus(int bus, float* l, float* r, int frames, int rate) noexcept;
  void ControlChange(int ch, int cc, int value) noexcept;
  void StartDrumNote(int ch, int key, int velocity) noexcept;

  int64_t (*clockNs_)();
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int rate_ = audio::kEngineRate;
  int tuneCents_ = 0;
  int loadedAsGiven_ = 0;
  int voices_ = 0;  // made at the start

  // Room for a user drum kit sent at once (3 + 128 x 18 messages) besides the song's own.
  TimedEventQueue<Command> queue_{4096, kHandOverNs};
  uint64_t synthFrames_ = 0;  // since the start: where the synth's blocks begin
  std::atomic<uint64_t> applied_{0};

  struct Bus {
    std::atomic<float> pan{0}, level{1};
    std::atomic<int> output{0};
    std::atomic<int> distortion{0}, phaser{0}, compressor{0}, filter{0};
    std::atomic<int> delaySend{0};
    std::atomic<float> peak{0};
    // callback state
    audio::PeakCompressor compState;
    float lp[2] = {0, 0}, ap[2][4] = {}, phase = 0;
  };
  std::array<Bus, kBuses> buses_;
  MixBuffers buffers_;  // the started synth's
  size_t delayPos_ = 0;

  std::atomic<float> masterGain_{1};
  std::atomic<bool> compOn_{false};
  std::atomic<float> compGain_{0}, compThreshold_{-30}, compRatio_{3};
  audio::PeakCompressor compressor_;
  std::atomic<bool> peqOn_{false};
  std::atomic<float> peqFreq_{1000}, peqGain_{0}, peqWidth_{12};
  std::atomic<uint32_t> peqVersion_{0};
  uint32_t peqSeen_ = ~0u;
  std::atomic<bool> eqOn_{false};
  std::atomic<int> eqBands_{0};
  std::array<std::atomic<float>, 3> eqFreq_{}, eqWidth_{}, eqGain_{};
  std::atomic<uint32_t> eqVersion_{0};
  uint32_t eqSeen_ = ~0u;
  std::atomic<float> delayFeedback_{0}, delayLeft_{300}, delayRight_{300};
  std::atomic<bool> delayCross_{false};

  audio::Biquad peq_, eq_[3];

  // The GS drum instrument parameters (NRPN MSB 24 tune, 28 pan, 29 reverb, 30 chorus, 20
  // cutoff, 21 resonance; LSB the key), which FluidSynth ignores: the callback keeps them per
  // drum channel and key and moves the voices of each note that starts on that key. Neutral
  // is 64 (0 for the sends), as a kit's reset sends them.
  struct DrumKey {
    uint8_t tune = 64, pan = 64, reverb = 0, chorus = 0, cutoff = 64, resonance = 64;
    bool edited = false;
  };
  static constexpr uint8_t kNoParameter = 0x7F;
  std::array<std::array<DrumKey, 128>, kBuses> drumKeys_{};
  std::array<uint8_t, kBuses> nrpnMsb_{}, nrpnLsb_{};
  std::array<bool, kBuses> drumChannel_{};
  void ResetDrumKeys() noexcept;
  void SetUnsetChannelVolumes() noexcept;
};

}  // namespace tb::synth
