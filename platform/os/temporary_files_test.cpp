/*
 * Runs the temporary-file functions on real folders and real locks. What decides each case is who
 * holds the lock: a killed Writer child leaves an unlocked temporary behind, while one whose fd
 * the test keeps open counts as still being written. The sweep tests compare the number deleted
 * and what is left on disk, and two of them then close the live descriptors and sweep again. The
 * record path is process-wide, so the test that sets it clears it before sweeping.
 */
#include "testing/temp_folder.h"
#include "platform/os/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/os/files.h"
#include "platform/os/test_support.h"

namespace tb::os {
namespace {
namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A child that makes a temporary for target and then waits, stopped, until it is killed.
class Writer {
 public:
  explicit Writer(const std::string& target) {
    int ready[2];
    // pid_ stays -1 and made_ false, so the test's check of made() reports it.
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const TemporaryFile t = CreateTemporaryFor(target);
      const char name = t.fd >= 0 ? 'y' : 'n';
      (void)!::write(ready[1], &name, 1);
      // The child keeps its descriptor, and so the lock, until SIGKILL; the system then drops the
      // lock with no cleanup code run, as in a crash.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    // The parent has closed its own write end, so a child that dies early gives end of file here
    // instead of an endless wait.
    char answer = 0;
    made_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~Writer() { End(); }
  bool made() const { return made_; }
  // Returns after waitpid has reaped the child, so its lock is gone before a sweep follows.
  void End() {
    // Covers a failed pipe or fork, and the destructor's call after a test has called End itself.
    // kill with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool made_ = false;
};

TEST(TemporaryFiles, AreNamedAfterTheirFileWithItsExtensionLast) {
  tb::testing::TempFolder dir{"tb_temporaries"};
  const TemporaryFile a = CreateTemporaryFor(dir.Path("song.mp3"));
  // The same target again: the counter in the name keeps the two apart.
  const TemporaryFile b = CreateTemporaryFor(dir.Path("song.mp3"));
  ASSERT_GE(a.fd, 0);
  ASSERT_GE(b.fd, 0);
  EXPECT_NE(a.path, b.path);
  for (const std::string& p : {a.path, b.path}) {
    const std::string name = fs::path(p).filename().string();
    EXPECT_EQ(name.rfind(kTemporaryPrefix, 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".song.mp3")) << name;
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(dir.path()));
  }
  ::close(a.fd);
  ::close(b.fd);
  // A folder name alone is no file to stand for.
  EXPECT_LT(CreateTemporaryFor(dir.path() + "/").fd, 0);
}

// Only the lock tells a left-over temporary: not its name, not a process id in it.
TEST(TemporaryFiles, TheSweepTakesWhatNoWriterHoldsAndNothingElse) {
  tb::testing::TempFolder dir{"tb_temporaries"};
  Writer ended(dir.Path("list.f10list"));
  ASSERT_TRUE(ended.made());
  ended.End();
  const TemporaryFile live = CreateTemporaryFor(dir.Path("options.ini"));
  ASSERT_GE(live.fd, 0);
  const std::string liveName = fs::path(live.path).filename().string();
  const TemporaryFile liveFolder = CreateTemporaryFolder(dir.path(), "zip-audio");
  ASSERT_GE(liveFolder.fd, 0);
  const std::string pid = std::to_string(::getpid());
  const std::string byHand = std::string(kTemporaryPrefix) + pid + "-0.TB6.tb6pro";
  // Spared because the temporary it is named after still exists, though nobody locks the journal
  // itself.
  dir.Write(liveName + "-journal", "journal of a database still being written");
  dir.Write(byHand, "a process of this id runs, but no writer holds it");
  dir.Write(byHand + "-journal", "goes with it");
  // Its name without "-wal" matches no file, so it is swept as a temporary of its own.
  dir.Write(std::string(kTemporaryPrefix) + "abc-1.gone.db-wal", "nothing left to belong to");
  // A deleted folder adds one to the count, however much it holds.
  dir.Write(std::string(kTemporaryPrefix) + "abc-2.zip-audio/song.mp3", "a folder left behind");
  // It does not begin with the prefix, so the sweep passes it by unopened.
  dir.Write(".song.mp3." + pid + "-0-1.tmp", "not ours");
  dir.Write("song.mp3", "a song");

  // The ended writer's, the one by hand, its journal, the stray journal, the folder.
  EXPECT_EQ(SweepLeftTemporaries("", {dir.path()}), 5);
  const std::string liveFolderName = fs::path(liveFolder.path).filename().string();
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{liveName, liveName + "-journal", liveFolderName,
                                                      ".song.mp3." + pid + "-0-1.tmp", "song.mp3"}));
  ::close(live.fd);
  ::close(liveFolder.fd);
  // With the locks gone, the three are the options.ini temporary, its journal and the zip-audio
  // folder.
  EXPECT_EQ(SweepLeftTemporaries("", {dir.path()}), 3);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{".song.mp3." + pid + "-0-1.tmp", "song.mp3"}));
}

