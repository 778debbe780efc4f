/*
 * Decodes a sound on a worker thread and mixes it into output blocks on another, with a ring of
 * chunks between them. Work decodes, reverses and stretches, and is the ring's writer; Render
 * takes chunks out and hands the block to Mix for effects, fades and levels. Control methods reach
 * both sides through atomics. A serial number ties chunks to a position: repositioning raises it,
 * and Render drops chunks that carry another number. Loading goes through Close, which joins the
 * earlier worker before a new one starts. Render and WaitReady share the reading side, so they
 * belong on one thread.
 */
#include "platform/audioctl/audio_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/audioctl/rubberband_library.h"

namespace tb::audioctl {
namespace {

void SleepBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

}  // namespace

AudioPlayer::AudioPlayer(int sampleRate)
    : rate_(sampleRate),
      chunks_(static_cast<Chunk*>(std::calloc(kChunks, sizeof(Chunk)))),
      // Each block writes the frames it mixes before it reads them: nothing to clear here.
      scratch_(std::make_unique_for_overwrite<float[]>(audio::kMaxBlockFrames * 2)),
      effects_(sampleRate) {
  // calloc reports failure by null, so the exception that new would throw is raised here.
  if (!chunks_) throw std::bad_alloc();
}

AudioPlayer::~AudioPlayer() {
  // The worker reaches the members through this, so it has to be joined before they are destroyed.
  StopWorker();
  // The mix no longer runs the player: its clock, which others may keep, tells no more sound.
  played_->Silent();
}

// Opens the file on the calling thread, so the result and the length are known on return. Close
// has already run by then: a failed load leaves the player empty, not on its earlier file.
bool AudioPlayer::Load(const std::string& path, bool mono) {
  Close();
  auto decoder = std::make_unique<MediaDecoder>();
  // A load that fails says so by its result alone: the end of a load would take the
  // caller's notice of the failure off the screen.
  if (!decoder->Open(path, rate_)) return false;
  loadEnded_.store(true);
  lengthMs_.store(decoder->LengthMs());
  sourceRate_.store(decoder->SourceRate());
  path_ = path;
  mono_.store(mono);
  StartWorker(std::move(decoder), {});
  return true;
}

// Returns before the file is opened. StartWorker marks the player loaded at once, so Play is
// accepted meanwhile; Work takes that back if the open fails.
void AudioPlayer::LoadInBackground(const std::string& path) {
  Close();
  lengthMs_.store(0);
  sourceRate_.store(0);
  path_ = path;
  mono_.store(false);
  // Set before the thread starts, because Work reads it to tell a background file from a stream.
  opening_.store(true);
  StartWorker(nullptr, path);
}

// Returns at once when nothing is being opened, and says nothing about whether the open succeeded.
void AudioPlayer::WaitOpened() const {
  while (opening_.load()) SleepBriefly();
}

// True means only that the worker was started. A failed open shows later in failed_, while status
// and loaded_ stay as they are because opening_ is false here.
bool AudioPlayer::OpenStream(const std::string& url) {
  Close();
  lengthMs_.store(0);
  sourceRate_.store(0);
  path_ = url;
  mono_.store(false);
  StartWorker(nullptr, url);
  return true;
}

void AudioPlayer::LoadSound(SharedSound sound) {
  Close();
  if (!sound) return;
  // The samples are interleaved stereo: 88200 of them at a rate of 44100 are 44100 frames, or 1000
  // ms.
  lengthMs_.store(int64_t(sound->size() / 2) * 1000 / rate_);
  sourceRate_.store(rate_);
  // Kept so that a reverse can use this sound without decoding again. The copy has to come before
  // the move below.
  editorSound_ = sound;
  loadEnded_.store(true);
  StartWorker(std::make_unique<DecodedSound>(std::move(sound), rate_, false), {});
}

// Only files the request; the worker turns the sound on its next pass. After a true result a
// refusal can still come, through TakeReverseRefusal.
bool AudioPlayer::SetReverse(bool on) {
  if (!loaded_.load() || generator_.load()) return false;
  // A copy above the bound is refused before anything is decoded, from the length the file tells.
  const uint64_t bytes = uint64_t(lengthMs_.load()) * uint64_t(rate_) / 1000 * 2 * sizeof(float);
  // Three minutes at 44100 need 180000 * 44100 / 1000 * 2 * 4 = 63504000 bytes. An unknown length
  // of 0 passes here, and DecodeWholeFile is given the same bound. An editor sound is exempt,
  // being in memory already.
  if (on && !editorSound_ && bytes > kReverseMaxBytes) {
    RefuseReverse(ReverseBoundText());
    return false;
  }
  reverseWanted_.store(on);
  return true;
}

std::string AudioPlayer::ReverseBoundText() {
  const uint64_t minutes = kReverseMaxBytes / (uint64_t(audio::kEngineRate) * 2 * sizeof(float) * 60);
  return "Reverse plays songs of up to " + std::to_string(minutes) + " minutes";
}

void AudioPlayer::RefuseReverse(const std::string& text) {
  {
    std::lock_guard lock(refusalMutex_);
    refusal_ = text;
  }
  // Raised after the text is stored, so whoever sees the flag finds a text. Both the control side
  // and the worker call this.
  refused_.store(true);
}

// Hands out a refusal once and leaves text alone when there is none. Of two refusals before a
// call, the later text is the one returned.
bool AudioPlayer::TakeReverseRefusal(std::string* text) {
  if (!refused_.exchange(false)) return false;
  std::lock_guard lock(refusalMutex_);
  *text = refusal_;
  return true;
}

// Takes the first free slot, free being -1. When no slot is free the mark is dropped.
void AudioPlayer::SetEndMark(int64_t ms) {
  for (auto& m : endMarks_) {
    // A failed exchange overwrites this with the slot's value, so it is set anew for each slot.
    int64_t none = -1;
    if (m.compare_exchange_strong(none, ms)) return;
  }
}

void AudioPlayer::ClearEndMarks() {
  for (auto& m : endMarks_) m.store(-1);
}

void AudioPlayer::SetFader(float level, int slideMs) {
  // A level set at once and a slide after it, both before the next block, still slide from it.
  if (slideMs <= 0) {
    faderJump_.store(level);
    // The versions are raised after their values with release, so that Mix, reading a version with
    // acquire, also sees the values. SetFader(0, 0) and then SetFader(100, 2000) within one block
    // slides from 0 to 100; without the separate jump it would slide from the old level.
    faderJumpVersion_.fetch_add(1, std::memory_order_release);
  }
  faderTarget_.store(level);
  faderMs_.store(slideMs);
  faderVersion_.fetch_add(1, std::memory_order_release);
}

// The previous worker must be joined already, since assigning to a joinable std::thread ends the
// program.
void AudioPlayer::StartWorker(std::unique_ptr<SoundSource> decoder, const std::string& url) {
  serial_.fetch_add(1);  // whatever the ring still holds belongs to the earlier file
  seekMs_.store(-1);
  positionMs_.store(0);
  ended_.store(false);
  failed_.store(false);
  rewindOnPlay_.store(false);
  reverseWanted_.store(false);
  reversed_.store(false);
  workerStop_.store(false);
  // This state is set before the thread exists: a worker whose open fails at once clears it, and a
  // later store here would undo that.
  loaded_.store(true);
  status_.store(kStopped);
  worker_ = std::thread([this, d = std::move(decoder), url]() mutable { Work(std::move(d), url); });
}

// Blocks until the worker next checks the flag, so an open or a read in progress is waited out.
void AudioPlayer::StopWorker() {
  if (worker_.joinable()) {
    workerStop_.store(true);
    worker_.join();
  }
}

void AudioPlayer::Close() {
  status_.store(kNoFile);
  // Comes before path_ and editorSound_ are cleared, because the worker reads both when it makes
  // the backwards copy.
  StopWorker();
  opening_.store(false);
  loaded_.store(false);
  serial_.fetch_add(1);
  positionMs_.store(0);
  lengthMs_.store(0);
  path_.clear();
  editorSound_.reset();
}

void AudioPlayer::Play(bool looped) {
  if (!loaded_.load()) return;
  looped_.store(looped);
  // After a stop or a natural end, playing starts from 0, unless a Seek in between has chosen
  // another place.
  if (rewindOnPlay_.exchange(false)) Seek(0);
  ended_.store(false);
  startFade_.store(true);
  status_.store(kPlaying);
  if (!loaded_.load()) status_.store(kNoFile);  // a background open failed meanwhile
}

void AudioPlayer::Pause() {
  int playing = kPlaying;
  // The exchange succeeds only from playing, so a stop or an end that Render has just set is not
  // overwritten.
  status_.compare_exchange_strong(playing, kPaused);
}

void AudioPlayer::Resume() {
  int paused = kPaused;
  status_.compare_exchange_strong(paused, kPlaying);
}

void AudioPlayer::Stop() {
  const int was = status_.load();
  if (was != kPlaying && was != kPaused) return;
  // The fade is requested before the status changes, so WaitReady does not take the player for
  // silent in between. A paused player has nothing to fade.
  if (was == kPlaying) {
    stopFadeMs_.store(fadeOutMs_.load());
    stopFade_.store(true);
  }
  status_.store(kStopped);
  rewindOnPlay_.store(true);
}

void AudioPlayer::Seek(int64_t ms) {
  if (!loaded_.load()) return;
  rewindOnPlay_.store(false);
  Reposition(ms);
}

// Moves without touching rewindOnPlay_, so a changed setting on a stopped player does not cancel
// its return to the start. A length of 0 means unknown and sets no upper limit.
void AudioPlayer::Reposition(int64_t ms) {
  ms = std::max<int64_t>(0, ms);
  if (lengthMs_.load() > 0) ms = std::min(ms, lengthMs_.load());
  // The serial goes first: the worker that sees the new position also sees the new serial.
  serial_.fetch_add(1);
  seekMs_.store(ms);
  positionMs_.store(ms);
}

// Decodes again from the current position, so that the new value is heard without first playing
// out what the ring holds. An unchanged value does nothing.
void AudioPlayer::Change(std::atomic<float>& value, float to) {
  if (value.exchange(to) == to) return;
  if (loaded_.load() && worker_.joinable() && !generator_.load()) Reposition(PositionMs());
}

// The pointer is not owned: the generator has to live as long as Render can use it. Passing null
// empties the player only if no file worker stands behind it.
void AudioPlayer::AttachGenerator(audio::MixSource* generator) {
  generator_.store(generator, std::memory_order_release);
  if (generator) {
    loaded_.store(true);
    startFade_.store(true);
    status_.store(kPlaying);
  } else if (!worker_.joinable()) {
    status_.store(kNoFile);
    loaded_.store(false);
  }
}

// Reading resets the peaks, so each call tells the loudest sample since the one before.
void AudioPlayer::TakeLevels(float* left, float* right) {
  *left = peakL_.exchange(0);
  *right = peakR_.exchange(0);
}

// Runs on the worker thread. Each pass handles a reverse request, then a seek, then waits if
// enough is pending, and only then decodes, so a control request waits for one pass at most before
// it is seen.
void AudioPlayer::Work(std::unique_ptr<SoundSource> source, std::string url) {
  if (!source) {
    auto decoder = std::make_unique<MediaDecoder>();
    const bool opened = decoder->Open(url, rate_);
    if (opened) {
      lengthMs_.store(decoder->LengthMs());
      sourceRate_.store(decoder->SourceRate());
    } else {
      failed_.store(true);
      // A file that did not open leaves the player empty; a stream keeps its state.
      if (opening_.load()) {
        status_.store(kNoFile);
        loaded_.store(false);
      }
    }
    // Cleared after the length or the failure is stored, so WaitOpened's caller finds the outcome
    // in place.
    opening_.store(false);
    loadEnded_.store(true);
    if (!opened) return;
    source = std::move(decoder);
  }
  SoundSource* dec = source.get();
  // The backwards copy, made at the first reverse and kept while the file stays.
  std::unique_ptr<DecodedSound> backwards;
  bool reversing = false;
  // Empty while nothing is stretched, and where Rubber Band is missing.
  Stretcher stretcher;
  const RubberBandLibrary* rb = nullptr;
  double appliedTime = 1, appliedPitch = 1;
  size_t dropOut = 0;
  uint32_t serial = serial_.load();
  std::vector<float> decoded, stretched, pending;
  std::vector<float> planes[2];
  double pendingMs = 0;  // source position of the first pending frame
  double msPerFrame = 1000.0 / rate_;
  // The pitch is the decoding's where it can be: the source decoded at a rate below ours
  // sounds higher, and the stretcher is left only the time. Rubber Band's own resampler, made
  // for ratios that change as they play, costs more than all its other work.
  auto timeRatioNow = [&] {
    // A tempo of +100 gives a ratio of 0.5, half as many frames. The floor of 0.1 keeps -100
    // percent from dividing by zero.
    const double tempo = std::max(0.1, 1 + tempoPercent_.load() / 100.0);
    const double rate = std::max(0.1, 1 + ratePercent_.load() / 100.0);
    return 1 / (tempo * rate);
  };
  auto pitchScaleNow = [&] {
    // Twelve semitones double the pitch. The rate changes both pitch and duration, the tempo only
    // duration.
    return std::pow(2.0, pitch_.load() / 12.0) * std::max(0.1, 1 + ratePercent_.load() / 100.0);
  };
  // An octave up at 44100 asks for 22050: half as many frames, which played at 44100 sound twice
  // as high and last half as long.
  auto rateFor = [&](double pitchScale) { return int(std::lround(rate_ / pitchScale)); };
  int decodeRate = dec->DecodeAt(rateFor(pitchScaleNow()));
  bool endSent = false, flushing = false;

  auto resetStretcher = [&] {
    if (!stretcher) return;
    rb->rubberband_reset(stretcher.get());
    // Start padding and delay keep the stretched output aligned with its source.
    const unsigned pad = rb->rubberband_get_preferred_start_pad(stretcher.get());
    std::vector<float> zeros(pad, 0.0f);
    const float* in[2] = {zeros.data(), zeros.data()};
    if (pad) rb->rubberband_process(stretcher.get(), in, pad, 0);
    // The stretcher first gives out this many frames of delay, which pull throws away.
    dropOut = rb->rubberband_get_start_delay(stretcher.get());
  };
  auto pull = [&] {
    while (true) {
      const int avail = rb->rubberband_available(stretcher.get());
      if (avail <= 0) break;
      for (auto& p : planes) p.resize(size_t(avail));
      float* out[2] = {planes[0].data(), planes[1].data()};
      const size_t got = rb->rubberband_retrieve(stretcher.get(), out, unsigned(avail));
      for (size_t i = 0; i < got; ++i) {
        if (dropOut > 0) {
          --dropOut;
          continue;
        }
        stretched.push_back(planes[0][i]);
        stretched.push_back(planes[1][i]);
      }
    }
  };
  // Moves pending frames into the ring, whole chunks only unless all is set. False means the ring
  // is full and the rest stays in pending.
  auto publish = [&](bool all) {
    while (true) {
      const size_t frames = pending.size() / 2;
      if (frames == 0 || (!all && frames < size_t(kChunkFrames))) break;
      const size_t w = write_.load(std::memory_order_relaxed);
      // The counters only grow and are reduced by modulo at access, so their difference is the
      // number of chunks in use.
      if (w - read_.load(std::memory_order_acquire) >= size_t(kChunks)) return false;
      Chunk& c = chunks_[w % kChunks];
      const int n = int(std::min<size_t>(frames, kChunkFrames));
      c.serial = serial;
      c.end = false;
      c.frames = n;
      // Position is counted in source time: with the tempo doubled, one second of output moves it
      // by 2000 ms, and backwards the step is negative.
      c.sourceMs = pendingMs;
      c.msPerFrame = msPerFrame;
      std::memcpy(c.data, pending.data(), sizeof(float) * 2 * n);
      pending.erase(pending.begin(), pending.begin() + 2 * n);
      pendingMs += n * msPerFrame;
      // Published last, with release, so the reader never sees a half-filled chunk.
      write_.store(w + 1, std::memory_order_release);
    }
    return true;
  };

  while (!workerStop_.load()) {
    if (reverseWanted_.load() != reversing) {
      if (!reversing && !backwards) {
        std::string refusal;
        SharedSound copy = editorSound_ ? editorSound_ : DecodeWholeFile(path_, rate_, kReverseMaxBytes, &refusal);
        if (!copy) {
          // Withdrawn, or the next pass would try the whole decoding again.
          reverseWanted_.store(false);
          RefuseReverse(refusal.empty() ? ReverseBoundText() : refusal);
          continue;
        }
        backwards = std::make_unique<DecodedSound>(std::move(copy), rate_, true);
      }
      reversing = !reversing;
      reversed_.store(reversing);
      dec = reversing ? backwards.get() : source.get();
      // It goes on from where it plays now, the other way.
      serial_.fetch_add(1);
      seekMs_.store(positionMs_.load());
      continue;
    }
    // Taking the value and leaving -1 merges several seeks into the latest one.
    const int64_t seek = seekMs_.exchange(-1);
    if (seek >= 0) {
      // The local serial changes only here, so frames decoded for the old position keep the old
      // number and Render drops them.
      serial = serial_.load();
      decodeRate = dec->DecodeAt(rateFor(pitchScaleNow()));
      // The backwards copy starts at the song's end: in a song of 200000 ms, position 50000 lies
      // at 150000 in it. pendingMs stays in forward time.
      dec->Seek(reversing ? lengthMs_.load() - seek : seek);
      pending.clear();
      stretched.clear();
      pendingMs = double(seek);
      resetStretcher();
      endSent = flushing = false;
    }
    // Two chunks' worth pending stops the decoding until the ring has room. After the end mark the
    // worker idles here, ready for a seek or a reverse.
    if (endSent || pending.size() / 2 >= size_t(kChunkFrames) * 2) {
      if (!publish(endSent)) {
        SleepBriefly();
        continue;
      }
      if (endSent) {
        SleepBriefly();
        continue;
      }
    }
    const double timeRatio = timeRatioNow();
    const double pitchScale = pitchScaleNow();
    // Decoded below our rate, the sound is already that much higher and shorter.
    const double sped = double(rate_) / decodeRate;
    // Pitch +12 decoded at half our rate gives sped 2 and stretch 2: the stretcher only restores
    // the duration. Rate +100 gives a time ratio of 0.5 and sped 2, so stretch is 1 and no
    // stretcher is needed.
    const double stretch = timeRatio * sped;
    // Matching rates count as exactly 1, so rounding to whole hertz leaves no tiny shift. If the
    // source decodes at another rate than asked, the stretcher carries the remaining pitch.
    const double shift = decodeRate == rateFor(pitchScale) ? 1.0 : pitchScale / sped;
    if (!stretcher && (std::fabs(stretch - 1) > 1e-9 || std::fabs(shift - 1) > 1e-9)) {
      stretcher = NewStretcher(unsigned(rate_), RubberBandOptionProcessRealTime, stretch, shift);
      rb = BoundRubberBand();
      appliedTime = stretch;
      appliedPitch = shift;
      resetStretcher();
    }
    if (stretcher) {
      if (stretch != appliedTime) rb->rubberband_set_time_ratio(stretcher.get(), appliedTime = stretch);
      if (shift != appliedPitch) rb->rubberband_set_pitch_scale(stretcher.get(), appliedPitch = shift);
    }
    // Backwards, the position the chunks tell falls.
    msPerFrame = (reversing ? -1000.0 : 1000.0) / rate_ / timeRatio;

    decoded.clear();
    const size_t n = flushing ? 0 : dec->Read(&decoded, 2048);
    // A looped song goes back to its start; one that cannot (its sound ended by a fault) ends,
    // and its end mark says so.
    const bool loops = n == 0 && looped_.load() && !flushing;
    // The stretcher is not reset and no end mark is sent, so the sound runs on across the seam.
    if (loops && dec->Seek(0)) {
      if (pending.empty()) pendingMs = reversing ? double(lengthMs_.load()) : 0;
      continue;
    }
    if (stretcher) {
      for (auto& p : planes) p.resize(n);
      for (size_t i = 0; i < n; ++i) {
        planes[0][i] = decoded[2 * i];
        planes[1][i] = decoded[2 * i + 1];
      }
      const float* in[2] = {planes[0].data(), planes[1].data()};
      // With n at 0 the call is marked final, which makes the stretcher release what it still
      // holds for pull to collect.
      rb->rubberband_process(stretcher.get(), in, unsigned(n), n == 0);
      pull();
      pending.insert(pending.end(), stretched.begin(), stretched.end());
      stretched.clear();
    } else {
      pending.insert(pending.end(), decoded.begin(), decoded.end());
    }
    if (n == 0) {
      // The end: everything pending goes out, then the end mark.
      while (!workerStop_.load() && !publish(true)) SleepBriefly();
      while (!workerStop_.load()) {
        const size_t w = write_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) < size_t(kChunks)) {
          Chunk& c = chunks_[w % kChunks];
          c.serial = serial;
          c.end = true;
          // Tells Render that looping was tried and failed. Otherwise it would answer the mark
          // with another seek to 0, again and again.
          c.endsLoop = loops;
          c.frames = 0;
          c.sourceMs = pendingMs;
          c.msPerFrame = msPerFrame;
          write_.store(w + 1, std::memory_order_release);
          break;
        }
        SleepBriefly();
      }
      endSent = true;
      continue;
    }
    // A full ring is no loss: the frames stay in pending, and the next pass waits for room.
    publish(false);
  }
}

