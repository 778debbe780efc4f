#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/soundedit/work_buffer.h"

namespace tb::audioctl {
class AudioControl;
class PlayerEffects;
}

namespace tb::soundedit {

// The long operations of an editor, as its reports name them.
enum class Operation { kReading, kAnalysis, kEdit, kMix, kSave };

// Results of the operations: 0 done, else why not.
enum Result : int32_t {
  kDone = 0,
  kCannotOpen = 1,     // the file does not open or holds no sound
  kBusy = 2,           // an operation of this editor (or of the mix's source) runs
  kWorkFileFailed = 3, // the work file cannot hold the sound
  kCancelled = 4,
  kWriteFailed = 5,
  kBadFormat = 6,      // a save asked for another rate or channel count than the sound's
  kNothingToUndo = 7,
};

// What an editor reports, from the thread that runs the operation (a worker when the
// operation was posted): a window posts the work on to its own thread.
class SoundEditorEvents {
 public:
  virtual ~SoundEditorEvents() = default;
  virtual void Begun(Operation op) = 0;
  virtual void Progress(Operation op, int percent) = 0;
  virtual void Ended(Operation op, int32_t result) = 0;
};

// The peak range of 10 ms of the sound, both channels together.
struct Peak {
  float low = 0, high = 0;
};

// An audio editor: a song decoded into 44.1 kHz stereo floats in a work file, changed in
// place (volume, ramps, pitch, another editor's range mixed in), the last change undone,
// saved as WAV, and played on a player of the audio control. Times are milliseconds of the
// editor's sound; an end of -1 is the end of the sound.
//
// The operations run on the calling thread; Post runs one on the editor's worker. While one
// runs, only LengthMs, Busy, Cancel and Peaks may be called from another thread.
class SoundEditor {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kPeakMs = 10;
  static constexpr int kAllChannels = 255;

  SoundEditor(std::string workFolder, SoundEditorEvents* events);
  ~SoundEditor();
  SoundEditor(const SoundEditor&) = delete;
  SoundEditor& operator=(const SoundEditor&) = delete;

  // Runs job on the editor's worker; false (and nothing runs) while an operation runs.
  bool Post(std::function<void()> job);
  bool Busy() const { return busy_.load(); }
  // Stops the running operation at its next step; a cancelled change leaves the sound as
  // it was before it, and a cancelled save leaves no file.
  void Cancel() { cancel_.store(true); }

  // Decoded by FFmpeg; the sound held before goes.
  int32_t Load(const std::string& path);
  // The same from an entry of a ZIP archive (an empty password: none) or from a file's bytes
  // in memory, each through a work file in the editor's folder that goes after the load.
  int32_t LoadArchiveEntry(const std::string& archive, const std::string& password, const std::string& entry);
  int32_t LoadMemory(const uint8_t* data, size_t size);
  // The sound goes, and the player stops playing it.
  void CloseSound();
  int32_t LengthMs() const { return int32_t(int64_t(frames_.load()) * 1000 / kRate); }

  // Changes, each undone by Undo. channels: bit 0 the left, bit 1 the right.
  int32_t ChangeVolume(int32_t fromMs, int32_t toMs, int channels, float percent);
  int32_t VolumeRamp(int32_t fromMs, int32_t toMs, int channels, float startPercent, float endPercent);
  int32_t ShiftPitch(int32_t fromMs, int32_t toMs, float semitones);
  // Faster by percent (slower below 0), the pitch kept or shifted by semitones in the same
  // pass: the range's length changes and the sound after it moves with it.
  int32_t ChangeTempo(int32_t fromMs, int32_t toMs, float percent, float semitones = 0);
  // A player's processing replayed offline through the players' own effect chain: vocal
  // removal at level 1..100; the equaliser with the bands added so far (a centre added
  // again changes its band); one effect by its number with its parameter record.
  int32_t RemoveVocals(int32_t fromMs, int32_t toMs, float level);
  void AddEqBand(float centre, float width, float gainDb);
  int32_t ApplyEqualiser(int32_t fromMs, int32_t toMs);
  int32_t ApplyEffect(int32_t fromMs, int32_t toMs, int effect, const void* record);
  // source's range, at percent of its level, added in at `atMs`; the sound grows to hold it.
  int32_t MixIn(const SoundEditor& source, int32_t fromMs, int32_t toMs, float percent, int32_t atMs);
  // Back to the sound before the last change.
  int32_t Undo();

  int32_t SaveWav(int rate, int channels, int32_t fromMs, int32_t toMs, const std::string& path);

  // The waveform: a Peak per kPeakMs of the sound, read by Peaks once analysed.
  int32_t Analyse();
  std::vector<Peak> Peaks() const;

  // A player of control plays a copy of the whole sound (the editor may change it meanwhile).
  int32_t FeedPlayer(audioctl::AudioControl& control, int16_t player) const;
  // Playback on a player of the audio control.
  void SetOutput(audioctl::AudioControl* control, int16_t player);
  void Play();  // from the cursor, or on from a pause
  void PlayRange(int32_t fromMs, int32_t toMs);
  void Stop();
  void Pause();
  void MoveCursor(int32_t ms);
  int32_t PositionMs() const;
  int32_t State() const;  // 1 playing, else 0

 private:
  struct Range {
    size_t from = 0, to = 0;  // frames
  };
  Range Frames(int32_t fromMs, int32_t toMs) const;
  void Clear();
  // Saves what the change will overwrite, the sound growing to newFrames.
  bool BeginChange(Range r, size_t newFrames);
  int32_t EndChange(int32_t result);
  void Restore();
  bool Advance(Operation op, size_t done, size_t total, int* last);
  int32_t Report(Operation op, int32_t result);
  template <typename Gain>
  int32_t ApplyGain(int32_t fromMs, int32_t toMs, int channels, Gain gain);
  int32_t Feed(audioctl::AudioControl& control, int16_t player, Range r) const;
  // Rubber Band over the range, offline: the range becomes timeRatio times as long.
  int32_t Stretch(int32_t fromMs, int32_t toMs, double timeRatio, double pitchScale);
  int32_t RunEffects(int32_t fromMs, int32_t toMs, audioctl::PlayerEffects& chain);
  // A load through a work file that `write` fills in folder; false from write: kCannotOpen.
  int32_t LoadThrough(const std::string& name, const std::function<bool(const std::string& folder, std::string* file)>& write);
  void PlayFrames(Range r);

  SoundEditorEvents* events_;
  std::string workFolder_;
  WorkBuffer sound_, undo_;
  std::atomic<size_t> frames_{0};
  // The undo record: the frames from undoAt_ as they were, and the length before.
  size_t undoAt_ = 0, undoFrames_ = 0;
  bool canUndo_ = false;
  struct EqBand {
    float centre, width, gain;
  };
  std::vector<EqBand> eqBands_;

  mutable std::mutex peaksMutex_;
  std::vector<Peak> peaks_;

  std::thread worker_;
  std::atomic<bool> busy_{false}, cancel_{false};
  // Set while a mix reads this editor, so that it does not change meanwhile.
  mutable std::atomic<bool> read_{false};

  audioctl::AudioControl* control_ = nullptr;
  int16_t player_ = 0;
  size_t cursor_ = 0;       // frames
  int32_t playStartMs_ = 0;  // where the sound handed to the player begins
};

}  // namespace tb::soundedit
