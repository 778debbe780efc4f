#pragma once

namespace tb::video {

// The video set-up at start-up and whenever the options are applied: the video library is
// initialised and given its settings when "Tbffmode" is on, the video's sound goes to player 0
// and to an ordinary player of the audio control ("v_a_mode" forced on).
void PrepareVideoOutputs();

}  // namespace tb::video
