/*
 * Runs the reread on real files in a temporary folder: a MIDI file with tags and lyrics, one with
 * hardly anything, a text file and a path that does not exist. Row joins the fields of a record
 * into one text, so each check also shows which fields were left alone.
 */
#include "songdb/file_info_reread.h"

#include "settings/display_tables.h"
#include "songdb/database_grid.h"
#include "songdb/midi_fixtures.h"
#include "songdb/test_support.h"
#include "testing/temp_folder.h"

namespace tb::dbw {
namespace {

class FileInfoReread : public testing::GridToolTest {
 protected:
  FileInfoReread() {
    tb::InitKeySignatureNames();
    // The tempo is in microseconds per quarter note: 461538 is about 130 beats a minute against
    // the 90 stored, so a tempo wrongly taken from the file would show. The key of one sharp,
    // major, is the expected "G   ".
    const std::string tagged = songs.Write(
        "tagged.mid", testing::Smf({testing::Meta(3, "New Title") + testing::Tempo(461538) + testing::Key(1, 0) +
                                    testing::Meta(0x4B, "\x02New Band") + testing::Lyrics() + testing::Note()}));
    const std::string bare = songs.Write("bare.mid", testing::Smf({testing::Tempo(500000) + testing::Note()}));
    const std::string words = songs.Write("words.txt", "la la");
    auto db = Open();
    db->Execute("INSERT INTO Songs (ID, SongList, Title, Interpreter, File, Type, Tempo, Extra1, Karaoke) VALUES "
                "(1, 1, 'Old', 'Old Band', ?1, 'MID', 90, 'C   ', 'K,F'),"
                "(2, 1, 'Bare', 'Keep', ?2, 'MID', 90, 'D   ', 'K,+'),"
                "(3, 1, 'Words', '', ?3, 'TXT', 0, '', ''),"
                "(4, 1, 'Gone', 'X', '/gone/x.mid', 'MID', 90, '', 'K')",
                {dao::Value(tagged), dao::Value(bare), dao::Value(words)});
    grid.RefreshList("");
  }
  std::string Row(int id) {
    // Joining with a NULL makes the whole text NULL in SQL, hence the ifnull around the two last
    // fields.
    return Open()->Scalar("SELECT Title || '|' || Interpreter || '|' || Tempo || '|' || ifnull(Extra1, '') || '|' || "
                          "ifnull(Karaoke, '') FROM Songs WHERE ID = ?1", {dao::Value(int64_t{id})}).AsText();
  }
  tb::testing::TempFolder songs{"tb_reread"};
};

TEST_F(FileInfoReread, CompletesTheChosenRecordsFromTheirFiles) {
  // Answer 3 is Cancel, after which the records and the selection must both stay, so the next run
  // can use the same list.
  box.answer = 3;
  grid.State().SelectionList = "1,2,3,4,";
  CHECK_FILE(grid, nullptr);
  EXPECT_EQ(Row(1), "Old|Old Band|90|C   |K,F");
  EXPECT_EQ(grid.State().SelectionList, "1,2,3,4,");

  box.answer = 1;
  CHECK_FILE(grid, nullptr);
  // A MIDI file never changes the tempo; a value the file lacks keeps the record's; the
  // karaoke mark follows the file, the MP3+ mark goes.
  EXPECT_EQ(Row(1), "New Title|New Band|90|G   |K,F");
  EXPECT_EQ(Row(2), "Bare|Keep|90|D   |");
  EXPECT_EQ(Row(3), "Words||0||K");
  // With the file gone the texts and the tempo stay, but the karaoke mark is cleared.
  EXPECT_EQ(Row(4), "Gone|X|90||");
  EXPECT_TRUE(grid.State().SelectionList.empty());
}

TEST_F(FileInfoReread, SecondAnswerKeepsTitlesAndNoSelectionMeansTheCurrentRow) {
  // Both records now hold the same artist, so an update that went by this text and not by the
  // record would change record 2 as well.
  Open()->Execute("UPDATE Songs SET Interpreter = 'Old Band' WHERE ID = 2");
  // No list is set, so the tool falls back on the current row; it is looked up by ID because the
  // order of the rows is not taken for granted.
  for (int r = 1; r < grid.Model().Rows(); ++r) {
    if (grid.Model().TextMatrix(r, kColId) == "1") grid.Model().SetRow(r);
  }
  box.answer = 2;
  CHECK_FILE(grid, nullptr);
  EXPECT_EQ(Row(1), "Old|New Band|90|G   |K,F");
  EXPECT_EQ(Row(2), "Bare|Old Band|90|D   |K,+");
}

}  // namespace
}  // namespace tb::dbw
