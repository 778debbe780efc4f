// The audio editor's renderings of a player's settings: key and tempo through Rubber Band,
// vocal removal, equaliser and effects through the players' own effect chain; and its loads
// from an archive entry or from memory.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/archive/archive.h"
#include "platform/audioctl/player_effects.h"
#include "platform/audioctl/rubberband_library.h"
#include "platform/os/temporary_files.h"
#include "platform/soundedit/sound_editor.h"

namespace tb::soundedit {
namespace {

constexpr size_t kChunk = 8192;

}  // namespace

// Offline: Rubber Band studies the whole range first, so the result keeps its place and has
// exactly timeRatio times the range's length. The input is read from the undo copy, which
// holds the range and everything after it, while the output overwrites the sound.
int32_t SoundEditor::Stretch(int32_t fromMs, int32_t toMs, double timeRatio, double pitchScale) {
  if (events_) events_->Begun(Operation::kEdit);
  const Range r = Frames(fromMs, toMs);
  const size_t n = frames_.load(), length = r.to - r.from, tail = n - r.to;
  const size_t outLength = size_t(std::llround(double(length) * timeRatio));
  // The players' engine, studying the whole range first; without it the sound stays as it is.
  const audioctl::Stretcher rb = audioctl::NewStretcher(
      kRate, RubberBandOptionProcessOffline | RubberBandOptionThreadingNever, timeRatio, pitchScale);
  if (!rb) return Report(Operation::kEdit, kCannotOpen);
  const audioctl::RubberBandLibrary& lib = *audioctl::BoundRubberBand();
  if (!BeginChange({r.from, n}, std::max(n, r.from + outLength + tail))) return Report(Operation::kEdit, kWorkFileFailed);
  if (length == 0) return EndChange(kDone);
  lib.rubberband_set_expected_input_duration(rb.get(), unsigned(length));
  std::vector<float> left(kChunk), right(kChunk);
  float* planes[2] = {left.data(), right.data()};
  const float* in = undo_.Data();
  auto split = [&](size_t at, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      left[i] = in[2 * (at + i)];
      right[i] = in[2 * (at + i) + 1];
    }
  };
  int last = -1;
  // Studying is the first half of the progress, processing the second.
  for (size_t at = 0; at < length; at += kChunk) {
    const size_t count = std::min(kChunk, length - at);
    split(at, count);
    lib.rubberband_study(rb.get(), planes, unsigned(count), at + count == length);
    if (!Advance(Operation::kEdit, at + count, 2 * length, &last)) return EndChange(kCancelled);
  }
  float* out = sound_.Data() + 2 * r.from;
  size_t written = 0;
  auto drain = [&] {
    for (int avail = lib.rubberband_available(rb.get()); avail > 0 && written < outLength;
         avail = lib.rubberband_available(rb.get())) {
      const size_t count = std::min({size_t(avail), kChunk, outLength - written});
      lib.rubberband_retrieve(rb.get(), planes, unsigned(count));
      for (size_t i = 0; i < count; ++i) {
        out[2 * (written + i)] = left[i];
        out[2 * (written + i) + 1] = right[i];
      }
      written += count;
    }
  };
  for (size_t at = 0; at < length; at += kChunk) {
    const size_t count = std::min(kChunk, length - at);
    split(at, count);
    lib.rubberband_process(rb.get(), planes, unsigned(count), at + count == length);
    drain();
    if (!Advance(Operation::kEdit, length + at + count, 2 * length, &last)) return EndChange(kCancelled);
  }
  drain();
  std::fill(out + 2 * written, out + 2 * outLength, 0.0f);
  std::memcpy(out + 2 * outLength, in + 2 * length, tail * 2 * sizeof(float));
  const size_t total = r.from + outLength + tail;
  sound_.Resize(2 * total);
  frames_.store(total);
  return EndChange(kDone);
}

