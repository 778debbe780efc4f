#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "midi/smf_export.h"

namespace tb {

// One beat of the song: its time in song units and its number in its bar (1 first).
struct ClickBeat {
  int32_t BeatTime = 0;
  uint8_t BeatNumber = 1;
};

constexpr int kMaxClickBeats = 199999;

// What a silent run-through leaves: every beat the metronome would click, at most
// kMaxClickBeats, and the channel values the song's own events set on the way.
struct DryRunResult {
  std::vector<ClickBeat> ClickBeatList;
  std::array<ExportChannel, 17> Channels{};
  int32_t BarCount = 0;
};

// Walks the song copy from its start to the time of slot EventCount + extraEvents in steps
// of "RisTimer" song units, applying the due events to the copy's tempo, signature and
// channel values and counting beats by the sequencer's rule. Nothing reaches the router,
// the synth or the recorder, and the loaded song is not touched.
DryRunResult DryRunSong(const SongCopy& song, int32_t extraEvents);

}  // namespace tb
