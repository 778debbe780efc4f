#include "video/monitor_recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/output_router.h"
#include "platform/os/process.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"
#include "video/ffprobe_test_support.h"
#include "video/monitor_recording_test_support.h"

namespace tb::video {
namespace {

using probes::Codec;
using probes::Probe;
using probes::Sh;

using FakeHost = FakeMonitorHost;

class RecordMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().TempFolderPath = dir_.Path("TMP");
    std::filesystem::create_directories(Paths().TempFolderPath);
    Sh("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=8 '" + Sound() + "'");
  }
  void TearDown() override { StopRequested = false; }
  static std::string Sound() { return Paths().TempFolderPath + "/temp_audio.wav"; }
  MonitorRecording Song(int lengthS, int speed) {
    MonitorRecording r;
    r.lengthS = lengthS;
    r.speed = speed;
    r.fps = 25;
    r.outputPath = dir_.Path("song.mp4");
    return r;
  }
  // However the recording ended, the player is as it was and TMP holds nothing of it.
  void ExpectPutBack() {
    EXPECT_TRUE(host_.mainShown);
    EXPECT_EQ(host_.timerMs, 100);
    EXPECT_FALSE(RunFlags().VideoCaptureRunning);
    EXPECT_EQ(Ui().VideoCaptureSpeed, 1);
    EXPECT_TRUE(std::filesystem::is_empty(Paths().TempFolderPath)) << "work files and the sound deleted";
  }
  void ExpectVideoOfLength(const std::string& path, double seconds) {
    EXPECT_EQ(Codec(path, "v:0"), "h264");
    EXPECT_EQ(Codec(path, "a:0"), "aac");
    EXPECT_NEAR(Probe(path, "stream=duration", "v:0"), seconds, 0.15);
  }

  testing::TempFolder dir_{"monitor_recording"};
  testing::RecordingDialogBox dialogs_;
  FakeHost host_;
  InterfaceSlot<MonitorRecordingHost>::Scoped hostSlot_{MonitorRecordingHostSlot, &host_};
  std::vector<std::pair<std::string, int>> shown_;
  VideoConvertProgress progress_ = [this](const std::string& label, int percent) { shown_.emplace_back(label, percent); };
};

// The monitor's own frames on ffmpeg's input: at speed 1 the picture is copied, above it the
// frames taken at speed x fps are re-timed to fps, so the video has the song's real length
// (the whole seconds of length / speed, plus one, times speed).
TEST_F(RecordMonitor, PipesTheMonitorsFramesAndRetimesThemToTheSongsLength) {
  const struct {
    int lengthS, speed;
    double seconds;
  } cases[] = {{1, 1, 2.0}, {4, 3, 6.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    if (!std::filesystem::exists(Sound())) Sh("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=8 '" + Sound() + "'");
    ASSERT_TRUE(RecordMonitorVideo(Song(c.lengthS, c.speed), progress_))
        << (dialogs_.calls.empty() ? "" : dialogs_.calls[0].text);
    ExpectVideoOfLength(dir_.Path("song.mp4"), c.seconds);
    EXPECT_EQ(Probe(dir_.Path("song.mp4"), "stream=width", "v:0"), 320);
    EXPECT_TRUE(host_.titlesShown);
    EXPECT_EQ(host_.plays, 2) << "the warm-up and the recording";
    EXPECT_TRUE(host_.playedWhileCapturing) << "hidden main window, 25 ms display timer, capture flag";
    ExpectPutBack();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().first, "Creating video ( 0% )");
    EXPECT_EQ(shown_.back().second, 100);
    host_.plays = 0;
    shown_.clear();
  }
}

// Xvfb on a display of its own: ffmpeg grabs the monitor's area of the X screen.
TEST_F(RecordMonitor, GrabsTheMonitorsAreaOnX11) {
  struct Server : os::ConsoleProcess {
    ~Server() { Terminate(); }  // also when an assertion ends the test
  } xvfb;
  // -noreset: a desktop's server outlives its clients, this one would reset whenever a grabber
  // leaves. A reset builds its socket anew when another server (of another network namespace,
  // as the evening's stages are) has taken the display's socket file meanwhile, and then it
  // may accept the next grabber and never answer it.
  ASSERT_EQ(xvfb.Start({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"}).error, 0);
  // Its display number is a line of digits among what the server says.
  std::string said, number;
  ASSERT_TRUE(testing::WaitUntil([&] {
    char buffer[256];
    size_t got = 0;
    xvfb.Read(buffer, sizeof buffer, &got, 100);
    said.append(buffer, got);
    for (size_t start = 0, end; (end = said.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = said.substr(start, end - start);
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) number = line;
    }
    return !number.empty();
  })) << said;
  xvfb.ReleaseOutput();
  host_.display = ":" + number;
  host_.area = QRect(16, 8, 320, 240);
  ASSERT_TRUE(RecordMonitorVideo(Song(2, 2), progress_)) << (dialogs_.calls.empty() ? "" : dialogs_.calls[0].text);
  ExpectVideoOfLength(dir_.Path("song.mp4"), 4.0);
  EXPECT_EQ(host_.grabs, 0) << "the screen is grabbed, not the monitor's frames";
  ExpectPutBack();
}

TEST_F(RecordMonitor, AStopMidWayLeavesTheOldTargetAndNoWorkFile) {
  Sh("ffmpeg -nostdin -v error -y -f lavfi -i color=duration=1 '" + dir_.Path("song.mp4") + "'");
  const auto before = std::filesystem::file_size(dir_.Path("song.mp4"));
  // A second recording or conversion asked for meanwhile is refused.
  bool second = true, converted = true;
  progress_ = [&](const std::string& label, int) {
    if (label.rfind("Creating video", 0) != 0) return;
    second = RecordMonitorVideo(Song(1, 1), [](const std::string&, int) {});
    converted = ConvertVideoFile(dir_.Path("song.mp4"), Sound(), dir_.Path("other.mp4"), [](const std::string&, int) {}, 0, 0, 1.0f);
    StopRequested = true;
  };
  EXPECT_FALSE(RecordMonitorVideo(Song(30, 1), progress_));
  EXPECT_FALSE(second);
  EXPECT_FALSE(converted);
  EXPECT_EQ(std::filesystem::file_size(dir_.Path("song.mp4")), before);
  ASSERT_EQ(dialogs_.calls.size(), 2u) << "the refusals; a stop is no failure";
  EXPECT_EQ(dialogs_.calls[0].text, "Error while recording video : another video recording or conversion is running");
  ExpectPutBack();
  std::vector<std::string> beside;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) beside.push_back(e.path().filename());
  EXPECT_EQ(beside.size(), 2u) << "TMP and the old target only";
}

TEST_F(RecordMonitor, TellsAMissingMonitorAndAFailedStep) {
  host_.area = QRect();
  EXPECT_FALSE(RecordMonitorVideo(Song(1, 1), progress_));
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, "Error while recording video : window handle not found!");
  EXPECT_TRUE(StopRequested.load());
  EXPECT_EQ(host_.plays, 0);
  ExpectPutBack();

  // No sound to merge: the final step's status fails the recording.
  StopRequested = false;
  host_.area = QRect(0, 0, 320, 240);
  EXPECT_FALSE(RecordMonitorVideo(Song(1, 1), progress_));
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_EQ(dialogs_.calls[1].text.rfind("Error while recording video : ffmpeg failed (status 1)", 0), 0u)
      << dialogs_.calls[1].text;
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("song.mp4")));
  ExpectPutBack();
}

}  // namespace
}  // namespace tb::video
