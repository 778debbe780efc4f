// The lyric overlay over the monitor's video: loaded by a synchronised video while the
// monitor is shown, placed over its strip picture, gone with the unload request and the monitor.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/mainw/song_road_test_support.h"
#include "core/ui_state.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/midi_events.h"
#include "video/view/overlay_form.h"

namespace tb::testing {
namespace {

class OverlayOnMonitor : public SongRoadTest {
 protected:
  KarMonitor& OpenMonitor() {
    w->Audience.ToggleKarMonitor();
    KarMonitor& k = *w->Audience.KarMonitorWindow;
    k.resize(800, 600);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&k));
    k.Form_Resize();
    return k;
  }
  static void VideoStarts(bool sync) { emit midi::Events().LoadSongVideoRequested("", sync); }
};

TEST_F(OverlayOnMonitor, ASynchronisedVideoBringsTheLineOverTheMonitorsStrip) {
  VideoStarts(true);
  EXPECT_EQ(w->Overlay.overlayForm, nullptr) << "no monitor shown";
  KarMonitor& k = OpenMonitor();
  ASSERT_TRUE(Ui().KarMonitorOpen);
  VideoStarts(false);
  EXPECT_EQ(w->Overlay.overlayForm, nullptr) << "not synchronised";

  VideoStarts(true);
  ASSERT_NE(w->Overlay.overlayForm, nullptr);
  EXPECT_TRUE(Ui().OverlayLoaded);
  EXPECT_TRUE(w->Overlay.overlayForm->isVisible());
  // Offscreen it is the monitor's child, over the strip picture, the monitor's width.
  EXPECT_EQ(w->Overlay.overlayForm->parentWidget(), &k);
  EXPECT_EQ(w->Overlay.overlayForm->geometry(), QRect(k.PictureLogVid->mapTo(&k, QPoint(0, 0)), QSize(k.width(), 128)));

  emit midi::Events().UnloadOverlayFormRequested();
  EXPECT_EQ(w->Overlay.overlayForm, nullptr);
  EXPECT_FALSE(Ui().OverlayLoaded);
}

TEST_F(OverlayOnMonitor, ClosingTheMonitorUnloadsIt) {
  OpenMonitor();
  VideoStarts(true);
  ASSERT_TRUE(Ui().OverlayLoaded);
  w->Audience.ToggleKarMonitor();
  EXPECT_EQ(w->Overlay.overlayForm, nullptr);
  EXPECT_FALSE(Ui().OverlayLoaded);
  // A stop afterwards finds nothing to unload.
  emit midi::Events().UnloadOverlayFormRequested();
  EXPECT_EQ(w->Overlay.overlayForm, nullptr);
}

// A video song's own start loads it too; after the monitor moved or was laid out anew the
// display tick places it again.
TEST_F(OverlayOnMonitor, TheDisplayTickPlacesItAgainAfterTheMonitorMoved) {
  KarMonitor& k = OpenMonitor();
  emit midi::Events().LoadOverlayFormRequested();
  ASSERT_NE(w->Overlay.overlayForm, nullptr);
  k.resize(700, 500);
  k.Form_Resize();
  const QRect placed(k.PictureLogVid->mapTo(&k, QPoint(0, 0)), QSize(k.width(), 128));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->Overlay.OverlayRealignPending; }, 5000));
  w->DisplayTick.TimerLed_Timer();
  EXPECT_FALSE(w->Overlay.OverlayRealignPending);
  EXPECT_EQ(w->Overlay.overlayForm->geometry(), placed);
}

}  // namespace
}  // namespace tb::testing
