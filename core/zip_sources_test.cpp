#include "core/zip_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "core/zip_test_util.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using namespace ziptest;

TEST(ZipSources, BufferTargetGrowsAndIsCutToTheWrittenLength) {
  ZipBytes buffer;
  auto out = pvVfsCreate(&buffer);
  std::string ten(10, 'x');
  pvVfsWrite(*out, ten.data(), ten.size());
  EXPECT_EQ(buffer.size(), 8192u);
  pvVfsSetEof(*out, "x", 0);
  EXPECT_EQ(Text(buffer), ten);

  ZipBytes big;
  auto out2 = pvVfsCreate(&big);
  std::vector<std::uint8_t> data(20000000, 7);
  pvVfsWrite(*out2, data.data(), data.size());
  EXPECT_EQ(big.size(), 33554432u);
  pvVfsSetEof(*out2, "x", 0);
  EXPECT_EQ(big.size(), 20000000u);

  try {
    pvVfsCreate(ZipBytes{});
    ADD_FAILURE() << "a copy is no target";
  } catch (const ZipStepError& e) {
    EXPECT_EQ(e.description, "Invalid byte array");
    EXPECT_EQ(e.step, "pvVfsCreate");
  }
}

TEST(ZipSources, FolderTargetsAndFileTargets) {
  tb::testing::TempFolder dir;
  auto folder = pvVfsCreate(dir.Path("a/b/c/"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("a/b/c")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("a/b/c")));

  tb::testing::WriteBytes(dir.Path("plain"), "x");
  try {
    pvVfsCreate(dir.Path("plain/inner/file.txt"));
    ADD_FAILURE() << "a file stands where a folder should";
  } catch (const ZipStepError& e) {
    EXPECT_EQ(e.description, "File already exists (" + (dir.Path("plain")) + ")");
  }

  // A file target replaces the old file only at its end, stamped with the time given.
  tb::testing::WriteBytes(dir.Path("f.txt"), "old contents");
  {
    auto out = pvVfsCreate(dir.Path("f.txt"));
    pvVfsWrite(*out, "new", 3);
    EXPECT_EQ(tb::testing::ReadBytes(dir.Path("f.txt")), "old contents");
    pvVfsSetEof(*out, "f.txt", ZipFromDos(0x5A21, 0x6000));  // 2025-01-01 12:00:00
  }
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("f.txt")), "new");
  auto in = pvVfsOpen(dir.Path("f.txt"));
  EXPECT_EQ(in->size, 3);
  EXPECT_EQ(in->lastWrite, ZipFromDos(0x5A21, 0x6000));
  EXPECT_EQ(ZipToDos(in->lastWrite), 0x5A216000u);
  {  // dropped before its end: the old file stays
    auto out = pvVfsCreate(dir.Path("f.txt"));
    pvVfsWrite(*out, "lost", 4);
  }
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("f.txt")), "new");
}

TEST(ZipSources, StdoutTargetIsNeitherTruncatedNorStamped) {
  tb::testing::TempFolder dir;
  tb::testing::WriteBytes(dir.Path("captured"), "");
  fflush(stdout);
  int saved = dup(1);
  FILE* f = fopen((dir.Path("captured")).c_str(), "w");
  dup2(fileno(f), 1);
  {
    auto out = pvVfsCreate(std::string("STDOUT:"));
    pvVfsWrite(*out, "to stdout", 9);
    pvVfsSetEof(*out, "x", ZipNow());
  }
  dup2(saved, 1);
  close(saved);
  fclose(f);
  EXPECT_EQ(tb::testing::ReadBytes(dir.Path("captured")), "to stdout");
}

// A stream object over memory, as an outside caller would give one.
struct MemoryStream : ZipStream {
  ZipBytes bytes;
  std::int64_t pos = 0;
  std::string endedAs;
  std::int64_t VfsSetFilePointer(std::int64_t distance, int origin) override {
    pos = (origin == 0 ? 0 : origin == 1 ? pos : static_cast<std::int64_t>(bytes.size())) + distance;
    return pos;
  }
  std::int32_t VfsReadFile(void* address, std::int32_t count) override {
    std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(bytes.size()) - pos));
    if (n <= 0) return 0;
    std::memcpy(address, bytes.data() + pos, static_cast<size_t>(n));
    pos += n;
    return n;
  }
  std::int32_t VfsWriteFile(const void* address, std::int32_t count) override {
    if (bytes.size() < static_cast<size_t>(pos + count)) bytes.resize(static_cast<size_t>(pos + count));
    std::memcpy(bytes.data() + pos, address, static_cast<size_t>(count));
    pos += count;
    return count;
  }
  void VfsSetEndOfFile(const std::string& name) override {
    bytes.resize(static_cast<size_t>(pos));
    endedAs = name;
  }
};

TEST(ZipSources, StreamsAsArchiveAndEntryTargets) {
  auto archive = std::make_shared<MemoryStream>();
  cZipArchive zip;
  ASSERT_TRUE(zip.AddFile(Bytes(std::string(20000, 'q')), "q.txt"));
  ASSERT_TRUE(zip.CompressArchive(std::shared_ptr<ZipStream>(archive)));
  EXPECT_EQ(archive->endedAs, "[output_archive]");

  cZipArchive back;
  ASSERT_TRUE(back.OpenArchive(std::shared_ptr<ZipStream>(archive)));
  auto entry = std::make_shared<MemoryStream>();
  ASSERT_TRUE(back.Extract(std::shared_ptr<ZipStream>(entry)));
  EXPECT_EQ(Text(entry->bytes), std::string(20000, 'q'));
  EXPECT_EQ(entry->endedAs, "q.txt");
}

}  // namespace
}  // namespace tb
