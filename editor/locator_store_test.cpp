/*
 * Saves locators to the database and to a MIDI file, then looks at the stored result with the
 * sqlite3 and midicsv programs. LoadNight makes the test song current and loads it; a test then
 * edits Locators(), calls a save and checks table rows, marker lines or the collected notices.
 * Settings, the song slot and the locators are program-wide, and a load replaces the locators, so
 * they are edited after it.
 */
#include "editor/locator_store.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <tuple>

#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_test_support.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_params_link.h"
#include "songdb/song_settings.h"
#include "songdb/test_support.h"
#include "testing/registrations.h"

namespace tb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A program's whole output, one line per entry.
std::vector<std::string> OutputLines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  char buffer[512];
  std::string text;
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  pclose(pipe);
  // A final line end adds no empty entry: "a\nb\n" gives "a" and "b". Without one, end is npos and
  // substr cuts the huge length to the rest of the text.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The destructor stops the song in its body, while the fakes and registrations are still alive.
// context is declared after notices and so is destroyed first, which ends the connection before
// the vector it fills is gone.
class LocatorStore : public testing::SongDbTest {
 protected:
  LocatorStore() {
    testing::UseDefaultSettings();
    Settings().Autostart = 0;
    CurrentSongSlot() = SongEntry{};
    fakes.Register();
    registrations.Add(CurrentSongParamsSlot, &params);
    QObject::connect(&songdb::Events(), &songdb::SongDbEvents::SettingsSavedNoticeShown, &context,
                     [this](const std::string& text) { notices.push_back(text); });
    id = static_cast<int32_t>(AddSong("Night"));
    Settings().mticks = false;
  }
  ~LocatorStore() override { StopSong(); }

  // A song at 120 BPM, 480 ticks a quarter, with a marker of its own.
  void LoadNight() {
    // 500000 microseconds a quarter over 480 ticks makes one tick 1.0417 ms. The marker already in
    // the file shows whether a later save replaces it.
    testing::FileBuilder b;
    b.Track().Tempo(0, 500000).Meta(100, 0x06, "File marker").Add(200, 0x90, 60, 90).Add(4000, 0x80, 60, 0);
    b.Save(file);
    CurrentSongSlot().Id = id;
    CurrentSongSlot().Title = "Night";
    LoadSong(file, false, false);
    CurrentSongSlot().File = file;
  }
  std::vector<std::string> Sql(const std::string& query) {
    // The query stands in double quotes for the shell, so it can hold SQL's single quotes but no
    // double ones. Columns come back joined by one space.
    return OutputLines("sqlite3 -separator ' ' '" + Working() + "' \"" + query + "\"");
  }

  const std::string file = program.Path("night.mid");
  int32_t id = 0;
  std::vector<std::string> notices;
  testing::PlayerFakes fakes;
  testing::EngineFakes engine;
  SongDbLoadParams params;
  tb::testing::Registrations registrations;
  QObject context;
};

// Stored in ms whatever the song's unit, read back in that unit: nothing moves.
TEST_F(LocatorStore, SavedAndReloadedInTicksAndInMilliseconds) {
  // 960 ticks are 960 * 500 / 480 = 1000 ms and 480 ticks are 500 ms; a song counted in ms has its
  // numbers stored as they are.
  for (auto [ticks, stored] : {std::tuple{true, "1000.0 500.0"}, std::tuple{false, "960.0 480.0"}}) {
    Settings().mticks = ticks;
    LoadNight();
    Locators().Current[1] = {960, "Verse", "x", "3", "2"};
    Locators().Current[3] = {480, "Intro", "1", "x", "0"};
    Locators().StartLocator = 3;
    Locators().EndLocator = 1;
    SaveLocatorsToDatabase();
    ASSERT_FALSE(notices.empty());
    ASSERT_EQ(notices.back(), "Markers saved in the database : Night  ID: " + std::to_string(id));
    // LocStruct holds a jump and a loop character for locators 1 to 10, then ten repeat digits:
    // locator 1 gives "x3", locator 2 "xx", locator 3 "1x", and the digits begin with locator 1's
    // 2.
    EXPECT_THAT(Sql("SELECT round(Loc1, 1) || ' ' || round(Loc3, 1), Name1, StartLoc, EndLoc, LocStruct "
                    "FROM Locatori"),
                ElementsAre(std::string(stored) + " Verse 3 1 x3xx1xxxxxxxxxxxxxxx2000000000"))
        << ticks;
    EXPECT_THAT(Sql("SELECT Locators FROM Songs WHERE ID = " + std::to_string(id)), ElementsAre("1"));

    // Emptied first, so the values checked below can only come from the load.
    Locators().reset();
    LoadNight();
    const LocatorState& l = Locators();
    EXPECT_EQ(l.Current[1].Position, 960) << ticks;
    EXPECT_EQ(l.Current[3].Position, 480) << ticks;
    EXPECT_EQ(l.Current[1].Flag2 + l.Current[1].Flag3, "32");
    EXPECT_EQ(l.Current[3].Name, "Intro");
    EXPECT_EQ(l.StartLocator, 3);
    // The next round needs a song without row or flag; a flag left without its row would bring the
    // error message instead of an insert.
    Open()->Execute("DELETE FROM Locatori");
    Open()->Execute("UPDATE Songs SET Locators = FALSE");
  }
}

