/*
 * Checks the header readers on short hand-written byte strings, and the frame count on whole tags
 * built in memory. Strings that hold zero bytes are given an explicit length, since a bare literal
 * would end at the first zero. The frame count reads its tags through lambdas that return fewer
 * bytes, or none, at the end, as a file would.
 */
#include "platform/audioctl/id3v2_header.h"

#include <gtest/gtest.h>

#include <string>

namespace tb::audioctl {
namespace {

TEST(Id3v2Header, TagSizes) {
  // The size bytes 02 01 are 2 * 128 + 1 = 257; read as plain big-endian they would be 513.
  const uint8_t tag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x02, 0x01};
  EXPECT_EQ(Id3v2TagBytes(tag), 10u + 257u);
  // Flag 0x10 marks a footer, which the size leaves out: 10 + 5 + 10 = 25.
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
  // Flags 0xC0 set 0x80 and 0x40 but not 0x10. The size byte 0x81 makes the size invalid; without
  // its high bit it gives 1 << 7 | 0x7F = 0xFF.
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
  // The size bytes 00 00 01 01 are 257 as plain big-endian and 129 as seven-bit groups; one read
  // fills both, whichever of versions 3 and 4 is asked for.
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
  // Each of these is one byte short of its version's header: 9 of 10, then 5 of 6.
  EXPECT_FALSE(ReadId3v2FrameHeader(v34.substr(0, 9), 4));
  EXPECT_FALSE(ReadId3v2FrameHeader(v34.substr(0, 5), 2));
}

// A tag of frames in a string: each a "TXXX" of five bytes; padding after them.
std::string TagOfFrames(uint8_t version, size_t frames, size_t padding = 0) {
  // A size of 5 is below 128, so its bytes are the same in both encodings and one string serves
  // versions 3 and 4.
  const std::string frame = version == 2 ? std::string("TXX\0\0\x05\0k\0v!", 11) : std::string("TXXX\0\0\0\x05\0\0\0k\0v!", 15);
  const size_t size = frames * frame.size() + padding;
  std::string tag = "ID3";
  tag += char(version);
  tag += std::string(2, '\0');
  for (int shift : {21, 14, 7, 0}) tag += char((size >> shift) & 0x7F);
  for (size_t i = 0; i < frames; ++i) tag += frame;
  return tag + std::string(padding, '\0');
}

// A flood of frames is told after the bound's worth of frame headers, whatever follows.
TEST(Id3v2Header, AFloodOfFramesIsToldWithoutReadingItWhole) {
  struct Case { uint8_t version; size_t frames, padding; bool flood; };
  // The first case sits exactly on the bound, and its padding makes the walk read one header more
  // and stop there.
  for (const Case c : {Case{3, kMostId3v2Frames, 100, false}, Case{3, 100000, 0, true}, Case{4, kMostId3v2Frames + 1, 0, true},
                       Case{2, 50000, 0, true}, Case{3, 10, 1000, false}}) {
    const std::string tag = TagOfFrames(c.version, c.frames, c.padding);
    size_t reads = 0;
    const auto read = [&](int64_t at, size_t n) {
      ++reads;
      // The offset is checked first because substr throws when it starts past the end.
      return size_t(at) < tag.size() ? tag.substr(size_t(at), n) : std::string();
    };
    const auto header = ReadId3v2Header(tag);
    ASSERT_TRUE(header);
    EXPECT_EQ(HoldsTooManyId3v2Frames(*header, read), c.flood) << c.frames;
    // These tags have no extended header, so each read is one frame header: even 100000 frames
    // cost 4097 reads.
    EXPECT_LE(reads, kMostId3v2Frames + 1) << c.frames;
  }
  // A tag that claims more than the file holds ends at the file's end.
  std::string cut = TagOfFrames(3, 10);
  // The top size byte now claims over 266 million bytes, while the ten frames end at offset 10 +
  // 10 * 15 = 160. The read there returns nothing, which ends the count.
  cut[6] = 0x7F;
  EXPECT_FALSE(HoldsTooManyId3v2Frames(*ReadId3v2Header(cut), [&](int64_t at, size_t n) {
    return size_t(at) < cut.size() ? cut.substr(size_t(at), n) : std::string();
  }));
}

}  // namespace
}  // namespace tb::audioctl
