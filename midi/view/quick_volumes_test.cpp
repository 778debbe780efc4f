/*
 * Drives the volume panel with mouse events, bar values and timer ticks, then checks channel
 * state, sent MIDI bytes and audio calls. A bar holds a percentage of a base volume: moving it
 * scales the bar by the base into the stored value, and the timer refresh scales the stored value
 * back. For a multitrack song the same bars work on track volumes and send no MIDI.
 */
#include "midi/view/quick_volumes.h"

#include <gmock/gmock.h>

#include <QTest>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "cmake/reference_image.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

class QuickVolumesTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Song().MasterMidiVolume = 100;
    // Channels are indexed from 1. With master and channel volumes at 100, the expected byte
    // follows from the bar and the base alone.
    for (int c = 1; c <= 16; ++c) Channels().ChannelState[size_t(c)].ChannelVolume = 100;
  }
  QuickVolumes panel_;
};

TEST_F(QuickVolumesTest, ABarSetsItsChannelsFaderInPercentOfTheBase) {
  Settings().BaseMidiVol = 75;
  Channels().ChannelState[3].OutputPort = 1;
  panel_.show();
  QTest::mouseClick(panel_.Volume[3], Qt::RightButton);  // the bar's default, 100
  EXPECT_EQ(Channels().ChannelState[3].ChannelVolumePercent, 75);
  // Bar 100 of base 75 gives 75 percent, and 75 percent of channel volume 100 is 75, hex 4B. B2 is
  // a control change on channel 3, and 07 is its volume controller.
  EXPECT_THAT(Sent(), ElementsAre("1:B2 07 4B"));
  Clear();
  Settings().BaseMidiVol = 100;
  Channels().ChannelState[3].ChannelVolume = 127;
  panel_.Volume[3]->setValue(150);
  panel_.Volume_SCROLLING(3);
  EXPECT_EQ(Channels().ChannelState[3].ChannelVolumePercent, 150);
  EXPECT_THAT(Sent(), ElementsAre("1:B2 07 7F"));  // 190 held to 127
}

TEST_F(QuickVolumesTest, TheRefreshFollowsTheFadersButNotABarBeingDragged) {
  Settings().BaseMidiVol = 75;
  Channels().ChannelState[1].ChannelVolumePercent = 75;
  Channels().ChannelState[2].ChannelVolumePercent = 30;
  Channels().ChannelState[4].ChannelVolumePercent = 112;
  panel_.show();
  // A press without a release keeps bar 2 held, so the tick below must leave it alone.
  QTest::mousePress(panel_.Volume[2], Qt::LeftButton, {}, QPoint(70, 7));
  const int dragged = panel_.Volume[2]->Value();
  Channels().ChannelState[2].ChannelVolumePercent = 30;  // as if changed elsewhere meanwhile
  panel_.Timer1_Timer();
  EXPECT_EQ(panel_.Volume[1]->Value(), 100);
  // 112 * 100 / 75 is 149.3, shown as 149. Once released, bar 2 shows 30 * 100 / 75 = 40.
  EXPECT_EQ(panel_.Volume[4]->Value(), 149);
  EXPECT_EQ(panel_.Volume[2]->Value(), dragged);
  QTest::mouseRelease(panel_.Volume[2], Qt::LeftButton, {}, QPoint(70, 7));
  panel_.Timer1_Timer();
  EXPECT_EQ(panel_.Volume[2]->Value(), 40);
  Settings().BaseMidiVol = 0;  // no base: no division
  panel_.Timer1_Timer();
  EXPECT_EQ(panel_.Volume[1]->Value(), 0);
}

TEST_F(QuickVolumesTest, AMultitrackSongsBarsAreItsTracks) {
  RecordingControl audio;
  SetViz3od(&audio);
  fakes_.audioSide.multitrack = true;
  Settings().BaseMtkVol = 80;
  panel_.Volume[3]->setValue(150);
  panel_.Volume_SCROLLING(3);
  // Bars count from 1 and tracks from 0, so bar 3 is track 2: 150 percent of base 80 is 120. The
  // other way, 40 of 80 shows as 50.
  EXPECT_EQ(MultitrackTrack()[2].TrackVolume, 120);
  EXPECT_GT(audio.log.CountPrefix("SetVolume(3,"), 0);
  EXPECT_TRUE(Sent().empty());
  MultitrackTrack()[0].TrackVolume = 40;
  panel_.Timer1_Timer();
  EXPECT_EQ(panel_.Volume[1]->Value(), 50);
  fakes_.audioSide.multitrack = false;
  // The recorder is local to this test, so it is detached before it goes out of scope.
  SetViz3od(nullptr);
}

TEST_F(QuickVolumesTest, TheHeadingHidesThePanelUnlessItMayNotHide) {
  std::vector<QString> changed;
  QObject::connect(&panel_, &QuickVolumes::PropertyChanged, &panel_, [&](const QString& name) { changed.push_back(name); });
  panel_.setBackColor(3950888);  // RGB(40, 53, 60), as the main window keeps it
  panel_.show();
  std::string why;
  EXPECT_TRUE(MatchesReference(panel_.grab().toImage(), "midi/view/testdata/quick_volumes.png", &why)) << why;
  panel_.setNotHidable(true);
  EXPECT_EQ(panel_.Label2->text(), "Volumes %");
  QTest::mouseClick(panel_.Label2, Qt::LeftButton);
  EXPECT_TRUE(panel_.isVisible());
  panel_.setNotHidable(false);
  Settings().mxrmod = 1;
  panel_.TimerEnable(true);
  QTest::mouseClick(panel_.Label2, Qt::LeftButton);
  EXPECT_FALSE(panel_.isVisible());
  // Hiding by the heading also stops the timer and clears mxrmod.
  EXPECT_FALSE(panel_.Timer1->isActive());
  EXPECT_EQ(Settings().mxrmod, 0);
  EXPECT_THAT(changed, ElementsAre("BackColor", "NotHidable", "NotHidable"));
  // Hidden with the window around it, it keeps the mixer's mode.
  QWidget host;
  QuickVolumes inside(&host);
  host.show();
  Settings().mxrmod = 1;
  host.hide();
  EXPECT_EQ(Settings().mxrmod, 1);
}

}  // namespace
}  // namespace tb::testing
