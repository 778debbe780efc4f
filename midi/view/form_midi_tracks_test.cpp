/*
 * Checks the lane window against songs built in memory: a five-minute MIDI song and a multitrack
 * audio song. The tests set the shared song state first and then open the window, since its lanes
 * are built on construction. Most steps call the click, press and timer handlers directly, then
 * compare positions, captions and pixels, and some compare the whole window with a reference
 * image.
 */
#include "midi/view/form_midi_tracks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "midi/sequencer_tick.h"
#include "midi/song_loading.h"
#include "midi/view/sheet_view_test_support.h"
#include "songdb/song_state.h"

namespace tb::testing {
namespace {

class FormMidiTracksTest : public SheetViewTest {
 protected:
  void TearDown() override {
    // The window goes before the base fixture is torn down, so none is left refreshing from that
    // state. After a close the pointer is already null.
    delete window_.data();
    SheetViewTest::TearDown();
  }
  // A song of about five minutes: a note every beat on channel 1, drums every bar, a bass
  // every two beats, with a program change on channel 2 and locators and song events.
  void LoadFiveMinutes() {
    std::vector<SheetNote> notes;
    for (int beat = 0; beat < 600; ++beat) {
      // 600 beats of 480 ticks at 500 ms make 300 seconds, or 1200 pixels. The offsets 10, 20 and
      // 30 keep the first notes above 0, where DrawLane would skip them.
      notes.push_back({480 * beat + 10, 200, 60 + beat % 12, 1});
      if (beat % 2 == 0) notes.push_back({480 * beat + 20, 400, 40, 2});
      if (beat % 4 == 0) notes.push_back({480 * beat + 30, 100, 36, 10});
    }
    LoadSong(notes);
    {
      std::lock_guard lock(EngineMutex());
      Channels().ChannelState[2].ChannelProgram = 33;
      LoadState().MsPerTickAverageTempo = 500.0f / 480;
    }
    LocatorState& l = Locators();
    // At this tempo the first two locators stand at 32 and 96 seconds, pixels 128 and 384. The
    // third has a flag but position 0, so it draws text without a line and its button is disabled.
    l.Current[1] = {480 * 64, "Verse", "x", "x", ""};
    l.Current[2] = {480 * 192, "Chorus with a long name", "3", "x", ""};
    l.Current[3] = {0, "", "x", "2", ""};
    l.StartLocator = 1;
    l.EndLocator = 2;
    SongEvents().List = {{20000, 12, "", 0, 0, 0, 0}, {95000, 3, "", 0, 0, 0, 0}};
    LoadState().SongEventsLoaded = true;
  }
  void Open() {
    window_ = new FormMidiTracks;
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
  }
  void ExpectLooks(const char* name) {
    std::string why;
    EXPECT_TRUE(MatchesReference(window_->grab().toImage(), std::string("midi/view/testdata/tracks_") + name + ".png",
                                 &why))
        << why;
  }

