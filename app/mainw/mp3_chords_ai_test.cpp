/*
 * Drives the chord analysis window against a local web server, checking what is uploaded and what
 * ends up in the song file, its tags, the database row and the window itself. A typical test loads
 * a generated MP3 through the song list, sets the server's answer, opens the window and presses
 * Process, then compares bytes. The answer must be set before the press, and the strings shared
 * with the server's handlers are guarded by the mutex. Tag frames are read back with mutagen, so
 * the writer is not checked by its own reader.
 */
#include "karaoke/view/mp3_chords_ai.h"
#include "app/mainw/menu_browse_w.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include <cstdlib>
#include <mutex>
#include <string>

#include "app/audio_lyric_wiring.h"
#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "app/mainw/song_road_test_support.h"
#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "midi/lyric_chord_state.h"
#include "platform/dao/database.h"
#include "platform/net/local_test_server.h"
#include "songdb/database_controls.h"
#include "songdb/song_state.h"
#include "songdb/songdb_events.h"
#include "testing/file_bytes.h"
#include "testing/registrations.h"
#include "platform/os/special_folders.h"
#include "videolib/clips_test_support.h"

namespace tb::testing {
namespace {

// Three letters and 125 filler bytes make the 128 bytes of an ID3v1 tag, which has to be the last
// thing in the file.
const std::string kId3v1 = "TAG" + std::string(125, 't');
// The 30 bytes of this block plus the 128 of the tag make the 158-byte tail that the tests cut off
// when they compare.
const std::string kOldBlock = "<TB5CHORD>0||500|G|/<TB5CHORD>";

// mutagen's reading of the tempo and key frames.
constexpr const char* kFramesScript =
    "import sys\n"
    "from mutagen.id3 import ID3, ID3NoHeaderError\n"
    "try:\n"
    "  t = ID3(sys.argv[1])\n"
    "  print([str(t.get(k)) for k in ('TBPM', 'TKEY') if k in t])\n"
    "except ID3NoHeaderError:\n"
    "  print([])\n";

// An MP3 in the song list, loaded as the performer loads it, with a chord block of its own
// and an ID3v1 tag; the analysis service is a local server answering what the test sets.
class Mp3ChordsAiTest : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    registrations.Add(LyricsEngineSlot, &lyrics);
    WireAudioLyricRequests();
    // The confirmation outlives a window, so it is cleared before and after each test; otherwise
    // one test's passed check would skip the check in the next.
    AiServiceConfirmed() = false;
    server.server.Post("/mt050.php", [this](const httplib::Request& req, httplib::Response& res) {
      // The handlers run on the server's threads while the test thread reads and sets the same
      // strings.
      std::lock_guard lock(mutex);
      params = req.get_file_value("params").content;
      uploaded = req.get_file_value("song").content;
      res.set_content(answer, "text/plain");
    });
    server.server.Get("/tbversai_new.php", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // The build number follows sixteen other characters and is ended by a line break.
      res.set_content("0123456789abcdef" + aiLowest + "\r\n", "text/plain");
    });
    server.Start();
    // The address is asked for after Start, when the server is listening.
    Settings().OnlineAddresses.ChordAnalysis = server.Url("");
  }
  void TearDown() override {
    // The window goes before the base class tears down the main window its hooks were made from.
    win.reset();
    AiServiceConfirmed() = false;
    SongRoadTest::TearDown();
  }

  // The song loaded through the grid; its bytes as the test wrote them.
  std::string LoadSong(const std::string& tail = kOldBlock + kId3v1) {
    std::filesystem::create_directories(dir.Path("songs"));
    song = dir.Path("songs/Tune.mp3");
    EXPECT_TRUE(audioctl::testing::WriteMp3Tone(song, 440, 2.0));
    // The stream is a temporary, closed at the end of the statement, so the whole tail is on disk
    // before the song is loaded.
    std::ofstream(song, std::ios::binary | std::ios::app) << tail;
    Settings().DefaultFolder = dir.Path("songs");
    w->SongList.OpenSongList(41);
    LoadRow(0);
    EXPECT_EQ(Kind(), kAudioSong);
    return Bytes();
  }
  std::string Bytes() const { return tb::testing::ReadBytes(song); }
  void Answer(const std::string& text) {
    std::lock_guard lock(mutex);
    answer = text;
  }
  // Shown and made the active window, as the menu shows it.
  Mp3ChordsAi& Window() {
    // The new window is built before the old one is destroyed by the assignment, so two exist for
    // a moment when a test calls this again.
    win = std::make_unique<Mp3ChordsAi>(Mp3ChordsAiHooks(*w));
    win->show();
    win->activateWindow();
    if (QTest::qWaitForWindowActive(win.get(), 10000)) QCoreApplication::processEvents();
    return *win;
  }
  void AiLowest(const std::string& build) {
    std::lock_guard lock(mutex);
    aiLowest = build;
  }
  // A song database of one row, ID 7, as the main window's record view holds it.
  std::shared_ptr<dao::Database> Database() {
    const std::string path = dir.Path("songs.tb6pro");
    // A test may call this several times; removing the file gives it a fresh row each time.
    std::filesystem::remove(path);
    // Tempo 90 and four FF bytes are starting values that the analysis answers in these tests do
    // not produce, so finding them later means the column was left alone.
    dao::Database::Create(path)->ExecuteScript(
        "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT, Tempo INTEGER, Extra1 BLOB(4));"
        "INSERT INTO Songs (ID, Title, Tempo, Extra1) VALUES (7, 'Tune', 90, X'FFFFFFFF');");
    DbControls().MainwData1.DatabaseName = path;
    DbControls().MainwData1.SetRecordSource("Songs");
    DbControls().MainwData1.Refresh();
    // A separate connection, through which the test reads what was really stored.
    return dao::Database::Open(path);
  }
  std::string Sent() {
    std::lock_guard lock(mutex);
    return params;
  }

  KaraokeLoadLyrics lyrics;
  net::testing::LocalTestServer server;
  std::mutex mutex;
  std::string answer, params, uploaded, aiLowest = "16013";
  std::string song;
  std::unique_ptr<Mp3ChordsAi> win;
  // Declared last and so destroyed first, while the lyrics object registered through it still
  // exists.
  tb::testing::Registrations registrations;
};

