#include "songdb/multitrack_header.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_folder.h"

namespace tb {
namespace {

using tb::testing::TempFolder;

int32_t Le32(const std::string& b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                 uint32_t(uint8_t(b[at + 3])) << 24);
}

TEST(TmtHeaderRecord, FieldsStandAtTheirPlacesPaddedCutOrZero) {
  TmtHeader h;
  h.Title = "";                                   // an empty box: all spaces
  h.Interpreter = std::string(300, 'a');          // cut at 255
  h.Author = "Caf\xC3\xA9";                       // Windows-1252 on disk
  h.Key = "Am  x";
  h.MainTrack = "Lead.mp3";
  h.NoTransposeMask = (1 << 0) | (1 << 2) | (1 << 15);
  h.HasLyrics = true;
  const std::string b = TmtHeaderBytes(h);
  ASSERT_EQ(b.size(), 6597u);
  EXPECT_EQ(b.substr(0, 255), std::string(255, ' '));
  EXPECT_EQ(b.substr(255, 255), std::string(255, 'a'));
  EXPECT_EQ(b.substr(510, 5), "Caf\xE9 ");
  EXPECT_EQ(b.substr(1020, 4), "Am  ");
  EXPECT_EQ(b.substr(1024, 9), "Lead.mp3 ");
  // No media or text file, no locators: zero bytes, as the reserved words always are.
  for (auto [at, n] : {std::pair<size_t, size_t>{1279, 255}, {1534, 255}, {1789, 16 * 255}, {5869, 160},
                       {6029, 40}, {6073, 12}, {6087, 510}})
    EXPECT_EQ(b.substr(at, n), std::string(n, '\0')) << at;
  EXPECT_EQ(Le32(b, 6069), 32773);
  EXPECT_EQ(b.substr(6085, 2), "\xFF\xFF");
}

TEST(TmtHeaderRecord, WrittenThenReadComesBackWhole) {
  TempFolder dir("tb_tmthdr");
  TmtHeader h;
  h.Title = "Blue";
  h.MediaFile = "cover.jpg";
  h.TextFile = "words.txt";
  h.LocatorsFilled = true;
  h.LocatorNames[0] = "A very long verse name";
  h.LocatorPositions = {1500, -1, 0, 0, 0, 0, 0, 0, 0, 2147483647};
  ASSERT_TRUE(WriteTmtHeader(dir.Path("_tmtheader.h"), h));
  EXPECT_EQ(dir.EntryCount(), 1u) << "no temporary left beside it";
  const TmtHeader back = ReadTmtHeader(dir.Path("_tmtheader.h"));
  EXPECT_EQ(TmtText(back.Title), "Blue");
  EXPECT_EQ(TmtText(back.MediaFile), "cover.jpg");
  EXPECT_EQ(TmtText(back.TextFile), "words.txt");
  EXPECT_EQ(TmtText(back.LocatorNames[0]), "A very long vers") << "16 characters";
  EXPECT_EQ(back.LocatorNames[1], std::string(16, ' '));
  EXPECT_TRUE(back.LocatorsFilled);
  EXPECT_EQ(back.LocatorPositions, h.LocatorPositions);
  EXPECT_FALSE(back.HasLyrics);
  // A missing or short file reads as zero bytes for what it lacks.
  const TmtHeader none = ReadTmtHeader(dir.Path("missing.h"));
  EXPECT_EQ(none.MainTrack, std::string(255, '\0'));
  EXPECT_FALSE(none.LocatorsFilled);
  const TmtHeader shortOne = TmtHeaderOf(TmtHeaderBytes(h).substr(0, 1030));
  EXPECT_EQ(TmtText(shortOne.Title), "Blue");
  EXPECT_EQ(shortOne.LocatorPositions[0], 0);
}

}  // namespace
}  // namespace tb
