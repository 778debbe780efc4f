/*
 * Checks the SYLT frame reader and the lyric model built from its syllables. The reader tests use
 * fixture files and tags put together byte by byte. The model tests load a file with
 * ReadMp3SyltLyrics and then compare lines, times and count-down values. Settings and the song's
 * length decide which source is read and how much of it is kept, so the tests set them before each
 * load that depends on them.
 */
#include "karaoke/audio_song_lyrics.h"

#include <optional>

#include "audio/audio_song_state.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/sylt_frame.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

std::string Fixture(const std::string& name) { return std::string(TB_SOURCE_DIR).append("/karaoke/testdata/").append(name); }

const std::vector<SyltEntry> kWritten{{"Hel", 1000}, {"lo", 1500}, {"\nW\u00f6rld", 3000}, {"wide", 3400}};

// Frames written by mutagen in each text encoding and tag version read back as written.
TEST(SyltFrame, MutagensFramesInEveryEncodingReadBack) {
  struct Case {
    const char* file;
    uint8_t encoding;
  };
  for (const Case c : {Case{"sylt_latin1_v23.mp3", 0}, Case{"sylt_utf16_v23.mp3", 1}, Case{"sylt_utf16be_v24.mp3", 2},
                       Case{"sylt_utf8_v24.mp3", 3}}) {
    const std::optional<SyltFrame> f = ReadSyltFrame(Fixture(c.file));
    ASSERT_TRUE(f.has_value()) << c.file;
    EXPECT_EQ(f->encoding, c.encoding) << c.file;
    EXPECT_EQ(f->language, "eng");
    EXPECT_EQ(f->descriptor, "Words") << c.file;
    EXPECT_EQ(f->entries, kWritten) << c.file;
  }
}

TEST(SyltFrame, DamagedOrForeignFramesAreRefused) {
  // Fifteen bytes: Latin-1 encoding, the language, times in milliseconds (2), content type 1, the
  // descriptor "D", then "Hi" with the time 16.
  const std::string body("\0eng\2\1D\0Hi\0\0\0\0\x10", 15);
  // A tag holding one SYLT frame whose size field says frameSize.
  const auto tag = [](uint8_t version, uint32_t frameSize, std::string_view frameBody) {
    const std::string frame = "SYLT" + std::string{char(frameSize >> 24), char(frameSize >> 16), char(frameSize >> 8), char(frameSize)} +
                              std::string(2, '\0') + std::string(frameBody);
    const size_t n = frame.size();
    // The tag size is written with seven bits to a byte, unlike the frame size above, which uses
    // all eight. It follows the real length, so only the frame's own size field can be false.
    return std::string("ID3") + char(version) + std::string(2, '\0') +
           std::string{char(0), char(0), char(n >> 7), char(n & 127)} + frame;
  };
  const auto good = FindSyltFrame(tag(3, 15, body));
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->entries, (std::vector<SyltEntry>{{"Hi", 16}}));
  EXPECT_FALSE(FindSyltFrame(tag(2, 15, body))) << "ID3v2.2";
  EXPECT_FALSE(FindSyltFrame(tag(3, 64, body))) << "a frame larger than its tag";
  std::string mpegFrames = body;
  // Byte 4, after the encoding and the three language letters, is the time format: 1 means MPEG
  // frames, 2 milliseconds.
  mpegFrames[4] = 1;
  EXPECT_FALSE(FindSyltFrame(tag(3, 15, mpegFrames))) << "times in MPEG frames";
  EXPECT_FALSE(ReadSyltFrame(Fixture("sylt_mpeg_frames.mp3")));
  // The frame's own size ends it: what follows inside the tag is not read as syllables.
  const auto cut = FindSyltFrame(tag(3, 11, body.substr(0, 11) + std::string("x\0\0\0\0\x05", 6)));
  ASSERT_TRUE(cut.has_value());
  EXPECT_TRUE(cut->entries.empty());
  EXPECT_FALSE(FindSyltFrame("ID3")) << "a torn header";
}

class AudioSongLyrics : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    // Ten seconds, well past the fixture's last syllable at 3400, so nothing is dropped unless a
    // test shortens the song.
    AudioState().SongLengthMs = 10000;
  }
  void TearDown() override {
    AudioState() = AudioSongState();
    KaraokeTest::TearDown();
  }
};

TEST_F(AudioSongLyrics, SyltSyllablesMakeTheLinesAndTheCountDown) {
  ReadMp3SyltLyrics(Fixture("sylt_utf16_v23.mp3"), false);
  const KaraokeLyrics& k = Lyrics();
  EXPECT_TRUE(k.SyllablesTimed);
  EXPECT_EQ(k.SyllableCount, 4);
  EXPECT_EQ(k.LyricLine[0], "Hello");
  EXPECT_EQ(k.LyricLine[1], "W\u00f6rldwide");
  EXPECT_EQ(k.CurrentLine, 1);
  EXPECT_EQ(std::vector<int32_t>(k.SingStartTimes.begin(), k.SingStartTimes.begin() + 4),
            (std::vector<int32_t>{1000, 1500, 3000, 3400}));
}

