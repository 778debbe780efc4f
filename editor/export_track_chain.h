#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/soundedit/sound_editor.h"
#include "songdb/song_events_file.h"

namespace tb {

// One effect a player has on, its parameter record as the player gives it, passed on unread.
struct TrackEffect {
  int Id = 0;
  alignas(float) std::array<uint8_t, 32> Record{};
};

// A track's playback settings, read from its player before the track is rendered again.
struct TrackRenderSettings {
  float KeyShift = 0;     // semitones
  float TempoChange = 0;  // percent, positive faster
  float Level = 100;      // percent
  float GainAdjust = 0;   // (gain - 100) * Level / 100, of the main player
  uint8_t Pan = 64;       // multitrack tracks: 64 the centre
  std::vector<TrackEffect> Effects;
};

// Runs one operation of an editor to its end and gives its result.
using EditorRun = std::function<int32_t(soundedit::SoundEditor&, const std::function<int32_t()>&)>;

// What the chains share: the two editors, how their operations run, the song's events when
// the performer chose to export them, and the status line for each further track.
struct ExportChainContext {
  soundedit::SoundEditor& main;
  soundedit::SoundEditor& track;
  EditorRun run;
  bool exportEvents = false;
  std::vector<KeyChangeSpan> keyChanges;
  std::vector<VolumeSpan> volumes;
  std::function<void(const std::string&)> status;
};

// The main track's settings from the current main player (before it is closed).
TrackRenderSettings ReadMainTrackSettings();

// The main track, loaded into the main editor, takes its player's key (with the key-change
// spans of accepted events), level (panned, or the volume spans), tempo, vocal removal,
// equaliser and effects. kDone, or the first operation's result that was not.
int32_t RunMainTrackChain(ExportChainContext& c, const TrackRenderSettings& mainTrack);

// Each further track of a multitrack song, on the track editor, with its level and pan, the
// song's equaliser and its player's key and tempo, mixed into the main editor. A track whose
// file is missing is skipped; a failed load ends the chain with the load's result.
int32_t RunMultitrackChain(ExportChainContext& c, const TrackRenderSettings& mainTrack);

// Whether the song has an audio second track that the export mixes in.
bool HasExportedSecondTrack();
// The second track (its file, or the copy songFile carries) with player 17's key, level (or
// the volume spans), tempo and effects, mixed into the main editor at its offset.
int32_t RunSecondTrackChain(ExportChainContext& c, const std::string& songFile);

}  // namespace tb
