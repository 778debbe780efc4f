#include "remote/web_monitor_stream.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "core/named_paths.h"
#include "karaoke/cdg_frame_pipe.h"
#include "platform/video/tff_player_library.h"
#include "platform/net/local_test_server.h"
#include "platform/os/process.h"
#include "remote/web_monitor_client.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "video/video_state.h"

namespace tb::remote {
namespace {

bool Holds(const std::vector<std::string>& argv, const std::string& word) {
  return std::find(argv.begin(), argv.end(), word) != argv.end();
}

TEST(WebMonitorStream, ArgumentsOfEachSourceAndForm) {
  const auto cdg = StreamArguments(StreamSource::Cdg, false, "/tmp/cdg_frames", "rtsp://h:1/k");
  EXPECT_TRUE(Holds(cdg, "300x248") && Holds(cdg, "200k") && Holds(cdg, "keyint=5:min-keyint=5"));
  EXPECT_FALSE(Holds(cdg, "-rtsp_transport") || Holds(cdg, "-flush_packets"));
  EXPECT_EQ(cdg.back(), "rtsp://h:1/k");
  const auto video = StreamArguments(StreamSource::Video, true, "/tmp/v", "rtsp://h:1/k");
  EXPECT_TRUE(Holds(video, "720x480") && Holds(video, "2400k") && Holds(video, "tcp"));
  EXPECT_TRUE(Holds(video, "keyint=20:min-keyint=15:nal-hrd=cbr:force-cfr=1"));
}

TEST(WebMonitorStream, TheStreamNameLeavesOnlyOverTls) {
  struct Case {
    const char* host;
    const char* account;
    const char* address;
  } cases[] = {
      {"https://vendor.example", "17", "rtsps://vendor.example:8554/karaoke_17"},
      {"https://vendor.example", "", "rtsps://vendor.example:8554/karaoke_"},
      {"http://127.0.0.1:80", "17", "rtsp://127.0.0.1:8554/karaoke_17"},
      {"http://vendor.example", "17", ""},
      {"", "17", ""},
      {"https://vendor.example", "17 -y /etc/x", ""},
  };
  for (const Case& c : cases) {
    Settings().OnlineAddresses.VendorHost = c.host;
    EXPECT_EQ(StreamAddress(c.account), c.address) << c.host << " " << c.account;
  }
}

class AnnouncementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().TempFolderPath = folder.path();
    service.server.Post("/wm101.php", [this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex);
      if (req.has_file("json")) posted.push_back(req.get_file_value("json").content);
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
  }
  void TearDown() override { karaoke::CloseCdgFramePipe(); }
  size_t Posted() {
    std::lock_guard lock(mutex);
    return posted.size();
  }
  std::string Post(size_t i) {
    std::lock_guard lock(mutex);
    return posted.at(i);
  }
  // The client's one worker posts in order: once a marker posted now has arrived, whatever was
  // announced before it has arrived too. The count of those posts.
  size_t PostedBeforeMarker() {
    const std::string marker = "{\"marker\":true}";
    EXPECT_TRUE(client.Post(marker));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Posted() > 0 && Post(Posted() - 1) == marker; }, 20000));
    return Posted() - 1;
  }

  tb::testing::TempFolder folder;
  tb::testing::RecordingDialogBox box;
  net::testing::LocalTestServer service;
  std::mutex mutex;
  std::vector<std::string> posted;
  WebMonitorClient client;
  WebMonitorStream stream;
  WebMonitorAnnouncer announcer{client, stream, nullptr};
};

TEST_F(AnnouncementTest, NothingWhileTheWebMonitorIsOff) {
  SongAnnouncement song;
  song.cdgLoaded = true;
  announcer.CheckInitSongWebMonitor(song);
  EXPECT_FALSE(karaoke::IsCdgFramePipeOpen());
  EXPECT_FALSE(stream.Running());
  EXPECT_EQ(PostedBeforeMarker(), 0u);
}

TEST_F(AnnouncementTest, LyricsOfAMidiSongAreCutAtTheirLimit) {
  SongAnnouncement song;
  song.enabled = true;
  song.songKind = kMidiSong;
  song.context.song.type = "MID";
  for (int i = 0; i < 5000; ++i) song.context.song.lyrics.push_back({i * 10.0, "la"});
  announcer.CheckInitSongWebMonitor(song);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Posted() == 1; }, 20000));
  const std::string json = Post(0);
  size_t entries = 0;
  for (size_t at = json.find("\"timestamp\""); at != std::string::npos; at = json.find("\"timestamp\"", at + 1)) ++entries;
  EXPECT_EQ(entries, kMaxAnnouncedLyrics);
  EXPECT_FALSE(stream.Running());
}

