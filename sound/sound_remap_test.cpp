/*
 * Checks the remap tables' lookup rules, their file layout and what failed loads and saves leave
 * behind. Each test runs on a temporary folder that stands in for the user's remap path, with a
 * recording dialog box in place of a real one. The tables are one shared object, so the fixture
 * empties them before and after each test.
 */
#include "sound/sound_remap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "core/dialog_box.h"
#include "core/named_paths.h"
#include "sound/channel_sounds.h"
#include "sound/python_layouts.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Answers 1 to each query without opening a window and records it as title|text|buttons, so a test
// can check both the wording and that no box appeared.
class Boxes : public DialogBoxView {
 public:
  int QueryEx(void*, const std::string& text, const std::string& title, const std::string& buttons, int,
              bool) override {
    shown.push_back(title + "|" + text + "|" + buttons);
    return 1;
  }
  InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int, bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
  std::vector<std::string> shown;
};

class SoundRemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() / ("sound_remap_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Paths().SoundRemapPath = (folder / "sremap.ini").string();
    SoundRemap().Reset();
    SetDialogBoxView(&boxes);
  }
  void TearDown() override {
    // The view is detached before the fixture, which owns boxes, is destroyed; otherwise a later
    // query would reach a dead object.
    SetDialogBoxView(nullptr);
    SoundRemap().Reset();
    Paths().SoundRemapPath.clear();
    fs::remove_all(folder);
  }
  fs::path folder;
  Boxes boxes;
};

TEST_F(SoundRemapTest, TheFirstMatchingEntryOfTheChannelsTableWins) {
  SoundRemapTable& t = SoundRemap();
  t.SetInstrument(3, {5, 0, 40, 2});
  t.SetInstrument(7, {5, 0, 41, 3});    // the same source further down: never reached
  t.SetInstrument(8, {9, 0, 255, 4});   // a source without a replacement: no match
  t.SetInstrument(9, {9, 0, 42, 200});  // a replacement MSB beyond 127 keeps the channel's
  t.SetInstrument(10, {9, 1, 43, 255});
  t.SetDrum(0, {16, 0, 25, 1});
  struct Case { int program, msb; bool drum; std::pair<int, int> result; };
  for (const Case& c : {Case{5, 0, false, {40, 2}}, Case{5, 8, false, {5, 8}},  // another MSB
                       Case{9, 0, false, {42, 0}}, Case{9, 1, false, {43, 1}},
                       Case{16, 0, false, {16, 0}},  // only channel 10's
                       Case{16, 0, true, {25, 1}}, Case{5, 0, true, {5, 0}},
                       Case{255, 255, false, {255, 255}}}) {  // an empty cell never matches as a source
    EXPECT_EQ(t.RemapProgram(uint8_t(c.program), uint8_t(c.msb), c.drum), c.result) << c.program << " " << c.msb;
  }
  SoundTablesSide side;
  EXPECT_EQ(side.RemapProgram(5, 0, false), std::make_pair(40, 2));
  // 300 does not fit the tables' program byte, so it has to come back unchanged instead of being
  // cut to 44.
  EXPECT_EQ(side.RemapProgram(300, 0, false), std::make_pair(300, 0));
}

TEST_F(SoundRemapTest, SavedTablesReadBackInterleavedEntryByEntry) {
  SoundRemapTable& t = SoundRemap();
  t.SetInstrument(0, {1, 2, 3, 4});
  t.SetDrum(0, {5, 6, 7, 8});
  t.SetInstrument(127, {9, 10, 11, 12});
  const std::string path = (folder / "songs.tmap").string();
  ASSERT_TRUE(SaveSoundRemap(path));
  const std::string bytes = tb::testing::ReadBytes(path);
  // 256 records of 128 bytes: 128 entries for each of the two tables.
  ASSERT_EQ(bytes.size(), 32768u);
  EXPECT_EQ(bytes.substr(0, 4), "\x01\x02\x03\x04");
  EXPECT_EQ(bytes.substr(128, 4), "\x05\x06\x07\x08");
  // Melodic entry 127 is record 254, at byte 32512, because each pair of records takes 256 bytes.
  EXPECT_EQ(bytes.substr(256 * 127, 4), "\x09\x0a\x0b\x0c");
  // Only the first four bytes of a record are used; the rest must be zeros. This looks at record
  // 2, melodic entry 1.
  EXPECT_EQ(bytes.substr(256 + 4, 124), std::string(124, '\0'));
  t.Reset();
  LoadSoundRemap(path);
  EXPECT_EQ(t.RemapProgram(1, 2, false), std::make_pair(3, 4));
  EXPECT_EQ(t.RemapProgram(5, 6, true), std::make_pair(7, 8));
  EXPECT_EQ(t.RemapProgram(9, 10, false), std::make_pair(11, 12));
}

