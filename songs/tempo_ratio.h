#pragma once

namespace tb {

// A MIDI song's tempo ratio (1 the file's tempo): the sequencer's step, the second track,
// the recording and the drummer follow it.
void ApplyMidiTempoRatio(double ratio);
// An audio or video song's speed: the players and, with "vlctempo", the video's picture.
void ApplyMediaTempoRatio(float ratio);

}  // namespace tb