TEST_F(LocatorStore, TheRowIsUpdatedDeletedAndRepaired) {
  LoadNight();
  Locators().Current[2] = {700, "A", "x", "x", "0"};
  SaveLocatorsToDatabase();
  Locators().Current[2].Position = 800;
  SaveLocatorsToDatabase();
  EXPECT_THAT(Sql("SELECT Loc2 FROM Locatori"), ElementsAre("800"));

  // The flag without its row: told, flag cleared, and the next save inserts the row.
  Open()->Execute("DELETE FROM Locatori");
  notices.clear();
  SaveLocatorsToDatabase();
  EXPECT_THAT(box.Texts(), ElementsAre(HasSubstr("Error in the 'markers' table structure")));
  EXPECT_TRUE(notices.empty());
  EXPECT_THAT(Sql("SELECT Locators FROM Songs"), ElementsAre("0"));
  // The locators are still in memory and the flag is now clear, so this save goes the way of a
  // first one.
  SaveLocatorsToDatabase();
  EXPECT_THAT(Sql("SELECT Loc2 FROM Locatori"), ElementsAre("800"));

  // Every locator cleared: the row goes and so does the flag.
  Locators().Current[2].Position = 0;
  SaveLocatorsToDatabase();
  EXPECT_TRUE(Sql("SELECT * FROM Locatori").empty());
  EXPECT_THAT(Sql("SELECT Locators FROM Songs"), ElementsAre("0"));
  EXPECT_THAT(notices.back(), HasSubstr("Markers saved in the database"));
}

TEST_F(LocatorStore, AnOlderTableGetsItsFlagsColumn) {
  LoadNight();
  Open()->TableDefs("Locatori").Delete("LocStruct");
  // The jump to 2 is stored although locator 2 is not set; unlike the file save, this one keeps
  // such a target.
  Locators().Current[1] = {5, "A", "2", "x", "0"};
  SaveLocatorsToDatabase();
  EXPECT_THAT(Sql("SELECT Loc1, LocStruct FROM Locatori"), ElementsAre("5 2xxxxxxxxxxxxxxxxxxx0000000000"));
}

TEST_F(LocatorStore, NothingStoredIsNeverToldAsSaved) {
  LoadNight();
  Locators().Current[1] = {5, "A", "x", "x", "0"};
  CurrentSongSlot().Id = 0;
  SaveLocatorsToDatabase();
  EXPECT_THAT(notices, ElementsAre("Unsaved markers. ' Night ' It must first be imported into the database!"));

  // A failing write ends the save, takes back what it did and says so.
  CurrentSongSlot().Id = id;
  // The trigger makes the insert fail; the Songs flag belongs to the same transaction and must
  // still read 0.
  Open()->Execute("CREATE TRIGGER refuse BEFORE INSERT ON Locatori BEGIN SELECT RAISE(ABORT, 'refused'); END");
  SaveLocatorsToDatabase();
  EXPECT_THAT(notices.back(), HasSubstr("Markers not saved in the database"));
  EXPECT_THAT(Sql("SELECT Locators FROM Songs"), ElementsAre("0"));
}

// Packing moves each locator with its marks; the targets, start and end follow it.
TEST_F(LocatorStore, PackedLocatorsKeepTheirJumpsLoopsAndMarkers) {
  Settings().mticks = true;
  LoadNight();
  LocatorState& s = Locators();
  s.Current[2] = {480, "Two", "0", "x", "0"};  // jumps to 10 (unset)
  s.Current[5] = {960, "Five", "x", "2", "3"};  // loops back to 2, three times
  s.Current[9] = {1440, "Nine", "5", "x", "0"};
  s.StartLocator = 5;
  s.EndLocator = 9;
  ASSERT_TRUE(SaveLOCATORS_Fisically());
  // Locators 2, 5 and 9 become 1, 2 and 3: the jump to the unset 10 turns into "x", the loop to 2
  // into 1, the jump to 5 into 2, start 5 into 2 and end 9 into 3.
  EXPECT_EQ(s.Current[1].Name + s.Current[1].Flag1, "Twox");
  EXPECT_EQ(s.Current[2].Name + s.Current[2].Flag2 + s.Current[2].Flag3, "Five13");
  EXPECT_EQ(s.Current[3].Name + s.Current[3].Flag1, "Nine2");
  EXPECT_EQ(s.Current[9].Position, 0);
  EXPECT_EQ(s.Current[9].Flag1, "x");
  EXPECT_EQ(int{s.StartLocator} * 10 + s.EndLocator, 23);
  std::vector<std::string> markers;
  for (const std::string& line : OutputLines("midicsv '" + file + "'")) {
    if (line.find("Marker_t") != std::string::npos) markers.push_back(line);
  }
  // The full list also shows that the file's own marker is gone.
  EXPECT_THAT(markers, ElementsAre("1, 480, Marker_t, \"Two\"", "1, 960, Marker_t, \"Five\"",
                                   "1, 1440, Marker_t, \"Nine\""));

  // All cleared: the file keeps its markers.
  for (SongLocator& l : s.Current) l.Position = 0;
  // An empty table counts as success, not as a failed write.
  ASSERT_TRUE(SaveLOCATORS_Fisically());
  EXPECT_THAT(OutputLines("midicsv '" + file + "' | grep -c Marker_t"), ElementsAre("3"));
}

}  // namespace
}  // namespace tb
