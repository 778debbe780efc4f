#include "songdb/song_tables.h"

#include "core/file_helpers.h"
#include "songdb/test_support.h"

namespace tb {
namespace {

using testing::SongDbTest;
using SongTables = SongDbTest;

TEST_F(SongTables, ShippedDatabaseHasTheTablesAndDefaults) {
  EXPECT_TRUE(FileExists(TemplateDatabasePath()));
  EXPECT_EQ(Columns().size(), 46u);
  EXPECT_EQ(Columns().front(), "ID");
  EXPECT_EQ(Columns().back(), "SEL");
  auto db = Open();
  dao::TableDef songs = db->TableDefs("Songs");
  EXPECT_EQ(songs.Field("Ordine").Type, dao::kDouble);
  EXPECT_EQ(songs.Field("Karaoke").Size, 16);

  const int64_t id = AddSong("été");
  dao::Recordset rs = db->OpenRecordset("SELECT * FROM Songs WHERE ID = ?1", {dao::Value(id)});
  EXPECT_EQ(rs.Fields("Volume").AsLong(), 100);
  EXPECT_EQ(rs.Fields("Karaoke").AsText(), "");
  EXPECT_EQ(rs.Fields("MD5").AsText(), std::string(32, '0'));
  EXPECT_EQ(rs.Fields("DrumEX2"), dao::Value::Blob(std::string(32, '\xff')));
  EXPECT_EQ(rs.Fields("TrackVol"), dao::Value::Blob(std::string(16, '\xff')));
  EXPECT_EQ(KeyText(rs.Fields("Extra1")), "-");
  EXPECT_FALSE(rs.Fields("Locators").AsBool());

  EXPECT_EQ(db->Scalar("SELECT Nome FROM SongList WHERE ID = 40").AsText(), "SongList 40");
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM SongList").AsLong(), 40);
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM SAMPLES WHERE Vol = 100 AND Perc = ''").AsLong(), 100);
}

TEST_F(SongTables, TitlesStoreAndFindWhateverTheyHold) {
  const std::vector<std::string> titles = {"l'été \"live\"", "100% rock'n'roll", std::string("a\0b", 3),
                                           "Кино", "夜曲"};
  for (const std::string& t : titles) AddSong(t);
  auto db = Open();
  EXPECT_EQ(db->Scalar("SELECT Title FROM Songs WHERE Title = ?1", {dao::Value("L'ÉTÉ \"LIVE\"")}).AsText(),
            titles[0]);
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE Title LIKE ?1 ESCAPE '\\'",
                       {dao::Value("100\\%%")}).AsLong(), 1);
  for (const std::string& t : titles) {
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE Title = ?1", {dao::Value(t)}).AsLong(), 1) << t;
  }
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs WHERE Title = 'КИНО'").AsLong(), 1);
}

TEST(ChannelCodeStrings, ShortOrMissingValuesReadAsNotStored) {
  EXPECT_EQ(ChannelCodes(dao::Value(), 4), std::string(4, '\xff'));
  EXPECT_EQ(ChannelCodes(dao::Value::Blob("\x51\x01"), 4), std::string("\x51\x01\xff\xff", 4));
  EXPECT_EQ(ChannelCodes(dao::Value::Blob(std::string(20, 'A')), 16), std::string(16, 'A'));
  EXPECT_EQ(ChannelCodes(dao::Value("ÿQ"), 3), std::string("\xffQ\xff", 3));  // text: code per character
  EXPECT_EQ(KeyText(dao::Value::Blob("C#m ")), "C#m ");
  EXPECT_EQ(KeyText(dao::Value(std::string("ÿÿÿÿ"))), "-");
}

TEST_F(SongTables, DatabasePathAndMissingFileMessage) {
  EXPECT_EQ(GetDatabasePath(false), program.path() + "/Database/TB6.tb6pro");
  EXPECT_TRUE(box.calls.empty());
  std::filesystem::remove(Working());
  GetDatabasePath(true);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(GetDatabasePath(false), Working());
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Database not found please reinstall tamboro.");
  EXPECT_EQ(box.calls[0].title, "Error!");
}

TEST_F(SongTables, SamplesTableResetAndPadClear) {
  auto db = Open();
  db->Execute("UPDATE SAMPLES SET Perc = 'x.wav', Vol = 50");
  ResetSamplesTable(3, 4);
  EXPECT_EQ(db->Scalar("SELECT Perc || Vol FROM SAMPLES WHERE Bank = 3 AND Chan = 4").AsText(), "50");
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM SAMPLES WHERE Perc = 'x.wav'").AsLong(), 99);
  ResetSamplesTable(-1, 5);
  dao::Recordset bank = db->OpenRecordset("SELECT * FROM SAMPLES WHERE BANK = 4");
  ASSERT_EQ(bank.RecordCount(), 10);
  for (int pad = 1; !bank.Eof(); bank.MoveNext(), ++pad) {
    EXPECT_EQ(bank.Fields("Chan").AsLong(), pad);
    EXPECT_EQ(bank.Fields("Vol").AsLong(), 100);
    EXPECT_EQ(bank.Fields("Perc").AsText(), "");
  }
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM SAMPLES").AsLong(), 100);
}

TEST(FolderDigest, FolderCaseAndBareNames) {
  EXPECT_EQ(FolderPathMD5("/Music/ÉTÉ/a.mp3", false), FolderPathMD5("/music/été/b.mp3", false));
  EXPECT_NE(FolderPathMD5("/Music/x/a.mp3", true), FolderPathMD5("/music/x/a.mp3", true));
  EXPECT_EQ(FolderPathMD5("song.mp3", false), "D41D8CD98F00B204E9800998ECF8427E");  // MD5 of ""
}

}  // namespace
}  // namespace tb
