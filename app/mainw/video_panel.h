#pragma once
#include <QObject>
#include <QTimer>

#include <functional>

#include "video/video_windows.h"

class QWidget;

namespace tb {

class KarMonitor;
class VideoControl;
namespace video {
class VideoPicture;
}

// The video song's picture antvideo, the box the video library draws into, and the events of
// the video components the video engine puts on the window (m_VLCPlayer) or the monitor
// (k_VLCPlayer) while it plays, nullptr while none does; and the developer's unattended run
// through the web-video list. It is the video engine's video::VideoWindows.
class VideoPanel : public QObject, public video::VideoWindows {
  Q_OBJECT
 public:
  // window: the picture stands on it; monitor: the karaoke monitor, nullptr while it is not
  // loaded; layOutPicture: the window lays the picture out between its bars.
  void Create(QWidget* window, std::function<KarMonitor*()> monitor, std::function<void()> layOutPicture);
  FFPlayerSink* MainPicture() override;
  FFPlayerSink* MonitorPicture() override;
  void ShowMainPicture(bool shown) override;
  void ShowMonitorPicture() override;
  void LayOutMonitor() override;
  void LayOutMainPicture() override;
  void m_VLCPlayer_MediaStarted();
  void k_VLCPlayer_MediaStarted();
  void m_VLCPlayer_MediaEnded();
  void k_VLCPlayer_MediaEnded();
  void m_VLCPlayer_MouseDown(int Button, int Shift, int X, int Y);
  void k_VLCPlayer_DblClick();
  // With Ui().YoutubeTestMode on, the next tick stops the timer and the next song loads half
  // a second later.
  void StartTimerYtbTest();
  void TimerYtbTest_Timer();
  void StopTimerYtbTest();
  VideoControl* m_VLCPlayer = nullptr;
  VideoControl* k_VLCPlayer = nullptr;
  // The picture's width; placed from top across width, height high, or at its own height
  // when the window leaves it none.
  int PictureWidth() const;
  void PlacePicture(int top, int width, int height);
  video::VideoPicture* antvideo = nullptr;
  QTimer TimerYtbTest;

 signals:
  // A click on the video acts as one on the window; x and y in the window's pixels.
  void MouseDown(int Button, int X, int Y);

 private:
  QWidget* window_ = nullptr;
  std::function<KarMonitor*()> monitor_;
  std::function<void()> layOutPicture_;
};

}  // namespace tb
