#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"

namespace tb {

struct SongModel;

constexpr int kTrackLaneCount = 17;   // lanes 0..16
constexpr int kLaneMsPerPixel = 250;  // the timeline's fixed scale
constexpr int kEmptyLaneWidth = 35;

// Colours are 0xRRGGBB.
struct TrackLane {
  std::string caption;
  uint32_t colour = 0;
  int32_t width = kEmptyLaneWidth;
  bool hasNotes = false;           // a channel with notes, a track, or the second audio lane
  std::vector<int32_t> noteStarts;  // song units; only lanes with notes
};

// The lane colours: 0..15 the General MIDI families (program / 8), 16 the drums, 17 empty
// lanes and channels without a program.
const std::array<uint32_t, 18>& LaneColourTable();
constexpr uint32_t kMultitrackLaneColour = 0x201420;
constexpr uint32_t kAudioLaneColour = 0x201912;
constexpr uint32_t kVideoLaneColour = 0x192012;

// The window's own copy of the channels' programs and bank MSBs (1..16): the lanes may take
// a program from the song for a channel that has none without touching ChannelState.
struct LanePrograms {
  std::array<int32_t, 17> program{};
  std::array<uint8_t, 17> bankMsb{};
};

// Start times of channel 1..16's note-ons (at most 4001); a channel whose program is above
// 127 takes the song's first program change and its pending bank into programs.
int32_t CollectChannelNotes(const SongModel& song, int channel, LanePrograms& programs,
                            std::vector<int32_t>& noteStarts);

// What the lanes need of the song besides its events.
struct TrackLaneInput {
  SongKind kind = kNoSong;
  bool mticks = true;
  double averageMsPerTick = 1.0;
  int32_t lengthMs = 0;                  // audio or video songs
  bool multitrack = false;
  std::vector<std::string> trackFiles;   // whole file names of the multitrack tracks
  bool secondAudio = false;
  int32_t secondLengthMs = 0;
  bool secondMidi = false;
  std::string secondMidiName;
};

struct TrackLanes {
  std::array<TrackLane, kTrackLaneCount> lanes;
  int32_t timelineLengthMs = 0;
  double msPerUnit = 1.0;  // f: song units to ms
  // The lanes waiting for a waveform; -1 none.
  int32_t mainAudioLane = -1, secondAudioLane = -1;
};

// Builds every lane of the song; song is read for MIDI songs only (the caller holds
// EngineMutex() for that read).
TrackLanes BuildTrackLanes(const SongModel& song, LanePrograms programs, const TrackLaneInput& in);
// The same of the loaded song under the engine mutex, which it takes itself: in's kind,
// tick count and average tempo are the song's, the programs its channels'.
TrackLanes BuildPlayingTrackLanes(TrackLaneInput& in);

// x of song time t on the timeline.
int32_t LaneX(double t, double msPerUnit);

}  // namespace tb