TEST_F(Mp3ChordsAiTest, RefusesWhatItCannotAnalyse) {
  LoadSong();
  Mp3ChordsAi& ready = Window();
  EXPECT_TRUE(ready.isVisible());
  EXPECT_EQ(ready.LabelStatus->text().toStdString(), "Song loaded: " + CurrentSongSlot().Title);
  EXPECT_EQ(ready.CheckBpm->text(), QStringLiteral("Calculate tempo (BPM)"));
  EXPECT_EQ(ready.CheckTempo->text(), QStringLiteral("Calculate song key"));
  EXPECT_TRUE(dialogs.shown.empty());

  const std::string longSong = dir.Path("long.mp3");
  // One second over the limit of 600; silence at a low rate keeps the file small.
  ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -f lavfi -i anullsrc=r=8000:cl=mono -t 601 -b:a 8k -y '" +
                         longSong + "' </dev/null").c_str()),
            0);
  struct Case { const char* why; std::function<void()> set; };
  const SongEntry loaded = CurrentSongSlot();
  // The first three cases change just the song's state, not the file; the last points the slot to
  // the long file.
  for (const Case& c : {Case{"a MIDI song", [] { Song().SongKind = kMidiSong; }},
                        Case{"a multitrack song", [] { AudioState().MultitrackLoaded = true; }},
                        Case{"a WAV song", [] { AudioState().IsWav = true; }},
                        Case{"over ten minutes", [&] { CurrentSongSlot().File = longSong; }}}) {
    // State is put back before each case, so that a refusal has a single cause.
    Song().SongKind = kAudioSong;
    AudioState().MultitrackLoaded = AudioState().IsWav = false;
    CurrentSongSlot() = loaded;
    c.set();
    dialogs.shown.clear();
    Mp3ChordsAi& refused = Window();
    EXPECT_FALSE(refused.isVisible()) << c.why;
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Warning!|Only MP3 or Video audio files are allowed and are less "
                                                      "than 10 minutes long."})
        << c.why;
  }
}

