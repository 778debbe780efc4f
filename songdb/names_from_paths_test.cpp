#include "songdb/names_from_paths.h"

#include "songdb/test_support.h"

namespace tb::dbw {
namespace {

class NamesFromPaths : public testing::GridToolTest {
 protected:
  NamesFromPaths() {
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, Title, File, Type) VALUES (1, 'x', '/m/Old Tunes/first dance.kar', 'KAR'),"
        "(2, 'x', '/m/clip.mpeg', 'MPG'), (3, 'kept', 'a', 'MID'), (4, 'x', '/m/v.1/song.mid', 'MID');");
    grid.RefreshList("");
  }
  std::string Title(int id) {
    return Open()->Scalar("SELECT Title FROM Songs WHERE ID = ?1", {dao::Value(int64_t{id})}).AsText();
  }
};

TEST_F(NamesFromPaths, TitlesTakeTheFileNameOfTheCurrentTheListedOrEveryRow) {
  MakeCurrent("1");
  UsaNomeComeTitolo(grid, nullptr);
  EXPECT_EQ(Title(1), "first dance");
  EXPECT_EQ(Title(2), "x") << "only the current row";

  grid.State().SelectionList = "2,3,";
  grid.State().HighlightedRow = 1;
  grid.State().HighlightedCol = kColArtist;
  UsaNomeComeTitolo(grid, nullptr);
  EXPECT_EQ(Title(2), "clip.") << "four characters go, whatever they are";
  EXPECT_EQ(Title(3), "kept") << "a name too short to cut";
  EXPECT_EQ(grid.State().SelectionList, "2,3,");
  EXPECT_EQ(grid.Model().Row(), 1);
  EXPECT_EQ(grid.Model().Col(), kColArtist);

  grid.State().SelectionList.clear();
  grid.State().WholeGridSelected = true;
  UsaNomeComeTitolo(grid, nullptr);
  EXPECT_EQ(Title(4), "song");
  EXPECT_FALSE(grid.State().WholeGridSelected);
}

}  // namespace
}  // namespace tb::dbw
