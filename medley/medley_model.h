#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb::medley {

// One slot of the medley: a song and the part of it that the medley takes.
struct MedleyTrack {
  std::string TrackFilePath;  // empty: no song
  int32_t FadeInMs = 0;
  int32_t FadeOutMs = 0;      // the next part begins this long before this one's end
  int32_t PartStartMs = 0;
  int32_t PartEndMs = 0;      // -1 to the end of the sound, 0 nothing chosen yet
  int32_t PartLengthMs = 0;
  int32_t GainPercent = 0;    // the change applied so far, percent of the file's level minus 100
  int32_t PitchSemitones = 0; // the shift applied so far
  int32_t UndoStartMs = 0;    // the previous range, 0 none
  int32_t UndoEndMs = 0;
};

inline constexpr int kMedleySlots = 11;  // carried whole through the project files
inline constexpr int kMedleyTracks = 6;  // the window's tracks

// What the medley window keeps: the slots and the state of its editing and test play.
struct MedleyState {
  std::array<MedleyTrack, kMedleySlots> MedleyTracks{};
  int32_t CurrentTrack = 0;
  int16_t TestPlayer = 0;
  int32_t TestPositionMs = 0;
  int32_t ElapsedMs = 0;
  int32_t MedleyLengthMs = 0;
  int32_t LastGainStep = 0;
  int32_t LastPitchStep = 0;

  // A range the track's waveform view reports; none changes nothing.
  void StoreRange(int track, bool has, int32_t start, int32_t end);
  // Keeps the track's range for the undo-selection button when both ends are above 0.
  void RememberUndoSelection(int track);
  // After the editor has applied a step to the current track: volume in percent (-50..100),
  // pitch in semitones.
  void GainStep(double step);
  void PitchStep(double step);
  // After the editor has undone its last change.
  void UndoSteps();
  // The parts' lengths and the medley's from the sound length each track's editor reports
  // (above 0: it holds a sound).
  void ComputeLengths(const std::array<int32_t, kMedleyTracks>& soundLengthsMs);
  // Where test play stands in the whole medley, from TestPositionMs of the current track.
  void ComputeElapsed();
  // Where the part of track t begins on the medley's time line.
  int32_t PartOffsetMs(int track) const;
};

// The range as the editing reads it from a view's answer: none gives 0 and -1, a range of
// no length an end of -1.
void GetTrackSelection(bool has, int32_t viewStart, int32_t viewEnd, int32_t* start, int32_t* end);

}  // namespace tb::medley
