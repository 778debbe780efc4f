/*
 * Drives the editor panel through its score picture and track view and checks which block is
 * drawn, where clicks lead and how the pictures look. The tests write the song state directly,
 * under the engine lock where it belongs to the song engine, then call TimerNotify_Timer by hand,
 * so a refresh happens at a known point without waiting for the timer. State has to be set before
 * the tick that should show it. WaveBlockDrawn tells whether a block is on the canvas or is due to
 * be drawn again.
 */
#include "editor/view/edit.h"

#include <QTest>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio_song_state.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/u_combo_box.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit_score.h"
#include "editor/view/edit_test_fixture.h"
#include "editor/view/edit_track_view.h"
#include "midi/channel_mixing.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

using testing::EditTest;

// A MIDI song in 4/4 at 120 BPM: a beat every 500 ms.
class EditScoreTest : public EditTest {
 protected:
  // The base fixture is set up first, then the song is laid over it. The 200 beats reach 99.5 s,
  // far beyond the positions used, and 4200 ms lies in block 0, which ends at 8000 ms.
  void SetUp() override {
    EditTest::SetUp();
    Settings().shtrack = 4;
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    for (int i = 0; i < 200; ++i) m.BeatTable[size_t(i)] = 500 * i;
    m.BeatsPerBar = 4;
    m.BeatDenominator = 4;
    m.SongBpm = 120;
    m.SongPosition = 4200;
  }
  // Holds the lock for the write alone, so it is free again when the following tick reads the
  // song.
  void SetPosition(double position) {
    std::lock_guard lock(EngineMutex());
    Song().SongPosition = position;
  }
};

TEST_F(EditScoreTest, TheRulerShowsFourBarsABlockAndTheScoreChannel) {
  panel.resize(1100, 420);
  panel.show();
  panel.CmdMScore->PerformClick();
  EXPECT_TRUE(panel.ScoreView().PictureMetrica->isVisible());
  EXPECT_EQ(SongEditor().EditLowerViewMixer, 0);
  EXPECT_TRUE(panel.ScoreView().MidiSheetCtl1->isVisible());
  EXPECT_FALSE(panel.ScoreView().MidiSheetCtl1->ComboTrack->isVisible()) << "one chooser names the staff's channel";
  {
    std::lock_guard lock(EngineMutex());
    // Set before the first tick, so the ruler's label is drawn with the shift: channel 4 raised by
    // 2 reads "Tr:4 (+2)".
    Channels().ChannelState[4].KeyShift = 2;
  }
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().RulerBlockNow, 0);
  EXPECT_EQ(panel.ScoreView().WaveBlockDrawn, 0);
  ExpectPicture("edit_score_midi");
  // Bars 4 to 7 are the next block; a click on its first beat seeks there.
  SetPosition(8200);
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().RulerBlockNow, 1);
  EXPECT_EQ(panel.ScoreView().ScoreScrollX, int(std::nearbyint(8000 / panel.ScoreView().ScoreTimePerPixel)));
  // x 64 is where the ruler puts a block's first beat, and y 20 is above the staff, which starts
  // at 56 and would otherwise take the press itself.
  QTest::mouseClick(panel.ScoreView().PictureMetrica, Qt::LeftButton, {}, QPoint(64, 20));
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_NEAR(Song().SongEventList[size_t(Song().PlayIndex)].EventTime, 8000, 2000) << "the event at or after it";
  }
  // Choosing a channel writes both settings that name it.
  panel.ScoreView().ComboTrack->setCurrentIndex(6);
  // setCurrentIndex does not emit activated, so the signal is sent by hand to stand for the user's
  // choice. Index 6 is channel 7.
  emit panel.ScoreView().ComboTrack->activated(6);
  EXPECT_EQ(Settings().shtrack, 7);
  EXPECT_EQ(Settings().SheetTracks[2], 7);
  EXPECT_EQ(panel.ScoreView().WaveBlockDrawn, -1) << "the ruler is drawn again";
}

TEST_F(EditScoreTest, AKeyChangeDrawsTheShownScoreAgain) {
  panel.resize(1100, 420);
  panel.show();
  panel.CmdMScore->PerformClick();
  panel.Refresh().TimerNotify_Timer();
  ASSERT_EQ(panel.ScoreView().WaveBlockDrawn, 0);
  // The key redraw only marks the block as undrawn; it is the next tick that draws it, hence the
  // check on both sides of that tick.
  RedrawScoresForKey();
  EXPECT_EQ(panel.ScoreView().WaveBlockDrawn, -1);
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().WaveBlockDrawn, 0);
}

