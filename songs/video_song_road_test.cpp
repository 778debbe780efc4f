// A video song's road from the grid: the picture through the video library into a window of
// the test, the sound on an audio player of the null output, start delay, "Delayed", pause,
// jumps, tempo, stop and the error paths.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "audio/audio_engine_side.h"
#include "audio/audio_panel_values.h"
#include "audio/mp3_export_quality.h"
#include "platform/os/special_folders.h"
#include "core/named_paths.h"
#include "midi/lyric_chord_state.h"
#include "core/ui_state.h"
#include "platform/video/tff_player_library.h"
#include "songs/generic_loader.h"
#include "songs/songs_test_support.h"
#include "songs/tempo_ratio.h"
#include "testing/file_bytes.h"
#include "testing/registrations.h"
#include "platform/video/ff_player_control.h"
#include "video/ff_video_player.h"
#include "video/song_video.h"
#include "video/tff_player.h"
#include "video/video_outputs.h"
#include "video/video_song_load.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "video/video_windows.h"
#include "platform/video/direct_show_video.h"
#include "videolib/clips_test_support.h"
#include "midi/midi_test_fakes.h"
#include "testing/timers_due.h"

namespace tb::testing {
namespace {

using L = midi::Caption;

std::atomic<int64_t> gNow{1'000'000};
// Each reading moves on by a millisecond, as a real clock does between two steps.
int64_t FakeNow() { return gNow.fetch_add(1); }

// A window of the test that keeps how many pictures the library handed it.
class PictureWindow {
 public:
  PictureWindow() {
    sink_.magic = FFPLAYER_SINK_MAGIC;
    sink_.clientSize = [](FFPlayerSink*, int* w, int* h) {
      *w = 320;
      *h = 240;
    };
    sink_.present = [](FFPlayerSink* sink, const QImage* picture, int x, int y, int w, int h) {
      auto* self = static_cast<PictureWindow*>(sink->host);
      std::lock_guard lock(self->mutex_);
      self->drawn_ = QImage(320, 240, QImage::Format_RGB32);
      self->drawn_.fill(Qt::black);
      if (!picture) return;
      QPainter(&self->drawn_).drawImage(QRect(x, y, w, h), *picture);
      self->pictures_++;
    };
    sink_.host = this;
  }
  FFPlayerSink* Sink() { return &sink_; }
  int Pictures() const { return pictures_.load(); }
  // What the window shows.
  QImage Drawn() {
    std::lock_guard lock(mutex_);
    return drawn_;
  }

