#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audio/played_clock.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/audioctl/player_effects.h"
#include "platform/audioctl/sound_source.h"

namespace tb::audioctl {

// Player status as the callers read it.
enum PlayerStatus : int { kNoFile = 0, kPlaying = 1, kPaused = 2, kStopped = 3 };

// One player of the audio control: a worker thread decodes (and stretches) the file ahead
// into a lock-free ring of chunks; the audio callback takes them, applies level, balance,
// fades and effects and adds them to the mix. Every member but Render and WaitReady runs on
// the user-interface thread.
class AudioPlayer : public audio::MixSource {
 public:
  explicit AudioPlayer(int sampleRate = audio::kEngineRate);
  ~AudioPlayer() override;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Opens a file (at once, so its length is known) or an http/https stream (on the worker).
  bool Load(const std::string& path, bool mono = false);
  bool OpenStream(const std::string& url);
  // Plays a sound held in memory, an audio editor's: interleaved stereo at the engine rate.
  void LoadSound(SharedSound sound);
  // Loads a file on the worker: returns at once; the player counts as loaded meanwhile (a
  // play waits in silence for the first chunk) and has no file when the open fails.
  void LoadInBackground(const std::string& path);
  // Waits until a background open has ended, so that the length and rate are the file's.
  void WaitOpened() const;
  // Whether a load ended since the last call: at once for Load, on the worker for the others.
  bool TakeLoadEnded() { return loadEnded_.exchange(false); }
  void Close();
  bool IsLoaded() const { return loaded_.load(); }

  void Play(bool looped = false);
  void Pause();
  void Resume();
  void Stop();
  void Seek(int64_t ms);
  void Forward(int64_t ms) { Seek(PositionMs() + ms); }

  int Status() const { return status_.load(); }
  int64_t LengthMs() const { return lengthMs_.load(); }
  int64_t PositionMs() const { return positionMs_.load(); }
  // Where the sound is heard, for any thread; it outlives the player.
  std::shared_ptr<const audio::PlayedClock> Played() const { return played_; }
  int SourceRate() const { return sourceRate_.load(); }
  const std::string& Path() const { return path_; }
  // The sound in memory a player plays in place of a file, or null.
  SharedSound Sound() const { return editorSound_; }

  // Level 0..100 (more amplifies), gain in percent (100 unity), balance -50..50.
  void SetVolume(float level) { volume_.store(level); }
  float Volume() const { return volume_.load(); }
  void SetGain(float percent) { gain_.store(percent); }
  float Gain() const { return gain_.load(); }
  void SetBalance(float balance) { balance_.store(balance); }
  float Balance() const { return balance_.load(); }
  void SetMono(bool mono) { mono_.store(mono); }

  // Time-stretch tempo change in percent (pitch kept), pitch in semitones (tempo kept),
  // rate change in percent (tempo and pitch together).
  // A change takes effect at once: what was decoded ahead is decoded again from the
  // current position.
  void SetTempoPercent(float percent) { Change(tempoPercent_, percent); }
  float TempoPercent() const { return tempoPercent_.load(); }
  void SetPitchSemitones(float semitones) { Change(pitch_, semitones); }
  float PitchSemitones() const { return pitch_.load(); }
  void SetRatePercent(float percent) { Change(ratePercent_, percent); }
  float RatePercent() const { return ratePercent_.load(); }

  // Automatic fades at play (fade-in) and at stop (fade-out), in ms; 0 switches one off.
  void SetFadeIn(int ms) { fadeInMs_.store(ms); }
  void SetFadeOut(int ms) { fadeOutMs_.store(ms); }
  int FadeIn() const { return fadeInMs_.load(); }
  int FadeOut() const { return fadeOutMs_.load(); }

  PlayerEffects& Effects() { return effects_; }

  // Backwards play from a decoded copy of the whole file, made on the worker at the first
  // reverse. Refused above kReverseMaxBytes of copy: false at once when the length tells so,
  // else through TakeReverseRefusal once the decoding found out.
  static constexpr uint64_t kReverseMaxBytes = uint64_t(160) << 20;
  bool SetReverse(bool on);
  bool Reversed() const { return reversed_.load(); }
  bool TakeReverseRefusal(std::string* text);

  // End marks: positions whose passing (either way) TakeEndMark reports once.
  static constexpr int kMaxEndMarks = 4;
  void SetEndMark(int64_t ms);
  void ClearEndMarks();
  bool TakeEndMark() { return endMarkHit_.exchange(false); }

  // A fader after the level, 0..100: set at once (slideMs 0) or slid there over slideMs.
  void SetFader(float level, int slideMs);

