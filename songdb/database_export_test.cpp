// The database export file for other devices.
#include <filesystem>

#include "core/named_paths.h"

#include "core/md5_digest.h"
#include "songdb/database_export.h"
#include "songdb/song_settings_export.h"
#include "songdb/test_support.h"

namespace tb {
namespace {

// Cuts the exported text at each CR LF and each line at "|". Text after the last CR LF is not
// returned as a line; the check on start catches it instead. "a|b\r\n" gives one line of two
// fields and start ends at 5, the size of the text.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::vector<std::string> fields;
    const std::string line = text.substr(start, end - start);
    size_t from = 0;
    for (size_t at; (at = line.find('|', from)) != std::string::npos; from = at + 1) fields.push_back(line.substr(from, at - from));
    // The rest after the last separator counts as a field even when it is empty, so 18 separators
    // make 19 fields.
    fields.push_back(line.substr(from));
    lines.push_back(fields);
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

class DatabaseExportTest : public testing::SongDbTest {
 protected:
  // values is one parenthesised row in the order of the columns below. It goes into the SQL as it
  // stands, so texts bring their own quotes. The result is the highest ID in the table.
  int64_t Add(const std::string& values) {
    auto db = Open();
    db->Execute("INSERT INTO Songs (SongList, Title, File, Type, Tempo, TempoP, ChOff, TrackVol, Karaoke, Media, TextFile) VALUES " +
                values);
    return db->Scalar("SELECT max(ID) FROM Songs").AsLong();
  }
  // ExportSongDatabase takes the target folder by non-const reference, so it needs a variable of
  // its own here.
  std::string Export(bool mobile, std::vector<std::string>* skipped = nullptr) {
    std::string folder = target.path() + "/";
    return ExportSongDatabase(Working(), "|", out.Path("songs.dbex"), folder, mobile, skipped);
  }
  // The export file goes to out, not to target, so the entries of target are the copied files
  // alone.
  testing::TempFolder songs{"tb_export_songs"}, target{"tb_export_target"}, out{"tb_export_out"};
};

TEST_F(DatabaseExportTest, EmptyTableWritesNothing) {
  EXPECT_EQ(Export(false), "");
  EXPECT_FALSE(std::filesystem::exists(out.Path("songs.dbex")));
}

TEST_F(DatabaseExportTest, NineteenFieldsPerExistingSong) {
  // The title carries a star, a quote and the separator itself, and field 1 must come out as
  // "Title". The volumes start with 64 FF 5A: 100 stays, channel 2 becomes 0 because ChOff names
  // it, 5A is 90, and the other FF bytes leave empty entries.
  const std::string mid = songs.Write("a/Song.mid", "MThd");
  songs.Write("a/pic.JPG", "jpg");
  Add("(5, '*Ti|tle\"*', '" + mid + "', 'MID', 100, 110, '2', X'64FF5AFFFFFFFFFFFFFFFFFFFFFFFFFF', 'k', '" +
      songs.Path("a/pic.JPG") + "', '/t/notes.txt')");
  // Four rows go in and three lines come out: this one names a file that does not exist.
  Add("(1, 'Gone', '/no/such.mid', 'MID', 100, 100, '', NULL, '', '', '')");
  const std::string wav = songs.Write("b/Song.wav", "RIFF");
  // The two-letter type comes out padded to three characters, "WA ", and the tempo 87.9 loses its
  // fraction without rounding: "87".
  Add("(2, 'Wave', '" + wav + "', 'wa', NULL, 87.9, '', NULL, '', '', '')");
  // Same file name as the first song but other contents, so the checks can tell whether one copy
  // overwrote the other.
  const std::string zero = songs.Write("c/Song.mid", "MThd2");
  Add("(3, 'Zero', '" + zero + "', 'MID', 0, 90, '', NULL, '', '', '')");

  ASSERT_EQ(Export(false), out.Path("songs.dbex"));
  const auto lines = Lines(out.Read("songs.dbex"));
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 19u);
  const std::string folder = std::filesystem::path(target.path()).filename().string();
  const auto& m = lines[0];
  EXPECT_EQ(m[0], "5");
  EXPECT_EQ(m[1], "Title");
  EXPECT_EQ(m[4], folder + "\\Song.mid");
  EXPECT_EQ(m[5], "Y");
  EXPECT_EQ(m[6], "MID");
  EXPECT_EQ(m[8], "110");
  EXPECT_EQ(m[11], "100,0,90,,,,,,,,,,,,,");
  EXPECT_EQ(m[18], folder + "\\pic.JPG");
  EXPECT_EQ(target.Read("pic.JPG"), "jpg");
  const auto& w = lines[1];
  EXPECT_EQ(w[6], "WA ");
  EXPECT_EQ(w[7], "1");
  EXPECT_EQ(w[8], "87");
  EXPECT_EQ(w[11], "");
  // A song of the same file name from another folder gets a copy of its own.
  EXPECT_EQ(w[4], folder + "\\Song.wav");
  // The digest is taken of the folder with its closing slash, and its first 8 digits stand between
  // the name and the extension.
  const std::string own = "Song_" + MD5HexString(songs.path() + "/c/").substr(0, 8) + ".mid";
  EXPECT_EQ(lines[2][4], folder + "\\" + own);
  EXPECT_EQ(target.Read(own), "MThd2");
  EXPECT_EQ(target.Read("Song.mid"), "MThd");
  // A MIDI song without a tempo of its own plays at 100 %.
  EXPECT_EQ(lines[2][8], "100");
}

// All three rows name one song file. The linked text is not created here, yet its line must name
// it, and list numbers are padded to two digits: 5 gives "list05". The row whose list is NULL goes
// to skipped.
TEST_F(DatabaseExportTest, MobileFormNamesListFoldersAndABadRowIsSkipped) {
  const std::string mid = songs.Write("Song.mid", "MThd");
  Add("(5, 'T', '" + mid + "', 'MID', 120, 120, '', NULL, '', '', '/x/lyrics.txt')");
  Add("(NULL, 'No list', '" + mid + "', 'MID', 120, 120, '', NULL, '', '', '')");
  Add("(7, 'U', '" + mid + "', 'KAR', 120, 120, '', NULL, '', '', '')");
  std::vector<std::string> skipped;
  ASSERT_EQ(Export(true, &skipped), out.Path("songs.dbex"));
  const auto lines = Lines(out.Read("songs.dbex"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][4], "list05\\Song.mid");
  EXPECT_EQ(lines[0][18], "list99\\lyrics.txt");
  EXPECT_EQ(lines[1][4], "list07\\Song.mid");
  EXPECT_EQ(skipped.size(), 1u);
  EXPECT_EQ(target.EntryCount(), 0u) << "the mobile form copies nothing";
}

TEST_F(DatabaseExportTest, OtherDevicesReadTheFilesAsTheyAreLaidOut) {
  const std::string mid = songs.Write("Song.mid", "MThd");
  Add("(5, 'T|x', '" + mid + "', 'MID', 120, 120, '10', NULL, '', '', '')");
  Add("(6, 'Wave', '" + songs.Write("w.wav", "RIFF") + "', 'WAV', NULL, 100, '', NULL, '', '', '')");
  Add("(7, 'Plain', '" + songs.Write("p.mid", "MThd") + "', 'MID', 120, 120, '', NULL, '', '', '')");
  ASSERT_FALSE(Export(true).empty());
  // Python's csv module with "|" finds 19 fields in every line.
  const std::string csv = "/usr/bin/python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline='', "
                          "encoding='cp1252'), delimiter='|')); sys.exit(0 if len(rows)==3 and all(len(r)==19 for r in rows) "
                          "and rows[0][1]=='Tx' else 1)\" '" + out.Path("songs.dbex") + "'";
  // The command ends with 0 only when all conditions hold, so a machine without this Python fails
  // the test too.
  EXPECT_EQ(std::system(csv.c_str()), 0);

  auto db = Open();
  // The wave song has no switched-off channel, so the volume gives it a setting to export.
  // Song.mid already has one: its channel 10 is off.
  db->Execute("UPDATE Songs SET Volume = 80 WHERE Title = 'Wave'");
  EXPECT_EQ(ExportSongDatabaseLinked(*db, {}), 2);  // the plain MIDI song keeps no file
  const std::string full = Paths().TempFolderPath + "/Song.mid_05.tls", older = Paths().TempFolderPath + "/compat/Song.mid_05.tls";
  ASSERT_TRUE(std::filesystem::exists(full));
  EXPECT_EQ(std::filesystem::file_size(full), 6360u);
  EXPECT_EQ(std::filesystem::file_size(older), 2120u);
  EXPECT_TRUE(std::filesystem::exists(Paths().TempFolderPath + "/w.wav_06.tls"));
  std::array<SongListConfigEntry, 40> lists;
  lists[0] = {"First list", true, false};
  // At 70 characters the name is longer than the 64 bytes of its field and must be cut there. A
  // true flag is read back as -1, a false one as 0.
  lists[1] = {std::string(70, 'n'), false, true};
  const std::string cfg = SaveSongListsConfig(lists);
  // struct: channel 10 switched off in the volumes at byte 12; the lists' records of 72 bytes.
  const std::string check =
      "/usr/bin/python3 -c \"import struct,sys; t=open(sys.argv[1],'rb').read(); c=open(sys.argv[2],'rb').read(); "
      "v=struct.unpack_from('<3B16B',t,0); r=[struct.unpack_from('<64s2h4x',c,72*n) for n in range(40)]; "
      "sys.exit(0 if len(t)==6360 and v[3+9]==0 and v[3]==100 and len(c)==2880 and r[0][0].rstrip()==b'First list' and "
      "r[0][1:]==(-1,0) and r[1][0]==b'n'*64 and r[1][1:]==(0,-1) else 1)\" '" + full + "' '" + cfg + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST(ChannelListsTest, CodesAndSwitchedOffChannels) {
  // The length 4 is given because the text holds a zero byte, where a plain literal would end.
  // Code 1 becomes 0 and 128 becomes 127, while 0 and 255 stay as they are.
  EXPECT_EQ(ChannelFieldToList(std::string("\x01\x00\xFF\x80", 4), true), "0,0,255,127");
  EXPECT_EQ(ChannelFieldToList("", false), "");
  // The order of the channels does not matter: "3,1" clears the first and the third entry.
  EXPECT_EQ(ZeroChannelsOff("1,2,3", "3,1"), "0,2,0");
  EXPECT_EQ(ZeroChannelsOff("1,2,3", ""), "1,2,3");
}

}  // namespace
}  // namespace tb
