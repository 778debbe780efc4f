/*
 * Checks the favourite lists in memory and through their files: where the files are written, their
 * exact bytes, how short, long and gapped texts are read, and how Remove and NumberCaptions treat
 * paths and captions. The lists are program-wide, so a test that wants to see what a load brings
 * back first empties them or loads over them.
 */
#include "songs/favourite_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/test_support.h"
#include "songs/media_index_file.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class FavouritePaths : public testing::SettingsTest {};

// Puts the separator before each entry, as FileText does, so the text starts with an empty first
// line.
std::string Lines(std::initializer_list<const char*> entries) {
  std::string text;
  for (const char* e : entries) text += std::string("\r\n") + e;
  return text;
}

// Installed, the program folder is not the user's to write: the favourites and the media
// index go to the user's copy, and the next start reads them back from there.
TEST_F(FavouritePaths, AnInstalledProgramKeepsThemAndTheIndexInTheUsersCopy) {
  namespace fs = std::filesystem;
  // Moves the user's data folder into the test's own documents folder, where the index is looked
  // for further down.
  tb::testing::EnvVar data{"XDG_DATA_HOME", docs.Path("data").c_str()};
  program.Write(os::kInstalledMark, "");
  Favourites(kFavouriteFolders).Put(1, "/home/me/Karaoke");
  Favourites(kFavouriteF10Lists).Put(2, "/home/me/Lists/party.tl10");
  SaveFavouritePaths();
  SaveF10FavouritePaths();
  ASSERT_TRUE(WriteMediaIndexFile(MediaIndexFilePath(), {"3", "/m", "/m/a.mid", "/m/b.kar", ""}));
  EXPECT_TRUE(box.calls.empty());
  // A single entry in the program folder proves that none of the three saves wrote there.
  EXPECT_EQ(std::distance(fs::directory_iterator(program.path()), fs::directory_iterator()), 1) << "the mark alone";

  // Emptied first, because a load that finds no file keeps the list, and the old values would then
  // pass for loaded ones.
  Favourites(kFavouriteFolders) = {};
  Favourites(kFavouriteF10Lists) = {};
  LoadFavouritePaths();
  LoadF10FavouritePaths();
  EXPECT_EQ(Favourites(kFavouriteFolders).Paths[1], "/home/me/Karaoke");
  EXPECT_EQ(Favourites(kFavouriteF10Lists).Paths[2], "/home/me/Lists/party.tl10");
  const auto index = ReadMediaIndexFile(docs.Path("data/TamboroPro/mediaindex.idx"));
  ASSERT_TRUE(index);
  // The leading "3" and "/m" and the closing empty line aren't paths of the index; only the two
  // songs come back.
  EXPECT_EQ(index->paths, (std::vector<std::string>{"/m/a.mid", "/m/b.kar"}));
}

TEST_F(FavouritePaths, OneFolderIsWrittenAsTwentyLinesAfterAnEmptyFirstOne) {
  Favourites(kFavouriteFolders).Put(1, "/home/me/Karaoke");
  SaveFavouritePaths();
  std::string expected = "\r\n/home/me/Karaoke";
  for (int i = 0; i < 19 + 1; ++i) expected += "\r\n";  // 19 free entries, then the final line end
  EXPECT_EQ(ReadBytes(FavouritesFilePath(kFavouriteFolders)), expected);
  EXPECT_TRUE(ReadBytes(FavouritesFilePath(kFavouriteF10Lists)).empty());  // each list has its own file

  Favourites(kFavouriteFolders) = {};
  LoadFavouritePaths();
  const FavouriteList& back = Favourites(kFavouriteFolders);
  EXPECT_EQ(back.Paths[1], "/home/me/Karaoke");
  EXPECT_EQ(back.Captions[1], "/home/me/Karaoke");
  // The 19 empty lines read back as free slots, so slot 2 is the first one open.
  EXPECT_EQ(back.FreeSlot(), 2);
}

TEST_F(FavouritePaths, ReadingTakesTheLinesPresentKeepsGapsAndIgnoresLinesPastTheTwentyFirst) {
  struct Case {
    std::string text;
    std::string first, second, third, twentieth;
    int free;
  };
  // The text opens with a separator, so "/f1" is its second line and "/f20" its 21st. "/f21" and
  // "/f22" find no slot.
  std::string long_text = "\r\n";
  for (int i = 1; i <= 22; ++i) long_text += "/f" + std::to_string(i) + "\r\n";
  const Case cases[] = {
      {Lines({"/a", "", "/c"}), "/a", "", "/c", "", 2},  // a free entry in between stays free
      {Lines({"/a"}), "/a", "", "", "", 2},              // fewer lines than slots
      {"/ignored" + Lines({"/b", "/c"}), "/b", "/c", "", "", 3},  // line 1 is never an entry
      {long_text, "/f1", "/f2", "/f3", "/f20", 0},       // lines after the 21st are ignored
      {"", "", "", "", "", 1},
  };
  // The list isn't emptied between the cases, since each load replaces it. The last case depends
  // on this: its file is there but empty, and must clear the 20 paths left by the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(FavouritesFilePath(kFavouriteF10Lists), c.text);
    LoadF10FavouritePaths();
    const FavouriteList& l = Favourites(kFavouriteF10Lists);
    EXPECT_EQ(l.Paths[1], c.first);
    EXPECT_EQ(l.Paths[2], c.second);
    EXPECT_EQ(l.Captions[2], c.second);
    EXPECT_EQ(l.Paths[3], c.third);
    EXPECT_EQ(l.Paths[20], c.twentieth);
    EXPECT_EQ(l.FreeSlot(), c.free);
  }
}

// A list that already holds something keeps it when there is no file: the load returns before
// reading, so slot 4 still has its path, and no dialog appears.
TEST_F(FavouritePaths, AMissingFileLeavesTheListEmptyWithoutAMessage) {
  Favourites(kFavouriteFolders).Put(4, "/kept");
  LoadFavouritePaths();
  EXPECT_EQ(Favourites(kFavouriteFolders).Paths[4], "/kept");
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(FavouritePaths, RemovingClosesTheGapInOrderAndNumberedCaptionsNeverReachThePaths) {
  FavouriteList l;
  // Twelve entries go past the nine F-keys, so slot 12 shows a caption that stays plain.
  for (int i = 1; i <= 12; ++i) l.Put(i, "/p" + std::to_string(i));
  l.NumberCaptions();
  EXPECT_EQ(l.Captions[3], "F3 |/p3");
  EXPECT_EQ(l.Captions[9], "F9 |/p9");
  EXPECT_EQ(l.Captions[12], "/p12");
  EXPECT_EQ(l.Paths[3], "/p3");
  EXPECT_EQ(l.FileText().find('|'), std::string::npos);

  // "/p4" to "/p12" each move down one slot, to 3 to 11, which frees slot 12.
  l.Remove(3);
  EXPECT_EQ(l.Paths[2], "/p2");
  EXPECT_EQ(l.Paths[3], "/p4");
  EXPECT_EQ(l.Paths[11], "/p12");
  EXPECT_EQ(l.Paths[12], "");
  EXPECT_EQ(l.Captions[3], "/p4");  // plain again until the menu shows
  EXPECT_EQ(l.FreeSlot(), 12);
}

}  // namespace
}  // namespace tb
