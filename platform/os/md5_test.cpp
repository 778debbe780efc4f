/*
 * Checks the digests against fixed vectors, against md5sum and against each other. In-memory,
 * piecewise and file digests go through the same hex conversion, so one wrong route shows up as a
 * differing text.
 */
#include "platform/os/md5.h"

#include <gtest/gtest.h>

#include <system_error>

#include "platform/os/test_support.h"
#include "testing/temp_folder.h"

namespace {

using tb::os::testing::Md5sumOf;

// The system's own md5sum of each file is the reference digest.
class Md5File : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir_{"tb_md5"};
};

TEST(Md5, KnownVectors) {
  struct Case { const char* text; const char* want; };
  for (auto c : {Case{"", "D41D8CD98F00B204E9800998ECF8427E"},
                 Case{"a", "0CC175B9C0F1B6A831C399E269772661"},
                 Case{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                 Case{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                 Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                      "57EDF4A22BE3C955AC49DA2E2107B67A"}}) {
    EXPECT_EQ(tb::os::Md5ToHex(tb::os::Md5OfBytes(c.text)), c.want) << c.text;
  }
}

TEST(Md5, UpdatesInPiecesEqualOneMessage) {
  tb::os::Md5 md5;
  md5.Update("message ", 8);
  // An empty piece must leave the running digest unchanged.
  md5.Update("", 0);
  md5.Update("digest", 6);
  EXPECT_EQ(tb::os::Md5ToHex(md5.Final()), "F96B697D7CB7938D525A2F31AAF161D0");
}

TEST_F(Md5File, FilesAroundTheBlockSizeMatchMd5sum) {
  const size_t block = tb::os::kMd5FileBlock;
  // The sizes reach each path of Md5OfFile: no read, only a rest (1 and block - 1), only a whole
  // block, and whole blocks followed by a rest of 1 or 77 bytes.
  for (size_t size : {size_t{0}, size_t{1}, block - 1, block, block + 1, 3 * block + 77}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + size) & 0xFF);
    const std::string path = dir_.Write("f" + std::to_string(size), bytes);
    const std::string got = tb::os::Md5ToHex(tb::os::Md5OfFile(path));
    EXPECT_EQ(got, Md5sumOf(path)) << size;
    EXPECT_EQ(got, tb::os::Md5ToHex(tb::os::Md5OfBytes(bytes))) << size;
  }
}

TEST_F(Md5File, UnreadablePathsThrow) {
  EXPECT_THROW(tb::os::Md5OfFile(dir_.Path("missing")), std::system_error);
  // The folder itself can be opened for reading; the throw comes from the file type check after
  // fstat.
  EXPECT_THROW(tb::os::Md5OfFile(dir_.path()), std::system_error);
}

}  // namespace
