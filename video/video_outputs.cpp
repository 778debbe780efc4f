#include "video/video_outputs.h"

#include "settings/program_settings.h"
#include "video/tff_player.h"
#include "video/video_state.h"

namespace tb::video {

void PrepareVideoOutputs() {
  ProgramSettings& o = Settings();
  if (o.Tbffmode) InitVideoPlayer();
  VideoState().videoSoundPlayer = 0;
  o.v_a_mode = true;
  // The audio control's own video output serves only when no engine flag is on, which the
  // options never leave; our audio control has no picture of its own.
  if (o.Tbffmode && VideoPlayerReady()) ApplyVideoDllSettings();
}

}  // namespace tb::video
