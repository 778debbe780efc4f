/*
 * Runs whole song loads against a temporary song database with SongDbLoadParams registered as the
 * engine's source of song settings. Each test writes rows, points CurrentSongSlot at them and
 * calls LoadSong on a small MIDI file. The results are then read from the engine's state, the
 * captions sent as events, the settings or the error log.
 */
#include "songdb/song_params_link.h"

#include <gmock/gmock.h>

#include <map>

#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/smf_test_support.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/test_support.h"
#include "testing/registrations.h"

namespace tb {
namespace {

using L = midi::Caption;

class Labels {
 public:
  Labels() {
    // The context object ties the connection to this recorder: when it is destroyed, Qt
    // disconnects the lambda that holds this.
    QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context_,
                     [this](L label, const std::string& text) { captions[label] = text; });
  }
  std::map<L, std::string> captions;

 private:
  QObject context_;
};

class SongDbLoad : public testing::SongDbTest {
 protected:
  SongDbLoad() {
    testing::UseDefaultSettings();
    Settings().Autostart = 0;
    // The slot is global and would otherwise carry the song of an earlier test into this one.
    CurrentSongSlot() = SongEntry{};
    fakes.Register();
    registrations.Add(CurrentSongParamsSlot, &params);
  }
  ~SongDbLoad() override {
    // A destructor's body runs before the members are destroyed, so the song stops while the fakes
    // and params still exist.
    StopSong();
  }
  // A song at 120 BPM whose file marks a place of its own.
  std::string SongFile() {
    testing::FileBuilder b;
    // 500000 microseconds a quarter note are 120 BPM. The marker at tick 100 and the first note at
    // tick 200 differ, so the tests can tell which of them a value came from.
    b.Track().Tempo(0, 500000).Meta(100, 0x06, "File marker").Add(200, 0x90, 60, 90).Add(4000, 0x80, 60, 0);
    const std::string path = program.Path("night.mid");
    b.Save(path);
    return path;
  }
  testing::PlayerFakes fakes;
  testing::EngineFakes engine;  // the MIDI engine's neighbours
  SongDbLoadParams params;
  Labels labels;
  tb::testing::Registrations registrations;
};

TEST_F(SongDbLoad, StoredSettingsAndLocatorsGoWithTheSong) {
  const int64_t id = AddSong("Night");
  auto db = Open();
  db->Execute("UPDATE Songs SET Interpreter = 'Singer', Author = 'Writer', Locators = TRUE WHERE ID = ?1",
              {dao::Value(id)});
  // StartLoc 2 picks the second locator, so a loop start taken from the first one would show.
  db->Execute("INSERT INTO Locatori (ID_SONG, Loc1, Loc2, Name1, StartLoc) VALUES (?1, 500, 1000, 'Intro', 2)",
              {dao::Value(id)});
  CurrentSongSlot().Id = static_cast<int32_t>(id);
  // Differs from the row's title, so the caption shows that the list's title is the one used.
  CurrentSongSlot().Title = "Night (from the list)";
  // A leftover event that the load has to clear.
  SongEvents().List.push_back({10, 1, "old"});

  LoadSong(SongFile(), false, false);

  // Stored in milliseconds, played in ticks: 1.0417 ms a tick at the first tempo.
  const SongParamsState& p = SongTextData().Params;
  EXPECT_TRUE(p.StoredLocatorsInUse);
  // 500 ms / 1.0417 ms a tick = 480 ticks; the second locator's 1000 ms give 960.
  EXPECT_EQ(p.SongLocator[1].position, 480);
  EXPECT_EQ(p.SongLocator[1].name, "Intro");
  EXPECT_EQ(p.SongLocator[2].position, 960);
  EXPECT_EQ(Song().LoopStart, 960);  // the chosen start locator
  EXPECT_TRUE(Song().TrackLocators);
  EXPECT_EQ(labels.captions[L::LabelTitle], "Night (from the list)");
  EXPECT_EQ(labels.captions[L::LabelAuthor], "Writer");
  EXPECT_EQ(labels.captions[L::LabelInterpreter], "Singer");
  EXPECT_TRUE(SongEvents().List.empty());

  // A song without stored locators takes the file's markers.
  db->Execute("UPDATE Songs SET Locators = FALSE WHERE ID = ?1", {dao::Value(id)});
  // The Locatori row is still there with its StartLoc of 2. Clearing the flag in Songs must be
  // enough to have it ignored.
  LoadSong(SongFile(), false, false);
  EXPECT_FALSE(SongTextData().Params.StoredLocatorsInUse);
  EXPECT_EQ(SongTextData().Params.SongLocator[1].name, "File marker");
  // The file has one marker, so the 960 left by the first load must be gone.
  EXPECT_EQ(SongTextData().Params.SongLocator[2].position, 0);
  EXPECT_EQ(Song().LoopStart, 200);  // the first note
}

TEST_F(SongDbLoad, TheStartReadsTheSongsIdLocatorsAndMediaFromItsSettings) {
  const int64_t id = AddSong("Night");
  auto db = Open();
  db->Execute("UPDATE Songs SET Locators = TRUE WHERE ID = ?1", {dao::Value(id)});
  db->Execute("INSERT INTO Locatori (ID_SONG, Loc1) VALUES (?1, 500)", {dao::Value(id)});
  CurrentSongSlot().Id = static_cast<int32_t>(id);
  LoadSong(SongFile(), false, false);
  QObject window;
  int markClears = 0;
  QObject::connect(&midi::Events(), &midi::MidiEvents::ClearReachedLocatorMarksRequested, &window,
                   [&] { ++markClears; });
  Settings().randomimg = true;
  Settings().UsaSfondo = true;
  // With a single picture in the list the random choice has a certain result.
  RandomImageList() = {"/pictures/a.jpg"};
  PlayMidi(true);
  EXPECT_EQ(PlayedSongLog().PlayedSongMark(static_cast<int32_t>(id)), 255);
  EXPECT_EQ(markClears, 1);
  EXPECT_EQ(CurrentSongSettings().LinkedMedia, "/pictures/a.jpg");  // the background chosen for it
}

TEST_F(SongDbLoad, AnUnreadableDatabaseIsLoggedAndTheSongStillLoads) {
  const std::string bad = program.Path("broken.tb6pro");
  // Plain text under a database's name makes opening fail with an error, unlike a song that merely
  // has no row.
  std::ofstream(bad) << "no database here";
  DbControls().MainwData1.DatabaseName = bad;
  CurrentSongSlot().Id = 7;
  LoadSong(SongFile(), false, false);
  // The MIDI file was still read although its settings could not be.
  EXPECT_EQ(Song().EventCount, 5);
  std::ifstream log(Paths().HistoryFolderPath + "/error_log.txt");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_THAT(text.str(), ::testing::HasSubstr("Source: LoadMidiSongParams"));
}

}  // namespace
}  // namespace tb
