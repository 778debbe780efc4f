#include "songdb/song_file_transfers.h"

#include <unistd.h>

#include <filesystem>

#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/song_files.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"

namespace tb::dbw {
namespace {

using testing::Sqlite3;
namespace fs = std::filesystem;

class SongFileTransfers : public testing::GridToolTest {
 protected:
  SongFileTransfers() {
    Open()->Execute("INSERT INTO Songs (ID, Title, File, Type) VALUES (1, 'A', ?1, 'MID'), (2, 'B', ?2, 'CDG')",
                    {dao::Value(source.Write("a.mid", "MThd-a")), dao::Value(source.Write("b.mp3", "mp3-b"))});
    source.Write("b.cdg", "graphics");
    grid.RefreshList("");
  }
  std::string File(int id) { return Sqlite3(Working(), "SELECT File FROM Songs WHERE ID = " + std::to_string(id)); }

  tb::testing::TempFolder source{"tb_transfer_from"}, target{"tb_transfer_to"}, data{"tb_transfer_data"};
  tb::testing::EnvVar xdg{"XDG_DATA_HOME", data.path().c_str()};
};

TEST_F(SongFileTransfers, CopiesAreCheckedAClashAsksAndACopyOntoItselfIsRefused) {
  target.Write("b.mp3", "old b");
  grid.State().WholeGridSelected = true;
  box.answer = 1;  // replace: the old file to the trash
  CopySongFiles(grid, target.path(), true, nullptr);
  EXPECT_EQ(testing::ReadBytes(target.Path("a.mid")), "MThd-a");
  EXPECT_EQ(testing::ReadBytes(target.Path("b.mp3")), "mp3-b");
  EXPECT_EQ(testing::ReadBytes(target.Path("b.cdg")), "graphics") << "the graphics go with their song";
  EXPECT_EQ(testing::ReadBytes(data.Path("Trash/files/b.mp3")), "old b");
  EXPECT_EQ(File(1), target.Path("a.mid"));
  EXPECT_EQ(File(2), target.Path("b.mp3"));
  EXPECT_EQ(box.calls.back().text, "Copy finished in" + target.path() + "\r\n2 copied, 0 failed");
  EXPECT_TRUE(fs::exists(source.Path("a.mid")));

  // Onto their own files: refused, the files whole.
  grid.State().WholeGridSelected = true;
  CopySongFiles(grid, target.path(), false, nullptr);
  EXPECT_EQ(box.calls.back().text, "Copy finished in" + target.path() + "\r\n0 copied, 2 failed");
  EXPECT_EQ(testing::ReadBytes(target.Path("a.mid")), "MThd-a");

  // A clash skipped leaves the file and the record; cancel ends the run.
  box.answer = 2;
  grid.State().SelectionList = "1,";
  CopySongFiles(grid, source.path(), true, nullptr);
  EXPECT_EQ(File(1), target.Path("a.mid"));
  EXPECT_EQ(box.calls.back().text, "Copy finished in" + source.path() + "\r\n0 copied, 0 failed");
}

TEST_F(SongFileTransfers, AMoveNeverReplacesAndCrossesFileSystems) {
  target.Write("a.mid", "mine");
  grid.State().WholeGridSelected = true;
  MoveSongFiles(grid, target.path(), true, nullptr);
  EXPECT_EQ(testing::ReadBytes(target.Path("a.mid")), "mine");
  EXPECT_TRUE(fs::exists(source.Path("a.mid")));
  EXPECT_EQ(File(1), source.Path("a.mid"));
  EXPECT_FALSE(fs::exists(source.Path("b.mp3")));
  EXPECT_EQ(testing::ReadBytes(target.Path("b.cdg")), "graphics");
  EXPECT_FALSE(fs::exists(source.Path("b.cdg")));
  EXPECT_EQ(File(2), target.Path("b.mp3"));
  EXPECT_EQ(box.calls.back().text, "1 Files moved to" + target.path() + "\r\n1 failed");

  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no second file system";
  const fs::path shm = fs::path("/dev/shm") / ("tb_transfer_" + std::to_string(::getpid()));
  fs::create_directories(shm);
  grid.State().SelectionList = "1,";
  MoveSongFiles(grid, shm.string(), true, nullptr);
  EXPECT_EQ(testing::ReadBytes((shm / "a.mid").string()), "MThd-a");
  EXPECT_FALSE(fs::exists(source.Path("a.mid")));
  EXPECT_EQ(File(1), (shm / "a.mid").string());
  fs::remove_all(shm);
}

TEST(VerifiedCopies, EachCopyIsCheckedAndOneSyncSaysWhetherAllAreOnDisk) {
  tb::testing::TempFolder from{"tb_copies_from"}, to{"tb_copies_to"};
  VerifiedCopies copies;
  const std::string song = from.Write("a.mp3", "song bytes");
  EXPECT_TRUE(copies.Copy(song, to.Path("a.mp3")));
  EXPECT_TRUE(copies.Copy(song, to.Path("b.mp3")));
  EXPECT_FALSE(copies.Copy(song, song)) << "onto its own source";
  EXPECT_FALSE(copies.Copy(from.Path("none.mp3"), to.Path("c.mp3")));
  EXPECT_EQ(testing::ReadBytes(to.Path("b.mp3")), "song bytes");
  EXPECT_EQ(testing::ReadBytes(song), "song bytes");
  EXPECT_TRUE(copies.Sync());

  // A folder gone before the sync: its copies are not known to be on disk.
  fs::create_directories(to.Path("sub"));
  EXPECT_TRUE(copies.Copy(song, to.Path("sub/a.mp3")));
  fs::remove_all(to.Path("sub"));
  EXPECT_FALSE(copies.Sync());
  EXPECT_TRUE(copies.Sync()) << "a sync is for the copies made since the last one";
}

}  // namespace
}  // namespace tb::dbw
