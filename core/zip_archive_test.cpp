#include "core/zip_archive.h"

#include <gtest/gtest.h>

#include "core/zip_test_util.h"

namespace tb {
namespace {

using namespace ziptest;

TEST(ZipArchive, Crc32) {
  EXPECT_EQ(cZipArchive::CalcCrc32Array(Bytes("abc")), 0x352441C2u);
  std::uint32_t crc = 0xFFFFFFFF;
  cZipArchive::CalcCrc32Ptr("ab", 2, crc);
  cZipArchive::CalcCrc32Ptr("c", 1, crc);
  EXPECT_EQ(crc, 0xCADBBE3Du);
  EXPECT_TRUE(cZipArchive::ToUtf8Array("").empty());
  EXPECT_EQ(cZipArchive::FromUtf8Array({}), "");
  EXPECT_EQ(cZipArchive::FromUtf8Array(Bytes("caf\xC3\xA9")), "caf\xC3\xA9");
}

TEST(ZipArchive, FileInfoLooksUpByNumberAndName) {
  cZipArchive zip;
  ASSERT_TRUE(zip.AddFile(Bytes("x"), "docs/a.txt", "note"));
  ASSERT_TRUE(zip.AddFile(Bytes("yy"), "b.txt"));
  auto byName = zip.FileInfo("DOCS/A.TXT", 0);
  ASSERT_EQ(byName.size(), 1u);
  EXPECT_EQ(std::get<std::string>(byName[0]), "docs/a.txt");
  EXPECT_TRUE(zip.FileInfo(0, 12).empty());
  EXPECT_TRUE(zip.FileInfo(zip.FileCount(), 0).empty());
  EXPECT_TRUE(zip.FileInfo("nothing", 0).empty());
  auto all = zip.FileInfo(0, -1);
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(std::get<std::string>(all[5]), "note");
  EXPECT_EQ(std::get<std::int64_t>(all[3]), 1);
  EXPECT_EQ(Size(zip, 1), 2);
  zip.SetFileCount(1);
  EXPECT_TRUE(zip.FileInfo("b.txt", 0).empty());
}

TEST(ZipArchive, CodePage437RoundTrip) {
  // Every byte of code page 437 decodes and encodes back; Python agrees on the text.
  cZipArchive zip;
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  std::string text = zip.BytesToText(all, false);
  EXPECT_EQ(zip.TextToBytes(text, false), all);
  std::string python;
  ASSERT_EQ(Shell(std::string(kPython) +
                      " -c \"import sys; sys.stdout.buffer.write(bytes(range(0x20,0x100)).decode('cp437').encode())\"",
                  &python),
            0);
  EXPECT_EQ(text, python);
  EXPECT_EQ(zip.TextToBytes("\xE2\x82\xAC", false), "?");  // the euro sign is not in 437
}

}  // namespace
}  // namespace tb
