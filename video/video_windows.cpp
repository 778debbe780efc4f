/*
 * Selects the picture engine afresh from the settings at each call; the FFmpeg control wins when
 * both flags are on.
 */
#include "video/video_windows.h"

#include "settings/program_settings.h"
#include "video/direct_show_engine.h"
#include "video/ff_video_player.h"

namespace tb::video {

InterfaceSlot<VideoWindows> VideoWindowsSlot("VideoWindows");

VideoEngine* OtherVideoEngine() {
  const ProgramSettings& o = Settings();
  if (o.FfVideoEngineOn) return &FfControlEngine();
  if (o.VideoOnDx) return &DirectShowEngine();
  return nullptr;
}

}  // namespace tb::video
