// An audio song through the main window: the demo MP3 double-clicked in the grid loads and
// plays on the audio control's null output, and its stop puts the song screen back to idle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <fstream>

#include "app/mainw/song_road_test_support.h"
#include "slider/custom_slider.h"
#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "platform/os/special_folders.h"
#include "karaoke/scrolling_karaoke.h"
#include "songs/audio_song_load.h"
#include "songs/audio_song_play.h"

namespace tb::testing {
namespace {

using testing::ListedTitles;
class AudioSongWindow : public SongRoadTest {
 protected:
  // The demo MP3 of list 44 double-clicked in the grid, with the program folder that ships it.
  void PlayTheDemoMp3() {
    os::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    w->SongList.OpenSongList(44);
    const std::vector<std::string> titles = ListedTitles();
    const auto mp3 = std::find(titles.begin(), titles.end(), "Tamboro - Evening Lights");
    ASSERT_NE(mp3, titles.end());
    Settings().Autostart = 1;
    Settings().DelayMS = 0;
    Select(int(mp3 - titles.begin()));
    emit w->SongList.MSfilesgrid->doubleClicked(FilesGrid().index(FilesGrid().Row(), FilesGrid().Col()));
  }
};

TEST_F(AudioSongWindow, TheDemoMp3PlaysFromTheGridAndItsStopShowsTheLogo) {
  ASSERT_NO_FATAL_FAILURE(PlayTheDemoMp3());
  EXPECT_EQ(Kind(), kAudioSong);
  EXPECT_EQ(Title(), "Tamboro - Evening Lights");
  const int16_t p = AudioState().CurrentMainPlayer;
  EXPECT_EQ(Viz3od().Status(p), audioctl::kPlaying);
  EXPECT_GT(AudioState().SongLengthMs, 1000);
  EXPECT_EQ(AudioState().AudioFilePath, os::ProgramFolder() + "/demosongs/Tamboro - Evening Lights.mp3");
  EXPECT_TRUE(w->LyricArea.ImageLogo->isHidden());

  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::StopAudioPlayersRequested, &context, &StopAudioSongPlayers);
  StopSong();
  EXPECT_EQ(Viz3od().Status(p), audioctl::kStopped);
  EXPECT_FALSE(w->LyricArea.ImageLogo->isHidden());
  EXPECT_TRUE(w->Performance.ImageCDG->isHidden());
}

// The transport row on an audio song: winding by the step, a slider jump only after the
// slider's own click, and Play starting the song again through the audio song's start.
TEST_F(AudioSongWindow, TheTransportWindsJumpsAndPlaysAnAudioSong) {
  ASSERT_NO_FATAL_FAILURE(PlayTheDemoMp3());
  ASSERT_EQ(Kind(), kAudioSong);
  const int16_t p = AudioState().CurrentMainPlayer;
  audioctl::AudioControl& ctl = Viz3od();

  const int32_t before = ctl.Position(p);
  w->Transport.vbkFF_Click();
  EXPECT_GE(ctl.Position(p), before + 2000) << "forward by the wind step";
  w->Transport.vbkRw_Click();
  EXPECT_LE(ctl.Position(p), before + 1000);

  // A drag let go without the slider's click makes no jump; with it, the song jumps to half.
  w->TimeLine.SliderTime->setPos(50);
  w->TimeLine.SliderTime_Scroll(50);
  w->TimeLine.TimerGestures_Timer();
  EXPECT_LT(ctl.Position(p), AudioState().SongLengthMs / 4);
  w->TimeLine.SliderTime_Scroll(50);
  w->TimeLine.SliderTime_Click();
  w->TimeLine.TimerGestures_Timer();
  EXPECT_NEAR(ctl.Position(p), AudioState().SongLengthMs / 2, 500);

  w->Transport.vbkPause_Click();
  EXPECT_EQ(ctl.Status(p), audioctl::kPaused);
  w->Transport.vbkPLAY_Click();
  EXPECT_EQ(ctl.Status(p), audioctl::kPlaying);
  StopSong();
}

// Before a song in scrolling mode the window shows the cleared lyric view and its tablet
// button.
TEST_F(AudioSongWindow, TheLyricViewIsClearedAndShownBeforeASong) {
  Settings().ModalitaKaraoke = kScrollingKaraokeMode;
  Settings().TabletPosMode = 0;
  DxView1().SetVisible(false);
  w->TabletButton.CommandTablet->hide();
  emit midi::Events().ClearDxViewLyricsRequested();
  EXPECT_TRUE(DxView1().Visible());
  EXPECT_FALSE(w->TabletButton.CommandTablet->isHidden());
  DxView1().SetVisible(false);
}

// The control's end of a load takes the "Loading..." notice away and lets a crossfade start;
// a multitrack song's tracks keep the notice.
TEST_F(AudioSongWindow, TheEndOfALoadEndsThePreloadWait) {
  for (const bool multitrack : {false, true}) {
    AudioState().MultitrackLoaded = multitrack;
    AudioState().PreloadPending = true;
    w->Notify.ShowNotification("Loading...");
    w->AudioEvents.Viz3od_LoadEnded(1);
    EXPECT_FALSE(AudioState().PreloadPending) << multitrack;
    EXPECT_EQ(w->LyricArea.LabelSave->isHidden(), !multitrack) << multitrack;
  }
  AudioState().MultitrackLoaded = false;
}

// A file named .mp3 that holds no sound: the performer reads why nothing plays, and the notice
// stays after the control has told everything it had to tell. The end of a background song's
// load, told after, marks that moment; it leaves the notice as it is.
TEST_F(AudioSongWindow, AFileThatDoesNotDecodeIsToldAndNothingLoads) {
  std::string noise = dir.Path("noise.mp3");
  {
    std::ofstream out(noise, std::ios::binary);
    uint32_t x = 12345;
    for (int i = 0; i < 20480; ++i) out.put(char((x = x * 1103515245u + 12345u) >> 24));
  }
  CurrentSongSlot() = OutsideFileEntry(noise);
  LoadAudioSong(noise);
  const QString told = QString::fromStdString("The file cannot be read. -" + noise);
  EXPECT_EQ(w->LyricArea.LabelSave->text(), told);
  EXPECT_TRUE(AudioState().AudioFilePath.empty());

  const std::string wav = dir.Path("marker.wav");
  audioctl::testing::WriteTones(wav, {{440, 0.2, 0.5, 0.5}});
  AudioState().PreloadPending = true;
  ASSERT_EQ(Viz3od().Load(kBackgroundPlayer, wav), 0);
  ASSERT_TRUE(QTest::qWaitFor([] { return !AudioState().PreloadPending; }));
  EXPECT_TRUE(w->LyricArea.LabelSave->isVisible());
  EXPECT_EQ(w->LyricArea.LabelSave->text(), told);
  EXPECT_NE(Kind(), kAudioSong);
}

}  // namespace
}  // namespace tb::testing
