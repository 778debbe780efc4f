// A CD+G karaoke song through the real road: its archive loads, the start opens its graphics
// and the display tick draws them into the main window's picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/mainw/song_road_test_support.h"
#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "karaoke/cdg_player.h"
#include "karaoke/cdg_test_support.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/archive/archive.h"
#include "songs/audio_song_load.h"
#include "songs/audio_song_play.h"
#include "songs/generic_loader.h"
#include "songs/songs_events.h"

namespace tb::testing {
namespace {

using CdgSongWindow = SongRoadTest;

// A picture drawn in the first 100 ms: four colours, a border, a frame of tiles and a XOR cross.
karaoke::testing::CdgWriter Picture() {
  karaoke::testing::CdgWriter w;
  w.ColourTable(false, {{{1, 1, 3}, {15, 15, 15}, {15, 4, 0}, {0, 9, 15}, {3, 12, 2}}}).MemoryPreset(0).BorderPreset(2);
  for (uint8_t c = 4; c < 46; c += 2) w.Tile(0, 3, 3, c, karaoke::testing::Pattern(c)).Tile(4, 1, 14, c, {63, 33, 33, 63});
  for (uint8_t r = 5; r < 13; ++r) w.Tile(0, 4, r, 25, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, true);
  return w;
}

TEST_F(CdgSongWindow, AKaraokeArchiveShowsItsCdgPictureWhileItPlays) {
  Settings().CDGBorder = true;
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path("Sing.mp3"), 440, 3.0));
  dir.Write("Sing.cdg", Picture().Text());
  archive::Archive zip;
  ASSERT_TRUE(zip.Create(dir.Path("Sing.zip"), ""));
  ASSERT_TRUE(zip.Add(dir.Path("Sing.mp3")));
  ASSERT_TRUE(zip.Add(dir.Path("Sing.cdg")));
  ASSERT_TRUE(zip.Write());
  std::filesystem::remove(dir.Path("Sing.mp3"));
  std::filesystem::remove(dir.Path("Sing.cdg"));

  std::string path = dir.Path("Sing.zip");
  CurrentSongSlot() = Entry("Sing", path, "ZIP", 0);
  LoadAudioSong(path);
  ASSERT_TRUE(AudioState().HasCdg);
  PlayAudioSong();
  ASSERT_TRUE(karaoke::CdgFile().IsOpen());
  ASSERT_FALSE(w->Performance.ImageCDG->isHidden());
  ASSERT_TRUE(QTest::qWaitFor([&] {
    w->DisplayTick.TimerLed_Timer();
    return w->DisplayTick.AudioPosition >= 300;
  }, 5000));
  EXPECT_GE(karaoke::CdgFile().RenderClockMs(), 290);
  std::string why;
  const QImage shown = w->Performance.ImageCDG->pixmap().toImage();
  EXPECT_EQ(shown.size(), QSize(300, 248));
  EXPECT_TRUE(MatchesReference(shown, "app/mainw/testdata/cdg_song_picture.png", &why)) << why;

  // A stop hides the picture; closing forgets the file and blanks the frame.
  StopSong();
  EXPECT_TRUE(w->Performance.ImageCDG->isHidden());
  emit songs::Events().CdgFileCloseRequested();
  EXPECT_FALSE(karaoke::CdgFile().IsOpen());
  EXPECT_EQ(karaoke::CdgFile().Frame()[(100 * 300 + 150) * 4 + 2], 0);
}

// A MIDI song draws its CD+G picture at its place in milliseconds, its ticks converted, less
// the "CDG_OffSet" the performer set.
TEST_F(CdgSongWindow, AMidiSongDrawsItsPictureAtItsTimeLessTheOffset) {
  dir.Write("Sing.cdg", Picture().Text());
  LoadFileGeneric(Midi("Sing.mid"), 0, false);
  ASSERT_EQ(Song().SongKind, kMidiSong);
  StopPlaybackTimer();
  karaoke::CdgFile().OpenCdgFile(dir.Path("Sing.cdg"));
  Ui().HasCdg = true;
  w->LyricArea.ImageLogo->hide();
  Settings().CDG_OffSet = 100;
  double msPerTick = 0;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongPosition = 960;
    msPerTick = LoadState().MsPerTickAverageTempo;
  }
  ASSERT_GT(msPerTick, 1.0);  // ticks and milliseconds differ enough to tell apart
  w->DisplayTick.TimerLed_Timer();
  EXPECT_NEAR(karaoke::CdgFile().RenderClockMs(), std::llround(960 * msPerTick) - 100, 5);
  Ui().HasCdg = false;
  emit songs::Events().CdgFileCloseRequested();
}

}  // namespace
}  // namespace tb::testing