TEST_F(SoundRemapTest, AFailedImportKeepsTheTablesAndOnlyTheUsersFileIsCreated) {
  SoundRemap().SetInstrument(0, {1, 2, 3, 4});
  EXPECT_FALSE(LoadSoundRemap((folder / "none.tmap").string()));
  EXPECT_EQ(SoundRemap().RemapProgram(1, 2, false), std::make_pair(3, 4));
  EXPECT_FALSE(fs::exists(folder / "none.tmap"));
  // A folder at the path exists but cannot be read as a file, which covers the failure other than
  // a missing file.
  fs::create_directories(folder / "folder.tmap");
  EXPECT_FALSE(LoadSoundRemap((folder / "folder.tmap").string()));
  EXPECT_EQ(SoundRemap().RemapProgram(1, 2, false), std::make_pair(3, 4));
  // The user's path has no file yet, so this load empties the tables, which drops the entry set
  // above, and creates a file of empty cells.
  LoadUserSoundRemap();
  EXPECT_EQ(SoundRemap().RemapProgram(1, 2, false), std::make_pair(1, 2));
  EXPECT_EQ(tb::testing::ReadBytes(Paths().SoundRemapPath).substr(0, 4), "\xff\xff\xff\xff");
  EXPECT_EQ(fs::file_size(Paths().SoundRemapPath), 32768u);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SoundRemapTest, AShortFileReadsZerosWhereItEnds) {
  const std::string path = (folder / "short.tmap").string();
  // The explicit lengths matter, as the strings may hold zero bytes. Record 0 is whole; record 1
  // stops after three bytes, so its replacement MSB reads as 0 and the drum lookup gives (7, 0).
  std::ofstream(path, std::ios::binary) << std::string("\x01\x02\x03\x04", 4) << std::string(124, '\0')
                                        << std::string("\x05\x06\x07", 3);
  LoadSoundRemap(path);
  EXPECT_EQ(SoundRemap().RemapProgram(1, 2, false), std::make_pair(3, 4));
  EXPECT_EQ(SoundRemap().RemapProgram(5, 6, true), std::make_pair(7, 0));
  EXPECT_EQ(SoundRemap().Instrument(1).FromProgram, 255);  // beyond the file: empty
}

TEST_F(SoundRemapTest, TheLayoutIsPythonsAndAFilePythonWroteLoads) {
  SoundRemapTable& t = SoundRemap();
  t.SetInstrument(3, {5, 0, 40, 0});
  t.SetDrum(3, {25, 0, 130, 0});
  const std::string path = (folder / "out.tmap").string();
  ASSERT_TRUE(SaveSoundRemap(path));
  EXPECT_TRUE(tb::testing::PythonLayout("check", "remap", path));
  // The script overwrites the same path with its own entries. Drum entry 3 reading as empty
  // afterwards shows that the values saved above are gone.
  ASSERT_TRUE(tb::testing::PythonLayout("write", "remap", path));
  ResetSoundRemap();
  ASSERT_TRUE(LoadSoundRemap(path));
  EXPECT_EQ(t.RemapProgram(24, 0, false), std::make_pair(25, 8));
  EXPECT_EQ(t.Drum(3).FromProgram, 255);
}

TEST_F(SoundRemapTest, AFailedSaveSaysSoAndKeepsTheTables) {
  SoundRemap().SetInstrument(0, {1, 2, 3, 4});
  // The parent folder does not exist, so the file cannot be created; the save must report it in
  // one box and leave the tables alone.
  EXPECT_FALSE(SaveSoundRemap((folder / "missing" / "x.tmap").string()));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Error while saving sound remap|Error!|OK"});
  EXPECT_EQ(SoundRemap().RemapProgram(1, 2, false), std::make_pair(3, 4));
}

}  // namespace
}  // namespace tb