TEST_F(AudioSongLyrics, OffsetSongLengthAndSourcePriority) {
  tb::testing::TempFolder dir("tb_sylt");
  const std::string tagged = tb::testing::ReadBytes(Fixture("sylt_latin1_v23.mp3"));
  // The first syllable moves from 1000 to 500, and taking the offset back out gives a count-down
  // time of 1000 again.
  Settings().OFFSETKAR = -500;
  ReadMp3SyltLyrics(dir.Write("a.mp3", tagged), false);
  EXPECT_EQ(Lyrics().SyllableMs[0], 500);
  EXPECT_EQ(Lyrics().SingStartTimes[0], 1000) << "the count-down takes the offset back";
  Settings().OFFSETKAR = 0;

  Lyrics().reset();
  // The syllables at 1000 and 1500 fit into two seconds; the one at 3000 ends the reading.
  AudioState().SongLengthMs = 2000;
  ReadMp3SyltLyrics(dir.Write("a.mp3", tagged), false);
  EXPECT_EQ(Lyrics().SyllableCount, 2) << "syllables past the song's end are dropped";
  Lyrics().reset();
  ReadMp3SyltLyrics(dir.Write("a.mp3", tagged), true);
  EXPECT_EQ(Lyrics().SyllableCount, 4) << "unless kept as read";
  AudioState().SongLengthMs = 10000;

  // Both sources in one file: the own block first unless the SYLT frame has priority.
  const std::string both = dir.Write("both.mp3", tagged + "<TB5SYNCT>100|Own|900|block|/<TB5SYNCT>");
  for (const uint8_t priority : {0, 1}) {
    Lyrics().reset();
    Settings().syltPry = priority;
    ReadMp3SyltLyrics(both, false);
    EXPECT_EQ(Lyrics().LyricLine[0], priority == 0 ? "Ownblock" : "Hello") << int(priority);
  }
  // syltPry is still 1 from the loop's last pass, so the SYLT frame is looked for first and the
  // own block is read only because there is none.
  Lyrics().reset();
  ReadMp3SyltLyrics(dir.Write("own.mp3", "audio<TB5SYNCT>100|Own|900|block|/<TB5SYNCT>"), false);
  EXPECT_EQ(Lyrics().LyricLine[0], "Ownblock") << "without a SYLT frame the own block is read after all";
}

TEST_F(AudioSongLyrics, ALateLineBreakMovesToTheFrontAnEarlyOneStays) {
  tb::testing::TempFolder dir("tb_sylt");
  // Writes a tag with one SYLT frame. The sizes use only their two low bytes, which is enough for
  // these few syllables.
  const auto file = [&](const std::vector<std::pair<std::string, uint32_t>>& entries) {
    std::string body = std::string("\0eng\2\1\0", 7);
    for (const auto& [text, t] : entries) body += text + '\0' + std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
    std::string frame = "SYLT" + std::string{char(0), char(0), char(body.size() >> 8), char(body.size())} + std::string(2, '\0') + body;
    return dir.Write("l.mp3", "ID3\3" + std::string(2, '\0') + std::string{0, 0, char(frame.size() >> 7), char(frame.size() & 127)} + frame);
  };
  ReadMp3SyltLyrics(file({{"One", 100}, {"ab\rcd", 200}, {"x\n", 300}, {"y", 400}}), false);
  const KaraokeLyrics& k = Lyrics();
  EXPECT_EQ(k.LyricLine[0], "One");
  EXPECT_EQ(k.LyricLine[1], "abcd") << "the CR at the third character starts the line";
  EXPECT_EQ(k.LyricLine[2], "");
  EXPECT_EQ(k.LyricLine[3], "xy") << "an LF second moves two lines on, the letter with it";
}

TEST_F(AudioSongLyrics, SplittingLineBreaksKeepsEachEntrysOwnTime) {
  ReadMp3SyltLyrics(Fixture("sylt_latin1_v23.mp3"), false);
  SplitSyllableLineBreaks();
  const KaraokeLyrics& k = Lyrics();
  ASSERT_EQ(k.SyllableCount, 5);
  // Six texts are taken for five syllables, to show that the entry after the last is empty.
  const std::vector<std::string> texts(k.Syllable.begin(), k.Syllable.begin() + 6);
  const std::vector<int32_t> times(k.SyllableMs.begin(), k.SyllableMs.begin() + 5);
  EXPECT_EQ(texts, (std::vector<std::string>{"Hel", "lo", "\n", "W\u00f6rld", "wide", ""}));
  // The break keeps 3000, and the word after it goes to 3000 + 0.85 * (3400 - 3000) = 3340.
  EXPECT_EQ(times, (std::vector<int32_t>{1000, 1500, 3000, 3340, 3400}));
  // The word moved from entry 2 to entry 3, and its count-down time moved with it.
  EXPECT_EQ(k.SingStartTimes[3], 3340);
}

}  // namespace
}  // namespace tb
