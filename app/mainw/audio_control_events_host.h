#pragma once
#include <memory>

namespace tb {

namespace audioctl {
class AudioControlEvents;
}

class LowerAreaPanels;
class LyricAreaPanel;
class Mainw;
class NoticeTimer;
class TimeLinePanel;

// The audio control's events, taken up on the window's thread: the end of a load, the end of
// a song on a main player, the level meters and the renders on the synth stream. The handlers
// only store values; the refresh tick draws them.
class AudioControlEventsHost {
 public:
  // timeLine: where the measured levels go; lower: the sample pads, told their ends; lyric:
  // its notice line, cleared when a load ends; notify: the device's messages.
  AudioControlEventsHost(Mainw& main, TimeLinePanel& timeLine, LowerAreaPanels& lower, LyricAreaPanel& lyric,
                         NoticeTimer& notify);
  ~AudioControlEventsHost();
  // The window becomes the audio control's listener; what it passes on is connected.
  void Connect();
  // The control hears no more of this window, once it was connected.
  void Disconnect();
  void Viz3od_PlayerFinished(int player);
  // A load ended: the "Loading..." notice goes and a crossfade may start again.
  void Viz3od_LoadEnded(int player);
  // left and right: the peak levels of the player's two sides, 0..32767.
  void Viz3od_Levels(int player, int left, int right);
  // A render on the synth stream: its waiting window while the save window does not wait itself.
  void Viz3od_RenderStarted(int player);
  void Viz3od_RenderProgress(int player, int percent);
  void Viz3od_RenderFinished(int player);

 private:
  Mainw& main_;
  TimeLinePanel& timeLine_;
  LowerAreaPanels& lower_;
  LyricAreaPanel& lyric_;
  NoticeTimer& notify_;
  std::unique_ptr<audioctl::AudioControlEvents> events_;
};

}  // namespace tb
