/*
 * Exercises the background list through its public functions: adding, scanning a folder,
 * filtering, the capacity, shuffling, removing, and saving and loading the default file. The
 * settings fixture supplies the user and program folders, and songs_ holds real files for the
 * cases that depend on a file's existence; elsewhere the paths are made up, since adding does not
 * look at the disk.
 */
#include "background/backtrack_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/named_paths.h"
#include "settings/test_support.h"

namespace tb {
namespace {

class BacktrackListTest : public testing::SettingsTest {
 protected:
  std::vector<std::string> PathsListed() const {
    std::vector<std::string> p;
    for (const FileEntry& e : BacktrackList()) p.push_back(e.FilePath);
    return p;
  }
  tb::testing::TempFolder songs_{"tb_backtracks"};
};

TEST_F(BacktrackListTest, ChosenFilesBecomeEntriesWithTitleTypeAndJoinedPath) {
  AddChosenBacktracks({}, "/music/tune.mp3");
  AddChosenBacktracks({"/music/set", "a.wav", "b.WMA", "c.mp4"}, "");
  EXPECT_EQ(PathsListed(), (std::vector<std::string>{"/music/tune.mp3", "/music/set/a.wav", "/music/set/b.WMA",
                                                     "/music/set/c.mp4"}));
  EXPECT_EQ(BacktrackList()[0].Title, "tune");
  // The type keeps the letter case of the file name.
  EXPECT_EQ(BacktrackList()[2].FileType, "WMA");
}

// A folder scan takes every file; the filter keeps the kinds the player plays that exist.
TEST_F(BacktrackListTest, AFolderAddsEverythingOnceAndTheFilterKeepsPlayableFiles) {
  for (const char* name : {"one.mp3", "two.WMA", "three.wmv", "four.mp4", "cover.jpg", "notes.txt", "five.ogg"})
    songs_.Write(name, "x");
  AddBacktrackFolder(songs_.path(), true);
  EXPECT_EQ(BacktrackList().size(), 7u);
  // The second scan meets the same seven paths and skips them all.
  AddBacktrackFolder(songs_.path(), true);
  EXPECT_EQ(BacktrackList().size(), 7u);
  AddChosenBacktracks({}, "/gone/missing.mp3");
  EXPECT_TRUE(IsBacktrackInList("/GONE/Missing.MP3"));
  FilterBacktrackList();
  std::vector<std::string> kept;
  for (const FileEntry& e : BacktrackList()) kept.push_back(e.Title);
  std::sort(kept.begin(), kept.end());
  // Four of eight remain: the jpg, txt and ogg fall out by type, and the missing mp3 because its
  // file does not exist.
  EXPECT_EQ(kept, (std::vector<std::string>{"four", "one", "three", "two"}));
}

TEST_F(BacktrackListTest, TheListStopsAtItsCapacityAndRemovesAndShufflesInPlace) {
  // 2005 attempts against a capacity of 2000; the last five are dropped.
  for (size_t i = 0; i < kBacktrackCapacity + 5; ++i) AddChosenBacktracks({}, "/m/" + std::to_string(i) + ".mp3");
  EXPECT_EQ(BacktrackList().size(), kBacktrackCapacity);
  const std::vector<std::string> before = PathsListed();
  ShuffleBacktrackList();
  std::vector<std::string> after = PathsListed();
  // The shuffle is seeded from the clock, yet 2000 entries landing in their old order is
  // practically impossible.
  EXPECT_NE(after, before);
  std::sort(after.begin(), after.end());
  std::vector<std::string> sorted = before;
  std::sort(sorted.begin(), sorted.end());
  // Equal once sorted: the shuffle neither loses nor doubles an entry.
  EXPECT_EQ(after, sorted);

  ClearBacktrackList();
  AddChosenBacktracks({}, "/m/only.mp3");
  ShuffleBacktrackList();
  EXPECT_EQ(PathsListed(), std::vector<std::string>{"/m/only.mp3"});
  RemoveBacktrack(5);  // past the end: nothing
  RemoveBacktrack(0);
  EXPECT_TRUE(BacktrackList().empty());
}

// The default list reads back what was saved; a file of more lines keeps the first 2000.
TEST_F(BacktrackListTest, TheDefaultListRoundTripsAndKeepsItsFirstEntries) {
  AddChosenBacktracks({}, "/m/with \"quotes\".mp3");
  AddChosenBacktracks({}, "/m/second.wav");
  const std::vector<FileEntry> saved = BacktrackList();
  SaveDefaultBacktrackList();
  ClearBacktrackList();
  LoadDefaultBacktrackList();
  ASSERT_EQ(BacktrackList().size(), 2u);
  EXPECT_EQ(BacktrackList()[1], saved[1]);
  // For the title with quotes only the path is compared; the second entry above is compared whole.
  EXPECT_EQ(BacktrackList()[0].FilePath, saved[0].FilePath);

  ClearBacktrackList();
  for (size_t i = 0; i < kBacktrackCapacity; ++i) AddChosenBacktracks({}, "/m/" + std::to_string(i) + ".mp3");
  SaveDefaultBacktrackList();
  // Moving the saved file leaves the user folder without one, which sends the next load to the
  // program folder.
  std::filesystem::rename(Paths().UserFolderPath + "/defbk.tbbktr", program.Path("defbk.tbbktr"));
  const std::string extra = "0,\"\",#FALSE#,\"late\",\"/m/late.mp3\",\"mp3\",0\r\n";
  {
    // The inner block closes the stream, so the line is on disk before the list is loaded; the
    // file then holds 2001 entries.
    std::ofstream f(program.Path("defbk.tbbktr"), std::ios::app | std::ios::binary);
    f << extra;
  }
  ClearBacktrackList();
  LoadDefaultBacktrackList();  // the user has none: the program folder's
  EXPECT_EQ(BacktrackList().size(), kBacktrackCapacity);
  EXPECT_FALSE(IsBacktrackInList("/m/late.mp3"));
}

}  // namespace
}  // namespace tb
