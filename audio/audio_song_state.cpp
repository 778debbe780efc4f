/*
 * Keeps the shared audio state in function-local statics, each built on its first call, and
 * registers the resets that put it back to its defaults. Viz3od hands out either a control put in
 * by SetViz3od or the program's own.
 */
#include "audio/audio_song_state.h"

#include "core/program_reset.h"

namespace tb {
namespace {
// Not owned: whoever sets it keeps the object alive until it is replaced or cleared.
audioctl::AudioControl* gControl = nullptr;
}

AudioRunState& AudioRun() {
  static AudioRunState state;
  return state;
}
const ProgramStateReset kAudioRunReset("AudioRun", [] { AudioRun().reset(); });

AudioSongState& AudioState() {
  static AudioSongState state;
  return state;
}

MultitrackPlayerMapState& MultitrackPlayerMap() {
  static MultitrackPlayerMapState map;
  return map;
}

std::array<MultitrackTrackEntry, 16>& MultitrackTrack() {
  static std::array<MultitrackTrackEntry, 16> tracks;
  return tracks;
}

int16_t& MultitrackScale() {
  static int16_t scale = 100;
  return scale;
}

std::string& MultitrackPath() {
  static std::string path;
  return path;
}

audioctl::AudioControl& Viz3od() {
  // Checked first, so the program's own control is not built while a replacement is set.
  if (gControl) return *gControl;
  static audioctl::AudioControl control;
  return control;
}

void SetViz3od(audioctl::AudioControl* control) { gControl = control; }

// Overwrites the values in place, so references taken earlier stay valid; AudioRun has its own
// reset.
void ResetAudioSongState() {
  AudioState().reset();
  MultitrackPlayerMap().reset();
  MultitrackTrack() = {};
  MultitrackScale() = 100;
  MultitrackPath().clear();
}
const ProgramStateReset kAudioSongStateReset("AudioSongState", ResetAudioSongState);

}  // namespace tb
