#include <filesystem>

#include "karaoke/lrc_srt_files.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "karaoke/karaoke_test_support.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class LrcSrtFiles : public testing::KaraokeTest {
 protected:
  std::string Song() { return dir.Write("Song.mp3", "audio"); }
  static std::string Utf16(const std::string& latin) {
    std::string out = "\xFF\xFE";
    for (const char c : latin) out += std::string{c, '\0'};
    return out;
  }
  tb::testing::TempFolder dir{"tb_lrc_srt"};
};

TEST_F(LrcSrtFiles, AnLrcFileGivesOneTimedLinePerTag) {
  const std::string lrc = "[ti:Song]\r\n[00:05.10]First line\r\n[00:09.50]Second line\r\n[01:02]Third\r\n";
  for (const bool wide : {false, true}) {
    Lyrics().reset();
    dir.Write("Song.LRC", wide ? Utf16(lrc) : lrc);
    ReadLrcFile(Song());
    const KaraokeLyrics& k = Lyrics();
    EXPECT_TRUE(k.SyllablesTimed) << wide;
    EXPECT_EQ(k.LyricLine[1], "First line") << wide;
    EXPECT_EQ(k.LyricLine[3], "Third");
    EXPECT_EQ(k.Syllable[2], "\nSecond line");
    EXPECT_EQ(k.SyllableMs[1], 5000);
    EXPECT_EQ(k.SyllableMs[2], 9000);
    EXPECT_EQ(k.SyllableMs[3], 62000);
    std::filesystem::remove(dir.Path("Song.LRC"));
  }
}

TEST_F(LrcSrtFiles, AnSrtFileGivesEachSubtitlesFirstLine) {
  Settings().OFFSETKAR = 250;
  dir.Write("Song.srt",
            "1\r\n00:00:01,500 --> 00:00:03,000\r\nHello there\r\nsecond text line\r\n\r\n"
            "2\r\n00:01:02,5 --> 00:01:04,000\r\nAgain\r\n\r\n3\r\n01:00:00,000 --> 01:00:01,000");
  ReadSrtFile(Song());
  const KaraokeLyrics& k = Lyrics();
  ASSERT_EQ(k.SyllableCount, 2);
  EXPECT_EQ(k.Syllable[0], "\nHello there");
  EXPECT_EQ(k.LyricLine[1], "Hello there");
  EXPECT_EQ(k.Syllable[1], "\nAgain");
  EXPECT_EQ(k.LyricLine[2], "Again");
  EXPECT_EQ(k.SyllableMs[0], 1750);
  EXPECT_EQ(k.SyllableMs[1], 62255) << "a single digit after the comma is 5 ms";
  EXPECT_EQ(k.SyllableMs[2], 3600250) << "the last line's time without an entry";
  EXPECT_TRUE(k.SyllablesTimed);
}

TEST_F(LrcSrtFiles, FilesOfNoSensibleSizeOrMissingChangeNothing) {
  Lyrics().LyricLine[1] = "kept";
  dir.Write("Song.lrc", "[00:01]ab");  // 9 bytes from the tag
  ReadLrcFile(Song());
  dir.Write("Song.srt", "1\n" + std::string(64000, 'x'));
  ReadSrtFile(Song());
  ReadLrcFile(dir.Path("a"));
  EXPECT_EQ(Lyrics().LyricLine[1], "kept");
  EXPECT_FALSE(Lyrics().SyllablesTimed);
}

// The lines FFmpeg's own demuxer reads from the file, each with its start in ms.
std::vector<std::pair<std::string, int64_t>> FfmpegLines(const std::string& path, const char* format) {
  std::vector<std::pair<std::string, int64_t>> lines;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), av_find_input_format(format), nullptr) != 0) return lines;
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(ctx, packet) == 0) {
    const AVRational base = ctx->streams[packet->stream_index]->time_base;
    std::string text(reinterpret_cast<const char*>(packet->data), size_t(packet->size));
    text = text.substr(0, text.find_first_of("\r\n"));
    lines.emplace_back(text, av_rescale_q(packet->pts, base, AVRational{1, 1000}));
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avformat_close_input(&ctx);
  return lines;
}

// The files FFmpeg's lrc and srt demuxers read give the same lines at the same times; an LRC
// line's time keeps its whole seconds only.
TEST_F(LrcSrtFiles, FfmpegsDemuxersReadTheSameLinesAndTimes) {
  Settings().OFFSETKAR = 0;
  const std::string lrc = "[ar:Someone]\n[00:01.00]One\n[00:04.75]Two words\n[01:10.20]Three\n[02:00.00]Four\n";
  const std::string srt = "1\r\n00:00:01,250 --> 00:00:02,000\r\nOne\r\nand more\r\n\r\n2\r\n00:00:03,500 --> "
                          "00:00:04,000\r\nTwo\r\n\r\n3\r\n00:01:00,040 --> 00:01:02,000\r\nThree\r\n\r\n";
  struct Case {
    const char* format;
    std::string name, text;
    void (*read)(const std::string&);
    int64_t unit;
  };
  const Case cases[] = {{"lrc", "Song.lrc", lrc, ReadLrcFile, 1000}, {"srt", "Song.srt", srt, ReadSrtFile, 1}};
  for (const Case& c : cases) {
    Lyrics().reset();
    const std::string path = dir.Write(c.name, c.text);
    const auto theirs = FfmpegLines(path, c.format);
    ASSERT_FALSE(theirs.empty()) << c.format;
    c.read(Song());
    const KaraokeLyrics& k = Lyrics();
    const int first = std::string(c.format) == "lrc" ? 1 : 0;  // an LRC file's slot 0 is its start
    for (size_t i = 0; i < theirs.size(); ++i) {
      EXPECT_EQ(k.LyricLine[i + 1], theirs[i].first) << c.format << " " << i;
      EXPECT_EQ(k.SyllableMs[size_t(first) + i], theirs[i].second / c.unit * c.unit) << c.format << " " << i;
    }
    std::filesystem::remove(path);
  }
}

TEST(SrtTime, Fields) {
  struct Case {
    const char* text;
    int32_t ms;
  };
  for (const Case c : {Case{"00:01:02,040", 62040}, Case{" 1:00:00,000 ", 3600000}, Case{"00:00:01,5", 1005},
                       Case{"xx:00:02,000", 2000}, Case{"", 0}, Case{"00:00:07", 7000}}) {
    EXPECT_EQ(ParseSrtTime(c.text), c.ms) << c.text;
  }
}

}  // namespace
}  // namespace tb
