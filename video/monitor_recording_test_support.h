#pragma once
// For tests only: the windows a monitor recording uses, without windows.
#include <QColor>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

#include "midi/output_router.h"
#include "video/monitor_recording.h"

namespace tb::video {

// The main window and the monitor as the recording sees them; each frame a new shade.
struct FakeMonitorHost : MonitorRecordingHost {
  void ShowMainWindow(bool shown) override { mainShown = shown; }
  void ShowRecordingTitles() override { titlesShown = true; }
  int DisplayTimerInterval() const override { return timerMs; }
  void SetDisplayTimerInterval(int ms) override { timerMs = ms; }
  void PlaySong() override {
    ++plays;
    playedWhileCapturing = RunFlags().VideoCaptureRunning && timerMs == 25 && !mainShown;
  }
  void StopSong() override { ++stops; }
  QRect MonitorArea() const override { return area; }
  std::string X11Display() const override { return display; }
  QImage GrabMonitor() override {
    QImage frame(area.size(), QImage::Format_RGB32);
    frame.fill(QColor::fromHsv(int(grabs++ * 7 % 360), 200, 200));
    return frame;
  }
  double DisplayScale() const override { return 1.0; }
  QRect PlaceMonitor(const QRect& geometry) override {
    placed.push_back(geometry);
    return std::exchange(area, geometry);
  }

  QRect area{0, 0, 320, 240};
  std::string display;
  bool mainShown = true, titlesShown = false, playedWhileCapturing = false;
  int timerMs = 100, plays = 0, stops = 0;
  int64_t grabs = 0;
  std::vector<QRect> placed;
};

}  // namespace tb::video
