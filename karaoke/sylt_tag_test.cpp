#include "platform/os/test_support.h"
#include "karaoke/sylt_tag.h"

#include <filesystem>
#include <fstream>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "core/named_paths.h"
#include "karaoke/id3v2_tag.h"
#include "karaoke/karaoke_test_support.h"
#include "karaoke/sylt_frame.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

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

  tb::testing::TempFolder dir("tb_sylt_tag");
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

// A small MP3 whose tag declares the largest size the format allows: the reader takes the
// tag as far as the file holds it and allocates nothing for the rest.
TEST_F(SyltTag, ADeclaredTagSizeAllocatesNoMoreThanTheFileHolds) {
  if (!os::testing::kChildRunsMeasured) GTEST_SKIP() << "no child process is measured under the thread sanitizer";
  tb::testing::TempFolder dir("tb_sylt_large");
  const std::string frame = "SYLT" + LongToSyncsafeBytes(20) + std::string(2, '\0') + std::string("\0eng\x02\x01\0", 7) +
                            "Hi" + std::string(1, '\0') + LongToBigEndianBytes(500);
  const std::string path =
      dir.Write("small.mp3", std::string("ID3\x04\x00\x00", 6) + LongToSyncsafeBytes(0x0FFFFFFF) + frame + std::string(10000, '\0'));
  const os::testing::ChildRun run = os::testing::RunInChild([&] {
    const std::string tag = ReadId3v2TagBytes(path);
    return std::to_string(tag.size());
  });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.report, std::to_string(std::filesystem::file_size(path)));
  EXPECT_LT(run.peakGrowthBytes, int64_t{16} << 20);
}

// The lyrics after a picture of 100 MB are read without the picture.
TEST_F(SyltTag, TheLyricsAfterAHugePictureAreReadAlone) {
  if (!os::testing::kChildRunsMeasured) GTEST_SKIP() << "no child process is measured under the thread sanitizer";
  tb::testing::TempFolder dir("tb_sylt_picture");
  const std::string sylt = "SYLT" + LongToSyncsafeBytes(14) + std::string(2, '\0') + std::string("\0eng\x02\x01\0", 7) +
                           "Hi" + std::string(1, '\0') + LongToBigEndianBytes(500);
  const int64_t picture = int64_t{100} << 20;
  const std::string path = dir.Path("cover.mp3");
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string("ID3\x04\x00\x00", 6) << LongToSyncsafeBytes(int32_t(10 + picture + int64_t(sylt.size())))
        << "APIC" << LongToSyncsafeBytes(int32_t(picture)) << std::string(2, '\0');
    out.seekp(picture, std::ios::cur);  // a sparse file: the picture's bytes are zeros
    out << sylt << "\xff\xfb\x90\x64" << std::string(413, '\0');
  }
  const os::testing::ChildRun run = os::testing::RunInChild([&] {
    const auto frame = ReadSyltFrame(path);
    return frame && frame->entries.size() == 1 ? frame->entries[0].text : std::string("none");
  });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.report, "Hi");
  EXPECT_LT(run.peakGrowthBytes, int64_t{16} << 20);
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

// Bytes of a song file: an old tag with a footer, a few bytes of junk before the first frame
// sync, the audio, and a trailing ID3v1 tag.
const std::string kOldTag = std::string("ID3\x04\x00\x10\x00\x00\x00\x05", 10) + "TIT2x" + std::string("3DI\x04\x00\x10\x00\x00\x00\x05", 10);
const std::string kJunk = std::string("\xff\x10junk", 6);
const std::string kAudio = std::string("\xff\xfb\x90\x64", 4) + std::string(400, '\x55');
const std::string kId3v1 = "TAG" + std::string(125, 'v');

