// An MP3 whose SYLT frame mutagen wrote, double-clicked in the song list: its lines load when
// it starts and the display tick shows each syllable sung at its time, also after jumps.
#include <gtest/gtest.h>

#include "app/audio_lyric_wiring.h"
#include "app/mainw/song_road_test_support.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

// Hel 1000, lo 1500, LF + World 3000, wide 3400 ms, in Latin-1 as many taggers write it.
constexpr const char* kTagScript =
    "import sys\n"
    "from mutagen.id3 import ID3, SYLT, Encoding\n"
    "tags = ID3()\n"
    "tags.add(SYLT(encoding=Encoding.LATIN1, lang='eng', format=2, type=1, desc='',\n"
    "              text=[('Hel', 1000), ('lo', 1500), ('\\nWorld', 3000), ('wide', 3400)]))\n"
    "tags.save(sys.argv[1], v2_version=3)\n"
    "print('tagged')\n";

class AudioSongLyrics : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    registrations.Add(LyricsEngineSlot, &lyrics);
    WireAudioLyricRequests();
  }

  // Jumps to ms and runs one display tick there.
  void TickAt(int32_t ms) {
    SeekAudioSong(ms, false);
    w->DisplayTick.TimerLed_Timer();
  }

  KaraokeLoadLyrics lyrics;
  tb::testing::Registrations registrations;
};

TEST_F(AudioSongLyrics, SyltLyricsLoadAtTheStartAndPlayOnTheDisplayTick) {
  std::filesystem::create_directories(dir.Path("songs"));
  const std::string song = dir.Path("songs/Sung.mp3");
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(song, 440, 5.0));
  ASSERT_EQ(PythonOutput(kTagScript, song), "tagged\n");
  Settings().DefaultFolder = dir.Path("songs");
  Settings().Autostart = 1;
  Settings().DelayMS = 0;
  Settings().ulcaseKar = 1;
  Settings().ModalitaKaraoke = 0;
  w->SongList.OpenSongList(41);
  LoadRow(0);
  ASSERT_EQ(AudioState().AudioFilePath, song);
  ASSERT_EQ(Viz3od().Status(AudioState().CurrentMainPlayer), audioctl::kPlaying);

  const KaraokeLyrics& k = Lyrics();
  ASSERT_TRUE(k.SyllablesTimed);
  EXPECT_EQ(k.SyllableCount, 4);
  EXPECT_EQ(k.LyricLine[0], "HELLO");
  EXPECT_EQ(k.LyricLine[1], "WORLDWIDE");

  // The renderer takes the slots' sung parts as it draws them: what the tick passed is read
  // from the lines' sung text.
  TickAt(500);
  EXPECT_EQ(k.SlotLineText[0], "HELLO");
  EXPECT_EQ(k.SyllableIndex, 0);
  TickAt(1200);
  EXPECT_EQ(AudioState().SongPositionMs / 100, Viz3od().Position(AudioState().CurrentMainPlayer) / 100);
  EXPECT_EQ(k.AudioSungText, "Hel");
  EXPECT_EQ(k.AudioCurrentLine, 0);
  TickAt(3200);
  EXPECT_EQ(k.AudioCurrentLine, 1);
  EXPECT_EQ(k.AudioSungText, "World");
  EXPECT_EQ(k.SlotLineText[1], "WORLDWIDE");
  // Back before the second line: the first line is current again.
  TickAt(1600);
  EXPECT_EQ(k.AudioCurrentLine, 0);
  EXPECT_EQ(k.AudioSungText, "Hello");
  StopSong();
}

}  // namespace
}  // namespace tb::testing
