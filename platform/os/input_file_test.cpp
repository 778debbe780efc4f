/*
 * Checks that InputFile reads regular files correctly by offset and as a stream, and that it
 * refuses everything else without waiting. Each test makes its files in a temporary folder and
 * compares what comes back with the bytes written. ReadInputFile is held to its size bound as
 * well.
 */
#include "testing/temp_folder.h"
#include "testing/file_bytes.h"
#include "platform/os/input_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/os/test_support.h"

namespace {

class OsInputFile : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir_{"tb_os_input"};
};

TEST_F(OsInputFile, ReadsARegularFileAndKnowsItsSize) {
  std::string bytes(40000, '\0');
  // 40000 bytes are more than two fills of the 16384-byte stream buffer.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  const std::string path = dir_.Write("song.mid", bytes);
  tb::os::InputFile file(path);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.size(), 40000);
  // Of the 100 bytes asked for, only the 10 up to the end exist.
  EXPECT_EQ(file.Read(39990, 100), bytes.substr(39990));
  EXPECT_EQ(file.Read(40000, 1), "");
  EXPECT_EQ(file.Read(-1, 1), "");

  // The stream reads, seeks and tells as a file stream does, across its buffer's edges.
  std::istream& in = file.stream();
  std::string got(20000, '\0');
  // The buffer is still empty, so this read goes straight into got and leaves the stream's
  // position at 20000.
  ASSERT_TRUE(in.read(got.data(), 20000));
  EXPECT_EQ(got, bytes.substr(0, 20000));
  EXPECT_EQ(in.tellg(), 20000);
  ASSERT_TRUE(in.seekg(5));
  EXPECT_EQ(in.get(), static_cast<unsigned char>(bytes[5]));
  ASSERT_TRUE(in.seekg(-3, std::ios::end));
  EXPECT_EQ(in.tellg(), 39997);
  std::string tail(10, '\0');
  in.read(tail.data(), 10);
  EXPECT_EQ(in.gcount(), 3);
  EXPECT_EQ(tail.substr(0, 3), bytes.substr(39997));
  // The short read set eofbit and failbit, and a seek does nothing while failbit is set.
  in.clear();
  ASSERT_TRUE(in.seekg(16380));
  std::string across(10, '\0');
  ASSERT_TRUE(in.read(across.data(), 10));
  EXPECT_EQ(across, bytes.substr(16380, 10));
}

TEST_F(OsInputFile, RefusesWhatIsNoRegularFileAtOnce) {
  const std::string fifo = dir_.Path("song.cdg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir_.Path("folder.kar"));
  const std::string socketPath = dir_.Path("s.mp3");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The look before the open follows links, so this one is refused for the FIFO behind it.
  std::filesystem::create_symlink(fifo, dir_.Path("link.mid"));
  // A FIFO with no writer would hold a blocking open for good: this returns.
  for (const std::string& path : {fifo, dir_.Path("folder.kar"), socketPath, std::string("/dev/zero"),
                                  dir_.Path("link.mid"), dir_.Path("missing.mid"), std::string()}) {
    tb::os::InputFile file(path);
    EXPECT_FALSE(file.ok()) << path;
    EXPECT_EQ(file.Read(0, 10), "") << path;
    char c;
    // The constructor marks the stream bad when nothing opened, so the read fails before it
    // reaches the buffer.
    EXPECT_FALSE(file.stream().read(&c, 1)) << path;
    EXPECT_FALSE(tb::os::ReadInputFile(path, 100)) << path;
  }
  ::close(sock);
}

TEST_F(OsInputFile, WholeReadsStopAtTheirBound) {
  const std::string path = dir_.Write("list.txt", "0123456789");
  // The bound is inclusive: 10 bytes fit a bound of 10 and not one of 9.
  EXPECT_EQ(tb::os::ReadInputFile(path, 10), "0123456789");
  EXPECT_FALSE(tb::os::ReadInputFile(path, 9));
  // An empty file gives an empty string, which is distinct from no value.
  EXPECT_EQ(tb::os::ReadInputFile(dir_.Write("empty.txt", ""), 0), "");
  // A sparse file's declared size is refused before a byte of it is read.
  const std::string sparse = dir_.Path("big.rtf");
  tb::testing::WriteBytes(sparse, "");
  // Growing the file this way writes no data, so 1 GiB costs hardly any disk.
  std::filesystem::resize_file(sparse, uint64_t{1} << 30);
  EXPECT_FALSE(tb::os::ReadInputFile(sparse, 64 << 20));
  tb::os::InputFile file(sparse);
  EXPECT_EQ(file.size(), int64_t{1} << 30);
}

}  // namespace
