// The preview's Play through the program's engines: a MIDI song on the null MIDI backend, an
// MP3 on the null audio output, a text record by its own loader.
#include <QLineEdit>
#include <QTest>

#include <filesystem>

#include "controls/kaw_button.h"
#include "midi/playback_clock.h"
#include "midi/smf_file_builder.h"
#include "platform/audioctl/audio_test_support.h"
#include "core/named_paths.h"
#include "platform/os/special_folders.h"
#include "settings/user_folders.h"
#include "songdb/database_path.h"
#include "songdb/song_tables.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_window.h"
#include "songs/played_songs_history.h"
#include "songs/songs_test_support.h"

namespace tb::testing {
namespace {

class PreviewPlay : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    SetNamedPaths(dir.Path("docs"));
    CreateDocumentFolders();
    os::SetProgramFolder(program.path());
    std::filesystem::create_directories(program.Path("res/db"));
    std::filesystem::copy_file(schema, program.Path("res/db/schema.sql"));
    EnsureShippedDatabases();
    FileBuilder b;
    b.Track().Tempo(0, 500000);
    for (int i = 0; i < 8; ++i) b.Add(i * 480, 0x90, 60, 100).Add(i * 480 + 240, 0x80, 60, 0);
    b.Save(dir.Path("night.mid"));
    ASSERT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path("tone.mp3"), 440, 2));
    dir.Write("words.txt", "First line\r\n");
    auto db = dao::Database::Open(GetDatabasePath(true));
    db->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (1, 1, 'Night', ?1, 'MID'), "
                "(2, 1, 'Tone', ?2, 'MP3'), (3, 1, 'Words', ?3, 'TXT')",
                {dir.Path("night.mid"), dir.Path("tone.mp3"), dir.Path("words.txt")});
    Settings().Autostart = 0;
    w = std::make_unique<DataBaseW>();
    w->Form_Load();
  }
  void TearDown() override {
    w.reset();
    SongLoadTest::TearDown();
  }
  void Play(int row) {
    w->DataGrid->setCurrentIndex(w->Grid().Model().index(row - 1, dbw::kColTitle));
    w->Preview().vbkPlay_Click();
  }

  inline static const std::string schema = os::ProgramFolder() + "/res/db/schema.sql";
  TempFolder program{"tb_preview_program"};
  std::unique_ptr<DataBaseW> w;
};

TEST_F(PreviewPlay, EachTypeGoesToItsEngineAndStartsAtOnce) {
  ASSERT_EQ(w->Grid().Model().Rows(), 4);
  Play(1);
  EXPECT_EQ(Kind(), kMidiSong);
  EXPECT_EQ(CurrentSongSlot().Id, 1);
  EXPECT_EQ(CurrentSongSlot().Type, "MID");
  EXPECT_TRUE(PlaybackTimerRunning());  // started though "Autostart" is off
  EXPECT_EQ(Settings().Autostart, 0);
  // The song sounds: its notes reach the synth.
  const auto noteOn = [&] {
    for (const RecordedMidi& m : ports->Messages()) {
      if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor(noteOn, 5000));
  w->Preview().vbkSTOP_Click();
  EXPECT_FALSE(PlaybackTimerRunning());

  Play(2);
  EXPECT_EQ(Kind(), kAudioSong);
  EXPECT_EQ(control.Status(AudioState().CurrentMainPlayer), audioctl::kPlaying);
  EXPECT_EQ(Settings().Autostart, 0);
  w->Preview().vbkSTOP_Click();

  Play(3);  // a text goes to the text loader, not to the audio player
  EXPECT_EQ(Kind(), kDocumentSong);
  EXPECT_EQ(window.stands[songs::Stand::MainWindow].text, "First line\r\n");
  EXPECT_TRUE(w->Preview().vbkPlay->isVisibleTo(w.get()));
}

// A preview is no performance: the songs performed gain no line by it, by any engine, and the
// next start that is one logs again.
TEST_F(PreviewPlay, APreviewAddsNoPerformedSong) {
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::LogPlayedSongRequested, &context,
                   [](const std::string& title, const std::string& author, const std::string& performer) {
                     LogPlayedSong(title, author, performer);
                   });
  const std::string before = History().PlayedSongsLog;
  for (int row : {1, 2, 3}) {
    Play(row);
    EXPECT_EQ(History().PlayedSongsLog, before) << row;
    w->Preview().vbkSTOP_Click();
  }
  CurrentSongSlot().Title = "Night";
  LogPlayedSong("", "", "");
  EXPECT_NE(History().PlayedSongsLog.find("Night"), std::string::npos) << History().PlayedSongsLog;
}

// A preview while the songs performed are not logged leaves no mark behind: once the log is
// on again, the next start, a performance, is logged.
TEST_F(PreviewPlay, APreviewWhileTheLogIsOffLeavesTheNextStartLogged) {
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::LogPlayedSongRequested, &context,
                   [](const std::string& title, const std::string& author, const std::string& performer) {
                     LogPlayedSong(title, author, performer);
                   });
  Ui().RoyaltyLogOff = true;
  Play(1);
  w->Preview().vbkSTOP_Click();
  Ui().RoyaltyLogOff = false;
  CurrentSongSlot().Title = "Evening";
  LogPlayedSong("", "", "");
  EXPECT_NE(History().PlayedSongsLog.find("Evening"), std::string::npos) << History().PlayedSongsLog;
}

// A preview whose file is there but does not load starts nothing: it leaves no mark, and the
// next start, a performance, is logged. Each engine's own failure.
TEST_F(PreviewPlay, APreviewThatDoesNotLoadLeavesTheNextStartLogged) {
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::LogPlayedSongRequested, &context,
                   [](const std::string& title, const std::string& author, const std::string& performer) {
                     LogPlayedSong(title, author, performer);
                   });
  auto db = dao::Database::Open(GetDatabasePath(true));
  int id = 10;
  // The video goes last: a video the engine cannot take turns the video player off.
  for (const char* type : {"MID", "MP3", "PDF", "MP4"}) {
    SCOPED_TRACE(type);
    const std::string file = dir.Write(std::string("broken.") + type, "these bytes are no song at all");
    db->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (?1, 1, 'Broken', ?2, ?3)",
                {dao::Value(int64_t(id)), file, std::string(type)});
    w->RefreshList();
    const dbw::DatabaseGridModel& m = w->Grid().Model();
    int row = 1;
    while (row < m.Rows() && m.TextMatrix(row, dbw::kColId) != std::to_string(id)) ++row;
    Play(row);
    ASSERT_EQ(CurrentSongSlot().Id, id);
    EXPECT_FALSE(Ui().PreviewStartPending);
    const std::string title = std::string("Evening ") + type;
    CurrentSongSlot().Title = title;
    LogPlayedSong("", "", "");
    EXPECT_NE(History().PlayedSongsLog.find(title), std::string::npos) << History().PlayedSongsLog;
    ++id;
  }
}

}  // namespace
}  // namespace tb::testing