TEST_F(Mp3ChordsAiTest, ShownModallyOverItsOwnerAndGoneWhenClosed) {
  LoadSong();
  ShowMp3ChordsAi(w.get(), Mp3ChordsAiHooks(*w));
  // The pointer turns null when the window is destroyed, which is what the last step of the
  // closing looks for.
  QPointer<Mp3ChordsAi> shown = w->findChild<Mp3ChordsAi*>();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(shown->isModal());
  ASSERT_TRUE(QTest::qWaitForWindowActive(shown.data(), 10000));
  EXPECT_EQ(shown->LabelStatus->text().toStdString(), "Song loaded: " + CurrentSongSlot().Title);
  shown->CmdAnnulla->PerformClick();
  // Deferred deletion waits for an event loop to come round; the test delivers it by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(shown);
  // The old block is still found exactly 158 bytes before the end of the file.
  EXPECT_EQ(Bytes().find("<TB5CHORD>0||500|G|"), Bytes().size() - kOldBlock.size() - kId3v1.size()) << "nothing written";
}

TEST_F(Mp3ChordsAiTest, StoresTheChordsTagsAndDatabaseRowAndTheReloadShowsThem) {
  // Set before the load so that the song is playing when Process is pressed; the later check that
  // the player has stopped would otherwise prove nothing.
  Settings().Autostart = 1;
  const std::string before = LoadSong();
  ASSERT_EQ(Viz3od().Status(AudioState().CurrentMainPlayer), audioctl::kPlaying);
  const auto db = Database();
  // Ties the loaded song to the row with ID 7, the one the database helper inserts.
  CurrentSongSlot().Id = 7;
  // The answer is OK: followed by tempo, key and chord block, parted by semicolons.
  Answer("OK:128;C'm;<TB5CHORD>0||1000|%Am|1500|F|/<TB5CHORD>");
  // The request carries the account code the sync service gave the program.
  emit songdb::Events().AccountCodeReceived("0042");
  Mp3ChordsAi& a = Window();
  a.CmdProcess->PerformClick();

  EXPECT_EQ(Sent(), "codice_cliente:0042|password:mokb|chords:1|bpm:1|key:1");
  {
    std::lock_guard lock(mutex);
    // The upload still holds the old chord block and the ID3v1 tag.
    EXPECT_EQ(uploaded, before) << "the song goes up as it was";
  }
  EXPECT_TRUE(AiServiceConfirmed());
  // The player that held the song was closed before the file was rewritten.
  EXPECT_NE(Viz3od().Status(AudioState().CurrentMainPlayer), audioctl::kPlaying);
  EXPECT_EQ(a.LabelStatus->text(), QStringLiteral("Process completed successfully!"));
  EXPECT_EQ(a.LabelInfo->text(), QStringLiteral("TEMPO :128\r\n KEY :C'm"));
  EXPECT_EQ(a.ExprogressBar1->Value(), 100);
  EXPECT_FALSE(a.CmdProcess->isEnabled());
  EXPECT_TRUE(a.CmdDone->isVisible());
  EXPECT_FALSE(a.RSTimer1.isActive());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), "Warning!|Operation completed!\r\n");

  // The new block replaced the old one, just before the ID3v1 tag; the tags are mutagen's.
  const std::string after = Bytes();
  EXPECT_EQ(after.find(kOldBlock), std::string::npos);
  const std::string block = "<TB5CHORD>0||1000|%Am|1500|F|/<TB5CHORD>";
  // Measured back from the end of the file, so an extra byte between the block and the tag would
  // fail here.
  EXPECT_EQ(after.substr(after.size() - kId3v1.size() - block.size()), block + kId3v1);
  EXPECT_EQ(PythonOutput(kFramesScript, song), "['128', \"C'm\"]\n");
  EXPECT_EQ(db->Scalar("SELECT Tempo FROM Songs WHERE ID = 7").AsLong(), 128);
  // The key's apostrophe stays in the tag frame and on the label, but is dropped in the row: C'm
  // is stored as Cm.
  EXPECT_EQ(db->Scalar("SELECT Extra1 FROM Songs WHERE ID = 7").RawBytes(), "Cm");

  std::string why;
  EXPECT_TRUE(MatchesReference(a.grab().toImage(), "app/mainw/testdata/mp3_chords_ai_done.png", &why)) << why;

  // The Done button closes the window and reloads the song; the chord list below comes from the
  // rewritten file.
  a.CmdDone->PerformClick();
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(AudioState().AudioFilePath, song);
  const ChordList& c = Chords();
  ASSERT_TRUE(c.HasChords);
  // The percent sign before Am in the block is not part of the chord's name.
  EXPECT_EQ(c.ChordName[3], "Am");
  EXPECT_EQ(c.ChordTime[3], 1000);
  EXPECT_EQ(c.ChordName[4], "F");
  EXPECT_EQ(c.ChordTime[4], 1500);
}

