/*
 * Checks the quick edit functions, first the plain text conversions and then the database ones on
 * a small song database. The fixture stores two songs with one locator row each, so a statement
 * that reaches too far shows up in song 8. Results are mostly read back with the Sqlite3 helper
 * rather than through the code under test, which keeps an error in loading from hiding one in
 * saving.
 */
#include "songdb/quick_edit_record.h"

#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"

namespace tb {
namespace {

using testing::Sqlite3;

class QuickEditRecordTest : public testing::SongDbTest {
 protected:
  // Song 7 fills most of the edited columns but leaves Extra1 out, which gives the "no key" case.
  // Its marks text 'Y,X' holds the older first letter and an unknown mark, so a save has something
  // to normalise.
  QuickEditRecordTest() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, File, Type, Karaoke, Extra3, Media, TextFile, "
        "Tempo) VALUES (7, 3, 'My Way', 'Sinatra', 'Anka', '/s/my way.mid', 'MID', 'Y,X', 'swing', '/s/a.pdf', "
        "'/s/a.txt', 96);"
        "INSERT INTO Locatori (ID_SONG, Loc1) VALUES (7, 480);"
        "INSERT INTO Songs (ID, Title) VALUES (8, 'Other');"
        "INSERT INTO Locatori (ID_SONG, Loc1) VALUES (8, 960);");
  }
};

TEST(SongMarks, ReadAndWrittenAsTheThreeMarksInOrder) {
  struct Case {
    const char* stored;
    SongMarks marks;
    const char* saved;
  } cases[] = {
      {"", {}, ""},
      {"Y", {true, false, false}, "K"},
      {"K,F,+", {true, true, true}, "K,F,+"},
      {"+,F", {false, true, true}, "F,+"},
      {"XK", {false, false, false}, ""},  // K counts only first
      {"K;F;Z", {true, true, false}, "K,F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSongMarks(c.stored), c.marks) << c.stored;
    // Reading and writing back is not an identity: "Y" returns as "K", and "K;F;Z" loses its Z and
    // gets commas.
    EXPECT_EQ(SongMarksText(ReadSongMarks(c.stored)), c.saved) << c.stored;
  }
}

TEST(KeyTransposeValue, LeadingNumberWithinAnOctaveRoundedHalfToEven) {
  // Covers no number at all, leading blanks and signs, both limits, and halves on either side of
  // an even number: 2.5 goes down to 2, 3.5 up to 4.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"", 0},   {"abc", 0}, {"5", 5},    {" -3x", -3}, {"20", 12},  {"-99", -12},
               {"+4", 4}, {"2.5", 2}, {"3.5", 4},  {"-0.5", 0},  {"12.4", 12}};
  for (const Case& c : cases) EXPECT_EQ(KeyTransposeValue(c.text), c.value) << c.text;
}

TEST(TextLinkAccepted, OnlyATxtIsBoundedBelow65535Bytes) {
  // 65534 is the largest size a TXT may have; 65535 is already refused.
  EXPECT_TRUE(TextLinkAccepted("/t/a.txt", 65534));
  EXPECT_FALSE(TextLinkAccepted("/t/a.TXT", 65535));
  EXPECT_FALSE(TextLinkAccepted("/t/a.txt", 65536));
  EXPECT_TRUE(TextLinkAccepted("/t/a.rtf", 10'000'000));
}

TEST_F(QuickEditRecordTest, LoadsTheRowAndSavesItBackWithApostrophesOnlyWhereTheyBelong) {
  std::optional<QuickEditRecord> r = LoadSongRecord(*Open(), 7);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Title, "My Way");
  EXPECT_EQ(r->Interpreter, "Sinatra");
  EXPECT_EQ(r->SongList, 3);
  EXPECT_EQ(r->Key, "");  // no key stored
  EXPECT_EQ(r->Marks, (SongMarks{true, false, false}));
  EXPECT_EQ(r->TextFile, "/s/a.txt");
  // An ID without a row gives an empty optional, not a blank record.
  EXPECT_FALSE(LoadSongRecord(*Open(), 99));

  r->Title = "It's my way";
  r->Genre = "rock'n'roll";
  r->Key = "A'm";
  r->SongList = 0;
  r->Marks.Favourite = true;
  r->Media.clear();
  // The changed path must not reach the row yet, since the first save passes fileChosen as false.
  r->File = "/elsewhere.mid";
  EXPECT_TRUE(SaveQuickEditRecord(*Open(), 7, *r, false));
  // Tempo stays 96 because the save does not name that column. The title keeps its apostrophe
  // while genre and key lose theirs, and 'Y,X' with Favourite switched on becomes K,F.
  EXPECT_EQ(Sqlite3(Working(), "SELECT Title, Extra3, CAST(Extra1 AS TEXT), SongList, Karaoke, Media, File, Tempo "
                               "FROM Songs WHERE ID = 7"),
            "It's my way|rocknroll|Am|0|K,F||/s/my way.mid|96");
  EXPECT_EQ(LoadSongRecord(*Open(), 7)->Key, "Am");

  EXPECT_TRUE(SaveQuickEditRecord(*Open(), 7, *r, true));
  EXPECT_EQ(Sqlite3(Working(), "SELECT File FROM Songs WHERE ID = 7"), "/elsewhere.mid");
  // The save only updates, so an unknown ID gives false and must not create a row; the count below
  // confirms it.
  EXPECT_FALSE(SaveQuickEditRecord(*Open(), 99, *r, true));
  EXPECT_EQ(SongCount(), 2);
}