TEST_F(EditTest, TheTrackViewPansAndAddsLocatorsUnlessLocked) {
  panel.resize(1100, 420);
  panel.show();
  for (int press = 0; press < 4; ++press) panel.Track().move_av->PerformClick();
  EXPECT_EQ(panel.Track().PictureEdit->Offset, -2400);
  panel.Track().move_ind->PerformClick();
  EXPECT_EQ(panel.Track().PictureEdit->Offset, -1600);
  // Three more steps of 800 from -1600 would give 800; the expected 0 shows that panning stops at
  // the song's start.
  for (int press = 0; press < 3; ++press) panel.Track().move_ind->PerformClick();
  EXPECT_EQ(panel.Track().PictureEdit->Offset, 0);

  SongEditor().LocatorsLocked = true;
  QTest::mouseClick(panel.Track().PictureEdit, Qt::RightButton, {}, QPoint(20, 10));  // 5 s
  EXPECT_EQ(Locators().Current[2].Position, 0) << "locked: a seek only";
  SongEditor().LocatorsLocked = false;
  // The same click as before, so the lock alone makes the difference.
  QTest::mouseClick(panel.Track().PictureEdit, Qt::RightButton, {}, QPoint(20, 10));
  EXPECT_EQ(Locators().Current[2].Position, 5000);
  EXPECT_EQ(Locators().Current[2].Name, "Mrk2");
  ExpectPicture("edit_track_view");
}

// An audio song of 20 s, silent for its first 9 s and a tone after; a chord and a syllable
// at 10 s.
TEST_F(EditTest, TheWaveformOfTheShownWindowOnceTheAnalysisEnded) {
  // The null output lets the analysis run without a sound device. The object is local, so it has
  // to be taken out of SetViz3od before the test ends.
  audioctl::AudioControl control;
  control.ForceNullOutput(true);
  control.Initialise(3, 0, 0, 0, -1, 0);
  SetViz3od(&control);
  auto sound = std::make_shared<std::vector<float>>();
  for (int i = 0; i < 44100 * 20; ++i) {
    // The tone swells from nothing to nearly 0.8 within each second, which gives the waveform a
    // shape to compare. Each value is pushed twice, once for each stereo channel.
    const float v = i < 44100 * 9 ? 0.0f : float(0.8 * std::sin(i * 0.05) * (i % 44100) / 44100.0);
    sound->push_back(v);
    sound->push_back(v);
  }
  ASSERT_EQ(control.LoadEditorSound(0, sound), 0);
  AudioState().CurrentMainPlayer = 0;
  AudioState().SongLengthMs = 20000;
  AudioState().SongPositionMs = 8500;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
    Chords().ChordName[1] = "Am";
    Chords().ChordTime[1] = 10000;
    // Both counts are set to the index of the last entry filled: 1 for the chord, 0 for the
    // syllable.
    Chords().ChordCount = 1;
    Lyrics().Syllable[0] = "la";
    Lyrics().SyllableMs[0] = 10000;
    Lyrics().SyllableCount = 0;
  }
  panel.resize(1100, 420);
  panel.show();  // the score picture, the analysis started
  EXPECT_TRUE(panel.ScoreView().PictureMetrica->isVisible());
  EXPECT_TRUE(panel.ScoreView().WaveAnalysisPending);
  // This tick draws the waiting text and marks block 1 as drawn. WaveAnalysisDone below has to
  // undo that mark before the waveform can take its place.
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().RulerBlockNow, 1) << "8.5 s: the window of 8 s to 18 s";
  // The peaks are ready at a time the test does not control, so it waits for them before reporting
  // the analysis as done.
  ASSERT_TRUE(testing::WaitUntil([&] { return !control.Waveform().Peaks(0).empty(); }));
  panel.ScoreView().WaveAnalysisDone();
  panel.Refresh().TimerNotify_Timer();
  ExpectPicture("edit_waveform");
  // 15900 / 8000 is still 1; 100 ms later block 2 begins and the line is back at the left edge.
  AudioState().SongPositionMs = 15900;
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().RulerBlockNow, 1);
  AudioState().SongPositionMs = 16000;
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().RulerBlockNow, 2);
  EXPECT_EQ(panel.ScoreView().PictureMetrica->LineX, 0);
  panel.hide();
  SetViz3od(nullptr);
}

TEST_F(EditTest, AVideoSongShowsItsTimeScale) {
  AudioState().SongLengthMs = 60000;
  Ui().VideoPositionMs = 17000;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kVideoSong;
  }
  panel.resize(1100, 420);
  panel.show();
  panel.Refresh().TimerNotify_Timer();
  // 17000 / 8000 is block 2, whose labels start at 16 s.
  EXPECT_EQ(panel.ScoreView().WaveBlockDrawn, 2);
  ExpectPicture("edit_time_scale");
  // A negative position leaves the picture as it was.
  Ui().VideoPositionMs = -1;
  const int line = panel.ScoreView().PictureMetrica->LineX;
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.ScoreView().PictureMetrica->LineX, line);
  EXPECT_EQ(panel.ScoreView().WaveBlockDrawn, 2);
}

}  // namespace
}  // namespace tb
