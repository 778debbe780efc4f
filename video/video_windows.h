#pragma once
#include <cstdint>
#include <string>

#include "core/interface_slot.h"

struct FFPlayerSink;

namespace tb::video {

// The pictures a video song plays in, which the main window keeps: the library draws into
// their windows.
class VideoWindows {
 public:
  virtual ~VideoWindows() = default;
  // The main window's video picture.
  virtual FFPlayerSink* MainPicture() = 0;
  // The monitor's video picture; nullptr when the monitor is not shown.
  virtual FFPlayerSink* MonitorPicture() = 0;
  virtual void ShowMainPicture(bool shown) = 0;
  // Shows the monitor's video picture when the monitor is shown.
  virtual void ShowMonitorPicture() = 0;
  // The monitor's layout pass (KarMonitor.Form_Resize) when the monitor is shown.
  virtual void LayOutMonitor() = 0;
  // The main picture below the status band down to the bottom panel; its old height when
  // the window leaves no room.
  virtual void LayOutMainPicture() = 0;
};
extern InterfaceSlot<VideoWindows> VideoWindowsSlot;

// A picture engine other than the video library: the FFmpeg control, DirectShow and the VLC
// control, which "Tbffmode" off selects.
class VideoEngine {
 public:
  virtual ~VideoEngine() = default;
  virtual void Open(const std::string& path) = 0;
  virtual void Start(bool loop) = 0;
  virtual void Stop() = 0;
  // The sound's position in ms; each engine adds its own offset.
  virtual void Seek(int32_t soundMs) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The tempo ratio of the sound (1 unchanged).
  virtual void SetRate(float ratio) = 0;
};
// The engine the flags select: the FFmpeg control, else "Video on dx"; nullptr when none is,
// and the video's sound then plays alone.
VideoEngine* OtherVideoEngine();

}  // namespace tb::video