  QPointer<FormMidiTracks> window_;
};

TEST_F(FormMidiTracksTest, AMidiSongsLanesLocatorsAndEventMarks) {
  LoadFiveMinutes();
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[1].ChannelProgram = 255;  // takes the song's program change on its own
    Channels().ChannelState[3].ChannelMute = true;
  }
  Open();
  EXPECT_EQ(Channels().ChannelState[1].ChannelProgram, 255) << "opening the window changes no channel";
  const TrackLanes& lanes = window_->Lanes();
  EXPECT_NEAR(lanes.timelineLengthMs, 300000, 1000);
  EXPECT_TRUE(lanes.lanes[0].hasNotes);
  EXPECT_EQ(lanes.lanes[1].colour, LaneColourTable()[4]);
  EXPECT_EQ(lanes.lanes[9].colour, LaneColourTable()[16]);
  EXPECT_EQ(window_->ShapeTrack[4]->text(), "5 : -");
  window_->TimerNotify_Timer();
  EXPECT_TRUE(window_->ShapeTrack[0]->text().startsWith("1 : "));
  // The name is cut to 12 characters, the last of which is the space after "with".
  EXPECT_EQ(window_->CmdLoc1[1]->Caption(), "2.Chorus with ");
  EXPECT_FALSE(window_->CmdLoc1[2]->isEnabled());
  ExpectLooks("midi_song");
}

TEST_F(FormMidiTracksTest, APressSeeksAndThePlayLineFollowsPlayback) {
  LoadFiveMinutes();
  Open();
  const double msPerTick = 500.0 / 480;
  window_->PictureTracks_MouseDown(Qt::LeftButton, 240);  // one minute in
  // 60000 ms at 500 / 480 ms per tick is tick 57600.
  EXPECT_NEAR(Song().SongPosition, 60000 / msPerTick, 2);
  const int32_t before = Song().PlayIndex;
  // Pixel 5000 is far beyond the song's 1200, and a right press never seeks, so neither may move
  // the play index.
  window_->PictureTracks_MouseDown(Qt::LeftButton, 5000);  // past the song's end
  window_->PictureTracks_MouseDown(Qt::RightButton, 100);
  EXPECT_EQ(Song().PlayIndex, before);

  window_->TimerNotify_Timer();
  const int line = window_->PlayLineX();
  EXPECT_NEAR(line, 240, 4) << "the play line stands at the event the seek reached";
  // 1000 ticks are taken as five seconds, so one is 5 ms, and five seconds are the 20 pixels
  // expected below.
  for (int i = 0; i < 1000; ++i) SequencerTick();  // five seconds of playback
  window_->TimerNotify_Timer();
  EXPECT_NEAR(window_->PlayLineX(), line + 20, 4);
}

TEST_F(FormMidiTracksTest, PagesByButtonAndFollowingThePlayLine) {
  LoadFiveMinutes();
  Open();
  // Five steps of 800 would reach -4000; the limit holds the picture at -2400, and on the way back
  // at 0.
  for (int i = 0; i < 5; ++i) window_->move_av_Click();
  EXPECT_EQ(window_->PictureLeft(), -2400);
  for (int i = 0; i < 5; ++i) window_->move_ind_Click();
  EXPECT_EQ(window_->PictureLeft(), 0);

  window_->CheckAutoPage->setChecked(true);
  window_->PictureTracks_MouseDown(Qt::LeftButton, 1100);
  window_->TimerNotify_Timer();
  EXPECT_EQ(window_->PictureLeft(), -window_->PlayLineX()) << "the line left the view: it stands at the left edge";
  ExpectLooks("after_page_turn");
  window_->PictureTracks_MouseDown(Qt::LeftButton, 200);
  window_->TimerNotify_Timer();
  EXPECT_EQ(window_->PictureLeft(), 0) << "back within the first screen: the song from its start";
}

TEST_F(FormMidiTracksTest, AMultitrackSongWithWaveforms) {
  Song().SongKind = kAudioSong;
  AudioSongState& audio = AudioState();
  // 180000 ms at 250 ms a pixel is 720 columns, which matches the 720 peaks below; the second
  // track's 120000 ms likewise match its 480.
  audio.SongLengthMs = 180000;
  audio.MultitrackLoaded = true;
  audio.SecondTrackLoaded = true;
  audio.SecondTrackLengthMs = 120000;
  MultitrackPlayerMap().TrackCount = 3;
  const char* files[] = {"/songs/drums.wav", "/songs/bass.wav", "/songs/voice.wav"};
  for (int t = 0; t < 3; ++t) {
    MultitrackTrack()[size_t(t)].TrackPath = files[t];
    // Drops the seven characters of "/songs/".
    MultitrackTrack()[size_t(t)].TrackName = std::string(files[t]).substr(7);
  }
  Locators().Current[1] = {30000, "Intro", "x", "x", ""};
  Open();
  // Before the first tick the caption comes from the file's path; the timer then replaces it with
  // the number, " : " and the track name.
  EXPECT_EQ(window_->ShapeTrack[0]->text(), "1drums.wav");
  EXPECT_EQ(window_->ShapeTrack[16]->text(), "2nd Audio");
  std::vector<float> peaks(720);
  for (size_t i = 0; i < peaks.size(); ++i) peaks[i] = float(0.5 + 0.5 * std::sin(double(i) / 9));
  window_->WaveAnalisysDone(MultitrackPlayerMap().Players[0], peaks);
  window_->WaveAnalisysDone(17, std::vector<float>(480, 0.3f));
  // Row 11 is the lane's centre, which is drawn even for a peak of 0, so the check does not depend
  // on the wave's height at column 100.
  const QRgb lane = window_->Timeline().pixel(100, 2 + 11);
  EXPECT_NE(lane, qRgb(32, 20, 32)) << "the waveform is drawn over the lane";
  EXPECT_EQ(qRed(lane) & 32, 32) << "and ORed with its colour";
  window_->TimerNotify_Timer();
  ExpectLooks("multitrack");
  // These are shared objects, so they are emptied here for the tests that follow.
  audio.reset();
  MultitrackPlayerMap().reset();
}

TEST_F(FormMidiTracksTest, ClosingStopsTheTimer) {
  Open();
  EXPECT_TRUE(window_->TimerRunning());
  EXPECT_TRUE(Ui().TracksWindowOpen);
  window_->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isNull(); }, 5000));
  EXPECT_FALSE(Ui().TracksWindowOpen);
}

}  // namespace
}  // namespace tb::testing
