// The audio editor: decoding, the changes with their undo, mixing, saving, the waveform and
// playback of a sound held in a work file.
#include "platform/soundedit/sound_editor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/media_decoder.h"

namespace tb::soundedit {
namespace {

constexpr size_t kBlockFrames = 8192;
// 44100 * 10 / 1000 = 441 frames per peak, with no remainder.
constexpr size_t kPeakFrames = SoundEditor::kRate * SoundEditor::kPeakMs / 1000;

// Negative times count as 0; 1500 ms gives 66150 frames.
size_t MsToFrames(int64_t ms) { return size_t(std::max<int64_t>(0, ms)) * SoundEditor::kRate / 1000; }

}  // namespace

SoundEditor::SoundEditor(std::string workFolder, SoundEditorEvents* events)
    : events_(events), workFolder_(workFolder), sound_(workFolder), undo_(workFolder) {}

SoundEditor::~SoundEditor() {
  // The worker uses this object's members, and destroying a std::thread that is still joinable
  // ends the program, so the join must come first.
  Cancel();
  if (worker_.joinable()) worker_.join();
}

bool SoundEditor::Post(std::function<void()> job) {
  if (read_.load() || busy_.exchange(true)) return false;
  // The last job has cleared busy_, but its thread stays joinable until joined, and assigning over
  // a joinable std::thread ends the program.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, job = std::move(job)] {
    job();
    busy_.store(false);
  });
  return true;
}

int32_t SoundEditor::Report(Operation op, int32_t result) {
  if (events_) events_->Ended(op, result);
  return result;
}

// The percentage is reported when it changes; false once a cancel was asked for.
bool SoundEditor::Advance(Operation op, size_t done, size_t total, int* last) {
  // A total of 0 counts as 100 percent, which avoids dividing by zero. Callers start last at -1,
  // so even 0 percent is reported.
  const int percent = total ? int(std::min<size_t>(100, done * 100 / total)) : 100;
  if (percent != *last && events_) events_->Progress(op, percent);
  *last = percent;
  return !cancel_.load();
}

// Both ends are cut to the sound, and a reversed range becomes empty at its start: in a sound of
// 88200 frames, 3000 to 1000 ms gives 88200 to 88200.
SoundEditor::Range SoundEditor::Frames(int32_t fromMs, int32_t toMs) const {
  const size_t n = frames_.load();
  Range r{std::min(n, MsToFrames(fromMs)), toMs < 0 ? n : std::min(n, MsToFrames(toMs))};
  r.to = std::max(r.from, r.to);
  return r;
}

// frames_ stays 0 until the last block is in, so LengthMs never shows a half-read sound. A failure
// or a cancel leaves the editor empty.
int32_t SoundEditor::Load(const std::string& path) {
  cancel_.store(false);
  if (events_) events_->Begun(Operation::kReading);
  Clear();
  audioctl::MediaDecoder dec;
  if (!dec.Open(path, kRate)) return Report(Operation::kReading, kCannotOpen);
  // The announced length serves only the percentage, with 1 as the least divisor; the buffer grows
  // by what is really decoded.
  const size_t expected = std::max<size_t>(1, MsToFrames(dec.LengthMs()));
  std::vector<float> block;
  size_t n = 0;
  int last = -1;
  for (;;) {
    block.clear();
    const size_t got = dec.Read(&block, kBlockFrames);
    if (got == 0) break;
    if (!sound_.Resize(2 * (n + got))) {
      Clear();
      return Report(Operation::kReading, kWorkFileFailed);
    }
    std::memcpy(sound_.Data() + 2 * n, block.data(), got * 2 * sizeof(float));
    n += got;
    if (!Advance(Operation::kReading, std::min(n, expected), expected, &last)) {
      Clear();
      return Report(Operation::kReading, kCancelled);
    }
  }
  if (n == 0) return Report(Operation::kReading, kCannotOpen);
  Advance(Operation::kReading, 1, 1, &last);
  frames_.store(n);
  cursor_ = 0;
  return Report(Operation::kReading, kDone);
}

void SoundEditor::CloseSound() {
  if (control_) control_->ClosePlayer(player_);
  Clear();
}

void SoundEditor::Clear() {
  frames_.store(0);
  sound_.Resize(0);
  undo_.Resize(0);
  canUndo_ = false;
  cursor_ = 0;
  std::lock_guard l(peaksMutex_);
  peaks_.clear();
}

// Only frames that exist now are saved: in a sound of 1000 frames, a mix into 800 to 1200 saves
// 200 and grows the sound to 1200. A newFrames of 0 leaves the length alone. The previous change's
// record is overwritten, so canUndo_ stays false until this change is done.
bool SoundEditor::BeginChange(Range r, size_t newFrames) {
  cancel_.store(false);
  const size_t n = frames_.load();
  if (!undo_.Resize(2 * (std::min(r.to, n) - std::min(r.from, n)))) return false;
  if (undo_.Size()) std::memcpy(undo_.Data(), sound_.Data() + 2 * r.from, undo_.Size() * sizeof(float));
  undoAt_ = r.from;
  undoFrames_ = n;
  canUndo_ = false;
  if (newFrames > n) {
    if (!sound_.Resize(2 * newFrames)) return false;
    frames_.store(newFrames);
  }
  return true;
}

