/*
 * Runs the copy and move tools on real files in temporary folders and compares three things
 * afterwards: the bytes on disk, the paths in the database and the text of the closing report. One
 * test kills a moving child process again and again to show that records and files stay in step.
 * The last test takes the verified copies alone, without a grid.
 */
#include "songdb/song_file_transfers.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/song_files.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "platform/os/test_support.h"

namespace tb::dbw {
namespace {

using testing::Sqlite3;
namespace fs = std::filesystem;

class SongFileTransfers : public testing::GridToolTest {
 protected:
  SongFileTransfers() {
    // The paths stored are those Write returns. The graphics file of song 2 is on disk but in no
    // record, so the tools have to find it by the song's name.
    Open()->Execute("INSERT INTO Songs (ID, Title, File, Type) VALUES (1, 'A', ?1, 'MID'), (2, 'B', ?2, 'CDG')",
                    {dao::Value(source.Write("a.mid", "MThd-a")), dao::Value(source.Write("b.mp3", "mp3-b"))});
    source.Write("b.cdg", "graphics");
    grid.RefreshList("");
  }
  std::string File(int id) { return Sqlite3(Working(), "SELECT File FROM Songs WHERE ID = " + std::to_string(id)); }

  tb::testing::TempFolder source{"tb_transfer_from"}, target{"tb_transfer_to"}, data{"tb_transfer_data"};
  // Declared after data, whose path it needs. It brings the trash into a temporary folder, where
  // the test can look into it.
  tb::testing::EnvVar xdg{"XDG_DATA_HOME", data.path().c_str()};
};

TEST_F(SongFileTransfers, CopiesAreCheckedAClashAsksAndACopyOntoItselfIsRefused) {
  // Song 2 alone meets a file of its name, so one run covers both a plain copy and a replacing
  // one.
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
  // The records now name the copies, so source and target are the same path. The refusal comes
  // before the overwrite question and counts as a failure.
  CopySongFiles(grid, target.path(), false, nullptr);
  EXPECT_EQ(box.calls.back().text, "Copy finished in" + target.path() + "\r\n0 copied, 2 failed");
  EXPECT_EQ(testing::ReadBytes(target.Path("a.mid")), "MThd-a");

  // A clash skipped leaves the file and the record; cancel ends the run.
  box.answer = 2;
  // Song 1's record names the copy while the first file is still in the source folder, which makes
  // the clash. A skipped file counts neither as copied nor as failed, hence two zeros in the
  // report.
  grid.State().SelectionList = "1,";
  CopySongFiles(grid, source.path(), true, nullptr);
  EXPECT_EQ(File(1), target.Path("a.mid"));
  EXPECT_EQ(box.calls.back().text, "Copy finished in" + source.path() + "\r\n0 copied, 0 failed");
}

TEST_F(SongFileTransfers, AMoveNeverReplacesAndCrossesFileSystems) {
  // The clash stops song 1 alone; song 2 has to move in the same run.
  target.Write("a.mid", "mine");
  grid.State().WholeGridSelected = true;
  MoveSongFiles(grid, target.path(), true, nullptr);
  EXPECT_EQ(testing::ReadBytes(target.Path("a.mid")), "mine");
  EXPECT_TRUE(fs::exists(source.Path("a.mid")));
  // The record is changed only after the file has been placed, so a refused move leaves the old
  // path.
  EXPECT_EQ(File(1), source.Path("a.mid"));
  EXPECT_FALSE(fs::exists(source.Path("b.mp3")));
  EXPECT_EQ(testing::ReadBytes(target.Path("b.cdg")), "graphics");
  EXPECT_FALSE(fs::exists(source.Path("b.cdg")));
  EXPECT_EQ(File(2), target.Path("b.mp3"));
  EXPECT_EQ(box.calls.back().text, "1 Files moved to" + target.path() + "\r\n1 failed");

  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no second file system";
  // A hard link cannot cross file systems, so this move has to take the way through a verified
  // copy. The process ID keeps runs at the same time apart.
  const fs::path shm = fs::path("/dev/shm") / ("tb_transfer_" + std::to_string(::getpid()));
  fs::create_directories(shm);
  grid.State().SelectionList = "1,";
  MoveSongFiles(grid, shm.string(), true, nullptr);
  EXPECT_EQ(testing::ReadBytes((shm / "a.mid").string()), "MThd-a");
  EXPECT_FALSE(fs::exists(source.Path("a.mid")));
  EXPECT_EQ(File(1), (shm / "a.mid").string());
  fs::remove_all(shm);
}

// A move of 1,200 files with update, killed 50 times as it goes (each time once 24 more files
// have arrived) and started again: after every kill each record names a file that is there,
// and no song is lost.
TEST_F(SongFileTransfers, AKilledMoveLeavesEveryRecordNamingItsFile) {
  if (!os::testing::kChildRunsMeasured) GTEST_SKIP() << "no child process under the thread sanitizer";
  constexpr int kSongs = 1200, kKills = 50, kStep = kSongs / kKills;
  Open()->Execute("DELETE FROM Songs");
  // The fixture's own files go too, so that the folder holds nothing but the songs made below.
  for (const auto& e : fs::directory_iterator(source.path())) fs::remove(e.path());
  {
    auto db = Open();
    db->ExecuteScript("BEGIN");
    for (int i = 1; i <= kSongs; ++i) {
      const std::string name = "song" + std::to_string(i) + ".mid";
      db->Execute("INSERT INTO Songs (ID, Title, File, Type) VALUES (?1, ?2, ?3, 'MID')",
                  {dao::Value(int64_t{i}), dao::Value(name), dao::Value(source.Write(name, "MThd " + name))});
    }
    db->ExecuteScript("COMMIT");
  }
  const auto arrived = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(target.path())) n += e.path().extension() == ".mid";
    return n;
  };
  int broken = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    // One short of the step: 23 files for the first kill, 47 for the second, 1199 for the last.
    // The count includes what earlier children moved.
    const int wanted = std::min(kill * kStep, kSongs) - 1;
    // The child works on its own copy of the fixture and leaves through _exit, which runs no
    // destructors, so the temporary folders stay for the parent.
    const pid_t child = ::fork();
    if (child == 0) {
      // The grid inherited from the parent was last filled in the fixture's constructor; the
      // refresh brings in the new songs and the paths that earlier children changed.
      grid.RefreshList("");
      grid.State().WholeGridSelected = true;
      MoveSongFiles(grid, target.path(), true, nullptr);
      ::_exit(0);
    }
    // Bounds the wait, should the child hang without moving enough files.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool ended = false;
    while (arrived() < wanted && !ended && std::chrono::steady_clock::now() < deadline) {
      // A child that ended by itself is reaped here; the flag then keeps the kill below from a
      // process ID that is no longer the child's.
      ended = ::waitpid(child, nullptr, WNOHANG) == child;
      const timespec poll{0, 200'000};
      ::nanosleep(&poll, nullptr);
    }
    if (!ended) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    std::istringstream files(Sqlite3(Working(), "SELECT File FROM Songs"));
    int rows = 0;
    for (std::string file; std::getline(files, file); ++rows) broken += !fs::exists(file);
    // Without this count an empty answer from the database would pass, as no row could be broken.
    ASSERT_EQ(rows, kSongs) << "kill " << kill;
  }
  EXPECT_EQ(broken, 0) << "records naming a missing file";