int32_t SoundEditor::ChangeTempo(int32_t fromMs, int32_t toMs, float percent, float semitones) {
  // As the players stretch: a tempo of 1 + percent / 100 of the original.
  return Stretch(fromMs, toMs, 1.0 / std::max(0.1, 1.0 + double(percent) / 100.0), std::pow(2.0, double(semitones) / 12.0));
}

int32_t SoundEditor::RunEffects(int32_t fromMs, int32_t toMs, audioctl::PlayerEffects& chain) {
  if (events_) events_->Begun(Operation::kEdit);
  const Range r = Frames(fromMs, toMs);
  if (!BeginChange(r, 0)) return Report(Operation::kEdit, kWorkFileFailed);
  float* s = sound_.Data();
  int last = -1;
  for (size_t at = r.from; at < r.to; at += kChunk) {
    const size_t count = std::min(kChunk, r.to - at);
    chain.Process(s + 2 * at, int(count));
    if (!Advance(Operation::kEdit, at + count - r.from, r.to - r.from, &last)) return EndChange(kCancelled);
  }
  return EndChange(kDone);
}

int32_t SoundEditor::RemoveVocals(int32_t fromMs, int32_t toMs, float level) {
  audioctl::PlayerEffects chain(kRate);
  chain.SetVocalRemover(std::clamp(level, 0.0f, 100.0f));
  return RunEffects(fromMs, toMs, chain);
}

void SoundEditor::AddEqBand(float centre, float width, float gainDb) {
  auto same = std::find_if(eqBands_.begin(), eqBands_.end(), [&](const EqBand& b) { return b.centre == centre; });
  if (same != eqBands_.end())
    *same = {centre, width, gainDb};
  else if (eqBands_.size() < size_t(audioctl::PlayerEffects::kMaxEqBands))
    eqBands_.push_back({centre, width, gainDb});
}

int32_t SoundEditor::ApplyEqualiser(int32_t fromMs, int32_t toMs) {
  audioctl::PlayerEffects chain(kRate);
  for (const EqBand& b : eqBands_) chain.AddEqBand(b.centre, b.width, b.gain);
  return RunEffects(fromMs, toMs, chain);
}

int32_t SoundEditor::ApplyEffect(int32_t fromMs, int32_t toMs, int effect, const void* record) {
  audioctl::PlayerEffects chain(kRate);
  if (!record || !chain.SetParams(effect, record)) return Report(Operation::kEdit, kBadFormat);
  chain.SetEnabled(effect, true);
  return RunEffects(fromMs, toMs, chain);
}

int32_t SoundEditor::LoadThrough(const std::string& name,
                                 const std::function<bool(const std::string& folder, std::string* file)>& write) {
  os::TemporaryFile folder = os::CreateTemporaryFolder(workFolder_, name);
  if (folder.fd < 0) {
    Clear();
    return Report(Operation::kReading, kWorkFileFailed);
  }
  std::string file;
  const bool written = write(folder.path, &file);
  const int32_t result = written ? Load(file) : (Clear(), Report(Operation::kReading, kCannotOpen));
  std::error_code ec;
  std::filesystem::remove_all(folder.path, ec);
  close(folder.fd);
  return result;
}

int32_t SoundEditor::LoadArchiveEntry(const std::string& archive, const std::string& password,
                                      const std::string& entry) {
  return LoadThrough("entry", [&](const std::string& folder, std::string* file) {
    archive::Archive zip;
    // Extracted by its base name only, whatever folders the entry names.
    const std::string base = std::filesystem::path(entry).filename().string();
    if (base.empty() || !zip.Open(archive, password) || zip.IsLink(entry)) return false;
    *file = folder + "/" + base;
    return zip.Extract(entry, password, folder, base) == 0;
  });
}

int32_t SoundEditor::LoadMemory(const uint8_t* data, size_t size) {
  return LoadThrough("memory", [&](const std::string& folder, std::string* file) {
    *file = folder + "/sound";
    FILE* f = std::fopen(file->c_str(), "wb");
    if (!f) return false;
    const bool whole = size > 0 && std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && whole;
  });
}

}  // namespace tb::soundedit
