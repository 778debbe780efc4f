/*
 * Checks that locator image rows survive a write and a read, and that damaged files still load in
 * part. Both tests use the file of song 42: the first compares its bytes as well as the rows read
 * back, the second plants its own text and then blocks the write.
 */
#include "editor/locator_images.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/named_paths.h"
#include "settings/test_support.h"
#include "songdb/song_locators.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

class LocatorImages : public testing::SettingsTest {
 protected:
  std::string File() const { return LocatorImagesFile(42); }
};

TEST_F(LocatorImages, QuotesAndCommasInPathsRoundTrip) {
  LocatorImageRows rows;
  rows[0] = {"/pictures/a \"quoted\" name, with a comma.jpg", 3};
  rows[4] = {"/texts/\"\".txt", -6};
  rows[9] = {"", 6};
  ASSERT_TRUE(WriteLocatorImages(42, rows));
  const std::string text = tb::testing::ReadBytes(File());
  // The quotes inside the path are doubled, and the empty second row is still written as a full
  // line.
  EXPECT_THAT(text, ::testing::StartsWith("\"/pictures/a \"\"quoted\"\" name, with a comma.jpg\",\"\",3,0,0\r\n"
                                          "\"\",\"\",0,0,0\r\n"));
  // Ten lines even with seven rows unset, because a row's place in the file is its locator number.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  const LocatorImageRows back = ReadLocatorImages(42);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(back[i].Path, rows[i].Path) << i;
    EXPECT_EQ(back[i].KeyShift, rows[i].KeyShift) << i;
  }
  // Nothing is left of the temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Paths().StoreFolderPath),
                          std::filesystem::directory_iterator()),
            1);
}

// Older files quote without escaping; a broken line gives what it can and the rest reads on.
TEST_F(LocatorImages, OlderAndHostileFilesLoadWhatTheyCan) {
  tb::testing::WriteBytes(File(),
                          "\"/a/plain.gif\",\"\",-2,0,0\r\n"
                          "\"no end quote, 4,0,0\r\n"
                          "\"/b.bmp\",\"\",shift,0,0\n"
                          "only one field\r\n"
                          "\"/c.txt\",\"\",99999999999999999999,0,0\r\n"
                          "\"/d.rtf\",\"\",5\r\n");
  const LocatorImageRows rows = ReadLocatorImages(42);
  EXPECT_EQ(rows[0].Path, "/a/plain.gif");
  EXPECT_EQ(rows[0].KeyShift, -2);
  // The quote that is not closed costs this line its path, but the next line is read normally.
  EXPECT_EQ(rows[1].Path, "");
  EXPECT_EQ(rows[2].Path, "/b.bmp");
  // A shift that is no number becomes 0 and the path is kept; the same goes for the one below that
  // is too large for an int32_t.
  EXPECT_EQ(rows[2].KeyShift, 0);
  EXPECT_EQ(rows[3].Path, "");
  EXPECT_EQ(rows[4].Path, "/c.txt");
  EXPECT_EQ(rows[4].KeyShift, 0);
  EXPECT_EQ(rows[5].Path, "/d.rtf");
  // Three fields are enough for both path and shift.
  EXPECT_EQ(rows[5].KeyShift, 5);

  // A folder in the file's place cannot be written over, and says so.
  std::filesystem::remove(File());
  // Puts a folder with something in it under the file's name, so that renaming over it fails.
  std::filesystem::create_directories(File() + "/x");
  EXPECT_FALSE(WriteLocatorImages(42, {}));
}

}  // namespace
}  // namespace tb
