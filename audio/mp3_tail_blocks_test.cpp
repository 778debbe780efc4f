/*
 * Runs the lyric and chord readers on small hand-made files and texts, then checks what they leave
 * in the global lyric model and chord list. The fixture writes the bytes into a temporary folder;
 * the Read functions look for a block in that file, while the Parse functions take the bare text.
 * Entry 0 of the lyric model is a lead-in ahead of the first line, so three lines make
 * SyllableCount 4. The models are global, so a value set by one step stands for the next unless
 * something resets it.
 */
#include <filesystem>

#include "audio/mp3_tail_blocks.h"

#include <gtest/gtest.h>

#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// An audio file with a Lyrics3 v2 tag of the given lyric text in front of an ID3v1 tag.
std::string WithLyrics3(const std::string& text) {
  // TAG and 125 spaces make up the 128 bytes of an ID3v1 tag. The size digits stay zero whatever
  // the text's length, so the lyrics have to be found by their markers.
  return "\xFF\xFB audio frames LYRICSBEGININD0000211LYR00000" + text + "000000LYRICS200TAG" + std::string(125, ' ');
}
std::string WithChords(const std::string& text) {
  return "\xFF\xFB audio CHORDSBEGIN0000" + text + "000000CHORDS200TAG" + std::string(125, ' ');
}

class Mp3TailBlocksTest : public ::testing::Test {
 protected:
  // With an offset of 0 the expected times are the tag times themselves; a test of the offset sets
  // its own value afterwards.
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().OFFSETKAR = 0;
  }
  // Each call uses the name song.mp3, so a test works with one such file at a time.
  std::string File(const std::string& bytes) { return dir_.Write("song.mp3", bytes); }

  tb::testing::TempFolder dir_{"tb_mp3_tail"};
  testing::RecordingDialogBox box_;
};

TEST_F(Mp3TailBlocksTest, ThreeLinesEachAtItsOwnTime) {
  Settings().OFFSETKAR = 200;
  ReadLyrics3Lyrics(File(WithLyrics3("[00:05]First line\r\n[00:09] Second \r\n[00:12]Third")));
  const KaraokeLyrics& k = Lyrics();
  EXPECT_TRUE(k.SyllablesTimed);
  ASSERT_EQ(k.SyllableCount, 4);
  EXPECT_EQ(k.SyllableMs[0], 200);
  // The tag's 5000 ms plus the offset of 200; the lead-in entry above is 0 + 200.
  EXPECT_EQ(k.SyllableMs[1], 5200);
  EXPECT_EQ(k.SyllableMs[2], 9200);
  EXPECT_EQ(k.SyllableMs[3], 12200) << "the last line keeps the time of its own tag";
  EXPECT_EQ(k.LyricLine[1], "First line");
  EXPECT_EQ(k.LyricLine[2], "Second");
  // A syllable that opens a line carries the line break in front, while LyricLine holds the text
  // without it.
  EXPECT_EQ(k.Syllable[3], "\nThird");
  EXPECT_EQ(k.SingStartTimes[1], 5000) << "note start times leave the offset out";
  EXPECT_TRUE(box_.calls.empty());
}

// The offset is judged line by line: 5000 - 6000 would be -1000, so the first line keeps 5000, but
// 9000 - 6000 = 3000 is taken. Times can therefore run backwards.
TEST_F(Mp3TailBlocksTest, OffsetThatWouldNotStayAboveZeroIsLeftOut) {
  Settings().OFFSETKAR = -6000;
  ParseLyrics3Text("[00:05]a line\r\n[00:09]another\r\n");
  EXPECT_EQ(Lyrics().SyllableMs[0], 0);
  EXPECT_EQ(Lyrics().SyllableMs[1], 5000);
  EXPECT_EQ(Lyrics().SyllableMs[2], 3000);
}