TEST_F(SyltTag, FindsTheAudioPastEveryLeadingTag) {
  tb::testing::TempFolder dir("tb_sylt_audio");
  const std::string bigTag = std::string("ID3\x03\x00\x00\x00\x00\x40\x00", 10) + std::string(8192, '\xff');  // 8192 bytes of 0xFF
  struct Case {
    const char* what;
    std::string bytes;
    int64_t start;
  };
  for (const Case& c : {
           Case{"a tag with a footer, then junk", kOldTag + kJunk + kAudio, int64_t(kOldTag.size() + kJunk.size() + 1)},
           Case{"two tags back to back", bigTag + kOldTag + kAudio, int64_t(bigTag.size() + kOldTag.size() + 1)},
           Case{"a sync across two blocks", std::string(4000, '\0') + kAudio, 4001},
           Case{"no tag", kAudio, 1},
           Case{"no frame sync", kOldTag + std::string(9000, 'x'), 0},
           Case{"an empty file", "", 0},
       }) {
    EXPECT_EQ(FindAudioStart(dir.Write("song.mp3", c.bytes)), c.start) << c.what;
  }
  int64_t length = -1;
  EXPECT_TRUE(ReadId3v2Header(dir.Write("tag.mp3", kOldTag), 1, length));
  EXPECT_EQ(length, int64_t(kOldTag.size())) << "header, body and footer";
  EXPECT_FALSE(ReadId3v2Header(dir.Path("missing.mp3"), 1, length));
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(HasId3v1Tag(dir.Write("v1.mp3", kAudio + kId3v1)));
  EXPECT_FALSE(HasId3v1Tag(dir.Write("plain.mp3", kAudio)));
  EXPECT_FALSE(HasId3v1Tag(dir.Write("short.mp3", "TAG")));
  EXPECT_FALSE(HasId3v1Tag(dir.Path("missing.mp3")));
}

TEST_F(SyltTag, StripKeepsWhatIsAskedAndLeavesTheFileWhenItCannot) {
  tb::testing::TempFolder dir("tb_sylt_strip");
  const std::string song = kOldTag + kJunk + kAudio + kId3v1;
  const std::string path = dir.Write("song.mp3", song);
  const std::string work = dir.Path("work.tmp3");
  EXPECT_TRUE(StripId3Tags(path, false, false, work));
  EXPECT_EQ(dir.Read("song.mp3"), song);
  EXPECT_TRUE(StripId3Tags(path, true, false, work));
  EXPECT_EQ(dir.Read("song.mp3"), kOldTag + kJunk + kAudio);
  EXPECT_FALSE(std::filesystem::exists(work));
  dir.Write("song.mp3", song);
  EXPECT_TRUE(StripId3Tags(path, true, true, work));
  EXPECT_EQ(dir.Read("song.mp3"), kAudio);

  const std::string noAudio = kOldTag + std::string(50, 'x');
  dir.Write("song.mp3", noAudio);
  EXPECT_FALSE(StripId3Tags(path, false, true, work)) << "nothing to keep";
  EXPECT_EQ(dir.Read("song.mp3"), noAudio);
  EXPECT_FALSE(StripId3Tags(dir.Path("missing.mp3"), true, true, work));
}

TEST_F(SyltTag, InsertReplacesTheOldTagsOfTheLoadedSongInTheTarget) {
  tb::testing::TempFolder dir("tb_sylt_insert");
  Paths().TempFolderPath = dir.Path("tmp");
  std::filesystem::create_directories(Paths().TempFolderPath);
  AudioState().AudioFilePath = dir.Write("song.mp3", kOldTag + kJunk + kAudio + kId3v1);
  testing::RecordingControl ctl;
  SetViz3od(&ctl);
  Ui().MainWindowLoaded = true;
  SetSyllables({{"Hel", 0}, {"lo", 500}});

  const std::string target = dir.Write("other.mp3", "an older file");
  ASSERT_TRUE(InsertSyltFrame(target, false));
  const std::string tag = BuildSyltTag();
  EXPECT_EQ(dir.Read("other.mp3"), tag + kAudio + kId3v1);
  EXPECT_EQ(ctl.log.WithPrefix("ClosePlayer("), (std::vector<std::string>{"ClosePlayer(0)", "ClosePlayer(1)"}));

  ASSERT_TRUE(InsertSyltFrame(AudioState().AudioFilePath, true));
  EXPECT_EQ(dir.Read("song.mp3"), kAudio + kId3v1) << "remove-only";

  // A song that cannot be read: the target stays and the user is told.
  testing::RecordingDialogBox box;
  AudioState().AudioFilePath = dir.Path("gone.mp3");
  EXPECT_FALSE(InsertSyltFrame(target, false));
  EXPECT_EQ(dir.Read("other.mp3"), tag + kAudio + kId3v1);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Error access file, cannot insert ID3v2 Sylt frame");
  EXPECT_EQ(box.calls[0].title, "Error!");
  SetViz3od(nullptr);
}

