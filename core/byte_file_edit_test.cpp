/*
 * Checks deletion and insertion against small tables, on a file longer than the copy block and
 * under a file size limit that makes the edit fail. Each case writes the file afresh or builds on
 * the edit before it, then compares the whole content. Entry counts of the folder show that no
 * temporary stays behind.
 */
#include "core/byte_file_edit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ByteFileEdit : public ::testing::Test {
 protected:
  void Put(const std::string& bytes) const { tb::testing::WriteBytes(file_, bytes); }
  std::string Get() const { return tb::testing::ReadBytes(file_); }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  tb::testing::TempFolder dir_{"tb_byte_edit"};
  // Declared after dir_, because members are initialised in that order and this one uses it.
  const std::string file_ = dir_.Path("song.mp3");
};

// Every byte tells its own offset, so a misplaced block shows.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  // i * 7 alone repeats every 256 bytes, so blocks of 262144 would look alike. The i / 251 term
  // makes bytes one block apart differ by 20 or 21.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

TEST_F(ByteFileEdit, DeleteTable) {
  struct Case { int32_t position, count; const char* want; bool ok; };
  // A run past the end cuts the file (4, 100), and a start just past the end (7, 1) succeeds with
  // no change; position 0 and a negative count are refused.
  for (auto c : {Case{1, 1, "bcdef", true}, Case{3, 2, "abef", true}, Case{2, 0, "abcdef", true},
                 Case{4, 100, "abc", true}, Case{6, 1, "abcde", true}, Case{7, 1, "abcdef", true},
                 Case{0, 1, "abcdef", false}, Case{2, -1, "abcdef", false}}) {
    Put("abcdef");
    EXPECT_EQ(tb::DeleteBytesFromFile(file_, c.position, c.count), c.ok) << c.position;
    EXPECT_EQ(Get(), c.want) << c.position << "," << c.count;
  }
  EXPECT_EQ(dir_.EntryCount(), 1u);
  EXPECT_FALSE(tb::DeleteBytesFromFile(dir_.Path("missing.mp3"), 1, 1));
  EXPECT_FALSE(fs::exists(dir_.Path("missing.mp3")));
}

TEST_F(ByteFileEdit, InsertTable) {
  struct Case { int32_t position; const char* want; };
  for (auto c : {Case{1, "XYabc"}, Case{2, "aXYbc"}, Case{3, "abXYc"}, Case{4, "abcXY"}}) {
    Put("abc");
    EXPECT_TRUE(tb::InsertBytesInFile(file_, Bytes("XY"), c.position));
    EXPECT_EQ(Get(), c.want) << c.position;
  }
  Put("abc");
  EXPECT_TRUE(tb::InsertBytesInFile(file_, Bytes("XY"), 6));
  // The length 7 is given because the gap's zeros would otherwise end the literal after "abc".
  EXPECT_EQ(Get(), std::string("abc\0\0XY", 7));
  EXPECT_FALSE(tb::InsertBytesInFile(file_, Bytes("XY"), 0));

  const std::string fresh = dir_.Path("new.bin");
  EXPECT_TRUE(tb::InsertBytesInFile(fresh, Bytes("ID3"), 1));
  EXPECT_EQ(fs::file_size(fresh), 3u);
}

TEST_F(ByteFileEdit, LargeFilesMoveThroughSeveralBlocks) {
  // 525288 bytes: two full blocks and a short third.
  const std::string original = Pattern(262144 * 2 + 1000);
  const std::string frame = "SYLT" + Pattern(300);
  Put(original);
  ASSERT_TRUE(tb::InsertBytesInFile(file_, Bytes(frame), 1));
  EXPECT_TRUE(Get() == frame + original);

  ASSERT_TRUE(tb::DeleteBytesFromFile(file_, 1, static_cast<int32_t>(frame.size())));
  EXPECT_TRUE(Get() == original);

  // Offset 262148 lies 4 bytes into the second block, so both copied parts need more than one
  // read.
  ASSERT_TRUE(tb::InsertBytesInFile(file_, Bytes(frame), 262144 + 5));
  EXPECT_TRUE(Get() == original.substr(0, 262144 + 4) + frame + original.substr(262144 + 4));
  // The file now has 525592 bytes and the run would end at 599999, so it is cut at 299999.
  ASSERT_TRUE(tb::DeleteBytesFromFile(file_, 300000, 300000));
  EXPECT_EQ(Get().size(), 299999u);
}

TEST_F(ByteFileEdit, AFailedEditLeavesTheFileAsItWas) {
  Put(Pattern(4000));
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Past the limit the system sends SIGXFSZ, which ends the process by default; ignored, the write
  // fails with an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again afterwards. The copy would need 4000
  // + 200 = 4200 bytes.
  small.rlim_cur = 4100;  // the edited copy cannot grow past this
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so the limit and the handler are restored before any
  // expectation runs.
  const bool inserted = tb::InsertBytesInFile(file_, Bytes(std::string(200, 'x')), 10);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(inserted);
  EXPECT_TRUE(Get() == Pattern(4000));
  EXPECT_EQ(dir_.EntryCount(), 1u);
}

}  // namespace
