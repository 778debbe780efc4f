#include "platform/audioctl/id3v2_header.h"

#include <gtest/gtest.h>

#include <string>

namespace tb::audioctl {
namespace {

TEST(Id3v2Header, TagSizes) {
  const uint8_t tag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x02, 0x01};
  EXPECT_EQ(Id3v2TagBytes(tag), 10u + 257u);
  const uint8_t footer[10] = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 5};
  EXPECT_EQ(Id3v2TagBytes(footer), 25u);
  const uint8_t notSynchsafe[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x80, 0};
  EXPECT_EQ(Id3v2TagBytes(notSynchsafe), 0u);
  const uint8_t none[10] = {0xFF, 0xFB, 0x90, 0};
  EXPECT_EQ(Id3v2TagBytes(none), 0u);
}

TEST(Id3v2Header, ByteOrderReaders) {
  struct Case { std::string bytes; uint32_t synchsafe, bigEndian; };
  for (const Case& c : {Case{std::string("\x00\x00\x02\x01", 4), 257, 513},
                        Case{"\xFF\xFF\xFF\xFF", 0x0FFFFFFF, 0xFFFFFFFF},
                        Case{std::string("\x00\x00\x00\x01\x7F", 5), 1, 1},  // a fifth byte is not read
                        Case{"\x01\x02\x03", 0, 0x010203}}) {                // three: no synchsafe size
    EXPECT_EQ(SyncsafeBytesToLong(c.bytes), c.synchsafe);
    EXPECT_EQ(BigEndianBytesToLong(c.bytes), c.bigEndian);
  }
}

// A size byte with its high bit set is told apart, and read both ways the callers need.
TEST(Id3v2Header, FieldsAndTheThreeReadingsOfASize) {
  const auto header = ReadId3v2Header(std::string("ID3\x04\x01\xC0\x00\x00\x81\x7F", 10));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->version, 4);
  EXPECT_EQ(header->revision, 1);
  EXPECT_TRUE(header->unsynchronised() && header->extendedHeader() && !header->footer());
  EXPECT_FALSE(header->size.valid);
  EXPECT_EQ(header->size.value, 0xFFu);
  EXPECT_EQ(header->size.whole, 0x81u << 7 | 0x7Fu);
  EXPECT_FALSE(ReadId3v2Header(std::string("ID3\x03\x00\x00\x00\x00\x00", 9)));
  EXPECT_TRUE(OpensId3v2Tag("ID3\x03")) << "a header cut short still marks a tag";
  EXPECT_FALSE(ReadId3v2Header(std::string("TAG\x03\x00\x00\x00\x00\x00\x00", 10)));
}

TEST(Id3v2Header, FrameHeadersOfEachVersion) {
  const std::string v34("TIT2\x00\x00\x01\x01\x40\x01", 10);
  const auto v3 = ReadId3v2FrameHeader(v34, 3);
  ASSERT_TRUE(v3);
  EXPECT_EQ(v3->id, "TIT2");
  EXPECT_EQ(v3->plainSize, 257u);
  EXPECT_EQ(v3->syncsafeSize.value, 129u);
  EXPECT_EQ(v3->flags, 0x4001);
  EXPECT_EQ(v3->bytes, 10u);
  const auto v2 = ReadId3v2FrameHeader(std::string("TT2\x00\x01\x02", 6), 2);
  ASSERT_TRUE(v2);
  EXPECT_EQ(v2->id, "TT2");
  EXPECT_EQ(v2->plainSize, 258u);
  EXPECT_EQ(v2->bytes, 6u);
  EXPECT_FALSE(ReadId3v2FrameHeader(v34.substr(0, 9), 4));
  EXPECT_FALSE(ReadId3v2FrameHeader(v34.substr(0, 5), 2));
}

}  // namespace
}  // namespace tb::audioctl
