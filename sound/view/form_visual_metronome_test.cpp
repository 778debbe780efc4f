/*
 * Drives the metronome window by calling its handlers directly, with beats marked in the global
 * song model and the delay set in the global settings. Where a delay or the slider's hiding is
 * tested, qWaitFor runs the event loop so that the real timers can fire. The window is never
 * shown: its look is checked through its state and through grabbed images.
 */
#include "sound/view/form_visual_metronome.h"

#include <gtest/gtest.h>

#include <QTest>

#include <mutex>

#include "cmake/reference_image.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {
namespace {

class VisualMetronomeTest : public ::testing::Test {
 protected:
  // The settings are global and each test changes the delay, so every test starts from the
  // defaults.
  void SetUp() override { UseDefaultSettings(); }
  void Mark(int beat) {
    // The beat marks belong to state shared with the engine, so they are written under its mutex.
    std::lock_guard lock(EngineMutex());
    Song().BeatMarks[beat] = true;
  }
};

TEST_F(VisualMetronomeTest, EachBeatHasItsColourAndNumber) {
  struct Case { int beat; QColor want; };
  for (const Case k : {Case{1, {255, 0, 0}}, Case{2, {0, 192, 0}}, Case{3, {117, 238, 214}}, Case{4, {0, 192, 0}},
                       Case{12, {0, 192, 0}}, Case{11, {117, 238, 214}}, Case{13, {255, 224, 192}}, Case{0, {255, 224, 192}}}) {
    EXPECT_EQ(FormVisualMetronome::BeatColour(k.beat), k.want) << k.beat;
  }
  Settings().vismetdelay = 10;  // 16 ms or less: at once
  FormVisualMetronome w;
  EXPECT_TRUE(Song().VisualMetronomeOn);
  w.MetLamp(3);
  EXPECT_EQ(w.LampColour(), QColor(117, 238, 214));
  EXPECT_EQ(w.LabelCount->text(), "3");
}

TEST_F(VisualMetronomeTest, BeatsMarkedDuringALongDelayAreShownAfterIt) {
  // 216 less the 16 ms that MetLamp takes off leaves a wait of 200 ms, long enough for a second
  // scan to find the lamp busy.
  Settings().vismetdelay = 216;
  FormVisualMetronome w;
  w.TimerLamp->stop();  // the test scans
  Mark(1);
  w.TimerLamp_Timer();
  EXPECT_TRUE(w.LampBusy());
  EXPECT_EQ(w.LampColour(), QColor(32, 32, 32));  // not yet
  Mark(2);
  w.TimerLamp_Timer();  // busy: the mark stays
  EXPECT_TRUE(Song().BeatMarks[2]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.LampBusy(); }, 10000));
  EXPECT_EQ(w.LampColour(), QColor(255, 0, 0));
  w.TimerLamp_Timer();
  // Beat 2 is delayed as well, so the wait ends only when its number is on the label and the flag
  // is down.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.LampBusy() && w.LabelCount->text() == "2"; }, 10000));
  EXPECT_FALSE(Song().BeatMarks[2]);
  EXPECT_EQ(w.LampColour(), QColor(0, 192, 0));
}

TEST_F(VisualMetronomeTest, TheDelaySliderOpensAtThePressAndTheCaptionFollowsIt) {
  Settings().vismetdelay = 10;
  FormVisualMetronome w;
  w.resize(300, 200);
  // 250 + 160 passes the width of 300, so the slider starts at 250 - 160 = 90.
  w.ShowDelaySlider(250, 50);  // near the right edge: left of the press
  EXPECT_EQ(w.Slider1->x(), 250 - w.Slider1->width());
  EXPECT_TRUE(w.Slider1->isVisibleTo(&w));
  w.Slider1_Scroll(120);
  EXPECT_EQ(Settings().vismetdelay, 120);
  EXPECT_EQ(w.windowTitle().toStdString(), "Visual Metronome (midi) Delay: 120ms");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Slider1->isVisibleTo(&w); }, 10000));
}

TEST_F(VisualMetronomeTest, LampDarkAndLit) {
  // Without a delay MetLamp(1) changes the colour before it returns, so the second grab finds the
  // lamp lit.
  Settings().vismetdelay = 0;
  FormVisualMetronome w;
  w.TimerLamp->stop();
  w.resize(240, 200);
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/visual_metronome_dark.png", &why)) << why;
  w.MetLamp(1);
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/visual_metronome_lit.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
