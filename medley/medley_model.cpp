/*
 * Does the arithmetic of the medley window: ranges, applied gain and pitch, and positions on a
 * time line where each part overlaps the next by its fade-out. A gain step clears the remembered
 * pitch step and the reverse, so an undo touches only the latest kind.
 */
#include "medley/medley_model.h"

#include <cmath>

namespace tb::medley {
namespace {

// Nearest integer, halves to the even neighbour.
int32_t RoundEven(double v) { return int32_t(std::nearbyint(v)); }

}  // namespace

void GetTrackSelection(bool has, int32_t viewStart, int32_t viewEnd, int32_t* start, int32_t* end) {
  *start = has ? viewStart : 0;
  *end = has && viewStart != viewEnd ? viewEnd : -1;
}

void MedleyState::StoreRange(int track, bool has, int32_t start, int32_t end) {
  if (!has) return;
  MedleyTrack& t = MedleyTracks[size_t(track)];
  t.PartStartMs = start;
  t.PartEndMs = start == end ? -1 : end;
}

void MedleyState::RememberUndoSelection(int track) {
  MedleyTrack& t = MedleyTracks[size_t(track)];
  if (t.PartStartMs > 0 && t.PartEndMs > 0) {
    t.UndoStartMs = t.PartStartMs;
    t.UndoEndMs = t.PartEndMs;
  }
}

void MedleyState::GainStep(double step) {
  int32_t& g = MedleyTracks[size_t(CurrentTrack)].GainPercent;
  // The step scales the present level, not the file's: 50 after 50 gives floor(50 * 150 / 100) +
  // 50 = 125, and -33.3 from 0 floors to -34.
  g = int32_t(std::floor(step * (g + 100) / 100)) + g;
  LastGainStep = RoundEven(step);
  LastPitchStep = 0;
}

void MedleyState::PitchStep(double step) {
  int32_t& p = MedleyTracks[size_t(CurrentTrack)].PitchSemitones;
  p = RoundEven(p + step);
  LastPitchStep = RoundEven(step);
  LastGainStep = 0;
}

void MedleyState::UndoSteps() {
  MedleyTrack& t = MedleyTracks[size_t(CurrentTrack)];
  t.PitchSemitones -= LastPitchStep;
  t.GainPercent -= LastGainStep;
}

void MedleyState::ComputeLengths(const std::array<int32_t, kMedleyTracks>& soundLengthsMs) {
  for (int i = 0; i < kMedleyTracks; ++i) {
    const int32_t length = soundLengthsMs[size_t(i)];
    if (length <= 0) continue;
    MedleyTrack& t = MedleyTracks[size_t(i)];
    t.PartLengthMs = (t.PartEndMs != -1 ? t.PartEndMs : length) - t.PartStartMs;
    // Only a length computed on this pass loses its fade-out, or a kept one would shrink on
    // every tick.
    if (i > 0 && soundLengthsMs[size_t(i - 1)] > 0)
      MedleyTracks[size_t(i - 1)].PartLengthMs -= MedleyTracks[size_t(i - 1)].FadeOutMs;
  }
  // Parts with an end of 0 or -1 are left out of the sum. Three parts of 10000, 8000 and 6000 ms
  // with 1000 ms fade-outs give 9000 + 7000 + 6000 = 22000.
  MedleyLengthMs = 0;
  for (int i = 0; i < kMedleyTracks; ++i) {
    if (MedleyTracks[size_t(i)].PartEndMs > 0) MedleyLengthMs += MedleyTracks[size_t(i)].PartLengthMs;
  }
}

int32_t MedleyState::PartOffsetMs(int track) const {
  int32_t at = 0;
  for (int k = 0; k < track; ++k) {
    const MedleyTrack& t = MedleyTracks[size_t(k)];
    at += t.PartEndMs - t.PartStartMs - t.FadeOutMs;
  }
  return at;
}

void MedleyState::ComputeElapsed() {
  // The part's start comes off because TestPositionMs counts from the song's beginning: offset
  // 16000, position 1500 and start 500 give 17000.
  ElapsedMs = PartOffsetMs(CurrentTrack) + TestPositionMs - MedleyTracks[size_t(CurrentTrack)].PartStartMs;
}

}  // namespace tb::medley