TEST_F(Mp3TailBlocksTest, LineShapes) {
  struct Case {
    const char* text;
    int count;
    int32_t lastMs;
    const char* last;
  };
  for (const Case& c : {
           // The fraction does not count for lyrics: [01:03.500] gives 60000 + 3000 = 63000. In
           // the next case a tag alone opens a line, without a break; in the third the < line and
           // the tag without text make no entry.
           Case{"[01:02.50]With a fraction\r\n[01:03.500]Three places\r\n", 3, 63000, "Three places"},
           Case{"[00:01]one two three[00:04]four five six[00:07]seven eight", 4, 7000, "seven eight"},
           Case{"[00:01]kept line\n<#comment line\n[0:2]\n[00:03]also kept\n", 3, 3000, "also kept"},
           Case{"[00:01]line one\r[00:02]line two\r[00:03]line three", 4, 3000, "line three"},
           // Reading stops at a tag that is not a time; the count tells what was read.
           Case{"[00:01]good\r\n[0x:02]bad\r\n[00:03]never\r\n", 2, 1000, "good"},
       }) {
    // Clears the previous case, so that the count and texts below come from this text alone.
    Lyrics().reset();
    ParseLyrics3Text(c.text);
    const KaraokeLyrics& k = Lyrics();
    ASSERT_EQ(k.SyllableCount, c.count) << c.text;
    EXPECT_EQ(k.SyllableMs[size_t(c.count) - 1], c.lastMs) << c.text;
    EXPECT_EQ(k.LyricLine[size_t(c.count) - 1], c.last) << c.text;
  }
}

TEST_F(Mp3TailBlocksTest, InlineTagsGoOnlyWhenSixLinesHoldThem) {
  std::string text;
  for (int i = 1; i <= 6; ++i) text += "[00:0" + std::to_string(i) + "]word [00:0" + std::to_string(i) + "]next\r\n";
  // Six lines with a second tag lose it from their text; further down, one such line among three
  // keeps it as plain text.
  ParseLyrics3Text(text);
  EXPECT_EQ(Lyrics().LyricLine[1], "word next");
  EXPECT_EQ(Lyrics().Syllable[6], "\nword next");

  Lyrics().reset();
  ParseLyrics3Text("[00:01]word [00:02]next\r\n[00:03]plain\r\n[00:04]plain\r\n");
  EXPECT_EQ(Lyrics().LyricLine[1], "word [00:02]next");
}

TEST_F(Mp3TailBlocksTest, BlocksThatAreNotThere) {
  // The flag and the count of 9 are marks that no text here would produce; a reader that changes
  // either shows at once.
  Lyrics().SyllablesTimed = true;
  Lyrics().SyllableCount = 9;
  ReadLyrics3Lyrics(File("\xFF\xFB no tag here at all, not even a bracket"));
  EXPECT_TRUE(Lyrics().SyllablesTimed) << "no marker: nothing changes";
  EXPECT_EQ(Lyrics().SyllableCount, 9);

  ReadLyrics3Lyrics(File("audio LYRICSBEGIN no time tags 000000LYRICS200"));
  EXPECT_FALSE(Lyrics().SyllablesTimed) << "no [ after the marker";
  EXPECT_EQ(Lyrics().SyllableCount, 9);

  // Set again because the call before cleared it; otherwise the clearing checked below would not
  // show.
  Lyrics().SyllablesTimed = true;
  ReadLyrics3Lyrics(File("audio LYRICSBEGIN[00:01]la000000LYRICS200"));
  EXPECT_FALSE(Lyrics().SyllablesTimed) << "a block too short to hold lyrics";

  ReadLyrics3Lyrics(dir_.Path("missing.mp3"));
  EXPECT_EQ(Lyrics().SyllableCount, 9);
}

TEST_F(Mp3TailBlocksTest, ChordsEachAtItsTime) {
  Settings().OFFSETKAR = 0;
  ASSERT_TRUE(ReadChordsBlock(File(WithChords("[00:10.50]Am\r\n[00:12.00]F#m7\r\n"))));
  const ChordList& c = Chords();
  ASSERT_EQ(c.ChordCount, 2);
  // Hundredths do count for chords: 10 * 1000 + 50 * 10 = 10500.
  EXPECT_EQ(c.ChordTime[1], 10500);
  EXPECT_EQ(c.ChordTime[2], 12000);
  EXPECT_EQ(c.ChordName[1], "Am");
  EXPECT_EQ(c.ChordName[2], "F#m7");
  EXPECT_EQ(c.ChordLine[1], 0);
}