// A temporary written anywhere is found through the record; the record then keeps only the
// folders where a writer still works.
TEST(TemporaryFiles, TheRecordLeadsTheSweepToEveryFolderWrittenTo) {
  tb::testing::TempFolder user{"tb_temporaries_user"};
  tb::testing::TempFolder far{"tb_temporaries_far"};
  tb::testing::TempFolder busy{"tb_temporaries_busy"};
  const std::string record = user.Path("tempfolders.lst");
  RememberTemporaryFolders(record);
  // The child inherits the record path through fork and adds its folder's line before it answers,
  // so that line comes first in the record.
  Writer ended(far.Path("song.kar"));
  ASSERT_TRUE(ended.made());
  const TemporaryFile live = CreateTemporaryFor(busy.Path("export.wav"));
  const TemporaryFile live2 = CreateTemporaryFor(busy.Path("export.mid"));  // noted once
  RememberTemporaryFolders("");
  ASSERT_GE(live.fd, 0);
  ASSERT_GE(live2.fd, 0);
  ended.End();
  // The record holds paths as realpath gives them, which differ from the test's own if a link lies
  // on the way.
  const std::string farReal = fs::canonical(far.path()).string();
  const std::string busyReal = fs::canonical(busy.path()).string();
  EXPECT_EQ(user.Read("tempfolders.lst"), farReal + "\n" + busyReal + "\n");

  // The one is the killed writer's file; both files in busy are still locked, so that folder's
  // line stays in the record.
  EXPECT_EQ(SweepLeftTemporaries(record, {}), 1);
  EXPECT_EQ(far.EntryCount(), 0u);
  EXPECT_EQ(busy.EntryCount(), 2u);
  EXPECT_EQ(user.Read("tempfolders.lst"), busyReal + "\n");
  ::close(live.fd);
  ::close(live2.fd);
  // No folders are passed, so busy is reached through the line the first sweep kept.
  EXPECT_EQ(SweepLeftTemporaries(record, {}), 2);
  EXPECT_EQ(busy.EntryCount(), 0u);
  // With no folder left to keep, the record is replaced by an empty file, not deleted.
  EXPECT_EQ(user.Read("tempfolders.lst"), "");
  EXPECT_EQ(user.EntryCount(), 1u);  // the record's own rewrite leaves nothing beside it
}

TEST(TemporaryFiles, ALineTheRecordLostToAKillIsNotRead) {
  tb::testing::TempFolder user{"tb_temporaries_user"};
  tb::testing::TempFolder far{"tb_temporaries_far"};
  far.Write(std::string(kTemporaryPrefix) + "x-0.song.kar", "left");
  // "/" is where a line cut after its first character would lead.
  user.Write("tempfolders.lst", far.path() + "\n/");
  // Only text that ends in a line feed is read as a folder, so the lone "/" is dropped and the one
  // deletion is the file in far.
  EXPECT_EQ(SweepLeftTemporaries(user.Path("tempfolders.lst"), {}), 1);
  EXPECT_EQ(far.EntryCount(), 0u);
}

}  // namespace
}  // namespace tb::os