TEST_F(AnnouncementTest, AVideoWithAnotherEngineAsksUntilMuted) {
  Settings().Tbffmode = false;
  SongAnnouncement song;
  song.enabled = true;
  song.kind = 2;
  song.songKind = kVideoSong;
  box.answer = 1;
  announcer.CheckInitSongWebMonitor(song);
  box.answer = 3;
  announcer.CheckInitSongWebMonitor(song);
  announcer.CheckInitSongWebMonitor(song);
  EXPECT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].title, "Warning!");
  EXPECT_EQ(PostedBeforeMarker(), 0u);
}

// A video song of the program's own video library has its frames piped at 720 x 480 and is
// announced as a video; a pipe the library cannot make announces nothing.
TEST_F(AnnouncementTest, AVideoSongGetsTheLibrarysPipe) {
  static std::vector<std::string> calls;
  static intptr_t created = 1;
  video::TffPlayerExports exports;
  exports.FFPlayer_PipeCreate = [](int w, int h) {
    calls.push_back("create " + std::to_string(w) + "x" + std::to_string(h));
    return created;
  };
  exports.FFPlayer_PipeDestroy = [] { calls.push_back("destroy"); };
  video::SetTffPlayer(&exports);
  video::VideoState().VideoPlayerReady = true;
  Settings().Tbffmode = true;
  SongAnnouncement song;
  song.enabled = true;
  song.kind = 2;
  song.songKind = kVideoSong;
  song.context.song.type = "VIDEO";
  announcer.CheckInitSongWebMonitor(song);
  EXPECT_EQ(calls, (std::vector<std::string>{"destroy", "create 720x480"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Posted() == 1; }, 20000));
  EXPECT_NE(Post(0).find("\"type\":\"VIDEO\""), std::string::npos);
  created = -1;
  announcer.CheckInitSongWebMonitor(song);
  announcer.EndStream();
  EXPECT_EQ(PostedBeforeMarker(), 1u);
  EXPECT_EQ(calls.size(), 5u);  // destroyed at the next song and at the end, made once more
  video::SetTffPlayer(nullptr);
}

// The CD+G stream reaches an RTSP listener on this machine as H.264 of the frame's size and
// rate; the next song stops the streamer.
TEST_F(AnnouncementTest, CdgFramesStreamToTheListener) {
  const int port = net::testing::ClosedPort();
  Settings().RemoteControl.StreamPort = port;
  Settings().useTcp = true;
  const std::string received = folder.Path("received.mkv");
  os::ConsoleProcess listener;
  ASSERT_EQ(listener.Start({"ffmpeg", "-nostdin", "-loglevel", "error", "-rtsp_flags", "listen",
                            "-i", "rtsp://127.0.0.1:" + std::to_string(port) + "/karaoke_17",
                            "-c", "copy", "-y", received}).error, 0);
  listener.ReleaseOutput();
  SongAnnouncement song;
  song.enabled = true;
  song.cdgLoaded = true;
  song.songKind = kAudioSong;
  song.context.accountCode = "17";
  // The streamer is started once the listener listens.
  ASSERT_TRUE(QTest::qWaitFor([&] { return net::testing::IsListening(port); }, 20000));
  announcer.CheckInitSongWebMonitor(song);
  ASSERT_TRUE(stream.Running());
  // Frames as a CD+G song gives them, five a second on its clock: the stream's rate is judged.
  std::vector<uint8_t> frame(size_t{300} * 248 * 4);
  int given = 0;
  QTimer cdgClock;
  cdgClock.setTimerType(Qt::PreciseTimer);
  QObject::connect(&cdgClock, &QTimer::timeout, [&] {
    if (given == 25) return cdgClock.stop();
    std::fill(frame.begin(), frame.end(), static_cast<uint8_t>(given++ * 9));
    karaoke::WriteCdgFramePipe(frame, 300, 248);
  });
  cdgClock.start(200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cdgClock.isActive(); }, 60000));
  song.cdgLoaded = false;
  song.songKind = kMidiSong;
  announcer.CheckInitSongWebMonitor(song);
  EXPECT_FALSE(stream.Running());
  ASSERT_TRUE(listener.WaitForExit(20000));
  ASSERT_GE(Posted(), 1u);
  EXPECT_NE(Post(0).find("\"type\":\"CDG\""), std::string::npos);
  os::ConsoleProcess probe;
  ASSERT_EQ(probe.Start({"ffprobe", "-v", "error", "-show_entries",
                         "stream=codec_name,width,height,r_frame_rate", "-of", "csv=p=0", received}).error, 0);
  std::string out;
  char buffer[256];
  size_t got = 0;
  while (probe.Read(buffer, sizeof buffer, &got, 20000) == os::ConsoleProcess::ReadStatus::Data) out.append(buffer, got);
  EXPECT_EQ(out, "h264,300,248,5/1\n");
}

}  // namespace
}  // namespace tb::remote