// Counts frames of the current serial. Two chunks of 100 with 30 already read from the first give
// 170.
size_t AudioPlayer::ReadableFrames() const {
  const uint32_t serial = serial_.load();
  size_t r = read_.load(std::memory_order_relaxed);
  const size_t w = write_.load(std::memory_order_acquire);
  size_t frames = 0;
  bool first = true;
  for (; r != w; ++r, first = false) {
    const Chunk& c = chunks_[r % kChunks];
    if (c.serial != serial) continue;
    // Nothing follows an end mark, so any wait for more frames counts as satisfied.
    if (c.end) return SIZE_MAX;
    frames += size_t(c.frames - (first ? readOffset_ : 0));
  }
  return frames;
}

// Blocks until a block of this size can be read in full. It must be smaller than what the ring can
// hold, or the count is never reached.
void AudioPlayer::WaitReady(int frames) {
  // A stop's fade-out still plays what the worker decodes, so it waits as the playing does.
  auto sounding = [this] { return status_.load() == kPlaying || fadingOut_ || stopFade_.load(); };
  while (sounding() && !failed_.load() && worker_.joinable()) {
    // This runs on the consuming thread: chunks of an earlier position make room for the
    // worker here, or it would wait for space that never comes.
    const uint32_t serial = serial_.load();
    size_t r = read_.load(std::memory_order_relaxed);
    while (r != write_.load(std::memory_order_acquire) && chunks_[r % kChunks].serial != serial) {
      readOffset_ = 0;
      read_.store(++r, std::memory_order_release);
    }
    if (ReadableFrames() >= size_t(frames)) return;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Adds to out rather than overwriting it. frames must not exceed audio::kMaxBlockFrames, the size
// of scratch_.
void AudioPlayer::Render(float* out, int frames) noexcept {
  if (startFade_.exchange(false, std::memory_order_acq_rel)) {
    fade_ = fadeInMs_.load(std::memory_order_relaxed) > 0 ? 0.0f : 1.0f;
    fadingOut_ = false;
  }
  if (stopFade_.exchange(false, std::memory_order_acq_rel))
    fadingOut_ = stopFadeMs_.load(std::memory_order_relaxed) > 0 && fade_ > 0;
  const bool sounding = status_.load(std::memory_order_acquire) == kPlaying || fadingOut_;
  audio::MixSource* gen = generator_.load(std::memory_order_acquire);
  if (!sounding || gen) played_->Silent();
  if (!sounding) return;
  if (gen) {
    std::memset(scratch_.get(), 0, sizeof(float) * 2 * frames);
    gen->Render(scratch_.get(), frames);
    Mix(out, frames);
    return;
  }

  const uint32_t serial = serial_.load(std::memory_order_acquire);
  int got = 0;
  bool positioned = false;
  double position = 0, firstMs = -1, msPerFrame = 0;
  while (got < frames) {
    const size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) break;  // the worker is behind: silence
    const Chunk& c = chunks_[r % kChunks];
    if (c.serial != serial) {
      // The offset belongs to the chunk at read_, so it returns to 0 whenever read_ moves on.
      readOffset_ = 0;
      read_.store(r + 1, std::memory_order_release);
      continue;
    }
    if (c.end && !c.endsLoop && looped_.load(std::memory_order_relaxed)) {
      // The file ended before looping was asked for: start it over.
      readOffset_ = 0;
      read_.store(r + 1, std::memory_order_release);
      // Serial before position, as in Reposition. The rest of this block is silent.
      serial_.fetch_add(1, std::memory_order_acq_rel);
      seekMs_.store(0, std::memory_order_release);
      break;
    }
    if (c.end) {
      position = c.sourceMs;
      positioned = true;
      readOffset_ = 0;
      read_.store(r + 1, std::memory_order_release);
      status_.store(kStopped, std::memory_order_release);
      rewindOnPlay_.store(true);
      ended_.store(true, std::memory_order_release);
      fadingOut_ = false;
      break;
    }
    // A block may span chunks: 512 frames with 200 left in the current chunk take those and then
    // 312 from the next.
    const int n = std::min(frames - got, c.frames - readOffset_);
    if (firstMs < 0) {
      firstMs = c.sourceMs + readOffset_ * c.msPerFrame;
      msPerFrame = c.msPerFrame;
    }
    std::memcpy(&scratch_[size_t(got) * 2], &c.data[readOffset_ * 2], sizeof(float) * 2 * n);
    got += n;
    readOffset_ += n;
    position = c.sourceMs + readOffset_ * c.msPerFrame;
    positioned = true;
    if (readOffset_ == c.frames) {
      readOffset_ = 0;
      // The slot is released only after copying, since the worker may refill it at once.
      read_.store(r + 1, std::memory_order_release);
    }
  }
  if (positioned) {
    const int64_t now = int64_t(std::llround(position));
    // Going from 990 to 1001 hits a mark at 1000, as does 1001 to 990 backwards; the next block
    // starts past it and does not hit again. A seek stores the position itself, so jumping over a
    // mark does not count.
    const int64_t before = positionMs_.exchange(now, std::memory_order_relaxed);
    for (const auto& m : endMarks_) {
      const int64_t mark = m.load(std::memory_order_relaxed);
      if (mark >= 0 && ((before < mark && mark <= now) || (before > mark && mark >= now)))
        endMarkHit_.store(true, std::memory_order_release);
    }
  }
  // scratch_ still holds an earlier block, which would otherwise be heard again.
  if (got < frames) std::memset(&scratch_[size_t(got) * 2], 0, sizeof(float) * 2 * (frames - got));
  // A block the worker left empty keeps the last position: the sound waits, it did not stop.
  if (got > 0) played_->Mark(firstMs, msPerFrame, got, rate_);

  Mix(out, frames);
}

void AudioPlayer::Mix(float* out, int frames) noexcept {
  effects_.Process(scratch_.get(), frames);

  const uint32_t jumpVersion = faderJumpVersion_.load(std::memory_order_acquire);
  // The jump is applied before the slide below, whose step is measured from the level it leaves.
  if (jumpVersion != faderJumpSeen_) {
    faderJumpSeen_ = jumpVersion;
    fader_ = std::max(0.0f, faderJump_.load(std::memory_order_relaxed)) / 100.0f;
  }
  const uint32_t faderVersion = faderVersion_.load(std::memory_order_acquire);
  if (faderVersion != faderSeen_) {
    faderSeen_ = faderVersion;
    faderGoal_ = std::max(0.0f, faderTarget_.load(std::memory_order_relaxed)) / 100.0f;
    const int ms = faderMs_.load(std::memory_order_relaxed);
    if (ms <= 0) fader_ = faderGoal_;
    // From 1 to 0 in 2000 ms at 44100 the step is 1/88200 per frame.
    faderStep_ = ms > 0 ? std::fabs(faderGoal_ - fader_) * 1000.0f / (float(ms) * float(rate_)) : 0.0f;
  }
  const float level = volume_.load(std::memory_order_relaxed) / 100.0f *
                      gain_.load(std::memory_order_relaxed) / 100.0f;
  const float bal = std::clamp(balance_.load(std::memory_order_relaxed), -50.0f, 50.0f) / 50.0f;
  // Balance only lowers the far side: +25 becomes 0.5, halving the left and leaving the right
  // whole.
  const float gl = level * (bal > 0 ? 1 - bal : 1), gr = level * (bal < 0 ? 1 + bal : 1);
  const bool mono = mono_.load(std::memory_order_relaxed);
  const int fadeIn = fadeInMs_.load(std::memory_order_relaxed);
  const int fadeOut = stopFadeMs_.load(std::memory_order_relaxed);
  const float inStep = fadeIn > 0 ? 1000.0f / (fadeIn * float(rate_)) : 1.0f;
  const float outStep = fadeOut > 0 ? 1000.0f / (fadeOut * float(rate_)) : 1.0f;
  float pl = 0, pr = 0;
  for (int i = 0; i < frames; ++i) {
    if (fadingOut_) {
      // Goes down from the present value, so a stop during a fade-in makes no jump in level.
      fade_ = std::max(0.0f, fade_ - outStep);
    } else if (fade_ < 1) {
      fade_ = std::min(1.0f, fade_ + inStep);
    }
    float l = scratch_[2 * i], r = scratch_[2 * i + 1];
    if (mono) l = r = (l + r) * 0.5f;
    // The min and max land exactly on the goal, which is what ends the slide.
    if (fader_ != faderGoal_)
      fader_ = fader_ < faderGoal_ ? std::min(faderGoal_, fader_ + faderStep_) : std::max(faderGoal_, fader_ - faderStep_);
    l *= gl * fade_ * fader_;
    r *= gr * fade_ * fader_;
    out[2 * i] += l;
    out[2 * i + 1] += r;
    pl = std::max(pl, std::fabs(l));
    pr = std::max(pr, std::fabs(r));
  }
  // From here Render treats a stopped player as silent and leaves its chunks unread.
  if (fadingOut_ && fade_ <= 0) fadingOut_ = false;
  if (pl > peakL_.load(std::memory_order_relaxed)) peakL_.store(pl, std::memory_order_relaxed);
  if (pr > peakR_.load(std::memory_order_relaxed)) peakR_.store(pr, std::memory_order_relaxed);
}

// Uses a decoder of its own, so playback is not disturbed. Gives 0 without a path, which includes
// sounds from LoadSound. A first loud frame at 22050 of 44100 per second gives 500 ms.
int64_t AudioPlayer::FindLeadingSilence(int64_t limitMs, float threshold) const {
  MediaDecoder dec;
  if (path_.empty() || !dec.Open(path_, rate_)) return 0;
  const float kThreshold = std::max(threshold, 1e-6f);
  std::vector<float> buf;
  int64_t frames = 0;
  const int64_t limit = limitMs * rate_ / 1000;
  while (frames < limit) {
    buf.clear();
    const size_t n = dec.Read(&buf, 4096);
    if (n == 0) break;
    for (size_t i = 0; i < n; ++i) {
      if (std::fabs(buf[2 * i]) > kThreshold || std::fabs(buf[2 * i + 1]) > kThreshold)
        return (frames + int64_t(i)) * 1000 / rate_;
    }
    frames += int64_t(n);
  }
  // Blocks of 4096 can run past the limit, so an entirely silent start is cut back to it.
  return std::min(frames, limit) * 1000 / rate_;
}

}  // namespace tb::audioctl
