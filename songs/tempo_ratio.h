#pragma once

namespace tb {

// The tempo's bounds as ratios of a song's own: a MIDI song's, an audio or video song's.
constexpr double kMinTempoRatio = 0.4;
constexpr double kMaxMidiTempoRatio = 2.0;
constexpr float kMaxMediaTempoRatio = 1.8f;

// A MIDI song's tempo ratio (1 the file's tempo): the sequencer's step, the second track,
// the recording and the drummer follow it.
void ApplyMidiTempoRatio(double ratio);
// An audio or video song's speed: the players and, with "vlctempo", the video's picture.
void ApplyMediaTempoRatio(float ratio);

}  // namespace tb