TEST_F(Mp3ChordsAiTest, AFailedAnswerWritesNothingAndProcessCanBePressedAgain) {
  const std::string before = LoadSong();
  Mp3ChordsAi& a = Window();
  a.CheckBpm->setChecked(false);
  a.CheckTempo->setChecked(false);
  a.LabelInfo->setText(QStringLiteral("as it was"));
  // In turn: an empty answer, an error, a block without OK:, a block of just the ten-character
  // marker, and text with no marker. All must leave the file as it was.
  for (const char* failing : {"", "ERR:busy", "<TB5CHORD>0||1|C|/<TB5CHORD>", "OK:1;C;<TB5CHORD>", "OK:1;C;no block"}) {
    Answer(failing);
    a.CmdProcess->PerformClick();
    EXPECT_EQ(a.LabelStatus->text(), QStringLiteral("ACTION FAILED! Retry later")) << failing;
    // A failed run ends at 99, a successful one at 100.
    EXPECT_EQ(a.ExprogressBar1->Value(), 99) << failing;
    EXPECT_TRUE(a.CmdProcess->isEnabled()) << failing;
    EXPECT_FALSE(a.CmdDone->isVisible()) << failing;
    EXPECT_EQ(Bytes(), before) << failing;
  }
  EXPECT_EQ(a.TempoText(), "1") << "the fields are taken from a failed answer too";
  // With both boxes cleared the request asks for chords alone.
  EXPECT_EQ(Sent(), "codice_cliente:|password:mokb|chords:1");

  // Eleven characters are a block, stored as received; no tempo or key asked, none written.
  Answer("OK:;;<TB5CHORD>|");
  a.CmdProcess->PerformClick();
  EXPECT_FALSE(a.CmdProcess->isEnabled());
  EXPECT_EQ(a.LabelInfo->text(), QStringLiteral("as it was"));
  // The new block takes the old one's place and the 128-byte tag stays last.
  EXPECT_EQ(Bytes(), before.substr(0, before.size() - kOldBlock.size() - kId3v1.size()) + "<TB5CHORD>|" + kId3v1);
  EXPECT_EQ(PythonOutput(kFramesScript, song), "[]\n");
}