 private:
  FFPlayerSink sink_{};
  std::atomic<int> pictures_{0};
  std::mutex mutex_;
  QImage drawn_;
};

class TestWindows : public video::VideoWindows {
 public:
  FFPlayerSink* MainPicture() override { return main.Sink(); }
  FFPlayerSink* MonitorPicture() override { return nullptr; }
  void ShowMainPicture(bool shown) override { this->shown = shown; }
  void ShowMonitorPicture() override { monitorShown = true; }
  void LayOutMonitor() override { ++layouts; }
  void LayOutMainPicture() override {}
  PictureWindow main;
  bool shown = false, monitorShown = false;
  int layouts = 0;
};

class VideoSongRoadTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    registrations.Add(CurrentSongParamsSlot, &song);
    registrations.Add(AudioPlayerSideSlot, &side);
    registrations.Add(video::VideoWindowsSlot, &windows);
    SetTickCountSource(FakeNow);
    Settings().Autostart = 1;
    Settings().DelayMS = 0;
    Settings().Delayed = 0;
    Settings().Tbffmode = true;
    Settings().tffres = 0;
    Settings().tfffps = 0;
    midi::MidiEvents& ev = midi::Events();
    QObject::connect(&ev, &midi::MidiEvents::StopVideoRequested, &context, [] { video::StopVideo(0); });
    QObject::connect(&ev, &midi::MidiEvents::WaitTextShown, &context,
                     [this](const std::string& text, bool) { waitTexts.push_back(text); });
    video::PrepareVideoOutputs();
  }
  void TearDown() override {
    StopSong();
    if (video::VideoPlayerReady()) video::ShutdownVideoPlayer();
    SetTickCountSource(nullptr);
    SongLoadTest::TearDown();
  }
  static std::string Clip() {
    return tffplayer::testing::Clips::Get().Make("clip.mp4", "-c:v libx264 -preset ultrafast -c:a aac", "320x240", 25,
                                                4.0);
  }
  void LoadFromGrid(const std::string& path) {
    CurrentSongSlot() = Entry("", path, "MP4", 0);
    LoadFileGeneric(path, 0, false);
  }
  int16_t P() const { return video::VideoState().videoSoundPlayer; }
  int32_t Status() { return control.Status(P()); }
  static double PictureSeconds() { return video::TffPlayer().FFPlayer_GetPosition(); }
  // A MIDI song's looping background video starts again at the end of its clip.
  void ExpectABackgroundVideoToLoop() {
    {
      std::lock_guard lock(EngineMutex());
      Song().SongKind = kMidiSong;
    }
    Settings().AssLoopVid = true;
    video::LoadSongVideo(Clip(), false);
    ASSERT_TRUE(QTest::qWaitFor([] { return PictureSeconds() > 3.0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([] { return PictureSeconds() > 0.1 && PictureSeconds() < 2.0; }, 20000)) << "it loops";
    StopSong();
  }

  FakeCurrentSong song;
  AudioEngineSide side;
  TestWindows windows;
  QObject context;
  std::vector<std::string> waitTexts;
  tb::testing::Registrations registrations;
};

// Picture and sound start together on the other deck and move together: pause, jumps,
// tempo; a stop leaves the song to be loaded again by the next play.
TEST_F(VideoSongRoadTest, PlaysPictureAndSoundAndMovesThemTogether) {
  ASSERT_TRUE(video::StartWantedVideoPlayer());
  LoadFromGrid(Clip());
  EXPECT_EQ(Kind(), kVideoSong);
  EXPECT_EQ(P(), 1) << "the first video after start-up plays on player 1";
  EXPECT_EQ(window.captions[L::LabelTitle], "clip");
  EXPECT_NEAR(AudioState().SongLengthMs, 4000, 150);
  EXPECT_TRUE(windows.shown);
  EXPECT_EQ(Status(), audioctl::kPlaying);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.main.Pictures() > 3; }, 20000)) << "the picture plays";
  EXPECT_FALSE(video::VideoState().videoLoading);

  video::PauseResumeVideo();
  EXPECT_EQ(Status(), audioctl::kPaused);
  ASSERT_TRUE(QTest::qWaitFor([] { return video::GetVideoPlayerState() == 2; }, 5000));
  EXPECT_TRUE(TransportFlags().Paused);
  video::PauseResumeVideo();
  EXPECT_EQ(Status(), audioctl::kPlaying);
  ASSERT_TRUE(QTest::qWaitFor([] { return video::GetVideoPlayerState() == 1; }, 5000));

  Settings().Delayed = 300;
  video::SeekVideo(2000);
  EXPECT_FALSE(Ui().SeekBusy);
  EXPECT_GE(control.Position(P()), 2000);
  ASSERT_TRUE(QTest::qWaitFor([] { return PictureSeconds() >= 2.25; }, 5000))
      << "the picture is sought 300 ms ahead of its sound: " << PictureSeconds();
  Ui().SeekBusy = true;
  const int32_t before = control.Position(P());
  video::VideoFastForward();
  EXPECT_LT(control.Position(P()), before + 1000) << "a wind while a jump runs does nothing";
  Ui().SeekBusy = false;
  video::VideoRewind();
  EXPECT_LT(control.Position(P()), 2000);
  // On the default exclusive output ("Wasapi") the pause after a wind still pauses.
  ASSERT_TRUE(Settings().Wasapi);
  EXPECT_FALSE(TransportFlags().Paused);
  video::PauseResumeVideo();
  ASSERT_EQ(Status(), audioctl::kPaused);
  video::VideoFastForward();
  video::PauseResumeVideo();
  ASSERT_EQ(Status(), audioctl::kPlaying) << "and the play after a wind of the paused song plays";

  video::SetVideoTempo(0.0f);
  EXPECT_DOUBLE_EQ(video::TffPlayer().FFPlayer_GetSpeed(), 1.0) << "a ratio of 0 is taken as 1";
  video::SetVideoTempo(0.9f);
  EXPECT_NEAR(video::TffPlayer().FFPlayer_GetSpeed(), 0.9, 1e-6);

  StopSong();
  EXPECT_TRUE(video::VideoState().reloadBeforePlay);
  EXPECT_EQ(video::GetVideoPlayerState(), FFPLAYER_STOPPED);
  EXPECT_TRUE(windows.shown) << "the stopped picture stays a moment";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.shown; }, 5000));

  LoadFromGrid(Clip());
  EXPECT_EQ(P(), 0) << "the next video plays on the other deck";
  EXPECT_FALSE(video::VideoState().reloadBeforePlay);
  EXPECT_TRUE(windows.monitorShown);
  // A stopped picture is hidden 200 ms after its stop: that of the song this load stopped
  // would have come by now.
  ASSERT_TRUE(TimersDueWithinFired(2 * 200));
  EXPECT_TRUE(windows.shown) << "the hide of the song stopped by this load does not come after it";
}