// A row as the import writes it: only what it knew, the rest NULL. Every NULL reads as "not
// stored", so the window keeps its own text there.
TEST_F(QuickEditRecordTest, NullColumnsReadAsNotStored) {
  Open()->ExecuteScript(
      "INSERT INTO Songs (ID, Title, File, Author, Interpreter, SongList, Karaoke, Extra1, Extra3, Media, TextFile) "
      "VALUES (9, 'Imported', '/s/i.mp3', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  const std::optional<QuickEditRecord> r = LoadSongRecord(*Open(), 9);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Title, "Imported");
  EXPECT_EQ(r->File, "/s/i.mp3");
  EXPECT_EQ(r->Author + r->Interpreter + r->Key + r->Genre + r->Media + r->TextFile, "");
  // A NULL list reads as 0, the value for no list.
  EXPECT_EQ(r->SongList, 0);
  EXPECT_EQ(r->Marks, SongMarks{});
}

TEST_F(QuickEditRecordTest, AFailedSaveKeepsNoneOfItsColumns) {
  // Media is the eighth of the nine columns written, so seven updates have already succeeded when
  // the trigger fires. RAISE(ABORT) undoes only its own statement; the earlier columns go back
  // only through the savepoint's rollback.
  Open()->ExecuteScript(
      "CREATE TRIGGER no_media BEFORE UPDATE OF Media ON Songs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  QuickEditRecord r = *LoadSongRecord(*Open(), 7);
  r.Title = "Changed";
  r.Interpreter = "Changed";
  // The connection is held in a variable so that the check after the throw asks the same one
  // whether a transaction is still open.
  auto db = Open();
  EXPECT_THROW(SaveQuickEditRecord(*db, 7, r, false), dao::DaoError);
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Sqlite3(Working(), "SELECT Title, Interpreter FROM Songs WHERE ID = 7"), "My Way|Sinatra");
}

TEST_F(QuickEditRecordTest, DeleteTakesTheRowAndItsLocatorsAndNothingElse) {
  DeleteSongRecord(*Open(), 7);
  // Song 8 and its locator of 960 must survive both deletes.
  EXPECT_EQ(Sqlite3(Working(), "SELECT ID FROM Songs; SELECT ID_SONG, Loc1 FROM Locatori"), "8\n8|960");
}

TEST_F(QuickEditRecordTest, DuplicateCopiesSettingsAndLocatorsIntoTheChosenList) {
  const int64_t copy = DuplicateSongRecord(*Open(), 7, 12);
  // IDs 7 and 8 are taken, so a new row has to come out above them.
  ASSERT_GT(copy, 8);
  // The marks are copied as stored, 'Y,X', because duplication never passes through SongMarks.
  // Tempo shows that columns outside the quick edit are copied too.
  EXPECT_EQ(Sqlite3(Working(), "SELECT SongList, Title, File, Tempo, Karaoke FROM Songs WHERE ID = " +
                                   std::to_string(copy) + "; SELECT Loc1 FROM Locatori WHERE ID_SONG = " +
                                   std::to_string(copy)),
            "12|My Way|/s/my way.mid|96|Y,X\n480");
  // No list chosen: the copy stays in the song's own list.
  const int64_t same = DuplicateSongRecord(*Open(), 7, 0);
  EXPECT_EQ(Sqlite3(Working(), "SELECT SongList FROM Songs WHERE ID = " + std::to_string(same)), "3");
  EXPECT_EQ(DuplicateSongRecord(*Open(), 99, 1), 0);
  // Two originals and two copies; the attempt on ID 99 added nothing.
  EXPECT_EQ(SongCount(), 4);
}

}  // namespace
}  // namespace tb
