/*
 * Builds small binary files in a temporary folder, reads them with the linked file readers and
 * checks the shared lyrics and chords. The cases cover the placing of records, line breaks, fields
 * without a NUL, partial records, empty and missing files, and more records than the model holds.
 */
#include "karaoke/linked_sync_files.h"

#include <system_error>

#include "karaoke/karaoke_test_support.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using LinkedSyncFiles = testing::KaraokeTest;

// Makes one record of 4 + textBytes bytes: 36 for lyrics with 32, 20 for chords with 16. The time
// goes low byte first, so 1000 is E8 03 00 00; shorter text is padded with NULs and longer text is
// cut.
std::string Record(int32_t time, std::string text, size_t textBytes) {
  std::string r;
  for (int s = 0; s < 32; s += 8) r.push_back(char(uint32_t(time) >> s));
  text.resize(textBytes, '\0');
  return r + text;
}

TEST_F(LinkedSyncFiles, LyricRecordsBecomeTimedSyllablesAndLines) {
  tb::testing::TempFolder dir("tb_linked_lyrics");
  Settings().OFFSETKAR = 200;
  Lyrics().Syllable[5] = "old";
  const std::string file = Record(1000, "Hel", 32) + Record(1500, "lo", 32) + Record(2000, "\r", 32) +
                           Record(3000, "world", 32) + Record(3500, "ab\r", 32) + Record(-1, std::string(32, 'x'), 32) +
                           Record(4000, "end", 32);
  ReadLinkedLyricsFile(dir.Write("song.mp3.ttl", file));
  const KaraokeLyrics& k = Lyrics();
  EXPECT_EQ(k.SyllableCount, 7);
  EXPECT_TRUE(k.SyllablesTimed);
  EXPECT_EQ(std::vector<std::string>(k.Syllable.begin(), k.Syllable.begin() + 8),
            (std::vector<std::string>{"Hel", "lo", "\n", "world", "ab\n", std::string(32, 'x'), "end", ""}));
  EXPECT_EQ(std::vector<int32_t>(k.SyllableMs.begin(), k.SyllableMs.begin() + 7),
            (std::vector<int32_t>{1000, 1500, 2000, 3000, 3500, -1, 4000}));
  EXPECT_EQ(k.LyricLine[0], "Hello");
  EXPECT_EQ(k.LyricLine[1], "world") << "a text with a break is not added to any line";
  std::string third(32, 'x');
  third.append("end");
  EXPECT_EQ(k.LyricLine[2], third) << "a text without its NUL takes its whole field";
  // The start time is the record's time less OFFSETKAR: 1000 - 200 = 800 here, and 3500 - 200 =
  // 3300 for slot 4.
  EXPECT_EQ(k.SingStartTimes[0], 800);
  EXPECT_EQ(k.SingStartTimes[2], 0) << "a lone break is not shown";
  EXPECT_EQ(k.SingStartTimes[4], 3300);
}

// Three records fill slots 2 to 4, so the count is 4 and the end time sits in slot 5. Slots 0 and
// 1 stay empty.
TEST_F(LinkedSyncFiles, ChordRecordsGoWhereTheChordBlockPutsThem) {
  tb::testing::TempFolder dir("tb_linked_chords");
  ReadLinkedChordsFile(dir.Write("song.mp3.tcl", Record(500, "C", 16) + Record(1500, "Am7", 16) + Record(2500, "G/B", 16)));
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordCount, 4);
  EXPECT_TRUE(c.HasChords);
  EXPECT_EQ(std::vector<int32_t>(c.ChordTime.begin(), c.ChordTime.begin() + 6),
            (std::vector<int32_t>{0, 0, 500, 1500, 2500, kChordEndTime}));
  EXPECT_EQ(std::vector<std::string>(c.ChordName.begin(), c.ChordName.begin() + 6),
            (std::vector<std::string>{"", "", "C", "Am7", "G/B", ""}));
}

// The record count is the file length over the record size, rounded half to even; a partial
// record that counts reads its missing bytes as 0.
TEST_F(LinkedSyncFiles, RecordCountsAndEmptyFiles) {
  tb::testing::TempFolder dir("tb_linked_counts");
  struct Case {
    size_t bytes;
    int32_t syllables;
  };
  // 18 bytes are half a record and round to the even 0, 54 are one and a half and give 2, and 90
  // are two and a half and also give 2. One byte more, at 19 or 91, tips the count up.
  for (const Case c : {Case{0, 0}, Case{17, 0}, Case{18, 0}, Case{19, 1}, Case{54, 2}, Case{72, 2}, Case{90, 2}, Case{91, 3}}) {
    ReadLinkedLyricsFile(dir.Write("song.ttl", (Record(10, "a", 32) + Record(20, "b", 32) + Record(30, "c", 32)).substr(0, c.bytes)));
    EXPECT_EQ(Lyrics().SyllableCount, c.syllables) << c.bytes << " bytes";
    EXPECT_TRUE(Lyrics().SyllablesTimed);
  }
  // This relies on 91 being the last case: its third record has 19 bytes, the time and the start
  // of the text, and the rest is filled with zeros.
  EXPECT_EQ(Lyrics().Syllable[2], "c") << "a partial record reads what it holds";
  EXPECT_EQ(Lyrics().SyllableMs[2], 30);

  // Even with no records the count is 1, because the empty chord 1 is counted.
  ReadLinkedChordsFile(dir.Write("song.tcl", ""));
  EXPECT_EQ(Chords().ChordCount, 1);
  EXPECT_TRUE(Chords().HasChords);
  EXPECT_THROW(ReadLinkedLyricsFile(dir.Path("missing.ttl")), std::system_error);
  EXPECT_THROW(ReadLinkedChordsFile(dir.Path("missing.tcl")), std::system_error);
}

// Record i carries time i, so a value shows which record reached a slot: the last syllable slot,
// 4096, must hold time 4096. For chords one record fewer than kMaxChords is taken, which leaves
// room for the end time in slot kMaxChords + 1.
TEST_F(LinkedSyncFiles, RecordsBeyondTheModelAreLeftOut) {
  tb::testing::TempFolder dir("tb_linked_many");
  std::string lyrics, chords;
  for (int i = 0; i < 5000; ++i) {
    lyrics += Record(i, i % 100 == 99 ? "\r" : "s", 32);
    chords += Record(i, "C", 16);
  }
  ReadLinkedLyricsFile(dir.Write("song.ttl", lyrics));
  EXPECT_EQ(Lyrics().SyllableCount, 4097);
  EXPECT_EQ(Lyrics().SyllableMs[4096], 4096);
  ReadLinkedChordsFile(dir.Write("song.tcl", chords));
  EXPECT_EQ(Chords().ChordCount, kMaxChords);
  EXPECT_EQ(Chords().ChordTime[size_t(kMaxChords) + 1], kChordEndTime);
}

}  // namespace
}  // namespace tb
