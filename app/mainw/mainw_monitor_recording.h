#pragma once
#include "video/monitor_recording.h"

namespace tb {

class Mainw;

// The main window and its audience monitor as the monitor recording uses them; registered
// for as long as it lives.
class MainwMonitorRecording : public video::MonitorRecordingHost {
 public:
  explicit MainwMonitorRecording(Mainw& mainw);
  ~MainwMonitorRecording() override;
  MainwMonitorRecording(const MainwMonitorRecording&) = delete;
  MainwMonitorRecording& operator=(const MainwMonitorRecording&) = delete;

  void ShowMainWindow(bool shown) override;
  void ShowRecordingTitles() override;
  int DisplayTimerInterval() const override;
  void SetDisplayTimerInterval(int ms) override;
  void PlaySong() override;
  void StopSong() override;
  QRect MonitorArea() const override;
  std::string X11Display() const override;
  QImage GrabMonitor() override;
  double DisplayScale() const override;
  QRect PlaceMonitor(const QRect& geometry) override;

 private:
  Mainw& mainw_;
};

}  // namespace tb
