#include "karaoke/sylt_tag.h"

#include "karaoke/karaoke_test_support.h"
#include "karaoke/sylt_frame.h"
#include "platform/os/test_support.h"

namespace tb {
namespace {

using SyltTag = testing::KaraokeTest;

void SetSyllables(const std::vector<std::pair<std::string, int32_t>>& list) {
  KaraokeLyrics& k = Lyrics();
  for (size_t i = 0; i < list.size(); ++i) {
    k.Syllable[i] = list[i].first;
    k.SyllableMs[i] = list[i].second;
  }
  k.SyllableCount = int32_t(list.size());
}

// mutagen's reading of the SYLT frame: one JSON pair of text and time per line.
std::string MutagenEntries(const std::string& path) {
  const char* script =
      "import sys, json\n"
      "from mutagen.id3 import ID3\n"
      "t = ID3(sys.argv[1])\n"
      "f = t.getall('SYLT')[0]\n"
      "print(t.version[1], int(f.encoding), int(f.format), int(f.type), json.dumps(f.desc))\n"
      "for text, ms in f.text: print(json.dumps([text, ms]))\n";
  return testing::PythonOutput(script, path);
}

TEST_F(SyltTag, WhatWeWriteReadsBackInMutagenAndOurReader) {
  SetSyllables({{"Hel", 0}, {"lo", 500}, {"\n", 900}, {"\r", 950}, {"W\u00f6rld", 1000}, {"", 1200}, {"wide\r", 1400}});
  const std::string tag = BuildSyltTag();
  ASSERT_EQ(tag.substr(0, 4), "ID3\3");
  // The list itself is normalised: the lone breaks moved onto the next syllable, no time 0.
  EXPECT_EQ(Lyrics().Syllable[4], "\nW\u00f6rld");
  EXPECT_EQ(Lyrics().Syllable[2], "");
  EXPECT_EQ(Lyrics().SyllableMs[0], 1);

  os::testing::TempFolder dir("tb_sylt_tag");
  const std::string path = dir.Write("song.mp3", tag + "\xff\xfb\x90\x64" + std::string(413, '\0'));
  const std::string read = MutagenEntries(path);
  EXPECT_EQ(read,
            "3 0 2 1 \"Converted from Tamboro vX.00\"\n"
            "[\"Hel\", 1]\n[\"lo\", 500]\n[\"\\nW\\u00f6rld\", 1000]\n[\"wide\\n\", 1400]\n"
            "[\"\\nSyncro by Tamboro  \", 99999999]\n");

  const auto ours = ReadSyltFrame(path);
  ASSERT_TRUE(ours.has_value());
  ASSERT_EQ(ours->entries.size(), 5u);
  EXPECT_EQ(ours->entries[2], (SyltEntry{"\nW\u00f6rld", 1000}));
}

TEST_F(SyltTag, NumberEncodings) {
  EXPECT_EQ(LongToBigEndianBytes(99'999'999), std::string("\x05\xF5\xE0\xFF", 4));
  EXPECT_EQ(LongToSyncsafeBytes(300), std::string("\0\0\x02\x2C", 4));
  Settings().SyncSignatureOff = true;
  SetSyllables({{"a", 10}});
  const std::string tag = BuildSyltTag();
  EXPECT_EQ(tag.size(), 55u + 6 + 257);
  EXPECT_EQ(tag.substr(14, 4), LongToBigEndianBytes(6 + 35)) << "the frame ends with its last entry";
  EXPECT_EQ(tag.substr(6, 4), LongToSyncsafeBytes(6 + 45 + 257)) << "the tag holds the padding after it";
}

}  // namespace
}  // namespace tb
