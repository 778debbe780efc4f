/*
 * Runs the real ffmpeg on clips and tones made for the purpose, then probes the written files for
 * length and codecs. The fixture gives a test its own folder with the work folder inside it, and
 * records the dialogs and the progress calls. StopRequested is shared by the whole program, so a
 * test that raises it must see it lowered again.
 */
#include "video/video_convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/http_requests.h"
#include "core/named_paths.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "video/ffmpeg_tool.h"
#include "video/ffprobe_test_support.h"
#include "videolib/clips_test_support.h"

namespace tb::video {
namespace {

using probes::Codec;
using probes::Probe;
using probes::Sh;

// The largest value shows that the hours run on past two digits: 2147483 s are 596 h, 31 min and
// 23 s, with 647 ms over.
TEST(FormatMsAsTimestamp, WritesHoursMinutesSecondsAndMilliseconds) {
  const struct {
    int32_t ms;
    const char* text;
  } cases[] = {{0, "00:00:00.000"}, {999, "00:00:00.999"}, {3'600'000, "01:00:00.000"}, {7'345'120, "02:02:25.120"},
               {INT32_MAX, "596:31:23.647"}};
  for (const auto& c : cases) EXPECT_EQ(FormatMsAsTimestamp(c.ms), c.text) << c.ms;
  testing::RecordingDialogBox dialogs;
  EXPECT_EQ(FormatMsAsTimestamp(-1), "");
  EXPECT_EQ(dialogs.calls.size(), 1u) << "a negative time is told";
}

// An empty text is success; anything else is the reason, which the conversion shows to the user as
// it stands.
TEST(RunFfmpeg, TellsHowTheToolEnded) {
  testing::TempFolder dir{"ffmpeg_tool"};
  const std::string out = dir.Path("tone.wav");
  EXPECT_EQ(RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=0.2", out}, 60), "");
  EXPECT_TRUE(std::filesystem::exists(out));
  const std::string failed = RunFfmpeg({"-v", "error", "-i", dir.Path("missing.mp4"), out}, 60);
  // Finding the prefix at position 0 is a "starts with" check; what follows it is ffmpeg's own
  // wording.
  EXPECT_EQ(failed.rfind("ffmpeg failed (status 1): ", 0), 0u) << failed;
  EXPECT_NE(failed.find("missing.mp4"), std::string::npos) << "with its last line";
  // A full disk: the tool ends with status 0 all the same, its output cut short.
  const std::string full = RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=0.2", "-f", "wav", "/dev/full"}, 60);
  EXPECT_EQ(full, "ffmpeg could not write its output: Error writing trailer of /dev/full: No space left on device");
  // "-re" reads the input at its natural speed, so a 60 s tone is still being written when the
  // stop is seen, or when the 1 s limit of the next run is reached.
  StopRequested = true;
  EXPECT_EQ(RunFfmpeg({"-v", "error", "-y", "-re", "-f", "lavfi", "-i", "sine=duration=60", out}, 60), "stopped");
  StopRequested = false;
  EXPECT_EQ(RunFfmpeg({"-v", "error", "-y", "-re", "-f", "lavfi", "-i", "sine=duration=60", out}, 1),
            "ffmpeg did not end within 1 s");
  // Comes last, because the runs above need the PATH that leads to ffmpeg.
  testing::EnvVar noPath("PATH", "/nonexistent");
  EXPECT_EQ(RunFfmpeg({"-version"}, 60), "ffmpeg cannot be started");
}

// TMP is a folder within the test's folder, so leftovers of the work files and files beside the
// target can be checked apart.
class ConvertVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().TempFolderPath = dir_.Path("TMP");
    std::filesystem::create_directories(Paths().TempFolderPath);
  }
  // Done here too, so that a test that ends early does not leave the stop raised for the next one.
  void TearDown() override { StopRequested = false; }
  // Every frame a key frame, so a copied cut lands where asked; lossless, so it is large.
  static std::string Clip() {
    // At 640x480 without loss the copied picture stays above the size below which a conversion is
    // refused as no video.
    return tffplayer::testing::Clips::Get().Make("convert.mp4", "-c:v libx264 -preset ultrafast -qp 0 -g 1 -an", "640x480", 25,
                                                 4.0);
  }
  // Made at the first call and reused by later ones in the same test, so it counts as one file
  // beside the target.
  std::string Sound() {
    const std::string wav = dir_.Path("temp_audio.wav");
    if (!std::filesystem::exists(wav)) Sh("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=4 '" + wav + "'");
    return wav;
  }
  bool TmpEmpty() const { return std::filesystem::is_empty(Paths().TempFolderPath); }
  // Besides the target and the sound, nothing the run wrote stays.
  int FilesBesideTarget() const {
    int n = 0;
    // TMP is a folder and is therefore not counted.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) n += e.is_regular_file();
    return n;
  }