  // Run once more to its end: a file a kill left under both names is taken as moved.
  grid.RefreshList("");
  grid.State().WholeGridSelected = true;
  MoveSongFiles(grid, target.path(), true, nullptr);
  EXPECT_EQ(Sqlite3(Working(), "SELECT count(*) FROM Songs WHERE File LIKE '" + target.path() + "/%'"), std::to_string(kSongs));
  // Together with the count of records this shows that no song was lost or moved twice under
  // another name.
  EXPECT_EQ(arrived(), kSongs);
  // A kill between a record's change and the old name's removal leaves that name behind: a
  // second name of the moved file, which no record names.
  for (const auto& e : fs::directory_iterator(source.path()))
    EXPECT_TRUE(fs::equivalent(e.path(), fs::path(target.path()) / e.path().filename())) << e.path();
}

TEST(VerifiedCopies, EachCopyIsCheckedAndOneSyncSaysWhetherAllAreOnDisk) {
  tb::testing::TempFolder from{"tb_copies_from"}, to{"tb_copies_to"};
  VerifiedCopies copies;
  const std::string song = from.Write("a.mp3", "song bytes");
  EXPECT_TRUE(copies.Copy(song, to.Path("a.mp3")));
  // Both copies go into one folder, which the set of waiting folders holds once, so the sync
  // flushes it once.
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
  // The removed folder can no longer be opened, and that alone makes the result false.
  EXPECT_FALSE(copies.Sync());
  // The waiting folders are forgotten even after a failed sync, and with none left the answer is
  // true. A caller has to act on the first false.
  EXPECT_TRUE(copies.Sync()) << "a sync is for the copies made since the last one";
}

}  // namespace
}  // namespace tb::dbw
