#include "video/video_outputs.h"

#include "settings/program_settings.h"
#include "video/tff_player.h"
#include "video/video_state.h"

namespace tb::video {

void PrepareVideoOutputs() {
  ProgramSettings& o = Settings();
  VideoModuleState& v = VideoState();
  // A running library starts again with the new options; one not yet used starts at its first
  // use, so that a start does not map FFmpeg for a performer who plays no video.
  v.VideoPlayerWanted = o.Tbffmode && !VideoPlayerReady();
  if (o.Tbffmode && VideoPlayerReady()) InitVideoPlayer();
  v.videoSoundPlayer = 0;
  o.v_a_mode = true;
  // The audio control's own video output serves only when no engine flag is on, which the
  // options never leave; our audio control has no picture of its own.
  if (o.Tbffmode && VideoPlayerReady()) ApplyVideoDllSettings();
}

}  // namespace tb::video