// A tempo the performer set stays when the stopped video is played again, which loads it
// anew with the settings in force; a song loaded from the grid takes its own.
TEST_F(VideoSongRoadTest, ATempoSetOnAVideoStaysWhenItPlaysAgainAfterAStop) {
  ASSERT_TRUE(video::StartWantedVideoPlayer());
  LoadFromGrid(Clip());
  ApplyMediaTempoRatio(1.1f);
  StopSong();
  ASSERT_TRUE(video::VideoState().reloadBeforePlay);
  video::LoadVideoSong(video::VideoState().loadedVideoPath, true, true);
  EXPECT_FLOAT_EQ(AudioState().TempoRatio, 1.1f);
  EXPECT_NEAR(video::TffPlayer().FFPlayer_GetSpeed(), 1.1, 1e-6);
  EXPECT_EQ(window.captions[L::LbLtempo2], "110%");
  LoadFromGrid(Clip());
  EXPECT_FLOAT_EQ(AudioState().TempoRatio, 1.0f);
  EXPECT_NEAR(video::TffPlayer().FFPlayer_GetSpeed(), 1.0, 1e-6);
  EXPECT_EQ(window.captions[L::LbLtempo2], "-");
}

// A key that comes to exactly 0 is played at the pitch 0.0001, so that the key stage is there
// from the start; a fine tuning is played as it is.
TEST_F(VideoSongRoadTest, AKeyOfZeroStartsOnTheKeyStage) {
  ASSERT_TRUE(Settings().videoglc);
  for (const auto& [tune, pitch] : {std::pair{0, 0.0001f}, std::pair{50, 0.5f}}) {
    Settings().AUDIOTUNE = tune;
    LoadFromGrid(Clip());
    ASSERT_EQ(Status(), audioctl::kPlaying);
    EXPECT_FLOAT_EQ(control.Player(P())->PitchSemitones(), pitch) << tune;
    StopSong();
  }
  Settings().AUDIOTUNE = 0;
}

// A pre-listen hand-over position starts the song there, unless the recording panel is
// shown: then it starts at 0.
TEST_F(VideoSongRoadTest, AHandOverPositionStartsThereButNotWithTheRecordingPanel) {
  for (const bool recording : {false, true}) {
    AudioPanels().RecordPanelShown = recording;
    AudioState().PrelistenStartMs = 2000;
    LoadFromGrid(Clip());
    EXPECT_EQ(video::VideoState().startPosition, recording ? 0 : 2000);
    EXPECT_EQ(control.Position(P()) >= 2000, !recording) << control.Position(P());
    EXPECT_EQ(AudioState().PrelistenStartMs, 0) << "the hand-over is used once";
  }
}

