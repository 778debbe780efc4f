// Classification, the readers, record insertion and the import run of chosen files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/folder_scans.h"
#include "core/file_helpers.h"
#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "platform/archive/archive.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"
#include "songdb/audio_file_info.h"
#include "songdb/chosen_files_import.h"
#include "songdb/import_events.h"
#include "songdb/midi_file_info.h"
#include "songdb/mp3_tags_read_ahead.h"
#include "songdb/song_file_classification.h"
#include "songdb/song_file_info.h"
#include "songdb/song_record_insertion.h"
#include "songdb/test_support.h"
#include "songdb/midi_fixtures.h"
#include "songdb/vpl_playlist.h"
#include "songdb/web_video_link.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;

using testing::Key;
using testing::Lyrics;
using testing::Meta;
using testing::Note;
using testing::Smf;
using testing::Tempo;

// The readers leave their result in one shared record, SongFileInfo(), which the insertion
// functions then read, so a test classifies a file first and adds its row afterwards. Reports of
// invalid and existing files gather in ImportReports() over the whole test, which is why later
// counts include earlier files.
class SongImportTest : public testing::SongDbTest {
 protected:
  SongImportTest() {
    // The names are filled in before any file is read, because the tests compare key texts such as
    // "E m ".
    InitKeySignatureNames();
    db = Open();
  }
  // The reference returned is to the shared record, not a copy: after the next Classify an earlier
  // `info` shows the newer file. The fixture's database is filled in when the caller set none, so
  // a duplicate check has something to ask.
  const SongFileInfoRecord& Classify(const std::string& path, bool external = false, ClassifyOptions o = {}) {
    if (!o.database) o.database = db.get();
    Check(path, external, o);
    return SongFileInfo();
  }
  // A column name cannot be a bound parameter, so it is pasted into the statement, while the ID is
  // bound.
  std::string Row(int64_t id, const std::string& column) {
    return db->Scalar("SELECT " + column + " FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText();
  }
  double Ordine(int64_t id) {
    return db->Scalar("SELECT Ordine FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsDouble();
  }
  // The metadata goes into the shell command as it stands, so a value with blanks needs its own
  // quotes, and the path must hold no apostrophe since it is put between single quotes. "-y" lets
  // a test write the same file again, and stdin comes from /dev/null so that ffmpeg never waits
  // for a key. False means that ffmpeg did not end with 0, hence the ASSERT_TRUE around the calls.
  bool Mp3(const std::string& path, const std::string& metadata) {
    return std::system(("ffmpeg -hide_banner -loglevel error -f lavfi -i sine=duration=0.2 -id3v2_version 3 " + metadata +
                        " -y '" + path + "' </dev/null")
                           .c_str()) == 0;
  }
  testing::TempFolder songs{"tb_import_songs"};
  // The test's main connection. Calling Open() again gives a second connection to the same
  // database, which some tests use to play another program's writes.
  std::shared_ptr<dao::Database> db;
};

// Both tracks carry a name, a key and a tempo so that "first" and "last" can be told apart. The
// tempo is 60,000,000 / 461538 = 130 from the first track, not the 120 of the second, and the key
// is E minor from the second, not the G major before it.
TEST_F(SongImportTest, MidiReaderTakesFirstTrackNameLastTagsLastKeyAndFirstTempo) {
  // The first byte of a 0x4B text picks the field: 2 the artist, 3 the author, 1 the genre. "(The)
  // Band" also shows that the brackets are dropped.
  const std::string path = songs.Write(
      "Autumn.mid", Smf({Meta(3, "SOFT KARAOKE") + Tempo(461538) + Key(1, 0) + Meta(0x4B, "\x02(The) Band") +
                             Meta(0x4B, "\x03Writer") + Meta(0x4B, "\x01Jazz") + Note(),
                         Meta(3, "My Way") + Key(1, 1) + Tempo(500000) + Note()}));
  const SongFileInfoRecord& info = Classify(path);
  EXPECT_EQ(info[E::kStatus], "ok");
  EXPECT_EQ(info[E::kType], "MID");
  EXPECT_EQ(info[E::kTitle], "SOFT KARAOKE");
  EXPECT_EQ(info[E::kInterpreter], "The Band");
  EXPECT_EQ(info[E::kAuthor], "Writer");
  EXPECT_EQ(info[E::kGenre], "Jazz");
  EXPECT_EQ(info[E::kTempo], "130");
  EXPECT_EQ(info.key, "E m ");
  EXPECT_EQ(info[E::kKaraoke], "N");
  // The junk title gives way to the file name when the row is written.
  const int64_t id = AddImportedSongRecord(*db, path, "Autumn.mid", {7, false, false, "3,10"});
  EXPECT_EQ(Row(id, "Title"), "Autumn");
  // The text in the options ends up in ChOff and the number before it in SongList. Everything else
  // in the row comes from the record the Classify above left.
  EXPECT_EQ(Row(id, "ChOff"), "3,10");
  EXPECT_EQ(Row(id, "SongList"), "7");
  EXPECT_EQ(Ordine(id), id * 10);
  EXPECT_EQ(Row(id, "TempoP"), "130");
  EXPECT_EQ(KeyText(db->Scalar("SELECT Extra1 FROM Songs WHERE ID = ?1", {dao::Value(id)})), "E m ");
  // Past the largest ID a new row's ID is not the next one: its order is set once the ID is
  // known, and a row whose order cannot be written then is not left behind.
  db->Execute("INSERT INTO Songs (ID, Title) VALUES (9223372036854775807, 'last')");
  // With the largest possible ID taken, SQLite picks a free one at random, so no order worked out
  // beforehand could match it.
  const int64_t late = AddImportedSongRecord(*db, path, "Autumn.mid", {7, false, false, ""});
  // The product is taken as a double because a random ID can be close to 2^63, where ID x 10 no
  // longer fits an int64_t.
  EXPECT_EQ(Ordine(late), double(late) * 10);
  // The trigger refuses the update that sets the order after the insert, so the insert itself has
  // already gone through when the error comes. The unchanged count below then shows that the new
  // row was taken back.
  db->ExecuteScript("CREATE TEMP TRIGGER no_order BEFORE UPDATE OF Ordine ON main.Songs BEGIN SELECT RAISE(ABORT, 'x'); END");
  const int64_t before = db->Scalar("SELECT count(*) FROM Songs").AsLong();
  EXPECT_THROW(AddImportedSongRecord(*db, path, "Autumn.mid", {7, false, false, ""}), dao::DaoError);
  EXPECT_EQ(db->Scalar("SELECT count(*) FROM Songs").AsLong(), before);
}

// The rows of one run skip the largest ID's query, but a row another connection added between
// two runs, or one this connection added by other means, still leaves every order ID x 10.
TEST_F(SongImportTest, RowsOfSuccessiveRunsKeepTheirOrder) {
  const std::string path = songs.Write("Autumn.mid", Smf({Meta(3, "Autumn") + Note()}));
  Classify(path);
  // One Classify serves all four rows, since adding a row reads the shared record and the file
  // does not change in between.
  const auto add = [&] { return AddImportedSongRecord(*db, path, "Autumn.mid", {7, false, false, ""}); };
  std::vector<int64_t> ids;
  db->Execute("BEGIN");
  ids.push_back(add());
  ids.push_back(add());
  db->Execute("COMMIT");
  // The second connection writes between the COMMIT and the next BEGIN, because SQLite allows one
  // writer at a time and would hold it off while this connection's transaction has rows pending.
  Open()->Execute("INSERT INTO Songs (Title, Ordine) VALUES ('other', 1)");
  db->Execute("BEGIN");
  ids.push_back(add());
  db->Execute("INSERT INTO Songs (Title, Ordine) VALUES ('same', 2)");
  ids.push_back(add());
  db->Execute("COMMIT");
  // Starting from ID n, the first run takes n and n+1, the other connection n+2, then come n+3,
  // the row 'same' at n+4 and the last one at n+5. An order guessed from the run's own previous
  // row would be wrong for n+3 and n+5.
  EXPECT_EQ(ids.back(), ids.front() + 5);
  for (const int64_t id : ids) EXPECT_EQ(Ordine(id), double(id) * 10) << id;
}

// A run's rows go several to an insert: each holds what it holds written alone (a missing tempo
// or author the table's default, in order, its order ID x 10), and a row that fails leaves those
// before it written and none after it.
TEST_F(SongImportTest, RowsOfARunHoldWhatEachHoldsWrittenAlone) {
  const std::string tagged = songs.Write("Tagged.mid", Smf({Meta(3, "Tagged") + Tempo(500000) + Meta(0x4B, "\x03Writer") + Note()}));
  const std::string bare = songs.Write("Bare.mid", Smf({Meta(3, "Bare") + Note()}));
  const std::string mp3 = songs.Path("Plain.mp3");
  ASSERT_TRUE(Mp3(mp3, "-metadata title=Plain"));
  std::vector<std::string> files;
  // The mix makes neighbouring rows differ in the values they have: files 0 to 4 are bare, tagged,
  // tagged, bare, mp3. Rows with and without author and tempo therefore have to share a run
  // without shifting each other's values.
  for (int i = 0; i < 37; ++i) files.push_back(i % 5 == 4 ? mp3 : i % 3 == 0 ? bare : tagged);
  const ImportRecordOptions options{3, false, false, "2"};
  // Turns the rows past an ID into texts that can be compared between the two ways of writing. ID
  // and Ordine are left out because they differ from pass to pass, so the order is checked here
  // against the row's own ID. A Null is spelled out to keep it apart from an empty text.
  const auto rowsAfter = [&](int64_t id) {
    std::vector<std::string> rows;
    for (dao::Recordset rs = db->OpenRecordset("SELECT * FROM Songs WHERE ID > ?1 ORDER BY ID", {dao::Value(id)}); !rs.Eof();
         rs.MoveNext()) {
      const int64_t rowId = rs.Fields("ID").AsLong();
      EXPECT_EQ(rs.Fields("Ordine").AsDouble(), double(rowId) * 10) << rowId;
      std::string row;
      for (int i = 0; i < rs.FieldCount(); ++i) {
        if (rs.FieldName(i) != "ID" && rs.FieldName(i) != "Ordine")
          row += rs.FieldName(i) + "=" + (rs.Fields(i).IsNull() ? "Null" : rs.Fields(i).AsText()) + ";";
      }
      rows.push_back(row);
    }
    return rows;
  };
  // max() over an empty table is Null, which happens right after the table is made anew, so it is
  // turned into 0.
  const auto largestId = [&] { return db->Scalar("SELECT ifnull(max(ID), 0) FROM Songs").AsLong(); };
  // As shipped, a table whose author and tempo have defaults of their own and which refuses
  // one title, and one whose IDs count on past a deleted last row (and refuses it too).
  for (const int table : {0, 1, 2}) {
    const bool defaults = table == 1;
    if (table == 2) {
      // AUTOINCREMENT remembers the largest ID ever given, so after the last row is deleted the
      // next ID is not max(ID) + 1.
      db->ExecuteScript("DROP TABLE Songs; CREATE TABLE Songs (ID INTEGER PRIMARY KEY AUTOINCREMENT, SongList INTEGER, "
                        "Title TEXT, Interpreter TEXT, Author TEXT, File TEXT, Type TEXT, Karaoke TEXT, Tempo INTEGER, "
                        "ChOff TEXT, TempoP INTEGER, Ordine DOUBLE, Extra1 BLOB, Extra2 INTEGER, Extra3 TEXT, CHECK (Title <> 'Bad'))");
    }
    if (defaults) {
      // Defaults that differ from Null show whether a missing value leaves its column out of the
      // insert: a Null written for a missing author would read back as Null instead of 'nobody'.
      db->ExecuteScript("DROP TABLE Songs; CREATE TABLE Songs (ID INTEGER PRIMARY KEY, SongList INTEGER, Title TEXT, "
                        "Interpreter TEXT, Author TEXT DEFAULT 'nobody', File TEXT, Type TEXT, Karaoke TEXT DEFAULT '', "
                        "Tempo INTEGER DEFAULT 99, ChOff TEXT, TempoP INTEGER, Ordine DOUBLE, Extra1 BLOB DEFAULT X'FF', "
                        "Extra2 INTEGER, Extra3 TEXT, CHECK (Title <> 'Bad'))");
    }
    const int64_t before = largestId();
    // First pass, one insert for each file, which gives the rows the batch is measured against.
    for (const std::string& path : files) {
      Classify(path);
      AddImportedSongRecord(*db, path, GetFileNameFromPath(path, true), options);
    }
    const std::vector<std::string> alone = rowsAfter(before);
    ASSERT_EQ(alone.size(), files.size());
    // The first file is the bare one, as 0 % 3 is 0, and has no author, so its column shows what
    // the table puts there by itself.
    EXPECT_NE(alone[0].find("Author=" + std::string(defaults ? "nobody" : "Null")), std::string::npos) << alone[0];
    // A row another connection added: the run's rows still get their order.
    Open()->Execute("INSERT INTO Songs (Title, Ordine) VALUES ('other', 1)");
    const int64_t between = largestId();
    // Say the other connection's row got ID 38. With it gone the largest stored ID is 37, yet the
    // next row gets 39, and its order must be 390 rather than 380.
    if (table == 2) Open()->Execute("DELETE FROM Songs WHERE ID = ?1", {dao::Value(between)});
    int64_t written = 0;
    db->Execute("BEGIN");
    ImportedSongRows rows(*db, written);
    for (const std::string& path : files) {
      // Add has to follow its own Classify directly, since the next one overwrites the shared
      // record while earlier rows may still be waiting to be written.
      Classify(path);
      rows.Add(path, GetFileNameFromPath(path, true), options);
    }
    // Rows can still be held back for a shared insert, so Flush comes before the COMMIT or the
    // last ones would miss the transaction.
    rows.Flush();
    db->Execute("COMMIT");
    EXPECT_EQ(rowsAfter(between), alone) << table;
    EXPECT_EQ(written, int64_t(files.size()));
  }

  // The failing row among rows of the same columns, in one insert with them.
  const std::string bad = songs.Write("Bad.mid", Smf({Meta(3, "Bad") + Tempo(500000) + Meta(0x4B, "\x03Writer") + Note()}));
  // The table is still the last one of the loop above, whose CHECK refuses the title 'Bad'.
  const int64_t before = largestId();
  int64_t written = 0;
  db->Execute("BEGIN");
  ImportedSongRows rows(*db, written);
  // The error may come from an Add or from the Flush, depending on when the rows are sent, so both
  // are inside the call that is expected to throw.
  const auto run = [&] {
    for (const std::string& path : {tagged, tagged, tagged, bad, tagged}) {
      Classify(path);
      rows.Add(path, GetFileNameFromPath(path, true), options);
    }
    rows.Flush();
  };
  EXPECT_THROW(run(), dao::DaoError);
  // The failed insert leaves the transaction open, and the commit keeps the three good rows. The
  // fifth file must not appear, although it is good by itself.
  db->Execute("COMMIT");
  EXPECT_EQ(written, 3);
  EXPECT_EQ(rowsAfter(before).size(), 3u);
}

// A karaoke file's information lines as track names: the first "@T" is the title, the second
// the artist, the others no names at all; a plain track name before them stays the title
// unless no one would take it.
TEST_F(SongImportTest, MidiReaderTakesTheKaraokeTitleLinesOfTrackNames) {
  // In the third case "Evening Song" is a plain name and stays the title, so the first "@T" is
  // used nowhere, but the second is still the artist. In the second case "Soft Karaoke" is a name
  // no one would take and gives way to the "@T" line. With no usable name at all, both fields stay
  // empty.
  const struct {
    std::vector<std::string> names;
    const char* title;
    const char* artist;
  } cases[] = {
      {{"@KMIDI KARAOKE FILE", "@TTwinkle, Twinkle, Little Star", "@TTraditional", "@LENGL"},
       "Twinkle, Twinkle, Little Star", "Traditional"},
      {{"Soft Karaoke", "@IMade here", "@TEvening Song"}, "Evening Song", ""},
      {{"Evening Song", "@TOther Title", "@TThe Testers"}, "Evening Song", "The Testers"},
      {{"@V0100", "@KMIDI KARAOKE FILE"}, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tracks;
    // Each name gets a track of its own, so the reader has to carry its count of "@T" lines from
    // track to track.
    for (const std::string& name : c.names) tracks.push_back(Meta(3, name) + Note());
    const SongFileInfoRecord& info = Classify(songs.Write("Kar.kar", Smf(tracks)));
    EXPECT_EQ(info[E::kTitle], c.title) << c.names[0];
    EXPECT_EQ(info[E::kInterpreter], c.artist) << c.names[0];
  }
}

TEST_F(SongImportTest, MidiReaderKeysTemposLyricsAndInvalidFiles) {
  // The key byte 253 is -3 when read as signed: three flats, and with the minor flag C minor. A
  // file without a tempo gets 120, the MIDI default, and 96 ticks to the quarter note do not
  // change the tempo, since 500000 microseconds are 120 BPM in any case. A key takes four
  // characters, "-   " when there is none.
  struct Case {
    std::string name, bytes, status, tempo, key, karaoke;
  } cases[] = {
      {"flats.mid", Smf({Key(253, 1) + Note()}), "ok", "120", "C m ", "N"},
      {"ppq96.mid", Smf({Tempo(500000) + Note()}, 96), "ok", "120", "-   ", "N"},
      {"lyrics.mid", Smf({Lyrics() + Note()}), "ok", "120", "-   ", "Y"},
      {"two.mid", Smf({""}), "", "120", "-   ", "N"},
      {"riff.mid", "RIFF" + Smf({Note()}), "ko", "", "-   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SongFileInfoRecord& info = Classify(songs.Write(c.name, c.bytes));
    EXPECT_EQ(info[E::kStatus], c.status);
    EXPECT_EQ(info[E::kTempo], c.tempo);
    EXPECT_EQ(info.key, c.key);
    EXPECT_EQ(info[E::kKaraoke], c.karaoke);
  }
  // The file with an empty track is not "ok" either, but its status is empty rather than "ko", and
  // just the "ko" one is counted and listed.
  EXPECT_EQ(ImportReports().InvalidFileCount, 1);
  EXPECT_EQ(ImportReports().InvalidFileList, songs.Path("riff.mid") + "* - Invalid file\r\n");
}

TEST_F(SongImportTest, JunkTitles) {
  // True means the title is not to be taken. Read the two lists together for the limits: "a@b@c"
  // is refused but "me@home" passes, and "piano 1" is refused but "Piano Man" passes.
  for (const char* junk : {"X", "a@b@c", "Who? Why?", "piano 1", "ac bass", "   ", "Soft Karaoke", "<(\u00B0L\u00B0)> ant"}) EXPECT_TRUE(SkipMidiTags(junk)) << junk;
  for (const char* fine : {"Piano Man", "me@home", "My Way", "Pian\u00F6"}) EXPECT_FALSE(SkipMidiTags(fine)) << fine;
}

TEST_F(SongImportTest, TypesByExtensionGrooveAndExternal) {
  const std::string midi = Smf({Note()});
  // Groove turns MIDI files into MGV, but not when the call is external: song2.kar has both flags
  // and stays KAR. The one-letter content of clip.mp4 is enough for "ok", so that type rests on
  // the extension, whose case does not matter. An extension that is not taken leaves type and
  // status empty, which is no error.
  struct Case {
    std::string name, bytes;
    bool external, groove;
    std::string type, status, karaoke;
  } cases[] = {
      {"Song.Mid", midi, false, false, "MID", "ok", "N"}, {"SONG.MID", midi, true, false, "MID", "ok", "N"},
      {"song.midi", midi, false, false, "MID", "ok", "N"}, {"song2.midi", midi, false, true, "MGV", "ok", "N"},
      {"song.kar", midi, false, true, "MGV", "ok", "N"},  {"song2.kar", midi, true, true, "KAR", "ok", "N"},
      {"clip.ogg", "OggS", false, false, "", "", ""},     {"lyrics.TXT", "la", false, false, "TXT", "ok", "Y"},
      {"sheet.pdf", "%PDF", false, false, "PDF", "ok", "N"}, {"clip.mp4", "x", false, false, "MP4", "ok", "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassifyOptions o;
    o.groove = c.groove;
    const SongFileInfoRecord& info = Classify(songs.Write(c.name, c.bytes), c.external, o);
    EXPECT_EQ(info[E::kType], c.type);
    EXPECT_EQ(info[E::kStatus], c.status);
    EXPECT_EQ(info[E::kKaraoke], c.karaoke);
    EXPECT_EQ(info.key, "-   ");
  }
}

TEST_F(SongImportTest, ZipKaraokeFindsItsAudioAndGraphicsEntries) {
  // The folder with the parts lives until the function returns, so the files are still there when
  // Write runs, whether Add or Write reads them.
  const auto makeZip = [&](const std::string& name, std::vector<std::string> entries) {
    testing::TempFolder parts;
    archive::Archive zip;
    EXPECT_TRUE(zip.Create(songs.Path(name), ""));
    for (const std::string& e : entries) EXPECT_TRUE(zip.Add(parts.Write(e, "data")));
    EXPECT_TRUE(zip.Write());
    return songs.Path(name);
  };
  // The audio entry is found behind an unrelated file, and its graphics match although the names
  // differ in case. The title comes from the audio entry, not from the archive's name "a".
  const SongFileInfoRecord& info = Classify(makeZip("a.zip", {"readme.txt", "Song.mp3", "song.CDG"}));
  EXPECT_EQ(info[E::kTitle], "Song-ZIP");
  EXPECT_EQ(info[E::kType], "CDG");
  EXPECT_EQ(info[E::kKaraoke], "Y");
  EXPECT_EQ(info[E::kStatus], "ok");
  EXPECT_EQ(Classify(makeZip("b.zip", {"Song.mp3"}))[E::kType], "MP3");
  // Still the record of b.zip from the line above: without graphics the archive is plain audio and
  // no karaoke.
  EXPECT_EQ(SongFileInfo()[E::kKaraoke], "N");
  ClassifyOptions groove;
  groove.groove = true;
  EXPECT_EQ(Classify(songs.Path("a.zip"), false, groove)[E::kType], "AGV");
  // With groove set, an archive without audio still gets the type AGV, but its status stays empty.
  // The type alone therefore does not say that a file can be imported.
  EXPECT_EQ(Classify(makeZip("c.zip", {"readme.txt"}), false, groove)[E::kType], "AGV");
  EXPECT_EQ(SongFileInfo()[E::kStatus], "");
}

TEST_F(SongImportTest, MultitrackImportTakesTheFolderNameAndDuplicatesCompareTheWholeName) {
  ClassifyOptions multitrack;
  multitrack.multitrackImport = true;
  const SongFileInfoRecord& info = Classify(songs.Write("My Song/main.wav", "x"), false, multitrack);
  EXPECT_EQ(info[E::kType], "TMT");
  EXPECT_EQ(info[E::kTitle], "My Song");

  // The doubled apostrophe is SQL quoting for a single one. Apostrophe and brackets are in the
  // name because they would upset a statement built by pasting or a pattern match. The stored
  // folder differs from the test's, so a hit means that the name without its folder was compared.
  db->Execute("INSERT INTO Songs (File) VALUES ('/old/Don''t [live].mid')");
  ClassifyOptions dup;
  dup.duplicateCheck = true;
  const std::string midi = Smf({Note()});
  EXPECT_EQ(Classify(songs.Write("Don't [live].mid", midi), false, dup)[E::kStatus], "db");
  // The stored path ends in the same letters, but "xDon't" is another name, so comparing line ends
  // without the "/" before them would give a false hit here. The next check shows that case counts
  // as well.
  EXPECT_EQ(Classify(songs.Write("xDon't [live].mid", midi), false, dup)[E::kStatus], "ok");
  EXPECT_EQ(Classify(songs.Write("don't [live].mid", midi), false, dup)[E::kStatus], "ok");
  EXPECT_EQ(Classify(songs.Path("Don't [live].mid"), true, dup)[E::kStatus], "ok");  // the explorer asks nothing
  EXPECT_EQ(ImportReports().ExistingFileList, songs.Path("Don't [live].mid") + "\r\n");
  // An invalid file that is stored is named in both lists.
  db->Execute("INSERT INTO Songs (File) VALUES ('/old/bad.mid')");
  // The file is invalid and stored, and the status "db" wins over "ko". Both reports are still
  // made, so the existing count goes from 1 to 2.
  EXPECT_EQ(Classify(songs.Write("bad.mid", "RIFF"), false, dup)[E::kStatus], "db");
  EXPECT_EQ(ImportReports().InvalidFileCount, 1);
  EXPECT_EQ(ImportReports().ExistingFileCount, 2);
  for (int i = 0; i < 120; ++i) ImportReports().AddExisting("/x" + std::to_string(i));
  EXPECT_EQ(ImportReports().ExistingFileCount, 122);
  // The count goes on to 2 + 120 = 122 while the list stops growing at 99 line ends, so the number
  // of entries must be taken from the count and not from the list.
  EXPECT_EQ(std::count(ImportReports().ExistingFileList.begin(), ImportReports().ExistingFileList.end(), '\n'), 99);
}

TEST_F(SongImportTest, AudioReaderTagsCompanionsAndQuickImport) {
  const std::string mp3 = songs.Path("Tune.mp3");
  ASSERT_TRUE(Mp3(mp3, "-metadata title=Tune -metadata artist=Band -metadata composer=Writer -metadata genre=Pop "
                       "-metadata TBPM=97.5 -metadata TKEY=Am"));
  const SongFileInfoRecord& info = Classify(mp3);
  EXPECT_EQ(info[E::kStatus], "ok");
  EXPECT_EQ(info[E::kType], "MP3");
  EXPECT_EQ(info[E::kTitle], "Tune");
  EXPECT_EQ(info[E::kInterpreter], "Band");
  EXPECT_EQ(info[E::kAuthor], "Writer");
  EXPECT_EQ(info[E::kGenre], "Pop");
  // A half is rounded to the even number: 97.5 gives 98, while 96.5 and 120.5 below give 96 and
  // 120. Plain rounding up would turn those two into 97 and 121.
  EXPECT_EQ(info[E::kTempo], "98");
  // The key from a tag is kept as written and filled up to four characters, unlike the "E m " form
  // made from a MIDI key.
  EXPECT_EQ(info.key, "Am  ");
  EXPECT_EQ(info[E::kKaraoke], "N");

  struct Tempo {
    const char* tbpm;
    const char* expected;
  } tempos[] = {{"96.5", "96"}, {"120.5", "120"}, {"0", ""}, {"400", ""}};
  // 0 and 400 are not taken as tempos and leave the field empty instead of storing the number.
  for (const Tempo& t : tempos) {
    ASSERT_TRUE(Mp3(songs.Path("t.mp3"), std::string("-metadata TBPM=") + t.tbpm));
    EXPECT_EQ(Classify(songs.Path("t.mp3"))[E::kTempo], t.expected) << t.tbpm;
  }

  // The companions build up: first the lyrics file makes the song karaoke, then the graphics file
  // changes its type. Their odd extensions show that case does not matter.
  songs.Write("Tune.LRC", "[00:01.00]la");
  EXPECT_EQ(Classify(mp3)[E::kKaraoke], "Y");
  songs.Write("Tune.Cdg", "graphics");
  EXPECT_EQ(Classify(mp3)[E::kType], "CDG");
  std::filesystem::copy_file(mp3, songs.Path("Tune.wav"));
  EXPECT_EQ(Classify(songs.Path("Tune.wav"))[E::kType], "WAV");  // keeps its own type beside graphics

  // A quick import does not read the tags, so the title that was "Tune" before is now empty and
  // the key is the "none" text, though the file still counts as importable.
  ClassifyOptions quick;
  quick.quickImport = true;
  const SongFileInfoRecord& fast = Classify(mp3, false, quick);
  EXPECT_EQ(fast[E::kStatus], "ok");
  EXPECT_EQ(fast[E::kTitle], "");
  EXPECT_EQ(fast.key, "-   ");
  // What the player cannot open is not importable, and not reported either.
  EXPECT_EQ(Classify(songs.Write("fake.mp3", std::string(4096, '\0')))[E::kStatus], "");
  EXPECT_EQ(ImportReports().InvalidFileCount, 0);
}

TEST_F(SongImportTest, Mp3PlusAndKaraokeMarksOfTheRow) {
  const std::string mp3 = songs.Path("plain.mp3");
  ASSERT_TRUE(Mp3(mp3, ""));
  // Clears what an earlier test may have left in the shared record, so the empty extras below come
  // from this file.
  SongFileInfo().reset();
  const SongFileInfoRecord& info = Classify(mp3);
  EXPECT_EQ(info[E::kExtras], "");
  // The marks are set in the record by hand, since the insertion takes them from there and never
  // looks at the file: the paths used below do not exist.
  SongFileInfo()[E::kExtras] = "+";
  SongFileInfo()[E::kKaraoke] = "Y";
  // The path has 1 + 300 + 4 = 305 characters and is cut to the 255 the row stores. With no title
  // in the record the row falls back to the name without its extension, and the "2" given for the
  // channels is not stored for this row.
  const int64_t plus = AddImportedSongRecord(*db, "/" + std::string(300, 'a') + ".mp3", "x.mp3", {1, true, true, "2"});
  EXPECT_EQ(Row(plus, "Karaoke"), "K,+");
  EXPECT_EQ(Row(plus, "File").size(), 255u);
  EXPECT_EQ(Row(plus, "File")[0], '/');  // a path keeps its leading "/"
  EXPECT_EQ(Row(plus, "Title"), "x");
  EXPECT_TRUE(db->Scalar("SELECT ChOff FROM Songs WHERE ID = ?1", {dao::Value(plus)}).IsNull());
  // Without the karaoke mark the "K," part goes and "+" stands alone in the last check.
  SongFileInfo()[E::kKaraoke] = "N";
  // The third option fills a missing artist from the folder the file is in, here "Queen".
  EXPECT_EQ(Row(AddImportedSongRecord(*db, "/Music/Queen/a.mp3", "a.mp3", {1, false, true, ""}), "Interpreter"), "Queen");
  EXPECT_EQ(Row(AddImportedSongRecord(*db, "/Music/Queen/a.mp3", "a.mp3", {1, false, false, ""}), "Karaoke"), "+");
}

TEST_F(SongImportTest, WebVideoLinkFiles) {
  const std::string link = "https://video.example/watch?v=abc";
  // The first line of such a file holds the link scrambled, the second the title, the third the
  // artist. Running UnscrambleText over the plain link gives the stored form, and the File column
  // below has the plain link again.
  const std::string ytb = songs.Write("clip.ytb", UnscrambleText(link) + "\r\nTitle\r\nArtist\r\n");
  const SongFileInfoRecord& info = Classify(ytb);
  EXPECT_EQ(info[E::kType], "YTB");
  EXPECT_EQ(info[E::kTitle], "Title");
  EXPECT_EQ(info[E::kInterpreter], "Artist");
  EXPECT_EQ(info[E::kAuthor], "");
  EXPECT_EQ(info[E::kKaraoke], "Y");
  const int64_t id = AddImportedSongRecord(*db, ytb, "clip.ytb", {2, false, false, ""});
  EXPECT_EQ(Row(id, "File"), link);
  // A line is taken only when it has a line end, so the single open line gives nothing. Asking for
  // a line past the last one also gives an empty text instead of an error.
  EXPECT_EQ(ReadYoutubeSongInfo(songs.Write("one.ytb", "no line end"), 0), "");
  EXPECT_EQ(ReadYoutubeSongInfo(ytb, 4), "");
  // This way in needs neither a file nor the shared record: the caller gives the tags, and the row
  // still gets the type YTB and the order ID x 10.
  const int64_t tagged = AddSongRecordFromTags(*db, 3, link, "T", "A", "Au", "G   ");
  EXPECT_EQ(Ordine(tagged), tagged * 10);
  EXPECT_EQ(Row(tagged, "Type"), "YTB");
}

TEST_F(SongImportTest, MultitrackHeader) {
  // The archive has to be written with the password from the settings, as the reader has no other
  // way to learn it from the file.
  const auto makeTmt = [&](const std::string& name, const std::string& header) {
    testing::TempFolder parts;
    archive::Archive zip;
    EXPECT_TRUE(zip.Create(songs.Path(name), Settings().MultitrackArchivePassword, archive::Encryption::ZipCrypto));
    EXPECT_TRUE(zip.Add(parts.Write("_tmtheader.h", header)));
    EXPECT_TRUE(zip.Add(parts.Write("main.mp3", "audio")));
    EXPECT_TRUE(zip.Write());
    return songs.Path(name);
  };
  std::string header(6597, '\0');
  // Texts sit in the header as fixed fields of 255 bytes. Filling up to exactly 255 before
  // replacing 255 keeps the header's length, so the offsets after it do not move.
  const auto field = [&](size_t at, const std::string& text) {
    std::string padded = text;
    padded.resize(255, ' ');
    header.replace(at, 255, padded);
  };
  // The blanks in front show that the reader trims both ends, since field() adds the ones behind.
  field(0, "  Live Title");
  field(255, "Band");
  field(1024, "main.mp3");
  // This byte travels through the record's multitrackValue into the row's Extra2.
  header[6069] = 7;
  header[6085] = '\xFF';
  header[6086] = '\xFF';
  const SongFileInfoRecord& info = Classify(makeTmt("live.tmt", header));
  EXPECT_EQ(info[E::kStatus], "ok");
  EXPECT_EQ(info[E::kType], "TMT");
  EXPECT_EQ(info[E::kTitle], "Live Title");
  EXPECT_EQ(info[E::kInterpreter], "Band");
  EXPECT_EQ(info[E::kKaraoke], "Y");
  EXPECT_EQ(info.multitrackValue, 7);
  EXPECT_EQ(Row(AddImportedSongRecord(*db, songs.Path("live.tmt"), "live.tmt", {}), "Extra2"), "7");

  // Without the name of a first track the file is "ko" but is not reported as invalid. An archive
  // that cannot be opened, as below, is "ko" and counted.
  header.replace(1024, 255, std::string(255, '\0'));
  EXPECT_EQ(Classify(makeTmt("empty.tmt", header))[E::kStatus], "ko");
  EXPECT_EQ(ImportReports().InvalidFileCount, 0);
  EXPECT_EQ(Classify(songs.Write("broken.tmt", "not a zip"))[E::kStatus], "ko");
  EXPECT_EQ(ImportReports().InvalidFileCount, 1);
}

class ChosenFilesImportTest : public SongImportTest {
 protected:
  // A run needs a target list, as 0 makes it refuse, so the tests start with one set. The object
  // keeps its choices from one run to the next within a test.
  ChosenFilesImportTest() { run.targetList = 4; }
  ChosenFilesImport run;
  int64_t Count() { return db->Scalar("SELECT count(*) FROM Songs").AsLong(); }
};

TEST_F(ChosenFilesImportTest, FolderAndNamesWithDuplicateAndInvalidFiles) {
  const std::string midi = Smf({Note()});
  songs.Write("a.mid", midi);
  songs.Write("b.mid", midi);
  songs.Write("c.mid", "RIFF");
  db->Execute("INSERT INTO Songs (File) VALUES ('/else/b.mid')");
  run.choices.CheckDuplicato = true;
  // The file dialog's form: the folder, then the bare names, with a null character between them.
  // The nulls are added as characters because a string literal would end at the first one.
  EXPECT_EQ(run.OpenCommonDialog(songs.path() + std::string(1, '\0') + "a.mid" + '\0' + "b.mid" + '\0' + "c.mid"), 3);
  ASSERT_TRUE(run.InsertingFile(*db, false));
  EXPECT_EQ(run.ImportedCount, 1);
  // The count is 2 because the row inserted by hand is still there: a.mid is new, b.mid is already
  // known by its name, and c.mid is invalid.
  EXPECT_EQ(Count(), 2);
  // The order of the messages is fixed: what was imported, then the invalid files, then the
  // existing ones.
  ASSERT_EQ(box.calls.size(), 3u);
  EXPECT_EQ(box.calls[0].text, "Import of 1 songs in SongList 4");
  EXPECT_EQ(box.calls[1].title, "Error! Invalid files 1");
  EXPECT_EQ(box.calls[2].title, "Existing files not imported: 1");
  EXPECT_EQ(RememberedImportChoices().ImportTargetList, 4);
  EXPECT_EQ(db->Scalar("SELECT File FROM Songs WHERE SongList = 4").AsText(), songs.Path("a.mid"));
}

TEST_F(ChosenFilesImportTest, RefusedWithoutListAndStoppedRunsKeepTheirRows) {
  EXPECT_EQ(run.OpenCommonDialog("   "), 0);
  run.targetList = 0;
  run.CopysString(songs.Write("a.mid", Smf({Note()})));
  EXPECT_FALSE(run.InsertingFile(*db, false));
  EXPECT_EQ(Count(), 0);

  run.targetList = 1;
  // The other form of the list: the word "MULTI" and then full paths, each with a null character
  // in front, so the files may come from different folders.
  std::string list = "MULTI";
  for (int i = 0; i < 5; ++i) list += std::string(1, '\0') + songs.Write("s" + std::to_string(i) + ".mid", Smf({Note()}));
  EXPECT_EQ(run.OpenCommonDialog(list), 5);
  // Stop is pressed while the second file is read: the rows so far stay, no confirmation.
  QObject context;
  // The handler runs inside the import and raises the flag at the second file. That file's row is
  // still written, which makes two rows, and the run lowers the flag at its end so the next one is
  // not stopped at once. The connection ends with `context`.
  QObject::connect(&songdb::ImportEventsHub(), &songdb::ImportEvents::ImportProgressSet, &context,
                   [](int, int value) { ImportStopRequested = value == 2; });
  ASSERT_TRUE(run.InsertingFile(*db, false));
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(window.calls, std::vector<std::string>{"RefreshList"});
  EXPECT_FALSE(ImportStopRequested);
}

// A run's readers may take a folder's listing as it stands, but only one looked at since the
// run began: a CD+G file beside the song and a linked lyrics file in the store folder that came
// just after the run before are seen.
TEST_F(ChosenFilesImportTest, ARunSeesCompanionsThatCameAfterTheRunBefore) {
  const std::string path = songs.Path("Song.mp3");
  ASSERT_TRUE(Mp3(path, "-metadata title=Song"));
  std::filesystem::create_directories(Paths().StoreFolderPath);
  // The local `run` hides the fixture's. A new reader is made for each call, because the start of
  // a run is the moment from which folder listings may be reused.
  const auto readAhead = [&] {
    Mp3TagsReadAhead run({path}, Paths().StoreFolderPath);
    return run.Take(path).value();
  };
  const Mp3ReadAhead before = readAhead();
  EXPECT_FALSE(before.companions.cdg);
  EXPECT_FALSE(before.storeLyrics.linked);
  // The files are added straight after the first look, when a listing kept from that look would be
  // at its newest and still lack them.
  songs.Write("Song.cdg", "graphics");
  std::ofstream(Paths().StoreFolderPath + "/Song.mp3.ttl") << "lyrics";
  const Mp3ReadAhead after = readAhead();
  // The result is already in `after`, so the lyrics file can go before the checks and does not
  // stay behind in the store folder.
  std::filesystem::remove(Paths().StoreFolderPath + "/Song.mp3.ttl");
  EXPECT_TRUE(after.companions.cdg);
  EXPECT_TRUE(after.storeLyrics.linked);
}

// The MP3s are read on workers ahead of the rows: each row still gets its own file's tags and
// companions (a CD+G file beside it, a linked lyrics file in the store folder), a file listed
// twice included, and a run stopped with files read ahead ends.
TEST_F(ChosenFilesImportTest, EachMp3RowGetsItsOwnTagsFromTheReadAhead) {
  std::vector<std::string> files;
  for (const char* title : {"Alpha", "Beta", "Gamma"}) {
    files.push_back(songs.Path(std::string(title) + ".mp3"));
    ASSERT_TRUE(Mp3(files.back(), std::string("-metadata title=") + title + " -metadata artist=By" + title));
  }
  songs.Write("Gamma.cdg", "graphics");
  ASSERT_FALSE(Paths().StoreFolderPath.empty());
  std::filesystem::create_directories(Paths().StoreFolderPath);
  std::ofstream(Paths().StoreFolderPath + "/Beta.mp3.ttl") << "lyrics";
  std::string list = "MULTI";
  // Alpha is listed twice with other files in between, so a result handed out once must not be
  // missing or mixed up the second time, and the MIDI file stands among MP3s that are read ahead.
  for (const std::string& path : {files[0], songs.Write("x.mid", Smf({Note()})), files[1], files[0], files[2]})
    list += std::string(1, '\0') + path;
  run.choices.CheckCheck = false;
  run.OpenCommonDialog(list);
  ASSERT_TRUE(run.InsertingFile(*db, false));
  std::filesystem::remove(Paths().StoreFolderPath + "/Beta.mp3.ttl");
  std::vector<std::string> rows;
  db->ForEachRow("SELECT Title, Interpreter, Type, Karaoke FROM Songs ORDER BY ID", {}, [&](const dao::RowView& row) {
    rows.push_back(row.Get(0).AsText() + "/" + row.Get(1).AsText() + "/" + row.Get(2).AsText() + "/" + row.Get(3).AsText());
    return true;
  });
  // The MIDI row has no artist and takes its file name as title. Beta is karaoke through the
  // linked lyrics file and keeps its type, while Gamma becomes CDG through the graphics beside it.
  EXPECT_EQ(rows, (std::vector<std::string>{"Alpha/ByAlpha/MP3/", "x//MID/", "Beta/ByBeta/MP3/K,", "Alpha/ByAlpha/MP3/",
                                            "Gamma/ByGamma/CDG/K,"}));

  QObject context;
  QObject::connect(&songdb::ImportEventsHub(), &songdb::ImportEvents::ImportProgressSet, &context,
                   [](int, int value) { ImportStopRequested = value == 1; });
  run.OpenCommonDialog(list);
  ASSERT_TRUE(run.InsertingFile(*db, false));
  // The five rows of the first run and one of the second, which is stopped at its first file with
  // others already read ahead.
  EXPECT_EQ(Count(), 6);

  // Lists longer than the files read ahead: the readers wait for room and go on, each row with
  // its own file's title, and a run stopped while they wait ends. Slow rows let them fill it.
  QObject::disconnect(&songdb::ImportEventsHub(), nullptr, &context, nullptr);
  // Counting to 4000 at each insert has no result anyone uses; it just takes time, so the readers
  // get ahead of the rows and have to wait for room.
  db->ExecuteScript(
      "CREATE TEMP TRIGGER slow_row AFTER INSERT ON main.Songs BEGIN SELECT count(*) FROM (WITH RECURSIVE "
      "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000) SELECT x FROM c); END");
  const char* const titles[] = {"Alpha", "Beta", "Gamma"};
  std::string many = "MULTI";
  for (int i = 0; i < 700; ++i) many += std::string(1, '\0') + files[size_t(i % 3)];
  // The run with 0 is expected to reach its end with 700 rows, the one with 20 to stop after
  // twenty.
  for (const int stopAt : {0, 20}) {
    const int64_t last = db->Scalar("SELECT max(ID) FROM Songs").AsLong();
    // Made inside the loop so that its handler goes with it; otherwise the handler of one turn
    // would set the flag again during the next.
    QObject stopping;
    QObject::connect(&songdb::ImportEventsHub(), &songdb::ImportEvents::ImportProgressSet, &stopping,
                     [stopAt](int, int value) { ImportStopRequested = value == stopAt; });
    run.OpenCommonDialog(many);
    ASSERT_TRUE(run.InsertingFile(*db, false));
    std::vector<std::string> got, wanted;
    // Rows past `last` belong to this run alone, and their titles must follow the list's order
    // Alpha, Beta, Gamma, whichever worker finished first.
    db->ForEachRow("SELECT Title FROM Songs WHERE ID > ?1 ORDER BY ID", {dao::Value(last)}, [&](const dao::RowView& row) {
      got.push_back(row.Get(0).AsText());
      return true;
    });
    for (size_t i = 0; i < (stopAt == 0 ? 700u : size_t(stopAt)); ++i) wanted.push_back(titles[i % 3]);
    EXPECT_EQ(got, wanted) << stopAt;
  }
}

TEST_F(ChosenFilesImportTest, CopyInPointsAtTheCopyOnlyWhenItIsSoundAndMovesWithTheGraphics) {
  testing::TempFolder target{"tb_import_target"};
  const std::string mp3 = songs.Path("Song.mp3");
  ASSERT_TRUE(Mp3(mp3, ""));
  songs.Write("Song.cdg", "graphics");
  run.choices.CopyIn = true;
  run.choices.AndDel = true;
  run.choices.copyPath = target.path();
  run.CopysString(mp3);
  ASSERT_TRUE(run.InsertingFile(*db, false));
  // The row may name the copy because the copy was made, and only then are the song and its
  // graphics removed from the source folder.
  EXPECT_EQ(db->Scalar("SELECT File FROM Songs").AsText(), target.Path("Song.mp3"));
  EXPECT_FALSE(std::filesystem::exists(mp3));
  EXPECT_FALSE(std::filesystem::exists(songs.Path("Song.cdg")));
  EXPECT_EQ(target.Read("Song.cdg"), "graphics");
  EXPECT_EQ(box.calls.back().text, "Song imported into" + std::string("SongList 4"));

  // A folder that cannot be written: the row names the source, which stays, and the run says so.
  ASSERT_TRUE(Mp3(songs.Path("Other.mp3"), ""));
  // No folder can be made under /proc, whatever rights the test has, so the copy is sure to fail.
  // Deleting the source is still switched on here and must not happen.
  run.choices.copyPath = "/proc/no-such-folder";
  run.CopysString(songs.Path("Other.mp3"));
  box.calls.clear();
  ASSERT_TRUE(run.InsertingFile(*db, false));
  EXPECT_EQ(db->Scalar("SELECT File FROM Songs WHERE ID = (SELECT max(ID) FROM Songs)").AsText(), songs.Path("Other.mp3"));
  EXPECT_TRUE(std::filesystem::exists(songs.Path("Other.mp3")));
  EXPECT_EQ(box.calls.back().text, "Files not copied:\r\n" + songs.Path("Other.mp3") + "\r\n");
}

TEST_F(ChosenFilesImportTest, ExistingCopiesAskOnceForTheWholeOpening) {
  testing::TempFolder target{"tb_import_target"};
  std::string list = "MULTI";
  for (const char* name : {"a.mid", "b.mid"}) {
    list += std::string(1, '\0') + songs.Write(name, Smf({Note()}));
    // A different content already in the target shows later whether the file was overwritten.
    target.Write(name, "old");
  }
  run.choices.CopyIn = true;
  run.choices.AndDel = true;
  run.choices.copyPath = target.path();
  run.OpenCommonDialog(list);
  box.answer = 2;  // No: keep every existing file
  ASSERT_TRUE(run.InsertingFile(*db, false));
  EXPECT_EQ(box.calls.front().title, "Warning!");
  // Two files are in the way but one question is asked, and its answer holds for both.
  EXPECT_EQ(std::count_if(box.calls.begin(), box.calls.end(), [](const auto& c) { return c.title == "Warning!"; }), 1);
  EXPECT_EQ(target.Read("a.mid"), "old");
  EXPECT_TRUE(std::filesystem::exists(songs.Path("a.mid"))) << "a source whose copy was not made stays";
  // Keeping the old copies does not drop the songs: both rows are written.
  EXPECT_EQ(Count(), 2);
}

TEST(VplPlaylistTest, EntryLinesBetweenTheHeadersAndTheLastLineBreak) {
  // Two header lines come before the entries, and eight fields separated by ";" make up an entry.
  // Quotes around a text are optional and are removed.
  const std::string head = "player\r\nversion\r\n";
  const std::string one = "\"Title A\";\"/songs/a.mid\";3;5;0;1.1;-2;100\r\n";
  const std::string two = "B;/songs/b.mid;4;0;0;0.9x;0;50\r\n";
  const auto both = ParseVplPlaylist(head + one + two);
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[0].Title, "Title A");
  EXPECT_EQ((*both)[0].File, "/songs/a.mid");
  EXPECT_EQ((*both)[0].ChannelMask, 5);
  EXPECT_FLOAT_EQ((*both)[0].TempoFactor, 1.1f);
  EXPECT_EQ((*both)[0].Transpose, -2);
  // The tempo factor is read up to the first character that is no part of a number, so "0.9x" is
  // 0.9. The third field is stricter: "5a" further down ends the reading.
  EXPECT_FLOAT_EQ((*both)[1].TempoFactor, 0.9f);
  // Cutting the final "\r\n" off leaves the last entry without a line break, and it is not taken.
  EXPECT_EQ(ParseVplPlaylist(head + one + two.substr(0, two.size() - 2))->size(), 1u);
  // Headers without entry lines give no result at all, whereas a malformed first entry gives a
  // result with no entries. A caller has to handle both.
  EXPECT_FALSE(ParseVplPlaylist(head));
  EXPECT_FALSE(ParseVplPlaylist(""));
  EXPECT_EQ(ParseVplPlaylist(head + "x;y;z\r\n" + one)->size(), 0u) << "a malformed line ends the reading";
  // The good line after the malformed one is not read either, so just the entry before it remains.
  EXPECT_EQ(ParseVplPlaylist(head + one + "C;/c.mid;5a;0;0;1;0;100\r\n" + two)->size(), 1u);
}

TEST_F(SongImportTest, PlaylistEntriesBecomeRowsWithTheirTempoFactorAndVolume) {
  const std::string a = songs.Write("a.mid", Smf({Tempo(600000) + Note()}));  // 100 BPM
  const std::vector<VplEntry> entries = {{"A", a, 30, 5, 0, 1.1f, -2, 100},
                                         {"Fast", a, 40, 0, 0, 1000.0f, 0, 100},
                                         {"Missing", songs.Path("none.mid"), 50, 0, 0, 1, 0, 100}};
  // The entry whose file does not exist gets no row and is counted as invalid instead.
  EXPECT_EQ(ImportVplEntries(*db, entries, 9), 2);
  const int64_t id = db->Scalar("SELECT ID FROM Songs WHERE Title = 'A'").AsLong();
  // The file's 100 BPM times 1.1 gives 110. For "Fast" the factor 1000 would give 100000, which is
  // held at 32767.
  EXPECT_EQ(Row(id, "TempoP"), "110");
  EXPECT_EQ(Row(id, "Volume"), "78");
  // The mask 5 is binary 101: bits 0 and 2 stand for channels 1 and 3.
  EXPECT_EQ(Row(id, "ChOff"), "1,3");
  EXPECT_EQ(Row(id, "Transpose"), "-2");
  // The order comes from the entry's third value, 30, and not from ID x 10 as in the other ways of
  // importing.
  EXPECT_EQ(Ordine(id), 30);
  EXPECT_EQ(Row(id, "SongList"), "9");
  EXPECT_EQ(db->Scalar("SELECT TempoP FROM Songs WHERE Title = 'Fast'").AsText(), "32767");
  EXPECT_EQ(ImportReports().InvalidFileCount, 1);
}

// What a peer tool prints for the file.
std::string Output(const std::string& command) {
  // Stays empty when the command cannot be started or prints nothing. Error output is thrown away,
  // so a missing tool shows up as a text that does not match the row.
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    // The command's output is read to its end before pclose, in pieces of up to 4096 bytes that
    // need no closing null.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST_F(SongImportTest, RowsAgreeWithFfprobeAndMidoOnTheSameFiles) {
  const std::string mp3 = songs.Path("Agree.mp3"), wma = songs.Path("Agree.wma");
  // The inner double quotes are for the shell, which would otherwise split "Night Song" into two
  // arguments.
  const std::string tags = "-metadata title=\"Night Song\" -metadata artist=\"The Band\" -metadata genre=Jazz";
  ASSERT_TRUE(Mp3(mp3, tags));
  ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -f lavfi -i sine=duration=0.2 -c:a wmav2 " + tags + " -y '" + wma +
                         "' </dev/null").c_str()),
            0);
  const std::string midi = songs.Write("Agree.mid", Smf({Meta(3, "Track One") + Tempo(600000) + Note()}));
  ImportRecordOptions options;
  for (const std::string& path : {mp3, wma}) {
    SCOPED_TRACE(path);
    Classify(path);
    const int64_t id = AddImportedSongRecord(*db, path, GetFileNameFromPath(path, true), options);
    // The type is spelled out for the first pair, so the others can be plain braces. On the left
    // is the tag as ffprobe knows it, on the right the column it must end up in.
    for (const auto& [tag, column] : {std::pair{"title", "Title"}, {"artist", "Interpreter"}, {"genre", "Extra3"}}) {
      EXPECT_EQ(Row(id, column), Output("ffprobe -v error -show_entries format_tags=" + std::string(tag) +
                                        " -of default=nw=1:nk=1 '" + path + "'"));
    }
  }
  Classify(midi);
  const int64_t id = AddImportedSongRecord(*db, midi, "Agree.mid", options);
  EXPECT_EQ(Row(id, "Title"), Output("/usr/bin/python3 -c \"import mido,sys; m=mido.MidiFile(sys.argv[1]); "
                                     "print(next(e.name for t in m.tracks for e in t if e.type=='track_name'))\" '" + midi + "'"));
  // 600000 microseconds to the quarter note are 100 BPM, and int() cuts off any fraction so that
  // the text has the same form as the column.
  EXPECT_EQ(Row(id, "Tempo"), Output("/usr/bin/python3 -c \"import mido,sys; m=mido.MidiFile(sys.argv[1]); "
                                     "print(int(mido.tempo2bpm(next(e.tempo for t in m.tracks for e in t if e.type=='set_tempo'))))\" '" +
                                     midi + "'"));
}

}  // namespace
}  // namespace tb