TEST_F(Mp3TailBlocksTest, ALastChordWithoutLineBreakIsKept) {
  ASSERT_TRUE(ParseChordsText("[00:10.50]Am\r\n[00:12.00]G"));
  EXPECT_EQ(Chords().ChordCount, 2);
  EXPECT_EQ(Chords().ChordName[2], "G");
}

TEST_F(Mp3TailBlocksTest, ChordsFallOnTheLyricLines) {
  ParseLyrics3Text("[00:05]one\r\n[00:10]two\r\n[00:20]three\r\n");
  ASSERT_TRUE(ParseChordsText("[00:01.00]C\r\n[00:11.00]D\r\n[00:12.00]E\r\n[00:21.00]F\r\n"));
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordLine[1], 0);
  EXPECT_EQ(c.ChordLine[2], 2);
  EXPECT_EQ(c.ChordLine[3], 2);
  EXPECT_EQ(c.ChordLine[4], 3) << "a chord after the last line start is on the last line";
}

TEST_F(Mp3TailBlocksTest, BadChordBlocks) {
  EXPECT_FALSE(ReadChordsBlock(File(WithChords("[00:1x.00]Am\r\n[00:12.00]G\r\n"))));
  EXPECT_FALSE(ReadChordsBlock(File("audio CHORDSBEGIN no brackets 000000CHORDS200")));
  // The chord line itself is well formed here, yet the block is refused.
  EXPECT_FALSE(ReadChordsBlock(File("audio CHORDSBEGIN[00:01.00]C\r\n000000CHORDS200")));
  EXPECT_FALSE(ReadChordsBlock(File("plain audio")));
}

TEST_F(Mp3TailBlocksTest, FindPatternInFile) {
  const std::string path = File("abcTAGdefTAG");
  EXPECT_EQ(FindPatternInFile(path, "TAG", 0), "4");
  EXPECT_EQ(FindPatternInFile(path, "TAG", 3), "4");
  // The first TAG is at position 4 and start 4 searches from position 5, so passing a hit back as
  // start finds the next one.
  EXPECT_EQ(FindPatternInFile(path, "TAG", 4), "10");
  EXPECT_EQ(FindPatternInFile(path, "XYZ", 0), "0");
  EXPECT_EQ(FindPatternInFile(dir_.Write("empty.mp3", ""), "TAG", 0), "0");
  EXPECT_EQ(FindPatternInFile(dir_.Path("missing.mp3"), "TAG", 0), "0");
  EXPECT_TRUE(box_.calls.empty());
  Ui().DebugMode = true;
  EXPECT_EQ(FindPatternInFile(dir_.Path("missing.mp3"), "TAG", 0), "0");
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_EQ(box_.calls[0].text, "Error #checkfilename " + dir_.Path("missing.mp3"));
  // One byte above the size limit. TAG stands at the very front, so the "0" comes from the size
  // alone.
  std::filesystem::resize_file(dir_.Write("huge.mp3", "TAG"), 100'000'000);
  EXPECT_EQ(FindPatternInFile(dir_.Path("huge.mp3"), "TAG", 0), "0");
}

TEST_F(Mp3TailBlocksTest, RangeReadersFillWhatIsNotThereWithZeros) {
  const std::string path = File("0123456789");
  EXPECT_EQ(ReadFileRangeText(path, 2, 5, true, false), "234");
  const std::vector<uint8_t> bytes = ReadFileRangeBytes(path, 8, 12);
  // The file has 10 bytes, so offsets 10 and 11 are filled with 0; dropNul below removes just
  // these and leaves "89".
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'8', '9', 0, 0}));
  ASSERT_EQ(box_.calls.size(), 1u) << "a short read is told";
  EXPECT_EQ(ReadFileRangeText(path, 8, 12, true, true), "89");
}

}  // namespace
}  // namespace tb
