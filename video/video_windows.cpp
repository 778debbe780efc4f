#include "video/video_windows.h"

#include "settings/program_settings.h"
#include "video/direct_show_engine.h"

namespace tb::video {

InterfaceSlot<VideoWindows> VideoWindowsSlot("VideoWindows");

VideoEngine* OtherVideoEngine() {
  const ProgramSettings& o = Settings();
  if (o.FfVideoEngineOn || !o.VideoOnDx) return nullptr;
  return &DirectShowEngine();
}

}  // namespace tb::video
