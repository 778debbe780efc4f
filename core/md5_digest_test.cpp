#include "core/md5_digest.h"

#include <gtest/gtest.h>

#include <system_error>

#include "platform/os/test_support.h"
#include "testing/temp_folder.h"

namespace {

using tb::os::testing::Md5sumOf;

// The system's own md5sum of each file is the reference for every digest here.
class Md5Digest : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir_{"tb_md5d"};
};

TEST_F(Md5Digest, TextDigestsAroundThePaddingBoundaries) {
  EXPECT_EQ(tb::MD5HexString(""), "D41D8CD98F00B204E9800998ECF8427E");
  for (size_t n : {55, 56, 57, 63, 64, 119, 120, 121}) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('!' + (i * 7) % 90);
    const std::string path = dir_.Write("t" + std::to_string(n), text);
    const std::string want = Md5sumOf(path);
    EXPECT_EQ(tb::MD5HexString(text), want) << n;
    EXPECT_EQ(tb::fmdhash().HashFile(path), want) << n;
  }
}

TEST_F(Md5Digest, TextDigestUsesWindows1252Bytes) {
  const std::string path = dir_.Write("ansi", "caf\xE9 \x80 ?");
  EXPECT_EQ(tb::MD5HexString("caf\u00E9 \u20AC \u65E5"), Md5sumOf(path));
  EXPECT_EQ(tb::MD5HexString("\u00E9"), tb::fmdhash().HashBytes({0xE9}));
}

TEST_F(Md5Digest, HashFileReadsBlocksAndEdges) {
  for (size_t size : {0, 16384, 16385, 40000}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 >> 3);
    const std::string path = dir_.Write("f" + std::to_string(size), bytes);
    EXPECT_EQ(tb::fmdhash().HashFile(path), Md5sumOf(path)) << size;
  }
}

TEST_F(Md5Digest, MissingFileGivesEmptyTextAndLeavesTheError) {
  EXPECT_EQ(tb::fmdhash().HashFile(dir_.Path("nope.tsf2")), "");
  const tb::Md5HashErrorInfo e = tb::fmdhash().LastError();
  EXPECT_EQ(e.number, 0x8004C342u);
  EXPECT_EQ(e.source, "MD5Hash.HashFile");
  EXPECT_EQ(e.description, "err_fdntex");
  EXPECT_EQ(tb::fmdhash().HashFile(""), "");

  const std::string path = dir_.Write("here", "x");
  EXPECT_EQ(tb::fmdhash().HashFile(path), Md5sumOf(path));
  EXPECT_EQ(tb::fmdhash().LastError().number, 0u);

  EXPECT_THROW(tb::fmdhash().HashFile(dir_.path()), std::system_error);  // a folder
  EXPECT_THROW(tb::fmdhash().HashBytes({}), std::out_of_range);
}

TEST(Unscramble, IsItsOwnInverse) {
  EXPECT_EQ(tb::UnscrambleText(""), "");
  const std::string plain = "https://service.example/api?id=42&x-y_z";
  const std::string scrambled = tb::UnscrambleText(plain);
  EXPECT_EQ(scrambled.size(), plain.size());
  EXPECT_NE(scrambled, plain);
  EXPECT_EQ(tb::UnscrambleText(scrambled), plain);
  // Upper case, accents, blanks and other punctuation are not in the table.
  const std::string outside = "ABC XYZ \u00E9\u20AC!#";
  EXPECT_EQ(tb::UnscrambleText(outside), outside);
  // Every character the table knows is changed and comes back.
  const std::string table = "abcdefghijklmnopqrstuvwxyz0123456789.:/?=&-_";
  const std::string once = tb::UnscrambleText(table);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_NE(once[i], table[i]) << table[i];
  EXPECT_EQ(tb::UnscrambleText(once), table);
}

}  // namespace