// A tagged song: titles, a cover and an older SYLT frame in front, a chord block and an ID3v1
// tag behind. The sync save replaces the SYLT frame only; mutagen still reads all the rest.
TEST_F(SyltTag, InsertKeepsEveryFrameItDoesNotOwn) {
  tb::testing::TempFolder dir("tb_sylt_keep");
  Paths().TempFolderPath = dir.Path("tmp");
  std::filesystem::create_directories(Paths().TempFolderPath);
  const std::string chords = "<TB5CHORD>1|C|/<TB5CHORD>";
  const std::string picture = "\x89PNG picture bytes";
  const char* script =
      "import sys\n"
      "from mutagen.id3 import ID3\n"
      "t = ID3(sys.argv[1])\n"
      "p = t.getall('APIC')\n"
      "print(t.version[1], t['TIT2'].text[0], t['TPE1'].text[0], t['TALB'].text[0], len(p), p and p[0].data)\n"
      "for f in t.getall('SYLT'): print([e[0] for e in f.text])\n";
  for (const uint8_t version : {uint8_t(3), uint8_t(4)}) {
    Id3v2Tag tag = NewId3v2Tag();
    tag.MajorVersion = version;
    SetId3v2TextFrame(tag, "TIT2", "Title");
    const std::string older = std::string("\0eng\x02\x01\0", 7) + "old" + '\0' + LongToBigEndianBytes(5);
    tag.Frames.push_back({"SYLT", int32_t(older.size()), 0, older});
    SetId3v2TextFrame(tag, "TPE1", "Artist");
    const std::string apic = std::string("\0image/png\0\x03\0", 13) + picture;
    tag.Frames.push_back({"APIC", int32_t(apic.size()), 0, apic});
    SetId3v2TextFrame(tag, "TALB", "Album");
    AudioState().AudioFilePath = dir.Write("song.mp3", Id3v2TagBytes(tag, 64) + kJunk + kAudio + chords + kId3v1);
    SetSyllables({{"Hel", 10}, {"lo", 500}});

    ASSERT_TRUE(InsertSyltFrame(AudioState().AudioFilePath, false));
    const std::string bytes = dir.Read("song.mp3");
    const std::string v = std::to_string(version);
    EXPECT_EQ(testing::PythonOutput(script, AudioState().AudioFilePath),
              v + " Title Artist Album 1 b'\\x89PNG picture bytes'\n['Hel', 'lo', '\\nSyncro by Tamboro  ']\n")
        << "version " << v;
    EXPECT_EQ(bytes.substr(bytes.size() - kAudio.size() - chords.size() - kId3v1.size()), kAudio + chords + kId3v1);
    ASSERT_TRUE(ReadSyltFrame(AudioState().AudioFilePath).has_value());
    EXPECT_EQ(ReadSyltFrame(AudioState().AudioFilePath)->entries.size(), 3u);

    ASSERT_TRUE(InsertSyltFrame(AudioState().AudioFilePath, true));
    EXPECT_EQ(testing::PythonOutput(script, AudioState().AudioFilePath), v + " Title Artist Album 1 b'\\x89PNG picture bytes'\n")
        << "remove-only takes the SYLT frame alone";
  }
}

}  // namespace
}  // namespace tb
