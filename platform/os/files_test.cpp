#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class OsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tb_os_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  std::string dir_;
};

TEST(OsWildcard, MatchTable) {
  struct Case { const char* name; const char* patterns; bool want; };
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
  Put("plain.txt", "x");
  Put(".hidden", "x");
  fs::create_directory(Path("sub"));
  Put("ro.txt", "x");
  fs::permissions(Path("ro.txt"), fs::perms::owner_read);

  auto plain = tb::os::ReadFileAttributes(Path("plain.txt"));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->regular);
  EXPECT_FALSE(plain->directory || plain->hidden || plain->readOnly);

  auto hidden = tb::os::ReadFileAttributes(Path(".hidden"));
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->hidden && hidden->regular);

  auto sub = tb::os::ReadFileAttributes(Path("sub/"));
  ASSERT_TRUE(sub);
  EXPECT_TRUE(sub->directory);
  EXPECT_FALSE(sub->regular || sub->hidden);

  auto ro = tb::os::ReadFileAttributes(Path("ro.txt"));
  ASSERT_TRUE(ro);
  EXPECT_TRUE(ro->readOnly);

  EXPECT_FALSE(tb::os::ReadFileAttributes(Path("missing")));
  EXPECT_FALSE(tb::os::ReadFileAttributes(""));
  EXPECT_FALSE(tb::os::IsHiddenName(".."));
  EXPECT_FALSE(tb::os::IsHiddenName("."));
}

TEST_F(OsFiles, AtomicWriteCreatesAndReplacesKeepingPermissions) {
  ASSERT_TRUE(tb::os::WriteFileAtomic(Path("new.bin"), std::string("\0ab", 3)));
  EXPECT_EQ(Get("new.bin"), std::string("\0ab", 3));

  Put("old.txt", "0123456789");
  fs::permissions(Path("old.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read);
  const uint8_t two[] = {'h', 'i'};
  ASSERT_TRUE(tb::os::WriteFileAtomic(Path("old.txt"), std::span<const uint8_t>(two)));
  EXPECT_EQ(Get("old.txt"), "hi");
  EXPECT_EQ(fs::status(Path("old.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(), 2u);  // no temporary file left behind
}

TEST_F(OsFiles, AtomicWriteThroughALinkKeepsTheLink) {
  Put("target.txt", "old");
  fs::create_symlink("target.txt", Path("link.txt"));
  ASSERT_TRUE(tb::os::WriteFileAtomic(Path("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Get("target.txt"), "new");
}

TEST_F(OsFiles, FailedAtomicWriteKeepsTheOldFile) {
  Put("keep.txt", "old content");
  // A file-size limit makes the write of the new content fail half way, even for root.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = tb::os::WriteFileAtomic(Path("keep.txt"), std::string(4096, 'n'));
  const int err = errno;
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(Get("keep.txt"), "old content");
  EXPECT_EQ(EntryCount(), 1u);

  // A folder in the way and a missing folder fail too, without leftovers.
  fs::create_directory(Path("folder"));
  EXPECT_FALSE(tb::os::WriteFileAtomic(Path("folder"), "x"));
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  EXPECT_FALSE(tb::os::WriteFileAtomic(Path("nowhere/x.txt"), "x"));
  EXPECT_FALSE(tb::os::WriteFileAtomic(Path("folder/"), "x"));
  EXPECT_EQ(EntryCount(), 2u);
}

}  // namespace