// A shortening change can leave the sound ending before the saved frames do, so it is made long
// enough for the copy first and cut to its old length last. If 1000 frames became 800 by a change
// from 600 on, it grows to 1000 and gets 400 frames back at 600.
void SoundEditor::Restore() {
  sound_.Resize(2 * std::max(undoFrames_, undoAt_ + undo_.Size() / 2));
  std::memcpy(sound_.Data() + 2 * undoAt_, undo_.Data(), undo_.Size() * sizeof(float));
  sound_.Resize(2 * undoFrames_);
  frames_.store(undoFrames_);
}

int32_t SoundEditor::EndChange(int32_t result) {
  if (result == kCancelled) Restore();
  canUndo_ = result == kDone;
  return Report(Operation::kEdit, result);
}

int32_t SoundEditor::Undo() {
  if (!canUndo_) return kNothingToUndo;
  Restore();
  canUndo_ = false;
  return kDone;
}

// Gain is called with the frame's place in the range, from 0 to just below 1. An empty range skips
// the loop, so its length of 0 is never a divisor.
template <typename Gain>
int32_t SoundEditor::ApplyGain(int32_t fromMs, int32_t toMs, int channels, Gain gain) {
  if (events_) events_->Begun(Operation::kEdit);
  const Range r = Frames(fromMs, toMs);
  if (!BeginChange(r, 0)) return Report(Operation::kEdit, kWorkFileFailed);
  float* s = sound_.Data();
  const size_t length = r.to - r.from;
  int last = -1;
  for (size_t at = r.from; at < r.to; at += kBlockFrames) {
    const size_t end = std::min(r.to, at + kBlockFrames);
    for (size_t f = at; f < end; ++f) {
      const float g = gain(double(f - r.from) / double(length));
      if (channels & 1) s[2 * f] *= g;
      if (channels & 2) s[2 * f + 1] *= g;
    }
    if (!Advance(Operation::kEdit, end - r.from, length, &last)) return EndChange(kCancelled);
  }
  return EndChange(kDone);
}

// 50 halves and 200 doubles; nothing here clips the result to -1..1.
int32_t SoundEditor::ChangeVolume(int32_t fromMs, int32_t toMs, int channels, float percent) {
  const float g = percent / 100.0f;
  return ApplyGain(fromMs, toMs, channels, [g](double) { return g; });
}

// The last frame stops one step short of endPercent: 100 to 0 over four frames gives gains of 1,
// 0.75, 0.5 and 0.25.
int32_t SoundEditor::VolumeRamp(int32_t fromMs, int32_t toMs, int channels, float startPercent,
                                float endPercent) {
  return ApplyGain(fromMs, toMs, channels, [=](double x) {
    return float((startPercent + (endPercent - startPercent) * x) / 100.0);
  });
}

int32_t SoundEditor::ShiftPitch(int32_t fromMs, int32_t toMs, float semitones) {
  return Stretch(fromMs, toMs, 1.0, std::pow(2.0, double(semitones) / 12.0));
}

int32_t SoundEditor::MixIn(const SoundEditor& source, int32_t fromMs, int32_t toMs, float percent, int32_t atMs) {
  if (events_) events_->Begun(Operation::kMix);
  // Setting read_ makes the source's Post refuse jobs during the mix, and a second mix from the
  // same source gets kBusy.
  if (&source == this || source.busy_.load() || source.read_.exchange(true)) return Report(Operation::kMix, kBusy);
  // Built only after the flag was won, so a refused mix cannot clear another's claim; it frees the
  // source on every return below.
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag.store(false); }
  } release{source.read_};
  const Range r = source.Frames(fromMs, toMs);
  const size_t at = MsToFrames(atMs), length = r.to - r.from;
  if (!BeginChange({at, at + length}, std::max(frames_.load(), at + length)))
    return Report(Operation::kMix, kWorkFileFailed);
  const float g = percent / 100.0f;
  const float* in = source.sound_.Data() + 2 * r.from;
  float* out = sound_.Data() + 2 * at;
  int last = -1;
  for (size_t done = 0; done < length; done += kBlockFrames) {
    const size_t n = std::min(kBlockFrames, length - done);
    for (size_t i = 2 * done; i < 2 * (done + n); ++i) out[i] += g * in[i];
    if (!Advance(Operation::kMix, done + n, length, &last)) {
      // EndChange would report kEdit, so its steps are done here under kMix.
      Restore();
      return Report(Operation::kMix, kCancelled);
    }
  }
  canUndo_ = true;
  return Report(Operation::kMix, kDone);
}

