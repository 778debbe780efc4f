#include "karaoke/karaoke_load_lyrics.h"

#include <gmock/gmock.h>

#include <map>

#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "midi/smf_test_support.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

class LengthLabel : public PlayerWindowLink {
 public:
  void SetCaption(Label label, const std::string& text) override { captions[label] = text; }
  std::map<Label, std::string> captions;
};

class KaraokeSongLoad : public SongFileTest {
 protected:
  void SetUp() override {
    SongFileTest::SetUp();
    Settings().Autostart = 0;
    Settings().achdmode = 0;
    SetKaraokeDisplayLink(&lyrics);
    SetPlayerWindowLink(&window);
  }
  void TearDown() override {
    StopSong();
    SetKaraokeDisplayLink(nullptr);
    SetPlayerWindowLink(nullptr);
    SongFileTest::TearDown();
  }
  KaraokeLoadLyrics lyrics;
  LengthLabel window;
};

TEST_F(KaraokeSongLoad, LyricEventsBecomeLinesInTheChosenCase) {
  FileBuilder b;
  b.Track();
  for (int i = 0; i < 6; ++i) b.Meta(480 * i, 0x05, "\rWord " + std::to_string(i));
  b.Add(4800, 0x90, 60, 90).Add(5760, 0x80, 60, 0);
  const std::string path = Saved(b, "lyrics.kar");
  LoadSong(path, false, false);
  EXPECT_FALSE(Lyrics().ControllerSync);
  EXPECT_EQ(Lyrics().LyricLine[1], "WORD 0");
  EXPECT_EQ(Lyrics().LyricLine[6], "WORD 5");
  EXPECT_EQ(window.captions[PlayerWindowLink::Label::TotMillsc], "00:06");  // 12 quarters at 120 BPM

  Settings().ulcaseKar = 2;
  LoadSong(path, false, false);
  EXPECT_EQ(Lyrics().LyricLine[1], "word 0");
}

TEST_F(KaraokeSongLoad, OwnSyncLinesStayAsTheImportMadeThem) {
  Settings().MLIVEPRY = 1;
  Settings().ulcaseKar = 0;
  const std::string line("\x00\x20\x24\x00\x04Hello\xF7", 11);
  FileBuilder b;
  b.Track();
  for (int i = 0; i < 8; ++i) b.Add(i * 100, 0xF0, 0, 0, line);
  LoadSong(Saved(b), false, false);
  EXPECT_TRUE(Lyrics().ControllerSync);
  EXPECT_EQ(Lyrics().LyricLine[0], "Hello");
  EXPECT_EQ(Lyrics().LyricLine[7], "Hello");
}

}  // namespace
}  // namespace tb::testing
