#include "app/mainw/mainw_monitor_recording.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "app/mainw/song_road_test_support.h"
#include "karaoke/view/karaoke_monitor.h"

namespace tb::testing {
namespace {

class MonitorRecordingOfMainw : public SongRoadTest {};

// The recording takes frames of the area it is told: the monitor's frame and its area are
// the same size, and there is neither without a shown monitor.
TEST_F(MonitorRecordingOfMainw, TheShownMonitorsFrameFillsItsArea) {
  video::MonitorRecordingHost& host = video::MonitorRecordingHostSlot.Get();
  EXPECT_EQ(&host, w->MonitorRecording.get());
  EXPECT_TRUE(host.MonitorArea().isEmpty());
  EXPECT_TRUE(host.GrabMonitor().isNull());

  w->Audience.ToggleKarMonitor();
  KarMonitor& k = *w->Audience.KarMonitorWindow;
  k.resize(440, 253);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
  const QRect area = host.MonitorArea();
  EXPECT_EQ(area.size(), k.size() * k.devicePixelRatio());
  EXPECT_EQ(host.GrabMonitor().size(), area.size());
  EXPECT_EQ(host.X11Display(), "") << "offscreen: the monitor's own frames";

  w->SongTitles.LabelInterpreter2->setText("someone");
  host.ShowRecordingTitles();
  EXPECT_EQ(w->SongTitles.labelTitleNext->text(), "STOP");
  EXPECT_TRUE(w->SongTitles.LabelInterpreter2->text().isEmpty());
  host.SetDisplayTimerInterval(25);
  EXPECT_EQ(w->DisplayTick.TimerLed.interval(), 25);
  EXPECT_EQ(host.DisplayTimerInterval(), 25);

  // A capture size larger than the screen is cut to it, to an even size; the old place comes
  // back whole.
  const QRect before = k.geometry();
  const QRect work = k.screen()->availableGeometry();
  EXPECT_EQ(host.PlaceMonitor(QRect(-50, 0, 5001, 300)), before);
  const QRect placed = k.geometry();
  EXPECT_TRUE(work.contains(k.frameGeometry())) << placed.x() << "," << placed.y() << " " << placed.width();
  EXPECT_EQ(placed.width() % 2, 0);
  EXPECT_EQ(placed.height(), 300);
  EXPECT_EQ(host.MonitorArea().size(), placed.size() * k.devicePixelRatio());
  host.PlaceMonitor(before);
  EXPECT_EQ(k.geometry(), before);
}

}  // namespace
}  // namespace tb::testing