  testing::TempFolder dir_{"video_convert"};
  testing::RecordingDialogBox dialogs_;
  std::vector<std::pair<std::string, int>> shown_;
  VideoConvertProgress progress_ = [this](const std::string& label, int percent) { shown_.emplace_back(label, percent); };
};

TEST_F(ConvertVideo, CopiesAnMp4WithItsSoundCutAsAsked) {
  const std::string out = dir_.Path("song.mp4");
  ASSERT_TRUE(ConvertVideoFile(Clip(), Sound(), out, progress_, 0, 0, 1.0f)) << (dialogs_.calls.empty() ? "" : dialogs_.calls[0].text);
  EXPECT_NEAR(Probe(out, "format=duration"), 4.0, 0.1);
  EXPECT_EQ(Codec(out, "v:0"), "h264") << "copied";
  EXPECT_EQ(Codec(out, "a:0"), "aac");
  // With the tempo unchanged there is no retiming label. The cut comes with an empty label, which
  // leaves the one before it standing, and 100 closes the run.
  EXPECT_EQ(shown_, (std::vector<std::pair<std::string, int>>{{"Video conversion 1/2", 33}, {"Video conversion 2/2", 55}, {"", 55}, {"", 100}}));
  EXPECT_TRUE(TmpEmpty());

  // Writes over the target of the first run. The length of 2 s shows that the end is counted from
  // the cut-in and not from the start of the source, which would give 3 s.
  ASSERT_TRUE(ConvertVideoFile(Clip(), Sound(), out, progress_, 1000, 3000, 1.0f));
  EXPECT_NEAR(Probe(out, "format=duration"), 2.0, 0.1) << "from 1 s, 2 s long";
  EXPECT_EQ(FilesBesideTarget(), 2);
}

TEST_F(ConvertVideo, ATempoRetimesThePictureAndAnotherFormatIsReencoded) {
  const std::string mp4 = dir_.Path("song.mp4");
  ASSERT_TRUE(ConvertVideoFile(Clip(), Sound(), mp4, progress_, 0, 0, 1.25f)) << (dialogs_.calls.empty() ? "" : dialogs_.calls[0].text);
  // 4 / 1.25 = 3.2. The picture's stream is measured rather than the file, because the sound is
  // merged at its full 4 s.
  EXPECT_NEAR(Probe(mp4, "stream=duration", "v:0"), 3.2, 0.1) << "4 s at 1.25 times";
  // The retiming stands between the first step and the merge, hence index 1.
  EXPECT_EQ(shown_.at(1), (std::pair<std::string, int>{"Video conversion 2/2 (apply tempo phase)", 33}));
  const std::string avi = dir_.Path("song.avi");
  ASSERT_TRUE(ConvertVideoFile(Clip(), Sound(), avi, progress_, 0, 0, 1.0f)) << (dialogs_.calls.empty() ? "" : dialogs_.calls[0].text);
  EXPECT_NEAR(Probe(avi, "format=duration"), 4.0, 0.1);
  // libxvid writes MPEG-4 video, which is probed under that name.
  EXPECT_EQ(Codec(avi, "v:0"), "mpeg4");
  EXPECT_EQ(Codec(avi, "a:0"), "mp3");
  EXPECT_TRUE(TmpEmpty());
}

// A failure is told and a stop is not; either leaves the old target whole and nothing behind.
TEST_F(ConvertVideo, AFailureOrAStopKeepsTheOldTarget) {
  const std::string out = dir_.Path("song.mp4");
  // Known bytes in the target, so that a change to it by a failed run shows.
  std::ofstream(out) << "old";
  const std::string notVideo = dir_.Path("notvideo.mp4");
  std::ofstream(notVideo) << "not a video";
  EXPECT_FALSE(ConvertVideoFile(notVideo, Sound(), out, progress_, 0, 0, 1.0f));
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text.rfind("Error while saving this file\r\nffmpeg failed (status 1): ", 0), 0u) << dialogs_.calls[0].text;
  EXPECT_EQ(dialogs_.calls[0].title, "Warning!");
  EXPECT_EQ(testing::ReadBytes(out), "old");

  // A picture too small to be a video.
  const std::string tiny = tffplayer::testing::Clips::Get().Make("tiny.mp4", "-c:v libx264 -an", "64x48", 25, 0.2);
  EXPECT_FALSE(ConvertVideoFile(tiny, Sound(), out, progress_, 0, 0, 1.0f));
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[1].text, "Error while saving this file\r\nInvalid format");

  // Raised before the run begins, so the first ffmpeg run already reports the stop and no later
  // step starts.
  StopRequested = true;
  shown_.clear();
  EXPECT_FALSE(ConvertVideoFile(Clip(), Sound(), out, progress_, 0, 0, 1.0f));
  EXPECT_EQ(dialogs_.calls.size(), 2u) << "a stop is not an error";
  EXPECT_EQ(shown_.back(), (std::pair<std::string, int>{"Video conversion stopped", 100}));
  EXPECT_EQ(testing::ReadBytes(out), "old");
  EXPECT_TRUE(TmpEmpty());
  EXPECT_EQ(FilesBesideTarget(), 3) << "the target, the sound and the source";
}

TEST_F(ConvertVideo, ASecondConversionWhileOneRunsIsRefused) {
  const std::string out = dir_.Path("song.mp4");
  // Starts as true, so the test also fails when the inner call is never made.
  bool second = true;
  const VideoConvertProgress nested = [&](const std::string&, int percent) {
    // At an unchanged tempo 33 is reported once, so there is one inner call. It reports to
    // progress_ and not to nested, and therefore cannot call itself again.
    if (percent == 33) second = ConvertVideoFile(Clip(), Sound(), dir_.Path("other.mp4"), progress_, 0, 0, 1.0f);
  };
  EXPECT_TRUE(ConvertVideoFile(Clip(), Sound(), out, nested, 0, 0, 1.0f));
  EXPECT_FALSE(second);
  // The one dialog belongs to the refused call; the outer run goes on to its end undisturbed.
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, "Error while saving this file\r\nanother video conversion is running");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("other.mp4")));
}

}  // namespace
}  // namespace tb::video
