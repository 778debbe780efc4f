/*
 * Tests the muting of chosen records against a real Songs table and a dialog box with a preset
 * answer, first with listed records and then with the whole query.
 */
#include "songdb/channel_mutes.h"

#include "songdb/database_grid.h"
#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

// Songs 1 to 4 are in list 1, which the grid shows; song 5 is a MIDI song of list 2 and must stay
// untouched. Song 2 has its type in lower case.
class ChannelMutes : public testing::GridToolTest {
 protected:
  ChannelMutes() {
    Open()->Execute(
        "INSERT INTO Songs (ID, SongList, Title, File, Type, ChOff) VALUES (1, 1, 'A', '/a.mid', 'MID', ''),"
        "(2, 1, 'B', '/b.kar', 'kar', '3'), (3, 1, 'C', '/c.mp3', 'MP3', ''), (4, 1, 'D', '/d.mgv', 'MGV', ''),"
        "(5, 2, 'E', '/e.mid', 'MID', '')");
    grid.Filters().ListEntry = 1;
    grid.RefreshList("");
  }
  // Joins the five ChOff values in ID order, so ";3;;;" means that only song 2 has a mute.
  std::string Mutes() {
    return Open()->Scalar("SELECT group_concat(ChOff, ';') FROM (SELECT ChOff FROM Songs ORDER BY ID)").AsText();
  }
};

TEST_F(ChannelMutes, GoIntoTheChosenMidiRecordsOnlyAfterYes) {
  grid.State().SelectionList = "2,3,4,";
  // Any answer but 1 counts as a no, so nothing may be written.
  box.answer = 2;
  SetMidiChannelsOff(grid, "1,10", nullptr);
  EXPECT_EQ(box.calls.back().text, "Septum dumb channels for selection?");
  EXPECT_EQ(Mutes(), ";3;;;");
  EXPECT_FALSE(grid.State().WholeGridSelected);

  box.answer = 1;
  SetMidiChannelsOff(grid, "1,10", nullptr);
  EXPECT_EQ(Mutes(), ";1,10;;;") << "the listed karaoke record; audio and MGV records keep theirs";
  EXPECT_TRUE(grid.State().SelectionList.empty());

  // The whole query: every MIDI record of the list shown, not the other list's.
  grid.State().WholeGridSelected = true;
  // Song 2 loses its "1,10", as the new value replaces the old mutes and is not added to them.
  SetMidiChannelsOff(grid, "16", nullptr);
  EXPECT_EQ(Mutes(), "16;16;;;");
  EXPECT_FALSE(grid.State().WholeGridSelected);
  MakeCurrent("1");
  EXPECT_EQ(grid.Model().TextMatrix(grid.Model().Row(), kColChOff), "16") << "the grid shows what was written";
}

}  // namespace
}  // namespace tb::dbw
