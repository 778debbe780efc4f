#include "karaoke/lyric_kind.h"

#include "core/named_paths.h"
#include "karaoke/karaoke_test_support.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using tb::testing::TempFolder;

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A track body with n meta events of the type, each with a one-byte length.
std::string Metas(char type, int n, std::string_view text) {
  std::string meta = std::string("\x00\xFF", 2) + type + static_cast<char>(text.size()) + std::string(text);
  return Repeat(meta, n);
}

class LyricKind : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Paths().StoreFolderPath = dir.path() + "/STORE";
    Paths().TempFolderPath = dir.path() + "/TMP";
    dir.Write("STORE/.keep", "");
  }
  void TearDown() override {
    KaraokeTest::TearDown();
  }
  std::string Song(std::string_view name, std::string_view bytes) {
    return dir.Write(name, std::string("MThd") + std::string(bytes));
  }
  TempFolder dir{"tb_karaoke"};
};

TEST_F(LyricKind, MidiFormatsFromTheirBytes) {
  struct Case { std::string body; uint8_t want; const char* why; };
  const std::string sync("\x20\x24\x00\x04", 4);
  const std::vector<Case> cases{
      {sync + "xx" + sync, 3, "two controller-sync markers"},
      {sync + Metas('\x05', 12, "la"), 1, "one marker, lyric events"},
      {Metas('\x05', 10, "la"), 1, "ten lyric events"},
      {Metas('\x05', 9, "la"), 0, "nine lyric events"},
      {Metas('\x05', 20, "%Am") + Metas('\x01', 9, "x"), 2, "lyric events all chords, nine texts"},
      {Metas('\x05', 20, std::string("\0", 1)), 0, "lyric events of zero bytes"},
      {Metas('\x01', 9, "text"), 2, "nine text events"},
      {Metas('\x01', 8, "text"), 0, "eight text events"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMidiLyricsKind(Song("s.mid", c.body)), c.want) << c.why;
  EXPECT_EQ(GetMidiLyricsKind(dir.Path("missing.mid")), 0);
}

TEST_F(LyricKind, AudioFormatsInTheirOrderOfPrecedence) {
  struct Case { std::string body; uint8_t want; const char* why; };
  const auto lyrics3 = [](size_t length) {
    std::string tag = "LYRICSBEGIN";
    tag.append(length, 'l');
    return tag.append("LYRICS200");
  };
  const std::vector<Case> cases{
      {"ID3 SYLT ... <TB5SYNCT>1|la<TB5SYNCT>", 4, "own block before SYLT"},
      {"ID3 SYLT frame", 1, "SYLT"},
      {lyrics3(45), 2, "tag over 50 bytes"},
      {lyrics3(29), 0, "tag marks 40 bytes apart"},
      {"no lyrics at all", 0, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetAudioLyricsKind(dir.Write("a.mp3", c.body)), c.want) << c.why;
  EXPECT_EQ(GetAudioLyricsKind(dir.Path("gone.mp3")), 0);
}

TEST_F(LyricKind, AudioCompanionsInTheStoreFolder) {
  const std::string song = dir.Write("music/Song.mp3", "plain audio");
  dir.Write("STORE/Song.mp3.TTX", "head <TB5SYNCT>0|la");
  EXPECT_EQ(GetAudioLyricsKind(song), 5);
  dir.Write("STORE/Song.mp3.TTX", "no block");
  EXPECT_EQ(GetAudioLyricsKind(song), 0);
  dir.Write("STORE/Song.mp3.ttl", "records");
  EXPECT_EQ(GetAudioLyricsKind(song), 3);
}

TEST_F(LyricKind, OpenMultitrackSongReadsItsSyncFile) {
  dir.Write("TMP/tmt_syn.ttx", "<TB5SYNCT>120|Hel|480|lo|/<TB5SYNCT>\r\n");
  const std::string song = dir.Write("m.tmt", "archive");
  EXPECT_EQ(GetAudioLyricsKind(song), 0);
  EXPECT_FALSE(Lyrics().SyllablesTimed);
  Ui().MultitrackOpen = true;
  EXPECT_EQ(GetAudioLyricsKind(song), 6);
  EXPECT_EQ(Lyrics().Syllable[2], "lo");
}

}  // namespace
}  // namespace tb