int32_t SoundEditor::SaveWav(int rate, int channels, int32_t fromMs, int32_t toMs, const std::string& path) {
  cancel_.store(false);
  if (rate != kRate || channels != 2) return Report(Operation::kSave, kBadFormat);
  const Range r = Frames(fromMs, toMs);
  audio::WavWriter w;
  if (!w.Open(path, kRate, 2)) return Report(Operation::kSave, kWriteFailed);
  int last = -1;
  for (size_t at = r.from; at < r.to; at += kBlockFrames) {
    const size_t n = std::min(kBlockFrames, r.to - at);
    if (!w.Write(sound_.Data() + 2 * at, n)) return Report(Operation::kSave, kWriteFailed);
    if (!Advance(Operation::kSave, at + n - r.from, r.to - r.from, &last)) {
      w.Discard();
      return Report(Operation::kSave, kCancelled);
    }
  }
  return Report(Operation::kSave, w.Close() ? kDone : kWriteFailed);
}

int32_t SoundEditor::Analyse() {
  cancel_.store(false);
  if (events_) events_->Begun(Operation::kAnalysis);
  const size_t n = frames_.load();
  // Rounded up so that a partial last peak counts: 1000 frames give 3 peaks, the last over 118
  // frames.
  std::vector<Peak> peaks((n + kPeakFrames - 1) / kPeakFrames);
  const float* s = sound_.Data();
  int last = -1;
  for (size_t p = 0; p < peaks.size(); ++p) {
    const size_t end = std::min(n, (p + 1) * kPeakFrames);
    Peak k{1.0f, -1.0f};
    for (size_t f = p * kPeakFrames; f < end; ++f) {
      const float v = 0.5f * (s[2 * f] + s[2 * f + 1]);
      k.low = std::min(k.low, v);
      k.high = std::max(k.high, v);
    }
    peaks[p] = k;
    if (p % 1000 == 0 && !Advance(Operation::kAnalysis, p, peaks.size(), &last))
      return Report(Operation::kAnalysis, kCancelled);
  }
  Advance(Operation::kAnalysis, 1, 1, &last);
  {
    // Built aside and moved in under the lock, so Peaks returns either the former waveform or the
    // whole new one. Edits leave peaks_ alone; it follows them only after another Analyse.
    std::lock_guard l(peaksMutex_);
    peaks_ = std::move(peaks);
  }
  return Report(Operation::kAnalysis, kDone);
}

std::vector<Peak> SoundEditor::Peaks() const {
  std::lock_guard l(peaksMutex_);
  return peaks_;
}

void SoundEditor::SetOutput(audioctl::AudioControl* control, int16_t player) {
  control_ = control;
  player_ = player;
}

// The player gets its own copy, so later edits are not heard until the sound is fed again.
int32_t SoundEditor::Feed(audioctl::AudioControl& control, int16_t player, Range r) const {
  const float* s = sound_.Data();
  auto copy = std::make_shared<std::vector<float>>(s + 2 * r.from, s + 2 * r.to);
  return control.LoadEditorSound(player, std::move(copy));
}

int32_t SoundEditor::FeedPlayer(audioctl::AudioControl& control, int16_t player) const {
  return Feed(control, player, {0, frames_.load()});
}

void SoundEditor::PlayFrames(Range r) {
  if (!control_ || r.to <= r.from || Feed(*control_, player_, r) != 0) return;
  // The player counts from the start of its copy: in a range from 2000 ms, player position 500 is
  // 2500 in the sound.
  playStartMs_ = int32_t(int64_t(r.from) * 1000 / kRate);
  control_->Play(player_);
}

void SoundEditor::Play() {
  // Status 2 is paused: the copy already fed goes on, without edits or cursor moves made since.
  if (control_ && control_->Status(player_) == 2) {
    control_->Resume(player_);
    return;
  }
  PlayFrames({std::min(cursor_, frames_.load()), frames_.load()});
}

void SoundEditor::PlayRange(int32_t fromMs, int32_t toMs) { PlayFrames(Frames(fromMs, toMs)); }

void SoundEditor::Stop() {
  if (control_) control_->Stop(player_);
}

void SoundEditor::Pause() {
  if (control_ && control_->Status(player_) == 1) control_->Pause(player_);
}

void SoundEditor::MoveCursor(int32_t ms) {
  cursor_ = std::min(frames_.load(), MsToFrames(ms));
  // Playing goes on from the new cursor to the end of the sound, even when PlayRange had started a
  // shorter range.
  if (control_ && control_->Status(player_) == 1) PlayFrames({cursor_, frames_.load()});
}

int32_t SoundEditor::PositionMs() const {
  if (control_) {
    const int32_t st = control_->Status(player_);
    if (st == 1 || st == 2) return playStartMs_ + control_->Position(player_);
  }
  return int32_t(int64_t(cursor_) * 1000 / kRate);
}

int32_t SoundEditor::State() const { return control_ && control_->Status(player_) == 1 ? 1 : 0; }

}  // namespace tb::soundedit
