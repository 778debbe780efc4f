/*
 * Keeps one state object, built at first use, and registers its return to defaults.
 */
#include "video/video_state.h"

#include "core/program_reset.h"

namespace tb::video {

VideoModuleState& VideoState() {
  static VideoModuleState state;
  return state;
}

namespace {
const ProgramStateReset reset("video.state", [] { VideoState().reset(); });
}  // namespace

}  // namespace tb::video
