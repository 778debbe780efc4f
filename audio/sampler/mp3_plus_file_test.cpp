/*
 * Builds joined files from two generated tones and reads them back with ffprobe, with a Python tag
 * library and with the program's own reader, then checks the size bound, the failure paths and the
 * layout of the closing tag. The fixture gives each test its own temporary folder and source
 * tracks, and points the program's work folder into it, where a test can inspect what a run left
 * behind. The fixture's tests need ffmpeg, and the first one also needs ffprobe and Python with
 * mutagen.
 */
#include "audio/sampler/mp3_plus_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/named_paths.h"
#include "karaoke/mp3_plus_tag.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// Gives what a shell command prints, with its error output dropped. A command that cannot start or
// prints nothing gives an empty string, which the comparisons in the tests then report.
std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

class Mp3PlusFile : public ::testing::Test {
 protected:
  // The tones differ in length, 3 seconds for the main track and 2 for the vocal, so a measured
  // duration tells which of them an outside player would hear. Reading from /dev/null keeps ffmpeg
  // away from the test's own input.
  void SetUp() override {
    Paths().TempFolderPath = dir_.Path("tmp");
    std::filesystem::create_directories(Paths().TempFolderPath);
    // The main track with both tags, the vocal with an ID3v2 tag of its own.
    ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=f=440:d=3 -b:a 128k "
                           "-metadata title=Backing -write_id3v1 1 '" + main_ + "' </dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=f=880:d=2 -b:a 96k "
                           "-metadata title=Vocal '" + vocal_ + "' </dev/null").c_str()), 0);
  }
  // Declared ahead of the paths below, because their initialisers call it and members are
  // initialised in order of declaration.
  tb::testing::TempFolder dir_;
  std::string main_ = dir_.Path("main.mp3"), vocal_ = dir_.Path("vocal.mp3"), target_ = dir_.Path("out/song(MP3+).mp3");
  // The accented title shows that the text passes through Windows-1252 and comes back whole.
  Mp3PlusFields fields_{"Título", "The Artist", "2026", "Created with Tamboro"};
};

// Outside readers see an MP3 of the main track with the vocal in a GEOB frame and our ID3v1
// tag once at its end, in place of the main track's own.
TEST_F(Mp3PlusFile, OutsideReadersFindTheMainTrackTheVocalFrameAndOneId3v1Tag) {
  std::filesystem::create_directories(dir_.Path("out"));
  std::vector<int> steps;
  ASSERT_EQ(CreateMp3PlusFile({main_, vocal_}, fields_, target_, [&](int p) { steps.push_back(p); }), "");
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

  // Three seconds is the main track's length; a reader that took the carried vocal for the audio
  // would report about two.
  const double seconds = std::stod(Output("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + target_ + "'"));
  EXPECT_NEAR(seconds, 3.0, 0.15);
  // The expected output means one GEOB frame in a tag of version 2.3.
  EXPECT_EQ(Output("/usr/bin/python3 -c \"from mutagen.id3 import ID3; t = ID3('" + target_ +
                   "'); print(len(t.getall('GEOB')), t.version[1])\""),
            "1 3\n");
  // The last 128 bytes are parsed as the new tag. A doubled one would begin exactly 256 bytes
  // before the end, so the last earlier TAG must lie before that point, or not exist, which gives
  // -1.
  const std::string v1 = Output("/usr/bin/python3 -c \"import sys; b = open('" + target_ +
                                "', 'rb').read(); from mutagen.id3 import ParseID3v1; "
                                "f = ParseID3v1(b[-128:]); print(f['TIT2'], f['TPE1'], f['TALB'], f['TDRC'], "
                                "b[:-128].rfind(b'TAG') < len(b) - 256)\"");
  EXPECT_EQ(v1, "Título The Artist Tamboro MP3+ (2 tracks) 2026 True\n");
  // The stripped vocal stays in the work folder after the run, so it can be compared with what the
  // file carries.
  std::ifstream work(Paths().TempFolderPath + "/temp.tmp3", std::ios::binary);
  const std::string vocalBytes((std::istreambuf_iterator<char>(work)), std::istreambuf_iterator<char>());
  const std::vector<uint8_t> carried = ReadMp3PlusTrack(target_);
  // The carried data may be longer than the vocal, so its beginning is what gets compared.
  ASSERT_GE(carried.size(), vocalBytes.size());
  EXPECT_EQ(std::string(carried.begin(), carried.begin() + std::ptrdiff_t(vocalBytes.size())), vocalBytes);
  EXPECT_EQ(vocalBytes.rfind("ID3", 0), std::string::npos);  // carried without its own tag
}

TEST_F(Mp3PlusFile, ATrackOverTheBoundOrAFailedStepLeavesTheTargetAsItWas) {
  const std::string old = dir_.Write("out/song(MP3+).mp3", "the old file");
  // Growing the file pads it with zero bytes, which is enough to reach the limit: 33554432 bytes
  // pass and one more is refused.
  std::filesystem::resize_file(vocal_, kMp3PlusTrackMaxBytes);
  EXPECT_EQ(CreateMp3PlusFile({main_, vocal_}, fields_, old, {}), "");  // exactly the bound
  std::filesystem::resize_file(vocal_, kMp3PlusTrackMaxBytes + 1);
  // The successful run above replaced the target, so the old text is put back before the runs that
  // must fail.
  dir_.Write("out/song(MP3+).mp3", "the old file");
  EXPECT_NE(CreateMp3PlusFile({main_, vocal_}, fields_, old, {}), "");
  EXPECT_NE(CreateMp3PlusFile({main_, dir_.Path("missing.mp3")}, fields_, old, {}), "");
  EXPECT_EQ(dir_.Read("out/song(MP3+).mp3"), "the old file");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path("out"))) ++entries;
  EXPECT_EQ(entries, 1u);  // nothing left beside it
}

TEST(Mp3PlusId3v1, FieldsAreCutAndPaddedToTheirWidths) {
  const std::string tag = Mp3PlusId3v1Tag({"A title far longer than thirty characters", "", "20261", "é"});
  ASSERT_EQ(tag.size(), 128u);
  // Three bytes of TAG and the first 30 of the title fill positions 0 to 32; the artist follows at
  // 33.
  EXPECT_EQ(tag.substr(0, 33), "TAGA title far longer than thirty");
  EXPECT_EQ(tag.substr(33, 30), std::string(30, ' '));
  EXPECT_EQ(tag.substr(63, 30), "Tamboro MP3+ (2 tracks)       ");
  EXPECT_EQ(tag.substr(93, 4), "2026");
  EXPECT_EQ(tag.substr(97, 30), "\xE9" + std::string(29, ' '));
  EXPECT_EQ(tag[127], char(12));
}

}  // namespace
}  // namespace tb
