#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/numbered_kinds.h"
#include "platform/audioctl/audio_control.h"

namespace tb {

// The players of the audio control are numbered in core/numbered_kinds.h.
constexpr int kAudioPlayerCount = 21;
constexpr int kSafeModePlayerCount = 3;

// Which player plays each of the 16 tracks of a multitrack song.
struct MultitrackPlayerMapState {
  std::array<int16_t, 16> Players{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 19, 20};
  int32_t TrackCount = 0;
  void reset() { *this = MultitrackPlayerMapState(); }
};

struct MultitrackTrackEntry {
  std::string TrackName, TrackPath;
  uint8_t TrackVolume = 100, TrackPan = 64, TrackOutput = 0;
  uint8_t SavedVolume = 0;  // the level the track had when it was last muted; 0 none
  bool TrackNoTranspose = false;
};

// The shared runtime state of the loaded audio song.
struct AudioSongState {
  uint8_t CurrentMainPlayer = 0;
  std::string AudioFilePath;
  bool IsStream = false, IsZip = false;
  std::string ZipAudioEntry, ZipCdgEntry;
  bool HasCdg = false, IsWav = false, IsAgv = false;
  bool MultitrackLoaded = false, MultitrackFile = false, MultitrackLoading = false, MultitrackReady = false;
  bool AudioLoading = false, HasSongEvents = false;
  int64_t LoadTick = 0;  // ms tick of the load; 0 once the count-in has been served
  int32_t SongLengthMs = 0, PlayLengthMs = 0, StartPositionMs = 0, PrelistenStartMs = 0;
  bool SecondTrackLoaded = false, SecondTrackEmbedded = false;
  int32_t SecondTrackLengthMs = 0, SecondTrackOffsetMs = 0, SecondTrackDelayMs = 0;
  bool LinkedMidi = false, LinkedVideo = false;
  float TempoRatio = 1.0f;
  bool Preloaded = false, PreloadPending = false, BookedLinkedVideo = false;
  std::string PreloadedPath;  // the file the preload put into the idle player
  int32_t SongPositionMs = 0;
  bool SeekBusy = false;
  bool SongRouted = false, CueRouted = false, SecondTrackRouted = false;
  int32_t SamplingRate = 0;
  void reset() { *this = AudioSongState(); }
};

// What the start-up tells the audio set-up about the program.
struct AudioRunState {
  bool SafeMode = false;            // the program runs in safe mode: three players only
  bool ExtraPackInstalled = false;  // the extra sound pack's bank is installed
  bool StartupFinished = true;      // the loading window is gone
  // The performer chose to go on when an exclusive-mode device did not start: the players
  // use the shared output until the next set-up.
  bool SharedOutputFallback = false;
  // A linked MIDI file switched "mticks" off at load; the stop switches it on again.
  bool MticksSuspended = false;
  void reset() { *this = AudioRunState(); }
};

AudioSongState& AudioState();
AudioRunState& AudioRun();
MultitrackPlayerMapState& MultitrackPlayerMap();
std::array<MultitrackTrackEntry, 16>& MultitrackTrack();
int16_t& MultitrackScale();   // percent, 100 by default
std::string& MultitrackPath();

// The program's audio control.
audioctl::AudioControl& Viz3od();
// Tests put a recording control in its place; nullptr restores the program's own.
void SetViz3od(audioctl::AudioControl* control);

void ResetAudioSongState();  // every value above back to its start

}  // namespace tb
