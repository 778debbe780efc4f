/*
 * Checks against a small songs database that counting, deletion and renaming match whole paths
 * only, and that name cleaning drops just the reserved characters.
 */
#include "songdb/song_record_maintenance.h"

#include "songdb/test_support.h"

namespace tb {
namespace {

class SongRecordMaintenance : public testing::SongDbTest {
 protected:
  SongRecordMaintenance() {
    // Songs 1 and 2 share a path, 4 differs from it only in case, and 3 has a locator that must
    // outlive their deletion. The doubled '' is SQL for one apostrophe.
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, Title, File) VALUES (1, 'a', '/m/Don''t stop.mid'), (2, 'b', '/m/Don''t stop.mid'),"
        "(3, 'c', '/m/other.mid'), (4, 'd', '/m/DON''T STOP.mid');"
        "INSERT INTO Locatori (ID_SONG) VALUES (1), (2), (3);");
  }
  int64_t Count(const std::string& sql) { return Open()->Scalar(sql).AsLong(); }
};

TEST_F(SongRecordMaintenance, RecordsOfAFileAreCountedDeletedAndMovedByTheWholePath) {
  const std::string path = "/m/Don't stop.mid";
  EXPECT_EQ(DeleteSongByFile(path, false), 2) << "another spelling is another file";
  EXPECT_EQ(DeleteSongByFile("/m/none.mid", true), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Songs"), 4);

  // The apostrophe would end a quoted SQL literal, so paths have to be bound as values.
  RenameSongFile("/m/other.mid", "/n/it's new.mid");
  EXPECT_EQ(DeleteSongByFile("/n/it's new.mid", false), 1);
  EXPECT_EQ(DeleteSongByFile("/m/other.mid", false), 0);

  EXPECT_EQ(DeleteSongByFile(path, true), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM Songs WHERE ID IN (1, 2)"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Locatori WHERE ID_SONG IN (1, 2)"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Locatori WHERE ID_SONG = 3"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM Songs WHERE ID = 4"), 1);
}

TEST(RemoveInvalidFileNameChars, DropsTheNineCharactersAndKeepsTheRest) {
  EXPECT_EQ(RemoveInvalidFileNameChars("AC/DC: Back?"), "ACDC Back");
  EXPECT_EQ(RemoveInvalidFileNameChars("a\\b*c\"d<e>f|g"), "abcdefg");
  // Each accented letter is more than one byte in UTF-8 and must come through whole.
  EXPECT_EQ(RemoveInvalidFileNameChars("Été 'live'"), "Été 'live'");
}

}  // namespace
}  // namespace tb
