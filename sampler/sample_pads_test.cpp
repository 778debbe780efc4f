/*
 * Runs the load and save code against a database file and looks at the table through the sqlite3
 * command-line tool, so that a mistake common to loading and saving still shows. The fixture's
 * Working() gives both sides the path of the file. The last test covers pad kinds and needs no
 * database.
 */
#include "sampler/sample_pads.h"

#include <cstdio>
#include <filesystem>

#include "songdb/test_support.h"

namespace tb {
namespace {

using SamplePadBanks = testing::SongDbTest;

// What the sqlite3 tool reads of a bank: "Chan|Vol|Perc" lines in channel order.
std::string BankAsSqliteReadsIt(const std::string& db, int bank) {
  const std::string cmd = "sqlite3 '" + db + "' \"SELECT Chan, Vol, Perc FROM SAMPLES WHERE Bank = " +
                          std::to_string(bank) + " ORDER BY Chan\"";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    // A row longer than the buffer arrives in pieces, which the appending joins again.
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

// The SQL stands in shell double quotes so that its own single-quoted strings pass through. A
// failed ASSERT leaves this helper, not the calling test.
void Sqlite(const std::string& db, const std::string& sql) {
  ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"" + sql + "\"").c_str()), 0) << sql;
}

TEST_F(SamplePadBanks, ABankRoundTripsThroughTheTableWithItsLoopCodes) {
  auto& pads = SamplePads();
  // Both ends of the loop code: 0 + 101 is stored as 101 and 100 + 101 as 201. The apostrophe in
  // the path shows that it is bound as a value and not pasted into the SQL.
  pads[1] = {0, "/pads/l'été.mp3", true};
  pads[2] = {100, "/pads/horn.wav", true};
  pads[3] = {100, "/pads/text.txt", false};
  pads[10] = {37, "/pads/zero.jpg", false};
  for (uint8_t pad : {1, 2, 3, 10}) ASSERT_TRUE(SaveSamplePad(3, pad));
  // Rows 4 to 9 were not saved here: they are the fixture's own rows, at volume 100 and without a
  // path.
  EXPECT_EQ(BankAsSqliteReadsIt(Working(), 3),
            "1|101|/pads/l'été.mp3\n2|201|/pads/horn.wav\n3|100|/pads/text.txt\n"
            "4|100|\n5|100|\n6|100|\n7|100|\n8|100|\n9|100|\n10|37|/pads/zero.jpg\n");
  const auto saved = pads;
  pads = {};
  ASSERT_TRUE(LoadSampleBank(3));
  EXPECT_EQ(SamplePads(), saved);
  // Other banks stay untouched.
  EXPECT_EQ(BankAsSqliteReadsIt(Working(), 4).find('/'), std::string::npos);
}

// Rows that another program reordered or lost: each row goes to the pad its Chan names, a
// missing one is an empty pad, and saving that pad makes its row again.
TEST_F(SamplePadBanks, RowsAreFoundByTheirChannelAndAMissingOneIsMadeOnSave) {
  // Row 1 is deleted and inserted again to change its place among the rows. Its 150 must load as
  // looped with volume 49; the 100 of row 9 is the highest value that is not looped.
  Sqlite(Working(), "DELETE FROM SAMPLES WHERE Bank = 2 AND Chan IN (1, 4); "
                    "INSERT INTO SAMPLES (Bank, Chan, Vol, Perc) VALUES (2, 1, 150, '/first.mp3'); "
                    "UPDATE SAMPLES SET Vol = 100, Perc = '/nine.mp3' WHERE Bank = 2 AND Chan = 9");
  // A stale pad, which loading a bank without row 4 has to clear.
  SamplePads()[4] = {20, "/old.mp3", true};
  ASSERT_TRUE(LoadSampleBank(2));
  EXPECT_EQ(SamplePads()[1], (SamplePad{49, "/first.mp3", true}));
  EXPECT_EQ(SamplePads()[9], (SamplePad{100, "/nine.mp3", false}));
  EXPECT_EQ(SamplePads()[4], SamplePad{});
  SamplePads()[4] = {55, "/four.wav", false};
  ASSERT_TRUE(SaveSamplePad(2, 4));
  EXPECT_NE(BankAsSqliteReadsIt(Working(), 2).find("4|55|/four.wav\n"), std::string::npos);
}

TEST_F(SamplePadBanks, AnUnreadableTableLeavesThePadsAsTheyWere) {
  SamplePads()[5] = {70, "/keep.mp3", false};
  const auto before = SamplePads();
  // Without the file the read fails, and the shared pads are assigned only after a complete read.
  std::filesystem::remove(Working());
  EXPECT_FALSE(LoadSampleBank(1));
  EXPECT_EQ(SamplePads(), before);
}

TEST(SamplePadKinds, TheLastThreeLettersTellTheKindAndShortPathsAreEmpty) {
  // "txt" has a kind but no file: the ending is looked at in three characters, while a file needs
  // four.
  struct Case { const char* path; PadKind kind; bool file; };
  for (const Case& c : {Case{"/a/b.txt", PadKind::Text, true}, Case{"/a/b.RTF", PadKind::Text, true},
                        Case{"c.Jpg", PadKind::Picture, true}, Case{"c.bmp", PadKind::Picture, true},
                        Case{"c.GIF", PadKind::Picture, true}, Case{"d.mp3", PadKind::Audio, true},
                        Case{"d.wav", PadKind::Audio, true}, Case{"", PadKind::Audio, false},
                        Case{"txt", PadKind::Text, false}, Case{"a.m", PadKind::Audio, false}}) {
    const SamplePad pad{100, c.path, false};
    EXPECT_EQ(PadKindOf(pad), c.kind) << c.path;
    EXPECT_EQ(PadHasFile(pad), c.file) << c.path;
  }
}

}  // namespace
}  // namespace tb