TEST_F(Mp3ChordsAiTest, WhatTheTagsAndTheDatabaseRowTake) {
  // One round of the table: the answer's tempo and key, the song's database ID, whether a Lyrics3
  // tag is present, and the frames, tempo and key expected afterwards.
  struct Case {
    const char* answer;
    int32_t id;
    bool lyrics3;
    const char* frames;  // mutagen's reading
    int64_t tempo;       // the row's after the analysis
    const char* key;
  };
  const std::string ok = ";<TB5CHORD>0||10|C|/<TB5CHORD>";
  // Tempos of 320, 0 and "fast" reach the tag frame as text but leave the row at 90, while the key
  // is still stored. Blanks are trimmed and 96.4 becomes 96 in the row. Without an ID the row is
  // untouched, with a Lyrics3 tag no frames are written, and an empty tempo stops both frames and
  // row, key included.
  for (const Case& c : {Case{"OK:320;Am", 7, false, "['320', 'Am']\n", 90, "Am"},
                        Case{"OK:0;Am", 7, false, "['0', 'Am']\n", 90, "Am"},
                        Case{"OK:fast; B'b ", 7, false, "['fast', \"B'b\"]\n", 90, "Bb"},
                        Case{"OK: 96.4 ;Am", 0, false, "['96.4', 'Am']\n", 90, "\xff\xff\xff\xff"},
                        Case{"OK: 96.4 ;Am", 7, true, "[]\n", 96, "Am"},
                        Case{"OK:;Am", 7, false, "[]\n", 90, "\xff\xff\xff\xff"}}) {
    // The size field counts the opening word and the text: 11 + 60 = 71.
    const std::string lyrics3 = c.lyrics3 ? "LYRICSBEGIN" + std::string(60, 'l') + "000071LYRICS200" : "";
    LoadSong(lyrics3 + kId3v1);
    const auto db = Database();
    CurrentSongSlot().Id = c.id;
    Answer(std::string(c.answer) + ok);
    Mp3ChordsAi& a = Window();
    a.CmdProcess->PerformClick();
    EXPECT_FALSE(a.CmdProcess->isEnabled()) << c.answer;
    // These songs start without a chord block, so this covers insertion; it must land after any
    // Lyrics3 tag and directly before the ID3v1 tag.
    EXPECT_NE(Bytes().find("<TB5CHORD>0||10|C|/<TB5CHORD>" + kId3v1), std::string::npos) << c.answer;
    EXPECT_EQ(PythonOutput(kFramesScript, song), c.frames) << c.answer;
    EXPECT_EQ(db->Scalar("SELECT Tempo FROM Songs WHERE ID = 7").AsLong(), c.tempo) << c.answer;
    EXPECT_EQ(db->Scalar("SELECT Extra1 FROM Songs WHERE ID = 7").RawBytes(), c.key) << c.answer;
    // The window and the database controls are let go before the next round rewrites the song and
    // removes the database file.
    win.reset();
    DbControls().reset();
  }
}

TEST_F(Mp3ChordsAiTest, AWorkingCopyThatCannotBeMadeIsAnErrorAndTheSongStays) {
  const std::string before = LoadSong();
  Answer("OK:120;Am;<TB5CHORD>0||10|C|/<TB5CHORD>");
  Mp3ChordsAi& a = Window();
  // Removed after the window is open, so that the failure comes from Process and not from opening.
  std::filesystem::remove_all(Paths().TempFolderPath);
  dialogs.shown.clear();
  a.CmdProcess->PerformClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // rfind from position 0 that returns 0 means the text begins with these words; the rest of the
  // message may vary.
  EXPECT_EQ(dialogs.shown[0].rfind("Error!|Error saving file. ", 0), 0u) << dialogs.shown[0];
  EXPECT_NE(dialogs.shown[0].find("\r\nERR NUM : 2-"), std::string::npos) << dialogs.shown[0];
  // The error leaves Process enabled, so the user can press it again.
  EXPECT_TRUE(a.CmdProcess->isEnabled());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(Mp3ChordsAiTest, AServiceThatNeedsANewerProgramClosesTheWindow) {
  LoadSong();
  Settings().OnlineAddresses.VendorServer = server.Url("/");
  // 16014 is refused and 16013 accepted, which puts the limit between two neighbouring builds.
  AiLowest("16014");
  Answer("OK:120;Am;<TB5CHORD>0||10|C|/<TB5CHORD>");
  Mp3ChordsAi& a = Window();
  a.CmdProcess->PerformClick();
  EXPECT_FALSE(a.isVisible());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown[0], "Warning!|To use the AI service, you need to update the software");
  EXPECT_FALSE(AiServiceConfirmed());
  // The build check comes before the upload, so the server's copy of the parameters is still
  // empty.
  EXPECT_EQ(Sent(), "") << "nothing was uploaded";
  // Once the check has passed it is not asked again in the run.
  AiLowest("16013");
  Mp3ChordsAi& again = Window();
  again.CmdProcess->PerformClick();
  EXPECT_TRUE(AiServiceConfirmed());
  // The server now asks for the newer build again, but the confirmed flag keeps the third window
  // open.
  AiLowest("16014");
  Mp3ChordsAi& third = Window();
  third.CmdProcess->PerformClick();
  EXPECT_TRUE(third.isVisible());
}

