#pragma once

namespace tb::video {

// The video set-up at start-up and whenever the options are applied: with "Tbffmode" on, the
// video library is initialised and given its settings at its first use (StartWantedVideoPlayer),
// or at once when it already runs; the video's sound goes to player 0 and to an ordinary player
// of the audio control ("v_a_mode" forced on).
void PrepareVideoOutputs();

}  // namespace tb::video
