#pragma once
#include <QImage>

namespace tb {

// A video engine's frames as a window copies them.
class VideoFrameSource {
 public:
  virtual ~VideoFrameSource() = default;
  // Where its playback is; in states 4 and 5 it has no picture to give.
  virtual int PlayState() = 0;
  // The picture it shows now; a null image when it has none.
  virtual QImage CurrentFrame() = 0;
};

// The video component that the video engine puts on a window while it plays a video there
// (the main window's or the karaoke monitor's): the window hears its events and answers
// through it. The video engine hands it to the window when it creates it.
class VideoControl : public VideoFrameSource {
 public:
  // The component's own sound; a video's sound plays on the audio control.
  virtual void SetAudioVolume(int volume) = 0;
  // The engine's stop of the video on this window only, the other window's going on.
  virtual void StopVlc() = 0;
  // The picture box the video plays in.
  virtual void HidePicture() = 0;
};

}  // namespace tb
