// The display tick fires the events of the song that plays, whatever its kind.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/mainw/song_road_test_support.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "audio/dj/mixing_presets.h"
#include "platform/audioctl/audio_test_support.h"
#include "songdb/song_events_file.h"
#include "testing/file_bytes.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

class DisplayTickEvents : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    registrations.Add(SongEventsLoaderSlot, &events);
  }
  SongEventsFile events;
  Registrations registrations;
};

// An MP3 with an events file beside it: at 1 s its fade-out event, on preset 4, fires from
// the display tick, not before.
TEST_F(DisplayTickEvents, AnAudioSongsEventFiresOnTheTick) {
  std::filesystem::create_directories(dir.Path("songs"));
  const std::string song = dir.Path("songs/Events.mp3");
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(song, 440, 4.0));
  WriteBytes(song + ".tevn", "1000,12,4,0,0,0,\"\"\r\n");
  SetDefaultMixingPresets();
  ASSERT_TRUE(SelectMixPreset(0));
  Settings().DefaultFolder = dir.Path("songs");
  Settings().Autostart = 1;
  w->SongList.OpenSongList(41);
  LoadRow(0);
  ASSERT_EQ(AudioState().AudioFilePath, song);
  ASSERT_TRUE(AudioState().HasSongEvents);
  SeekAudioSong(500, false);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(Settings().mixType, 0);
  SeekAudioSong(1200, false);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(Settings().mixType, 3);
  StopSong();
}

}  // namespace
}  // namespace tb::testing
