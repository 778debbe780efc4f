#pragma once
#include "video/video_windows.h"

namespace tb::video {

// The placed-window picture engine ("Video on dx") as the transport sees it: it opens the
// video in both pictures, watches the player for the end of the clip and rewinds a looping
// background video there.
VideoEngine& DirectShowEngine();

}  // namespace tb::video