// The start reads the song's side sync file: its lyrics show in the strips that "VideoASSt"
// names, its chords take the song's key; the web monitor hears of the song.
TEST_F(VideoSongRoadTest, TheStartShowsTheSideFilesLyricsAndChords) {
  const std::string clip = Clip();
  Paths().StoreFolderPath = dir.Path("STORE");
  dir.Write("STORE/" + std::filesystem::path(clip).filename().string() + ".ttx",
            "<TB5SYNCT>10|Hel|20|\nlo|/<TB5SYNCT><TB5CHORD>0||15|D|/<TB5CHORD>");
  Settings().ChrdTransposition = true;
  std::vector<std::pair<bool, bool>> strips;
  std::vector<int> webMonitor;
  midi::MidiEvents& ev = midi::Events();
  QObject::connect(&ev, &midi::MidiEvents::LyricStripsShown, &context,
                   [&](bool main, bool monitor) { strips.emplace_back(main, monitor); });
  QObject::connect(&ev, &midi::MidiEvents::CheckInitSongWebMonitorRequested, &context,
                   [&](int n) { webMonitor.push_back(n); });
  LoadFromGrid(clip);
  EXPECT_TRUE(Lyrics().SyllablesTimed);
  EXPECT_EQ(Lyrics().LyricLine[0], "Hel");
  ASSERT_TRUE(Chords().HasChords);
  EXPECT_EQ(Chords().ChordName[3], "D");
  EXPECT_EQ(webMonitor, std::vector<int>{2});

  // Other modes run the start's shared steps alone.
  struct Case {
    int place;
    bool overlay;
    bool main, monitor;
  };
  const Case cases[] = {{0, false, true, true}, {1, false, false, true}, {2, false, true, false},
                        {3, false, false, false}, {0, true, true, false}};
  for (const Case& c : cases) {
    Settings().VideoASSt = uint8_t(c.place);
    Settings().hvidsync3 = c.overlay;
    strips.clear();
    video::PlayVideo(1);
    ASSERT_EQ(strips.size(), 1u) << c.place;
    EXPECT_EQ(strips[0], std::make_pair(c.main, c.monitor)) << c.place << c.overlay;
  }
  EXPECT_EQ(Status(), audioctl::kPlaying);
  {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = 2;
  }
  video::PlayVideo(1);
  EXPECT_EQ(Chords().ChordName[3], "E") << "the side file's chords are read again and moved by the key";
}

// The start delay counts down on the event loop; Esc stops the song unstarted. With a
// negative "Delayed" the sound starts first.
TEST_F(VideoSongRoadTest, TheStartDelayCountsDownAndEscStopsIt) {
  Settings().DelayMS = 5000;
  LoadFromGrid(Clip());
  EXPECT_NE(Status(), audioctl::kPlaying) << "the delay waits";
  ASSERT_EQ(waitTexts, std::vector<std::string>{"Waiting before the start  - 5"});
  for (int n = 4; n >= 1; --n) {
    gNow += 1000;
    const std::string text = "Waiting before the start  - " + std::to_string(n);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitTexts.back() == text; }, 5000)) << waitTexts.back();
  }
  Ui().EscapeHeld = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !video::VideoState().loadTick; }, 5000));
  Ui().EscapeHeld = false;
  gNow += 2000;
  // The countdown steps every 50 ms: one still going would start the song at its next step.
  ASSERT_TRUE(TimersDueWithinFired(4 * 50));
  EXPECT_NE(Status(), audioctl::kPlaying);
  EXPECT_NE(video::GetVideoPlayerState(), 1);

  Settings().DelayMS = 0;
  Settings().Delayed = -300;
  LoadFromGrid(Clip());
  EXPECT_EQ(Status(), audioctl::kPlaying) << "the sound starts first";
  EXPECT_NE(video::GetVideoPlayerState(), 1);
  ASSERT_TRUE(QTest::qWaitFor([] { return video::GetVideoPlayerState() == 1; }, 5000)) << "then the picture";
}

