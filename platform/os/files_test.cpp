/*
 * Checks wildcard matching, attribute reading, atomic writing and copying, and the sweep of
 * temporaries against the real file system. The fixture tests put files in a temporary folder,
 * call the function, then read the folder back. Content shows whether the target was replaced or
 * kept, and the entry count shows whether a temporary stayed behind. One test lowers a limit that
 * holds for the whole process and puts it back before it checks anything.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/temporary_files.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class OsFiles : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir_{"tb_os_files"};
};

TEST(OsWildcard, MatchTable) {
  struct Case { const char* name; const char* patterns; bool want; };
  // Semicolons part the patterns; blanks and empty patterns between them do not count, so
  // ";;*.mid" takes "x.mid", but a wholly empty list takes nothing. "*.*" also takes a name
  // without a dot. "?" stands for a character, not a byte: "è" is two bytes in UTF-8 and still
  // fits "?.mid". Case is ignored outside ASCII too. The last two cases need backtracking over the
  // stars: "mississippi" holds two "ss", so a third one cannot be found.
  for (auto c : {Case{"song.mid", "*.mid", true}, Case{"SONG.MID", "*.mid", true},
                 Case{"song.kar", "*.mid;*.kar", true}, Case{"song.kar", "*.mid; *.kar", true},
                 Case{"song.mp3", "*.mid;*.kar", false}, Case{"README", "*.*", true},
                 Case{"a.b.c", "*.*", true}, Case{"song", "song.*", true},
                 Case{"songs", "song.*", false}, Case{"ab.mid", "??.mid", true},
                 Case{"abc.mid", "??.mid", false}, Case{"città.mid", "CITTÀ.MID", true},
                 Case{"è.mid", "?.mid", true}, Case{"Ünïcode", "üNÏ*", true},
                 Case{"ПЕСНЯ.kar", "песня.*", true}, Case{"song.midi", "*.mid", false},
                 Case{"a", "", false}, Case{"", "*", true}, Case{"x.mid", ";;*.mid", true},
                 Case{"mississippi", "*ss*ss*i", true}, Case{"mississippi", "*ss*ss*ss*", false}}) {
    EXPECT_EQ(tb::os::WildcardMatch(c.name, c.patterns), c.want)
        << c.name << " ~ " << c.patterns;
  }
}

TEST_F(OsFiles, AttributesOfFilesFoldersAndHiddenNames) {
  dir_.Write("plain.txt", "x");
  dir_.Write(".hidden", "x");
  fs::create_directory(dir_.Path("sub"));
  dir_.Write("ro.txt", "x");
  // Only the owner's read bit is left (0400), which is what readOnly has to report.
  fs::permissions(dir_.Path("ro.txt"), fs::perms::owner_read);

  auto plain = tb::os::ReadFileAttributes(dir_.Path("plain.txt"));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->regular);
  EXPECT_FALSE(plain->directory || plain->hidden || plain->readOnly);

  auto hidden = tb::os::ReadFileAttributes(dir_.Path(".hidden"));
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->hidden && hidden->regular);

  // The slash at the end leaves an empty last name, which must neither hide the folder nor make
  // the lookup fail.
  auto sub = tb::os::ReadFileAttributes(dir_.Path("sub/"));
  ASSERT_TRUE(sub);
  EXPECT_TRUE(sub->directory);
  EXPECT_FALSE(sub->regular || sub->hidden);

  auto ro = tb::os::ReadFileAttributes(dir_.Path("ro.txt"));
  ASSERT_TRUE(ro);
  EXPECT_TRUE(ro->readOnly);

  EXPECT_FALSE(tb::os::ReadFileAttributes(dir_.Path("missing")));
  EXPECT_FALSE(tb::os::ReadFileAttributes(""));
  // Both names begin with a dot, as hidden ones do, but they mean the folder itself and its
  // parent.
  EXPECT_FALSE(tb::os::IsHiddenName(".."));
  EXPECT_FALSE(tb::os::IsHiddenName("."));
}

TEST_F(OsFiles, AtomicWriteCreatesAndReplacesKeepingPermissions) {
  // The length is given because the first byte is zero: without it the string would end there and
  // be empty.
  ASSERT_TRUE(tb::os::WriteFileAtomic(dir_.Path("new.bin"), std::string("\0ab", 3)));
  EXPECT_EQ(dir_.Read("new.bin"), std::string("\0ab", 3));

  dir_.Write("old.txt", "0123456789");
  // Mode 0640 is set outright, so the umask has no say in what the rewrite must keep.
  fs::permissions(dir_.Path("old.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read);
  // Two bytes replace ten, so a tail of the old content would show if the file were overwritten
  // without being cut.
  const uint8_t two[] = {'h', 'i'};
  ASSERT_TRUE(tb::os::WriteFileAtomic(dir_.Path("old.txt"), std::span<const uint8_t>(two)));
  EXPECT_EQ(dir_.Read("old.txt"), "hi");
  EXPECT_EQ(fs::status(dir_.Path("old.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dir_.EntryCount(), 2u);  // no temporary file left behind
}

TEST_F(OsFiles, AtomicWriteThroughALinkKeepsTheLink) {
  dir_.Write("target.txt", "old");
  // The link's text is relative and resolves from the link's own folder. A rename onto the link's
  // name would turn it into a regular file and leave target.txt with "old".
  fs::create_symlink("target.txt", dir_.Path("link.txt"));
  ASSERT_TRUE(tb::os::WriteFileAtomic(dir_.Path("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(dir_.Path("link.txt")));
  EXPECT_EQ(dir_.Read("target.txt"), "new");
}

TEST_F(OsFiles, FailedAtomicWriteKeepsTheOldFile) {
  dir_.Write("keep.txt", "old content");
  // A file-size limit makes the write of the new content fail half way, even for root.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // The default action of SIGXFSZ ends the process. Ignored, the signal lets the write past the
  // limit return EFBIG instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit goes down. The hard one stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = tb::os::WriteFileAtomic(dir_.Path("keep.txt"), std::string(4096, 'n'));
  // Taken at once, because the calls that restore the limit and the handler may change errno.
  const int err = errno;
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(dir_.Read("keep.txt"), "old content");
  EXPECT_EQ(dir_.EntryCount(), 1u);

  // A folder in the way and a missing folder fail too, without leftovers.
  fs::create_directory(dir_.Path("folder"));
  EXPECT_FALSE(tb::os::WriteFileAtomic(dir_.Path("folder"), "x"));
  EXPECT_TRUE(fs::is_directory(dir_.Path("folder")));
  EXPECT_FALSE(tb::os::WriteFileAtomic(dir_.Path("nowhere/x.txt"), "x"));
  EXPECT_FALSE(tb::os::WriteFileAtomic(dir_.Path("folder/"), "x"));
  // The two entries are keep.txt and the folder.
  EXPECT_EQ(dir_.EntryCount(), 2u);
}

// A verified copy reads what it wrote back: a file of many pieces arrives whole; a source
// whose size is not what it reads (a /proc file) fails and leaves the target as it was.
TEST_F(OsFiles, VerifiedCopyChecksBytesAndSizes) {
  std::string song(200 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, a prime, so pieces of a power-of-two size differ from
  // their neighbours and a lost or swapped one shows. The 7 odd bytes in the size make the last
  // piece a short one.
  for (size_t i = 0; i < song.size(); ++i) song[i] = char(i * 7919 % 251);
  dir_.Write("song.mp3", song);
  dir_.Write("copy.mp3", "old");
  ASSERT_TRUE(tb::os::CopyFileAtomic(dir_.Path("song.mp3"), dir_.Path("copy.mp3"), false, true));
  EXPECT_EQ(dir_.Read("copy.mp3"), song);

  // The kernel gives this file a size of 0 although reading it yields text, so the sizes cannot
  // agree.
  EXPECT_FALSE(tb::os::CopyFileAtomic("/proc/self/status", dir_.Path("copy.mp3"), false, true));
  EXPECT_EQ(dir_.Read("copy.mp3"), song);
  EXPECT_EQ(dir_.EntryCount(), 2u);  // no temporary file left behind
  // The same source copies once the last argument no longer asks for verification.
  ASSERT_TRUE(tb::os::CopyFileAtomic("/proc/self/status", dir_.Path("copy.mp3"), false, false));
  EXPECT_NE(dir_.Read("copy.mp3").find("Pid:"), std::string::npos);
}


TEST_F(OsFiles, CommitWithoutReplaceKeepsAnExistingTarget) {
  dir_.Write("db.tb6pro", "old");
  tb::os::AtomicFile file(dir_.Path("db.tb6pro"));
  ASSERT_TRUE(file.Write("new"));
  EXPECT_FALSE(file.Commit(false));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(dir_.Read("db.tb6pro"), "old");
  // The file object is still alive here, so the refused commit itself has removed the temporary,
  // not the destructor.
  EXPECT_EQ(dir_.EntryCount(), 1u);

  tb::os::AtomicFile fresh(dir_.Path("other.tb6pro"));
  ASSERT_TRUE(fresh.Write("made"));
  EXPECT_TRUE(fresh.Commit(false));
  EXPECT_EQ(dir_.Read("other.tb6pro"), "made");
  EXPECT_EQ(dir_.EntryCount(), 2u);
}

// A rewrite going on is one of our temporaries: the sweep leaves it to its writer.
TEST_F(OsFiles, TheSweepLeavesARewriteStillGoing) {
  tb::os::AtomicFile writing(dir_.Path("list.f10list"));
  ASSERT_TRUE(writing.Write("half"));
  // The temporary sits beside its target because a rename works only within one file system.
  EXPECT_EQ(fs::path(writing.TempPath()).parent_path(), fs::path(dir_.path()));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // name begins with the prefix.
  EXPECT_EQ(fs::path(writing.TempPath()).filename().string().rfind(tb::os::kTemporaryPrefix, 0), 0u);

  EXPECT_EQ(tb::os::SweepLeftTemporaries("", {dir_.path()}), 0);
  EXPECT_TRUE(fs::exists(writing.TempPath()));
  ASSERT_TRUE(writing.Commit());
  EXPECT_EQ(dir_.Read("list.f10list"), "half");
  EXPECT_EQ(dir_.EntryCount(), 1u);
  // A folder that does not exist adds nothing to the count and is no error.
  EXPECT_EQ(tb::os::SweepLeftTemporaries("", {dir_.Path("missing")}), 0);
}

}  // namespace
