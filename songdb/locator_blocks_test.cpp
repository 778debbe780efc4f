/*
 * Checks how a locator block at the end of a song file reaches the shared locators. Song() writes
 * a small MP3 around a given block, and Entries() builds a well-formed block of any length. Tests
 * set old values beforehand where they must prove that a locator was left alone.
 */
#include "songdb/locator_blocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "songdb/song_state.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class LocatorBlocks : public ::testing::Test {
 protected:
  // The locators are global, so they are cleared before and after each test to keep one test's
  // values out of the next.
  LocatorBlocks() { Locators().reset(); }
  ~LocatorBlocks() override { Locators().reset(); }
  // An MP3 with its ID3v1 tag, the block just before it.
  std::string Song(const std::string& block) {
    // "TAG" and 125 blanks make up the 128 bytes of an ID3v1 tag.
    return dir.Write("song.mp3", "\xFF\xFB audio frames " + block + "TAG" + std::string(125, ' '));
  }
  // Entries(2) gives "<TB5LOCAT>1000|L1|2000|L2|/<TB5LOCAT>".
  static std::string Entries(int count) {
    std::string body;
    for (int k = 1; k <= count; ++k) body += std::to_string(k * 1000) + "|L" + std::to_string(k) + "|";
    return "<TB5LOCAT>" + body + "/<TB5LOCAT>";
  }
  tb::testing::TempFolder dir{"tb_locator_blocks"};
};

TEST_F(LocatorBlocks, EntriesGiveLocatorsOneToTen) {
  // Twelve entries are offered below, so a reader without the limit would overwrite this slot with
  // 11000.
  Locators().Current[11] = {777, "beyond", "x", "x", ""};
  ASSERT_TRUE(ReadLocatorBlockFromFile(Song(Entries(12)), false));
  for (size_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(Locators().Current[k].Position, int32_t(k) * 1000);
    EXPECT_EQ(Locators().Current[k].Name, "L" + std::to_string(k));
  }
  EXPECT_EQ(Locators().Current[11].Position, 777) << "entries after the tenth are ignored";
  // Reading for the current song must leave the booked song's locators alone.
  EXPECT_EQ(Locators().Next[1].Position, 0);
}

TEST_F(LocatorBlocks, AShortBlockKeepsTheOtherLocators) {
  // The block has three entries, so locator 4 is the first one it does not reach.
  Locators().Current[4] = {4444, "kept", "x", "x", ""};
  ASSERT_TRUE(ReadLocatorBlockFromFile(Song(Entries(3)), false));
  EXPECT_EQ(Locators().Current[3].Position, 3000);
  EXPECT_EQ(Locators().Current[4].Position, 4444);
  EXPECT_EQ(Locators().Current[4].Name, "kept");
}

TEST_F(LocatorBlocks, PositionsNamesAndResults) {
  struct Case {
    const char* what;
    std::string block;
    bool result;
    int32_t position;
    std::string name;
  };
  // The last two cases return false yet store a name: the result tells whether a position above 0
  // was loaded, not whether a block was found.
  const Case cases[] = {
      {"halves go to the even whole number", "<TB5LOCAT>2500.5|Verse|/<TB5LOCAT>", true, 2500, "Verse"},
      {"a name in the ANSI code page", "<TB5LOCAT>900|Ref\xE9|/<TB5LOCAT>", true, 900, "Ref\xC3\xA9"},
      {"a position that is no number reads as 0", "<TB5LOCAT>x|Intro|/<TB5LOCAT>", false, 0, "Intro"},
      {"only zero positions", "<TB5LOCAT>0|A|0|B|/<TB5LOCAT>", false, 0, "A"},
  };
  for (const Case& c : cases) {
    // Without this a case could pass on values left by the one before it.
    Locators().reset();
    EXPECT_EQ(ReadLocatorBlockFromFile(Song(c.block), false), c.result) << c.what;
    EXPECT_EQ(Locators().Current[1].Position, c.position) << c.what;
    EXPECT_EQ(Locators().Current[1].Name, c.name) << c.what;
  }
}

TEST_F(LocatorBlocks, ARefusedBlockChangesNothing) {
  const std::string refused[] = {
      "no block at all",
      "<TB5LOCAT>1000|A|",                                           // no end tag
      "<TB5LOCAT>1000|" + std::string(32001, 'n') + "|/<TB5LOCAT>",  // over 32000 bytes
  };
  for (const std::string& block : refused) {
    // Set again for each block, so that a refused block that cleared or changed the locator would
    // show.
    Locators().Current[1] = {5, "old", "x", "x", ""};
    EXPECT_FALSE(ReadLocatorBlockFromFile(Song(block), false)) << block.substr(0, 20);
    EXPECT_EQ(Locators().Current[1].Position, 5);
    EXPECT_EQ(Locators().Current[1].Name, "old");
  }
  EXPECT_FALSE(ReadLocatorBlockFromFile(dir.Path("missing.mp3"), false));
}

TEST_F(LocatorBlocks, TheBookedSongsLocators) {
  const std::optional<bool> read = ReadNextSongLocatorBlock(Song(Entries(2)));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(*read);
  EXPECT_EQ(Locators().Next[2].Position, 2000);
  EXPECT_EQ(Locators().Next[2].Name, "L2");
  EXPECT_EQ(Locators().Current[2].Position, 0) << "the current song keeps its locators";

  // The size of a missing file cannot be read, so the result is empty rather than false.
  EXPECT_FALSE(ReadNextSongLocatorBlock(dir.Path("missing.mp3")).has_value());
  // A song of exactly 100,000,000 bytes (sparse) is not read.
  const std::string big = Song(Entries(2));
  // The limit itself is refused: a file one byte shorter would still be read.
  std::filesystem::resize_file(big, 100000000);
  // Clears the 1000 that the first read put into Next[1], so the last check sees just this call.
  Locators().reset();
  EXPECT_FALSE(ReadNextSongLocatorBlock(big).has_value());
  EXPECT_EQ(Locators().Next[1].Position, 0);
}

}  // namespace
}  // namespace tb