// A picture the library cannot show leaves the sound; a file whose sound cannot be read is
// the error path, after which every video is refused until a restart.
TEST_F(VideoSongRoadTest, WithoutAPictureTheSoundPlaysAndAFailedLoadRefusesTheNext) {
  Settings().Tbffmode = false;
  LoadFromGrid(Clip());
  EXPECT_EQ(Status(), audioctl::kPlaying);
  EXPECT_NE(std::find(window.notices.begin(), window.notices.end(),
                      "This video engine cannot show the picture: the sound plays alone."),
            window.notices.end());
  StopSong();

  Settings().Tbffmode = true;
  video::ShutdownVideoPlayer();
  video::VideoState().VideoPlayerReady = false;
  video::VideoState().VideoPlayerWanted = false;
  LoadFromGrid(Clip());
  EXPECT_NE(std::find(window.notices.begin(), window.notices.end(), "Not supported file"), window.notices.end());
  EXPECT_EQ(Status(), audioctl::kPlaying) << "the sound plays";
  EXPECT_FALSE(video::VideoState().videoFailed);
  StopSong();

  const std::string broken = dir.Write("broken.mp4", "not a video");
  LoadFromGrid(broken);
  EXPECT_EQ(Kind(), kVideoSong) << "the song before stays";
  EXPECT_EQ(P(), 0);
  EXPECT_TRUE(video::VideoState().videoFailed);
  EXPECT_EQ(window.notices.back(), "Not supported file");
  EXPECT_FALSE(video::VideoState().videoLoading);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  LoadFromGrid(Clip());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown.back(), "OS-Video service not found!|Restart tamboro to enable VideoPlayer");

  RunFlags().MidiRecordingOn = true;
  LoadFromGrid(Clip());
  EXPECT_EQ(window.notices.back(), "MIDI IS IN RECORDING. Exit record to load video files");
  EXPECT_EQ(dialogs.shown.size(), 2u);
  RunFlags().MidiRecordingOn = false;
}

// Behind a MIDI song the video plays without sound of its own: not at load when the song
// starts it, looped with "AssLoopVid", and a jump of the song moves the picture alone.
TEST_F(VideoSongRoadTest, ABackgroundVideoPlaysSilentlyBehindAMidiSong) {
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
  }
  video::LoadSongVideo(dir.Path("missing.mp4"), false);
  EXPECT_EQ(windows.layouts, 0) << "a missing file is left alone";
  // The video's sound player is silenced, unless it carries an audio song's own sound.
  for (const SongKind kind : {kAudioSong, kMidiSong}) {
    {
      std::lock_guard lock(EngineMutex());
      Song().SongKind = kind;
    }
    AudioState().CurrentMainPlayer = uint8_t(P());
    control.SetVolume(P(), 500.0f, 0);
    video::LoadSongVideo(Clip(), true);
    EXPECT_EQ(control.VolumeOf(P(), 0) == 0.0f, kind == kMidiSong) << int(kind);
  }
  EXPECT_EQ(video::GetVideoPlayerState(), FFPLAYER_IDLE) << "the song starts it";
  EXPECT_TRUE(windows.monitorShown);
  EXPECT_EQ(windows.layouts, 2);
  Settings().AssLoopVid = true;
  video::PlayVideo(-1);
  ASSERT_TRUE(QTest::qWaitFor([] { return PictureSeconds() > 3.0; }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([] { return PictureSeconds() > 0.1 && PictureSeconds() < 2.0; }, 20000)) << "it loops";
  EXPECT_NE(Status(), audioctl::kPlaying) << "no sound of its own";
  video::SeekVideo(2500);
  ASSERT_TRUE(QTest::qWaitFor([] { return PictureSeconds() >= 2.5; }, 5000));
  EXPECT_NE(Status(), audioctl::kPlaying);
  StopSong();
  EXPECT_FALSE(video::VideoState().reloadBeforePlay) << "a MIDI song is not reloaded for its video";
}

// The load stops the drum companion that runs; the start shows the tablet button, unless it
// is to stay hidden, and disables recording.
TEST_F(VideoSongRoadTest, TheStartShowsTheTabletButtonAndDisablesRecording) {
  for (const int mode : {0, 2}) {
    QObject receiver;
    int tablet = 0, record = 0, drummerStops = 0;
    QObject::connect(&midi::Events(), &midi::MidiEvents::ShowCommandTabletRequested, &receiver, [&] { ++tablet; });
    QObject::connect(&midi::Events(), &midi::MidiEvents::DisableRecordButtonRequested, &receiver, [&] { ++record; });
    QObject::connect(&midi::Events(), &midi::MidiEvents::StyleSyncStopRequested, &receiver, [&] { ++drummerStops; });
    Settings().TabletPosMode = mode;
    testing::FakeStyleBarLines style;
    style.running = mode == 0;
    InterfaceSlot<StyleBarLines>::Scoped styleSlot{StyleBarLinesSlot, &style};
    LoadFromGrid(Clip());
    ASSERT_EQ(Status(), audioctl::kPlaying);
    EXPECT_EQ(tablet, mode == 2 ? 0 : 1) << mode;
    EXPECT_EQ(record, 1) << mode;
    EXPECT_EQ(drummerStops, mode == 0 ? 1 : 0) << mode;
    StopSong();
  }
}