// A video song's sound goes up as an MP3 made by the converter beside the program, and its
// chords go into its side file in STORE, replacing the chords it held; the MP3 goes again.
TEST_F(Mp3ChordsAiTest, AVideoSongsSoundGoesAsMp3AndItsChordsToItsSideFile) {
  os::SetProgramFolder(dir.path());
  // The converter is copied from the folder of the test program into the temporary one that now
  // counts as the program folder.
  std::filesystem::copy_file(std::filesystem::canonical("/proc/self/exe").parent_path() / "tbconverter",
                             dir.Path("tbconverter"));
  const std::string clip = dir.Path("clip.mp4");
  ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
                         "sine=duration=2 -t 2 -c:v libx264 -c:a aac -y '" + clip + "' </dev/null").c_str()),
            0);
  Paths().StoreFolderPath = dir.Path("STORE");
  std::filesystem::create_directories(Paths().StoreFolderPath);
  // The side file's name is the clip's full name with .ttx added, so .mp4 stays in it.
  const std::string side = dir.Path("STORE/clip.mp4.ttx");
  // The leading word must survive: just the chord block is to be replaced.
  std::ofstream(side, std::ios::binary) << "lyrics" << kOldBlock;
  // The video is not loaded through the grid; the kind and the song slot are enough for the window
  // to take it.
  Song().SongKind = kVideoSong;
  CurrentSongSlot().File = clip;
  CurrentSongSlot().Title = "Clip";
  Answer("OK:100;Em;<TB5CHORD>0||800|Em|/<TB5CHORD>");
  Mp3ChordsAi& a = Window();
  ASSERT_TRUE(a.isVisible()) << "a video song is taken";
  a.CmdProcess->PerformClick();
  // The folder setting is shared by the whole test program, so it is put back once Process has
  // finished.
  os::SetProgramFolder("");

  EXPECT_EQ(a.LabelStatus->text(), QStringLiteral("Process completed successfully!"));
  EXPECT_EQ(tb::testing::ReadBytes(side), "lyrics<TB5CHORD>0||800|Em|/<TB5CHORD>");
  // The converted sound is a temporary file and must be gone after the upload.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("TMP/tempav.mp3")));
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), "Warning!|Operation completed!") << "no tags in a video";
  const std::string sent = dir.Path("sent.mp3");
  {
    std::lock_guard lock(mutex);
    std::ofstream(sent, std::ios::binary) << uploaded;
  }
  // The codec is read from the uploaded bytes themselves, so a video sent under an MP3 name would
  // fail.
  const std::string codec = tffplayer::testing::Run("ffprobe -v error -show_entries stream=codec_name -of default=nw=1:nk=1 '" + sent + "'");
  // Three characters are compared because the tool's output may end with a line break.
  EXPECT_EQ(codec.substr(0, 3), "mp3");
}

}  // namespace
}  // namespace tb::testing
