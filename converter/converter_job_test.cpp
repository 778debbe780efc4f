/*
 * Checks the job parser and the option table with fixed cases, then runs whole conversions on a
 * tone made by ffmpeg. The fixture gives each test its own folder with a TMP inside, and Convert
 * drives Start, Step and Finish in the order a caller must use. Results are judged from outside,
 * by ffprobe and by ffmpeg's own decoding. The last test covers refused jobs and a run given up
 * half way, where the old destination must survive.
 */
#include "converter/converter_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "videolib/clips_test_support.h"

namespace tb::converter {
namespace {

// Line ends at the tail go, so an output compares with a plain string such as "48000\n2"; those
// between values stay.
std::string Sh(const std::string& command) {
  std::string out = tffplayer::testing::Run(command);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The station folder is replaced in the middle of a path as well: "X/C:/PROGRAMS/APP/b" becomes
// "X//opt/conv/b", with its own slash kept before the inserted folder.
TEST(ParseConverterJob, MapsTheStationFolderOntoOursWhereverItStands) {
  const std::string app = "/opt/conv/";
  const struct {
    const char* what;
    // A std::string because the UTF-16 case holds zero bytes, which would end a C string early.
    // Its length is therefore given: 2 bytes of mark and 20 units make 42.
    std::string text;
    ConverterJob want;
  } cases[] = {
      {"as the station writes it", "C:/Programs/App/TMP/tmpfin.tmp|C:/Programs/App/TMP/tmpfout.tmp|C:/Programs/App|6\r\n",
       {"/opt/conv/TMP/tmpfin.tmp", "/opt/conv/TMP/tmpfout.tmp", 6}},
      {"another letter case, inside a path", "c:/programs/app/TMP/a|X/C:/PROGRAMS/APP/b|C:/Programs/App|0",
       {"/opt/conv/TMP/a", "X//opt/conv/b", 0}},
      {"a CR LF inside a field joins it", "C:/A/TMP/x\r\n.wav|C:/A/TMP/y|C:/A|1\r\n", {"/opt/conv/TMP/x.wav", "/opt/conv/TMP/y", 1}},
      {"a lone LF stays", "C:/A/TMP/x\n|C:/A/TMP/y|C:/A|1", {"/opt/conv/TMP/x\n", "/opt/conv/TMP/y", 1}},
      {"fields past the fourth", "C:/A/TMP/x|C:/A/TMP/y|C:/A|9|extra|more", {"/opt/conv/TMP/x", "/opt/conv/TMP/y", 9}},
      {"a UTF-8 mark", "\xEF\xBB\xBF" "C:/\xC3\xA0/TMP/x|C:/\xC3\xA0/TMP/y|C:/\xC3\xA0|2", {"/opt/conv/TMP/x", "/opt/conv/TMP/y", 2}},
      {"UTF-16 little-endian", std::string("\xFF\xFE" "C\0:\0/\0\xE0\0/\0x\0|\0C\0:\0/\0\xE0\0/\0y\0|\0C\0:\0/\0\xE0\0|\0003\0", 42),
       {"/opt/conv/x", "/opt/conv/y", 3}},
      {"three fields", "a|b|c", {}},
      {"no number", "a|b|c|six", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    const ConverterJob got = ParseConverterJob(c.text, app);
    EXPECT_EQ(got.source, c.want.source) << c.what;
    EXPECT_EQ(got.destination, c.want.destination) << c.what;
    EXPECT_EQ(got.quality, c.want.quality) << c.what;
  }
}

TEST(Mp3Options, FollowTheQualityTable) {
  // Eleven entries for 0 to 10; the last is the first quality past the table.
  const char* want[] = {"", "-m m -b  16", "-m m -b  32", "-b  48", "-m m -b  64", "-b  96", "-b  128", "-b  192", "-b  256", "-b  320", ""};
  for (int q = 0; q <= 10; ++q) EXPECT_EQ(Mp3Options(q), want[q]) << q;
  EXPECT_EQ(Mp3Options(-1), "");
}

class ConverterRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.Path("TMP"));
    // Two seconds of stereo at 48000 Hz, 96000 frames, so that one block is far from the whole
    // source.
    Sh("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=2 -ac 2 -ar 48000 '" + Source() + "'");
  }
  std::string Folder() const { return dir_.path() + "/"; }
  // The ending .wav matters: ffmpeg chooses the container by it, as the command names none.
  std::string Source() const { return dir_.Path("TMP/tmpfin.tmp.wav"); }
  std::string Target() const { return dir_.Path("TMP/tmpfout.tmp"); }
  bool Convert(int quality) {
    ConverterRun run;
    if (!run.Start({Source(), Target(), quality}, Folder())) return false;
    while (run.Step()) {
    }
    // Step returns false for the end and for a failure alike. A failure drops the run and Percent
    // falls to 0, so this tells them apart; it must stand before Finish, which drops the run too.
    EXPECT_NEAR(run.Percent(), 100.0f, 0.5f);
    return run.Finish();
  }
  std::string Probe(const std::string& entries) const {
    return Sh("ffprobe -v error -show_entries " + entries + " -of default=nw=1:nk=1 '" + Target() + "'");
  }
  testing::TempFolder dir_{"converter"};
};

TEST_F(ConverterRunTest, QualityZeroWritesTheSourcesSamplesAsWav) {
  ASSERT_TRUE(Convert(0));
  const std::string wav = testing::ReadBytes(Target());
  const std::string samples = Sh("ffmpeg -nostdin -v error -i '" + Source() + "' -f s16le -");
  // Stops the test here on a short file, because substr(44) throws when the string is shorter than
  // that.
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // Compared inside EXPECT_TRUE so that a mismatch reports the two sizes instead of printing the
  // raw samples.
  EXPECT_TRUE(wav.substr(44) == samples) << wav.size() - 44 << " bytes against " << samples.size();
  EXPECT_EQ(Probe("stream=sample_rate,channels"), "48000\n2");
}

TEST_F(ConverterRunTest, MpegQualitiesSetRateAndChannels) {
  const struct {
    int quality;
    const char* channels;
    // In bits per second, so the table's "-b  16" shows as 16000. Qualities 1 and 4 carry "-m m"
    // and come out mono from the stereo source.
    const char* bitRate;
  } cases[] = {{1, "1", "16000"}, {3, "2", "48000"}, {4, "1", "64000"}, {9, "2", "320000"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Convert(c.quality)) << c.quality;
    EXPECT_EQ(Probe("stream=codec_name,channels,bit_rate"), std::string("mp3\n") + c.channels + "\n" + c.bitRate) << c.quality;
    // An MP3 consists of whole frames and carries encoder padding, so its length only comes near 2
    // seconds.
    EXPECT_NEAR(std::stod(Probe("format=duration")), 2.0, 0.1) << c.quality;
  }
}

// Nothing is written, and the old destination stays, unless a run finishes.
TEST_F(ConverterRunTest, RefusesWhatItCannotRunAndReplacesOnlyWhenDone) {
  std::ofstream(Target()) << "old";
  std::filesystem::create_directories(dir_.Path("elsewhere"));
  // A path through this link reads as if it lay in TMP, but its resolved parent is the other
  // folder.
  std::filesystem::create_symlink(dir_.Path("elsewhere"), dir_.Path("TMP/link"));
  std::ofstream(dir_.Path("TMP/empty.wav")) << "";
  const struct {
    const char* what;
    ConverterJob job;
  } cases[] = {
      {"a source outside TMP", {dir_.Path("TMP/../tmpfin.wav"), Target(), 0}},
      {"a destination through a link out of TMP", {Source(), dir_.Path("TMP/link/out.wav"), 0}},
      {"a destination below TMP", {Source(), dir_.Path("TMP/sub/out.wav"), 0}},
      {"a missing source", {dir_.Path("TMP/none.wav"), Target(), 0}},
      {"a source without sound", {dir_.Path("TMP/empty.wav"), Target(), 6}},
      {"an unknown quality", {Source(), Target(), 10}},
  };
  for (const auto& c : cases) {
    ConverterRun run;
    EXPECT_FALSE(run.Start(c.job, Folder())) << c.what;
    EXPECT_FALSE(run.Failure().empty()) << c.what;
    // Finish after a refused Start has no run to complete and must not touch the destination.
    EXPECT_FALSE(run.Finish()) << c.what;
  }
  {
    ConverterRun run;
    ASSERT_TRUE(run.Start({Source(), Target(), 6}, Folder()));
    // One block is written and the scope then ends without Finish, so the destructor has a real
    // temporary to delete.
    ASSERT_TRUE(run.Step());
  }
  EXPECT_EQ(testing::ReadBytes(Target()), "old") << "a run given up leaves the destination";
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path("elsewhere")));
  int entries = 0;
  // The link leads to a directory and so is not counted.
  for (const auto& e : std::filesystem::directory_iterator(dir_.Path("TMP"))) entries += e.is_regular_file();
  EXPECT_EQ(entries, 3) << "source, old destination, empty file: no temporary left";
  ASSERT_TRUE(Convert(6));
  EXPECT_EQ(Probe("stream=codec_name"), "mp3");
}

}  // namespace
}  // namespace tb::converter