// With the overlay on, a video's start loads it over a shown monitor instead of the strip.
TEST_F(VideoSongRoadTest, AVideosStartLoadsTheOverlayOverAShownMonitor) {
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
  }
  Settings().hvidsync3 = true;
  Settings().VideoASSt = 0;
  for (const bool open : {false, true}) {
    QObject receiver;
    int loads = 0;
    bool monitorStrip = true;
    QObject::connect(&midi::Events(), &midi::MidiEvents::LoadOverlayFormRequested, &receiver, [&] { ++loads; });
    QObject::connect(&midi::Events(), &midi::MidiEvents::LyricStripsShown, &receiver, [&](bool, bool m) { monitorStrip = m; });
    Ui().KarMonitorOpen = open;
    video::LoadSongVideo(Clip(), false);
    EXPECT_EQ(loads, open ? 1 : 0) << open;
    EXPECT_FALSE(monitorStrip) << open;
    StopSong();
  }
}

// With "Video on dx" the placed-window engine draws the picture: a video song plays picture
// and sound, and a background video restarts when its clip ends.
TEST_F(VideoSongRoadTest, ThePlacedWindowEnginePlaysAVideoSongAndLoopsABackgroundVideo) {
  Settings().Tbffmode = false;
  Settings().VideoOnDx = true;
  Settings().FfVideoEngineOn = false;
  LoadFromGrid(Clip());
  EXPECT_EQ(Status(), audioctl::kPlaying);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.main.Pictures() > 3; }, 20000)) << "the picture plays";
  EXPECT_EQ(video::DirectShowWindowPlacement(false), video::FitDirectShowWindow(320, 240, 320, 240));
  video::PauseResumeVideo();
  EXPECT_TRUE(QTest::qWaitFor([] { return video::GetDirectShowState() == 1; }, 5000)) << "the pause holds the picture";
  video::PauseResumeVideo();
  EXPECT_TRUE(QTest::qWaitFor([] { return video::GetDirectShowState() == 2; }, 5000));
  video::SetVideoTempo(1.25f);
  EXPECT_DOUBLE_EQ(video::TffPlayer().FFPlayer_GetSpeed(), 1.25);
  StopSong();
  EXPECT_FALSE(video::DirectShowMainOpen()) << "a stop releases the graphs";

  ExpectABackgroundVideoToLoop();
}

// With "Tbffmode" off the FFmpeg control draws the picture: a video song plays picture and
// sound, the monitor's copy is the main window's picture, and a background video loops.
TEST_F(VideoSongRoadTest, TheFfmpegControlPlaysAVideoSongAndTheMonitorCopiesItsPicture) {
  Settings().Tbffmode = false;
  Settings().FfVideoEngineOn = true;
  LoadFromGrid(Clip());
  EXPECT_EQ(Status(), audioctl::kPlaying);
  ASSERT_TRUE(video::FfVideoState().FfVideoOpen);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.main.Pictures() > 3; }, 20000)) << "the picture plays";
  ASSERT_TRUE(QTest::qWaitFor([] { return !video::FfVideoFrames().CurrentFrame().isNull(); }, 20000));
  video::PauseResumeVideo();
  EXPECT_EQ(Status(), audioctl::kPaused);
  ASSERT_TRUE(QTest::qWaitFor([] { return video::IsFfVideoPaused() == video::FfPlayerControl::kPaused; }, 5000));
  // Once the last frame's event is served the copy is what the main window shows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return video::FfVideoFrames().CurrentFrame() == windows.main.Drawn(); }, 5000));
  EXPECT_EQ(video::FfVideoFrames().CurrentFrame().size(), QSize(320, 240));
  video::PauseResumeVideo();
  EXPECT_EQ(video::IsFfVideoPaused(), video::FfPlayerControl::kPlaying);
  // The picture leads a jump: the sound goes where it landed.
  video::SeekVideo(2000);
  EXPECT_NEAR(control.Position(P()), 2000, 300);
  ASSERT_TRUE(QTest::qWaitFor([] { return video::IsFfVideoPaused() == video::FfPlayerControl::kEnded; }, 20000))
      << "played once, it stops at its end";
  StopSong();
  EXPECT_FALSE(video::FfVideoState().FfVideoOpen) << "a stop closes the video";
  EXPECT_TRUE(video::FfVideoFrames().CurrentFrame().isNull());

  ExpectABackgroundVideoToLoop();
}

