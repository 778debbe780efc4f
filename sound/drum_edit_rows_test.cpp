/*
 * Takes the drum rows from editing to the notes that are sent, and checks the song scan, the
 * preview and the drum view. The fixture resets the played drum map and sets the eight rows to (1,
 * 1, 100) before each test, since both are global. Row changes reach the played notes after
 * ApplyDrumEditTable, so the playing test calls it before dispatching events. Sent messages are
 * compared as text with the port first and the bytes in hex.
 */
#include "sound/drum_edit_rows.h"

#include <gmock/gmock.h>

#include "midi/event_dispatch.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_model.h"
#include "sound/channel_banks.h"
#include "songdb/drum_note_map.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

class DrumEditRowsTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    InitDrumNoteMap();
    for (int r = 1; r <= kDrumEditRows; ++r) Drums().EditRows[size_t(r)] = {1, 1, 100};
  }
  // Returns a copy, so it shows the row as it was at the call.
  static DrumEditRow Row(int r) { return Drums().EditRows[size_t(r)]; }
  static std::array<bool, 128> Used(std::initializer_list<int> notes) {
    std::array<bool, 128> used{};
    for (int n : notes) used[size_t(n)] = true;
    return used;
  }
};

TEST_F(DrumEditRowsTest, ARowReplacesTheSongsNoteAtItsLevelAsPlayed) {
  ChooseDrumFromNote(1, 36);
  ChooseDrumToNote(1, 38);
  SetDrumPercent(1, 200);
  ApplyDrumEditTable();
  // Velocity 50 at 200 % is 100, hex 64, and note 38 is hex 26.
  Song().SongEventList[1] = Ev(0, 0x99, 36, 50);
  DispatchEvent(1);
  Song().SongEventList[1] = Ev(0, 0x99, 36, 100);  // twice 100 is held to 127
  DispatchEvent(1);
  const std::vector<std::string> sent = Sent();
  // Just the first and last messages are checked, so others may stand between them.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent.front(), "0:99 26 64");
  EXPECT_EQ(sent.back(), "0:99 26 7F");
  EXPECT_EQ(Channels().DrumHit[36], 255) << "the song's own note flashes";
}

TEST_F(DrumEditRowsTest, ANoteChosenAgainEmptiesItsOtherRowAndResetsEveryRemap) {
  ChooseDrumFromNote(1, 36);
  ChooseDrumToNote(1, 40);
  ApplyDrumEditTable();
  Channels().DrumMap[50] = 51;  // a remap of a row no longer listed
  ChooseDrumFromNote(2, 36);
  // Row 1 held 36 to 40 and is emptied because row 2 now names 36.
  EXPECT_EQ(Row(1).Source, 0);
  EXPECT_EQ(Row(1).Target, 0);
  EXPECT_EQ(Row(1).Dynamics, 100);
  EXPECT_EQ(Row(2).Source, 36);
  EXPECT_EQ(Row(2).Target, 36);
  EXPECT_EQ(Channels().DrumMap[36], 36);
  EXPECT_EQ(Channels().DrumMap[50], 50);
  SetDrumPercent(2, 0);
  EXPECT_EQ(Row(2).Dynamics, 1);
  SetDrumPercent(2, 900);
  EXPECT_EQ(Row(2).Dynamics, 200);
}

TEST_F(DrumEditRowsTest, ResetTakesTheSongsFirstEightDrumNotes) {
  // Note 42 comes before 36 in the song, yet the rows below are filled in note order. The 0x89
  // note-off and the channel 1 note-on must not count.
  SetEvents({Ev(0, 0x99, 42, 90), Ev(10, 0x99, 36, 90), Ev(20, 0x89, 77, 0), Ev(30, 0x90, 60, 90)});
  const auto used = CollectSongDrumNotes();
  EXPECT_EQ(used, Used({36, 42})) << "note-ons of channel 10 only";
  ResetDrumRows(used);
  EXPECT_EQ(Row(1).Source, 36);
  EXPECT_EQ(Row(2).Target, 42);
  EXPECT_EQ(Row(3).Source, 1);
  ResetDrumRows(Used({}));
  // An unused row is (1, 1, 100), which adds up to 102.
  for (int r = 1; r <= kDrumEditRows; ++r) EXPECT_EQ(Row(r).Source + Row(r).Target + Row(r).Dynamics, 102) << r;
  // Ten notes for eight rows: 0 is passed over, 1 to 8 fill the rows and 9 finds none left.
  ResetDrumRows(Used({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Row(1).Source, 1) << "note 0 is never taken";
  EXPECT_EQ(Row(8).Source, 8);
}

TEST_F(DrumEditRowsTest, PreviewPlaysTheRowsNoteItselfAtMost127) {
  // The remap to 40 must not be heard: the preview sends 36, hex 24.
  Channels().DrumMap[36] = 40;
  PreviewDrumNote(36, 200);
  PreviewDrumNote(38, 90);
  // 200 is held to 127, hex 7F, while 90 goes out as it is, hex 5A. Each note is followed by its
  // velocity 0.
  EXPECT_THAT(Sent(), ElementsAre("0:99 24 7F", "0:99 24 00", "0:99 26 5A", "0:99 26 00"));
}

TEST_F(DrumEditRowsTest, TheViewListsTheSongsNotesInColumnsOfEightAndClearsTheFlags) {
  std::array<bool, 128> used{};
  for (int n = 30; n < 42; ++n) used[size_t(n)] = true;  // twelve notes
  Channels().DrumMap[31] = 60;
  Channels().DrumHit[32] = 255;
  Channels().DrumHit[100] = 255;  // not in the song: cleared all the same
  const std::vector<DrumViewLine> lines = DrumViewLines(used);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[7].X, 2);
  // The eighth line stands at 7 times 13, and the ninth opens the next column at 2 + 130.
  EXPECT_EQ(lines[7].Y, 91);
  EXPECT_EQ(lines[8].X, 132);
  EXPECT_EQ(lines[8].Y, 0);
  EXPECT_EQ(lines[0].Rgb, 0xC8C8C8u);
  EXPECT_EQ(lines[1].Rgb, 0xFFFF00u);
  EXPECT_EQ(lines[1].Name, Drums().Names[60]) << "the name of the note it plays";
  EXPECT_EQ(lines[2].Rgb, 0xFF0000u);
  EXPECT_EQ(Channels().DrumHit[32], 0);
  EXPECT_EQ(Channels().DrumHit[100], 0);
  EXPECT_EQ(DrumViewLines(used)[2].Rgb, 0xC8C8C8u) << "one flash per hit";
}

}  // namespace
}  // namespace tb::testing