  // A generator (the SoundFont synth) plays on this player in place of a file while it is
  // attached; the caller makes sure the mix no longer runs it before it goes away.
  void AttachGenerator(audio::MixSource* generator);
  bool HasGenerator() const { return generator_.load() != nullptr; }

  // Peak levels since the last call (0..1), and whether the file ended since the last call.
  void TakeLevels(float* left, float* right);
  bool TakeEnded() { return ended_.exchange(false); }

  // Where the leading silence of the file ends (the first sample above threshold, 0..1), in
  // ms; decodes at most limitMs of the file on the calling thread with a decoder of its own.
  int64_t FindLeadingSilence(int64_t limitMs, float threshold) const;

  void Render(float* out, int frames) noexcept override;
  void WaitReady(int frames) override;

 private:
  static constexpr int kChunkFrames = 1024;
  static constexpr int kChunks = 64;
  struct Chunk {
    uint32_t serial = 0;
    bool end = false;
    bool endsLoop = false;   // the end of a looped sound that cannot start over
    int frames = 0;
    double sourceMs = 0;     // source position of the first frame
    double msPerFrame = 0;   // source time that one frame stands for
    float data[kChunkFrames * 2];
  };

  void StartWorker(std::unique_ptr<SoundSource> decoder, const std::string& url);
  static std::string ReverseBoundText();
  void RefuseReverse(const std::string& text);
  void StopWorker();
  void Change(std::atomic<float>& value, float to);
  void Reposition(int64_t ms);
  void Work(std::unique_ptr<SoundSource> source, std::string url);
  size_t ReadableFrames() const;
  void Mix(float* out, int frames) noexcept;  // effects, levels and fades of scratch_ into out

  const int rate_;
  // From calloc: the zero bytes are the chunks' first values, and a player that never plays
  // maps none of its pages.
  struct FreeChunks { void operator()(Chunk* p) const { std::free(p); } };
  std::unique_ptr<Chunk[], FreeChunks> chunks_;
  alignas(64) std::atomic<size_t> write_{0};
  alignas(64) std::atomic<size_t> read_{0};
  int readOffset_ = 0;  // consumer side

  std::thread worker_;
  std::atomic<bool> workerStop_{false};
  std::atomic<bool> loaded_{false};
  std::atomic<bool> failed_{false};
  std::atomic<uint32_t> serial_{0};
  std::atomic<int64_t> seekMs_{-1};
  std::atomic<bool> looped_{false};
  std::atomic<bool> rewindOnPlay_{false};

  std::atomic<int> status_{kNoFile};
  std::atomic<int64_t> lengthMs_{0};
  std::atomic<int64_t> positionMs_{0};
  const std::shared_ptr<audio::PlayedClock> played_ = std::make_shared<audio::PlayedClock>();
  std::atomic<int> sourceRate_{0};
  std::atomic<bool> ended_{false};
  std::atomic<bool> opening_{false}, loadEnded_{false};
  std::string path_;
  SharedSound editorSound_;  // set before the worker starts, read by it

  std::atomic<bool> reverseWanted_{false}, reversed_{false}, refused_{false};
  std::mutex refusalMutex_;
  std::string refusal_;
  std::array<std::atomic<int64_t>, kMaxEndMarks> endMarks_{-1, -1, -1, -1};
  std::atomic<bool> endMarkHit_{false};
  std::atomic<float> faderTarget_{100};
  std::atomic<int> faderMs_{0};
  std::atomic<uint32_t> faderVersion_{0};
  std::atomic<float> faderJump_{100};
  std::atomic<uint32_t> faderJumpVersion_{0};
  // Consumer-side fader state.
  uint32_t faderSeen_ = 0, faderJumpSeen_ = 0;
  float fader_ = 1, faderGoal_ = 1, faderStep_ = 0;

  std::atomic<float> volume_{100}, gain_{100}, balance_{0};
  std::atomic<bool> mono_{false};
  std::atomic<float> tempoPercent_{0}, pitch_{0}, ratePercent_{0};
  std::atomic<int> fadeInMs_{0}, fadeOutMs_{0};
  // The fade-out a stop runs, taken at the stop: a fade set to 0 right after it still runs.
  std::atomic<int> stopFadeMs_{0};
  // Consumer-side fade state.
  float fade_ = 1;
  bool fadingOut_ = false;
  std::atomic<bool> startFade_{false};
  std::atomic<bool> stopFade_{false};

  std::atomic<audio::MixSource*> generator_{nullptr};
  std::atomic<float> peakL_{0}, peakR_{0};
  std::unique_ptr<float[]> scratch_;
  PlayerEffects effects_;
};

}  // namespace tb::audioctl