// The sound of a video written as a WAV file: ffmpeg's own samples at the source's rate
// and channels; a failure or a stop is reported and leaves the old target and no
// temporary file.
TEST_F(VideoSongRoadTest, AVideosSoundIsExtractedToWavOrTheOldTargetStays) {
  const std::string clip = Clip();
  const std::string target = dir.Write("out.wav", "old");
  const auto never = [] { return false; };
  ASSERT_TRUE(video::ExportSongVideo(clip, target, false, never));
  const std::string wav = ReadBytes(target);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  const std::string samples = tffplayer::testing::Run("ffmpeg -nostdin -v error -i '" + clip + "' -vn -f s16le -");
  ASSERT_FALSE(samples.empty());
  EXPECT_TRUE(wav.substr(44) == samples) << wav.size() - 44 << " bytes against " << samples.size();
  EXPECT_EQ(wav[22], 1) << "one channel, as the clip has";
  uint32_t rate = 0;
  std::memcpy(&rate, wav.data() + 24, 4);
  EXPECT_EQ(rate, 44100u);

  const auto leftovers = [this] {
    return std::distance(std::filesystem::directory_iterator(dir.Path("TMP")), std::filesystem::directory_iterator()) +
           std::filesystem::exists(dir.Path("out.wav.part"));
  };
  dir.Write("out.wav", "old");
  EXPECT_FALSE(video::ExportSongVideo(dir.Write("no.mp4", "not a video"), target, false, never));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown.back().find("|Error extracting video , Err: "), std::string::npos) << dialogs.shown.back();
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(leftovers(), 0);
  // A second export asked for while the first waits is refused; the first is stopped.
  bool second = true;
  EXPECT_FALSE(video::ExportSongVideo(clip, target, false, [&] {
    if (second) second = video::ExportSongVideo(clip, target, false, never);
    return true;
  }));
  EXPECT_FALSE(second);
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[1].substr(dialogs.shown[1].find('|')), "|Error extracting video , Err: another extraction is running");
  EXPECT_EQ(dialogs.shown[2].substr(dialogs.shown[2].find('|')), "|Error extracting video , Err: stopped");
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(leftovers(), 0);
}

// As MP3 the extracted sound goes through the converter beside the program, at the export
// quality, and replaces the old target.
TEST_F(VideoSongRoadTest, AVideosSoundIsConvertedToMp3ByTheConverter) {
  os::SetProgramFolder(dir.path());
  std::filesystem::copy_file(std::filesystem::canonical("/proc/self/exe").parent_path() / "tbconverter",
                             dir.Path("tbconverter"));
  AudioPanels().Mp3ExportQuality = 9;
  const std::string target = dir.Write("out.mp3", "old");
  const bool exported = video::ExportSongVideo(Clip(), target, true, [] { return false; });
  os::SetProgramFolder("");
  ASSERT_TRUE(exported) << (dialogs.shown.empty() ? "" : dialogs.shown.back());
  const std::string probe = tffplayer::testing::Run(
      "ffprobe -v error -show_entries stream=codec_name,bit_rate:format=duration -of default=nw=1 '" + target + "'");
  EXPECT_NE(probe.find("codec_name=mp3"), std::string::npos) << probe;
  EXPECT_NE(probe.find("bit_rate=" + std::to_string(Mp3QualitySetting(9).kbps * 1000)), std::string::npos) << probe;
  const double seconds = std::stod(probe.substr(probe.find("duration=") + 9));
  const double clipSeconds = std::stod(tffplayer::testing::Run("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 '" + Clip() + "'"));
  EXPECT_NEAR(seconds, clipSeconds, 0.15);
}

}  // namespace
}  // namespace tb::testing
