#include "editor/view/save_form.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <chrono>
#include <fstream>

#include "cmake/reference_image.h"
#include "core/abort_requested.h"
#include "core/http_requests.h"
#include "core/named_paths.h"
#include "editor/save_dialog_state.h"
#include "editor/midi_render_test_support.h"
#include "midi/output_router.h"
#include "platform/audio/wav_file.h"
#include "testing/fake_file_dialogs.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/window_fit.h"
#include "video/ffprobe_test_support.h"
#include "video/monitor_recording_test_support.h"
#include "platform/audioctl/audio_test_support.h"
#include "audio/audio_transport.h"
#include "songs/audio_song_load.h"
#include "midi/midi_events.h"
#include "songs/audio_song_play.h"
#include "songs/songs_test_support.h"

namespace tb {
namespace {

void ExpectPicture(SaveForm& form, const std::string& name) {
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(form.grab().toImage(), "editor/view/testdata/" + name + ".png", &why)) << why;
}

class SaveFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Channels().reset();
    CurrentSongSlot().File = "/songs/Demo Song.mid";
    for (int c = 1; c <= 16; ++c) Channels().ChannelState[c].ChannelProgram = c == 10 ? 0 : c - 1;
    Channels().ChannelState[3].ChannelMute = true;
    Channels().ChannelState[5].VelocityOffset = 70;
    Channels().ChannelState[2].ChannelVolume = 90;
  }
  static SaveFormHooks Hooks() {
    SaveFormHooks h;
    h.tempoCaption = [] { return QStringLiteral("120"); };
    h.keyCaption = [] { return QStringLiteral("0"); };
    h.songTitle = [] { return QStringLiteral("Demo: Song"); };
    return h;
  }
  testing::RecordingDialogBox box_;
};

TEST_F(SaveFormTest, AMidiSongOpensOnTheAdvancedModeFrameAndItsKeysStillWork) {
  SaveForm form(Hooks());
  form.show();
  EXPECT_TRUE(form.MidiRecordingFrame->isVisible());
  EXPECT_FALSE(form.MidiFrame->isVisible());
  EXPECT_FALSE(form.CheckKar->isVisible());
  EXPECT_TRUE(SaveDialog().SaveDialogOpen);
  ExpectPicture(form, "save_form_midi_song");
  box_.answer = 2;  // No to "Physically save the song?"
  QTest::keyClick(&form, Qt::Key_S);
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_THAT(box_.calls[0].text, ::testing::StartsWith("Physically save the song?"));
  QTest::keyClick(&form, Qt::Key_V);  // no database ID: save-virtually stays off
  EXPECT_EQ(box_.calls.size(), 1u);
  Settings().SoundFonts = false;
  QTest::keyClick(&form, Qt::Key_W);  // the render to WAV: without the synth engine it says so
  ASSERT_EQ(box_.calls.size(), 2u);
  EXPECT_THAT(box_.calls[1].text, ::testing::StartsWith("It is possible to convert to audio only"));
}

TEST_F(SaveFormTest, ClassicModeShowsTheChannelTable) {
  SaveForm form(Hooks());
  form.show();
  form.ButtonRertunMidiClassic->PerformClick();
  form.Form_Activate();  // back from a message box: the mode chosen stays
  EXPECT_TRUE(form.MidiFrame->isVisible());
  EXPECT_FALSE(form.MidiRecordingFrame->isVisible());
  SaveChannelTable& t = form.Table();
  EXPECT_TRUE(t.CheckSave(1));
  EXPECT_FALSE(t.CheckSave(3));  // muted
  EXPECT_EQ(t.data(t.index(2, SaveChannelTable::kMidiVolume), Qt::DisplayRole).toString(), "90");
  EXPECT_EQ(t.data(t.index(5, SaveChannelTable::kDynamics), Qt::DisplayRole).toString(), "6");
  EXPECT_EQ(t.data(t.index(1, SaveChannelTable::kVolume), Qt::DisplayRole).toString(), "100");
  ASSERT_TRUE(t.setData(t.index(4, SaveChannelTable::kFixedVolume), "12", Qt::EditRole));
  EXPECT_EQ(t.data(t.index(4, SaveChannelTable::kVolume), Qt::DisplayRole).toString(), "12");
  EXPECT_EQ(t.data(t.index(4, SaveChannelTable::kVolume), Qt::BackgroundRole).value<QColor>(), QColor(128, 0, 0));
  ExpectPicture(form, "save_form_classic");
}

// Abort and Close in reach on the smallest screen, in each of the window's frames.
TEST_F(SaveFormTest, EveryFrameFitsTheSmallestScreen) {
  for (SongKind kind : {kMidiSong, kAudioSong}) {
    Song().SongKind = kind;
    SaveDialog().VudurUziduzuSaveMode = true;
    SaveForm form(Hooks());
    form.show();
    EXPECT_TRUE(testing::FitsTheSmallestScreen(form)) << form.height();
    EXPECT_THAT(testing::ControlsCutOff(form), ::testing::IsEmpty());
    if (kind != kMidiSong) continue;
    form.ButtonRertunMidiClassic->PerformClick();
    form.FrameVideo->show();
    EXPECT_THAT(testing::ControlsCutOff(form), ::testing::IsEmpty());
  }
  Song().SongKind = kMidiSong;
}

TEST_F(SaveFormTest, TheBoxesHoldTheirRanges) {
  struct Case {
    const char* typed;
    const char* fixedVolume;
    int outputChannel;
  };
  for (const Case& c : {Case{"-5", "0", 1}, Case{"300", "127", 16}, Case{"", "-", 1}, Case{"x", "-", 1},
                        Case{"12", "12", 12}, Case{"7x", "7", 7}, Case{"20", "20", 16}, Case{"0", "0", 1}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(SaveChannelTable::FixedVolumeText(c.typed), c.fixedVolume);
    EXPECT_EQ(SaveChannelTable::OutputChannelValue(c.typed), c.outputChannel);
  }
}

TEST_F(SaveFormTest, AnAudioSongAndTheStylePartMode) {
  Song().SongKind = kAudioSong;
  SaveDialog().VudurUziduzuSaveMode = true;
  SaveForm form(Hooks());
  form.show();
  EXPECT_EQ(form.Label5->text(), "Save AUDIO song");
  EXPECT_FALSE(form.MidiFrame->isEnabled());
  EXPECT_TRUE(form.CmdAllF10Midi->isHidden());
  EXPECT_TRUE(form.frameMtDebug->isVisible());
  ExpectPicture(form, "save_form_audio_style_parts");
  Song().SongKind = kMidiSong;
}

// An audio song's markers go into its own locator block; the file stays an audio file.
TEST_F(SaveFormTest, SaveMarkersOfAnAudioSongWritesItsLocatorBlock) {
  testing::TempFolder dir{"tb_markers"};
  const std::string song = dir.path() + "/Song.wav";
  std::ofstream(song, std::ios::binary) << "RIFF----WAVEdata";
  Paths().TempFolderPath = dir.path();
  CurrentSongSlot().File = song;
  Song().SongKind = kAudioSong;
  CurrentSongSettings().HasLocators = true;
  Locators().Current[1].Position = 1500;
  Locators().Current[1].Name = "Chorus";
  testing::PlayerFakes player;
  player.Register();
  SaveForm form(Hooks());
  form.show();
  box_.answer = 1;
  form.CmdSaveLocators->PerformClick();
  std::ifstream in(song, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("RIFF----WAVEdata<TB5LOCAT>1500|Chorus|0||", 0), 0u) << bytes;
  EXPECT_FALSE(form.isVisible());
  Song().SongKind = kMidiSong;
}

TEST_F(SaveFormTest, AbortCloseOverwriteAndTheSongbookGuard) {
  {
    SaveForm form(Hooks());
    form.show();
    form.CheckOverWrite->click();
    EXPECT_TRUE(SaveDialog().AllowOverwriteSongFile);
    form.cmd_abort->PerformClick();
    EXPECT_TRUE(AbortRequested.load());
    AbortRequested = false;
    form.ComboSaveChordsMode->setListIndex(2);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Settings().svechmd, 2);
    EXPECT_FALSE(SaveDialog().SaveDialogOpen);
  }
  Ui().SongbookMode = true;
  SaveForm guarded(Hooks());
  guarded.show();
  EXPECT_FALSE(guarded.isVisible());
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_THAT(box_.calls[0].text, ::testing::StartsWith("Cannot save or modify in SONGBOOK MODE"));
  Ui().SongbookMode = false;
}

// The recording of the monitor ends on the program's stop flag: Abort and closing raise it
// while one runs, and only then.
TEST_F(SaveFormTest, AbortAndCloseStopAMonitorRecording) {
  SaveForm form(Hooks());
  form.show();
  form.cmd_abort->PerformClick();
  EXPECT_FALSE(StopRequested.load()) << "no recording runs";
  RunFlags().VideoCaptureRunning = true;
  form.cmd_abort->PerformClick();
  EXPECT_TRUE(StopRequested.load());
  StopRequested = false;
  form.CmdClose->PerformClick();
  EXPECT_TRUE(StopRequested.load());
  RunFlags().VideoCaptureRunning = false;
  StopRequested = false;
  AbortRequested = false;
}

}  // namespace
}  // namespace tb

#include "controls/dialog_test_support.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class SplitSaveTest : public testing::MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    player_.Register();
    Song().TempoQuarter.fill(480);
    using testing::Ev;
    SetEvents({Ev(0, 0x90, 60, 90), Ev(0, 0xB1, 7, 90), Ev(959, 0x80, 60, 0)});
  }
  testing::PlayerFakes player_;
  testing::NoExportServices services_;
  InterfaceSlot<ExportServices>::Scoped servicesSlot_{ExportServicesSlot, &services_};
  testing::RecordingDialogBox box_;
  testing::TempFolder dir_{"tb_split"};
};

// Channel 2 holds only a volume: no file for it. The message names what was written.
TEST_F(SplitSaveTest, TheDialogWritesOneFilePerChannelWithNotesAndSaysWhich) {
  SaveForm form(SaveFormHooks{});
  form.show();
  form.ButtonRertunMidiClassic->PerformClick();
  form.CheckSaveSplitted->setChecked(true);
  SaveChannelTable& t = form.Table();
  ASSERT_TRUE(t.setData(t.index(0, SaveChannelTable::kSave), Qt::Checked, Qt::CheckStateRole));
  testing::ChooseFolderWhenAsked(QString::fromStdString(dir_.path()));
  box_.answer = 1;
  form.CommandSaveFisic->PerformClick();
  ASSERT_EQ(box_.calls.size(), 3u);  // physically save? the folder question, the result
  EXPECT_EQ(box_.calls[1].title, "TMT Extract");
  EXPECT_EQ(box_.calls[2].text, "File saved successfully.\r\n" + dir_.path() + "/00 Click - Metronome.mid\r\n" +
                                    dir_.path() + "/01 GRAND PIANO .mid");
  EXPECT_FALSE(form.isVisible());
  ExpectPicture(form, "save_form_split_result");
}

}  // namespace
}  // namespace tb

namespace tb::testing {
namespace {

// A MIDI song rendered to WAV from the dialog, through a null output.
class SaveFormRenderTest : public MidiRenderFixture {
 protected:
  void SetUp() override {
    MidiRenderFixture::SetUp();
    CurrentSongSlot().File = "/songs/Demo Song.mid";
    SetEvents({Ev(0, 0xC0, 0), Ev(0, 0x90, 60, 100), Ev(900, 0x80, 60, 0)});
  }
  FakeFileDialogs dialogs_;
};

TEST_F(SaveFormRenderTest, SaveInWaveProposesTheFormatsExtensionShowsTheEndAndCloses) {
  SaveFormHooks h;
  h.songTitle = [] { return QStringLiteral("Demo: Song"); };
  SaveForm form(h);
  form.show();
  form.ButtonRertunMidiClassic->PerformClick();
  dialogs_.chosen = dir_.Path("demo.wav");
  box_.during = [&] {
    if (box_.calls.back().text == "File saved successfully.")
      ExpectPicture(form, "save_form_exported");
  };
  QTest::keyClick(&form, Qt::Key_W);
  ASSERT_EQ(dialogs_.offered.size(), 1u);
  EXPECT_EQ(dialogs_.offered[0], dir_.Path("Demo_ Song.wav"));
  EXPECT_EQ(dialogs_.filters[0], "File Wave  (*.wav)|*.wav");
  ASSERT_EQ(box_.calls.size(), 2u) << "the question, then the end";
  EXPECT_EQ(box_.calls[1].text, "File saved successfully.");
  audio::WavData d;
  ASSERT_TRUE(audio::ReadWavFile(dir_.Path("demo.wav"), &d));
  EXPECT_EQ(d.sampleRate, 44100);
  EXPECT_FALSE(form.isVisible());
}

// An audio song's sound exported from the dialog, which stays open, its controls but Abort
// held, until the export has ended and is the current song.
class SaveFormAudioTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    SetDialogBoxView(&box_);
    control.Initialise(21, 0, 0, 0, -1, 0);
    Settings().Autostart = 0;
    Settings().cpuarch = 1;
    Settings().AudioVol = 100;
    std::string song = dir.Path("Blue.wav");
    audioctl::testing::WriteTones(song, {{440, 2.0, 0.4, 0.4}});
    CurrentSongSlot() = Entry("", song, "WAV", 0);
    LoadAudioSong(song);
  }
  FakeFileDialogs files_;
  RecordingDialogBox box_;
};

TEST_F(SaveFormAudioTest, SaveWaveExportsTheSongAsItPlaysAndThenCloses) {
  Locators().StartLocator = 1;
  Locators().Current[1].Position = 500;
  SaveFormHooks h;
  h.songTitle = [] { return QStringLiteral("Blue"); };
  SaveForm form(h);
  form.show();
  ASSERT_TRUE(form.CmdVidExpWav->isVisible());
  ASSERT_TRUE(form.CmdVidExpWav->isEnabled());
  form.LabelFile->setText(QStringLiteral("/songs/Blue.wav"));  // not the test's own folder
  ExpectPicture(form, "save_form_audio_song");
  form.CheckOverWrite->setChecked(true);
  const std::string target = dir.Path("Blue export.wav");
  files_.chosen = target;
  bool held = false;
  box_.during = [&] {
    if (box_.calls.back().text.find("markers were found") == std::string::npos) return;
    held = form.isVisible() && !form.CmdClose->isEnabled() && !form.CmdVidExpWav->isEnabled() &&
           form.cmd_abort->isEnabled();
    ExpectPicture(form, "save_form_audio_exporting");
  };
  form.CmdVidExpWav->PerformClick();
  EXPECT_TRUE(held);
  ASSERT_EQ(files_.offered.size(), 1u);
  EXPECT_EQ(files_.offered[0], dir.Path("Blue.wav"));
  EXPECT_EQ(files_.filters[0], "Wave file  (*.wav)|*.wav");
  ASSERT_EQ(box_.calls.size(), 2u);
  EXPECT_EQ(box_.calls[1].text, "File saved successfully.\r\n\r\n" + target);
  audio::WavData d;
  ASSERT_TRUE(audio::ReadWavFile(target, &d));
  EXPECT_NEAR(double(d.Frames()) / 44100, 1.5, 0.002);
  EXPECT_EQ(CurrentSongSlot().File, target);
  EXPECT_FALSE(form.isVisible());
}

// The monitor of a playing audio song: PLAY starts the song, the picture shows where the
// song's screens stand, in tens of ms, as ten bars (white for a one, the highest bit left).
struct AudioSongMonitor : video::FakeMonitorHost {
  static constexpr int kBars = 10;
  using Clock = std::chrono::steady_clock;
  void PlaySong() override {
    FakeMonitorHost::PlaySong();
    PlayAudioSong();
    started = Clock::now();
  }
  void StopSong() override {
    FakeMonitorHost::StopSong();
    tb::StopSong();
    if (plays == 2 && recordedS == 0) recordedS = std::chrono::duration<double>(Clock::now() - started).count();
  }
  QImage GrabMonitor() override {
    ++grabs;
    QImage frame(area.size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    const int shown = AudioSongPositionMs() / 10, w = area.width() / kBars;
    QPainter painter(&frame);
    for (int bit = 0; bit < kBars; ++bit) {
      if (shown & (1 << (kBars - 1 - bit))) painter.fillRect(bit * w, 0, w, area.height(), Qt::white);
    }
    return frame;
  }
  // Where the screens stood in the file's picture at second t, in ms.
  static int ShownAt(const std::string& file, double t) {
    const std::string gray = video::probes::Sh("ffmpeg -nostdin -v error -ss " + std::to_string(t) + " -i '" + file +
                                               "' -frames:v 1 -f rawvideo -pix_fmt gray -");
    const int w = int(video::probes::Probe(file, "stream=width", "v:0"));
    const int row = int(video::probes::Probe(file, "stream=height", "v:0")) / 2 * w, bar = w / kBars;
    if (gray.size() < size_t(row + w)) return -1;
    int shown = 0;
    for (int bit = 0; bit < kBars; ++bit) shown = shown * 2 + (uint8_t(gray[size_t(row + bit * bar + bar / 2)]) > 128 ? 1 : 0);
    return shown * 10;
  }
  Clock::time_point started;
  double recordedS = 0;
};

// An audio song's video: its sound exported, the song itself loaded again to play for the
// recording. At x2 the recording takes half the song's time (and the second the recording
// adds); the screens show the song twice as fast, so that in the file, at its real length,
// the picture is where the song is.
TEST_F(SaveFormAudioTest, SaveVideoRecordsTheMonitorAtItsSpeedOverTheSongsSound) {
  std::string song = dir.Path("Long.wav");
  audioctl::testing::WriteTones(song, {{440, 6.0, 0.4, 0.4}});
  CurrentSongSlot() = Entry("", song, "WAV", 0);
  LoadAudioSong(song);
  // The player's one stop ends the song's players, as the program wires it.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::StopAudioPlayersRequested, &context, &StopAudioSongPlayers);
  AudioSongMonitor monitor;
  InterfaceSlot<video::MonitorRecordingHost>::Scoped monitorSlot{video::MonitorRecordingHostSlot, &monitor};
  SaveForm form(SaveFormHooks{});
  form.show();
  form.ComboVideoSpeed->setListIndex(4);  // x2
  form.ComboVideoInput->setListIndex(0);  // 320 x 180: small frames keep pace on a busy machine
  const std::string target = dir.Path("Long.mp4");
  files_.chosen = target;
  form.CmdExportVideo->PerformClick();
  ASSERT_FALSE(box_.calls.empty());
  EXPECT_EQ(box_.calls.back().text, "File saved successfully.\r\n\r\n" + target);
  EXPECT_NEAR(monitor.recordedS, 4.0, 0.5) << "6 s of song at x2, and one";
  EXPECT_EQ(video::probes::Codec(target, "a:0"), "aac");
  EXPECT_NEAR(video::probes::Probe(target, "stream=duration", "a:0"), 6.0, 0.1);
  EXPECT_NEAR(video::probes::Probe(target, "stream=duration", "v:0"), 8.0, 0.15);
  // Played at its own speed, the picture would stand at half the song's time.
  for (double t : {2.0, 4.0, 6.0}) {
    SCOPED_TRACE("at " + std::to_string(t) + " s of the file");
    EXPECT_NEAR(monitor.ShownAt(target, t), t * 1000, 400);
  }
  EXPECT_EQ(CurrentSongSlot().File, song);
  EXPECT_FALSE(std::filesystem::exists(Paths().TempFolderPath + "/temp_audio.wav"));
}

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
namespace {

using video::probes::Codec;
using video::probes::Probe;

// The video export's lists by their kept indexes: the defaults record a MIDI song in real
// time at 25 fps, 1280 x 720, into an MP4.
TEST(SaveFormVideoChoices, TheSettingsChooseAndKeepTheExportsValues) {
  UseDefaultSettings();
  Song().SongKind = kMidiSong;
  {
    SaveForm form(SaveFormHooks{});
    const video::MonitorRecording r = form.VideoChoices();
    EXPECT_EQ(r.speed, 1);
    EXPECT_EQ(r.fps, 25);
    EXPECT_EQ(r.scale, "");
    EXPECT_FALSE(r.aviOutput);
    EXPECT_FALSE(r.fastEncoder);
    EXPECT_EQ(r.reframeFps, 0);
    EXPECT_EQ(form.VideoInputSize(), QSize(1280, 720));
    form.ComboVideoSpeed->setListIndex(0);
    form.ComboVideoFps->setListIndex(3);
    form.ComboVideoOutput->setListIndex(1);
    form.ComboVideoQuality->setListIndex(5);
    form.OptionVideoFormat[0]->setChecked(true);
    form.CheckVideoLossless->setChecked(true);
    form.SliderVideoDelay->setValue(250);
    EXPECT_EQ(Settings().vadly, 250) << "the recording reads it as it starts the song";
    const video::MonitorRecording fast = form.VideoChoices();
    EXPECT_EQ(fast.speed, 6);
    EXPECT_EQ(fast.scale, "640:360");
    EXPECT_TRUE(fast.aviOutput);
    EXPECT_EQ(fast.aviKbps, 5000);
    EXPECT_EQ(fast.reframeFps, 30) << "a lossless capture is re-encoded";
    form.show();
    EXPECT_FALSE(form.FrameVideo->isVisible());
    form.CmdOptVideo->PerformClick();
    EXPECT_TRUE(form.FrameVideo->isVisible());
    ExpectPicture(form, "save_form_video_settings");
    form.close();
  }
  const ProgramSettings& s = Settings();
  EXPECT_EQ(std::vector<int>({s.vspd, s.rfps, s.vosz, s.vqual, s.vfmt}), std::vector<int>({0, 3, 1, 5, 0}));
  EXPECT_TRUE(s.vfacq);
  Song().SongKind = kAudioSong;
  SaveForm audio(SaveFormHooks{});
  EXPECT_EQ(audio.ComboVideoSpeed->ListIndex(), 0);
  EXPECT_EQ(audio.VideoChoices().speed, 6) << "an audio song follows the speed too";
  Song().SongKind = kMidiSong;
}

// A MIDI song's video: its sound rendered, the monitor placed at the capture size and
// recorded while the song plays, the two merged into the chosen file, the monitor put back.
class SaveFormVideoTest : public MidiRenderFixture {
 protected:
  void SetUp() override {
    MidiRenderFixture::SetUp();
    CurrentSongSlot().File = "/songs/Demo Song.mid";
    SetEvents({Ev(0, 0xC0, 0), Ev(0, 0x90, 60, 100), Ev(1900, 0x80, 60, 0)});
  }
  void TearDown() override {
    StopRequested = false;
    MidiRenderFixture::TearDown();
  }
  static SaveFormHooks Hooks() {
    SaveFormHooks h;
    h.songTitle = [] { return QStringLiteral("Demo: Song"); };
    return h;
  }
  FakeFileDialogs dialogs_;
  video::FakeMonitorHost monitor_;
  InterfaceSlot<video::MonitorRecordingHost>::Scoped monitorSlot_{video::MonitorRecordingHostSlot, &monitor_};
};

TEST_F(SaveFormVideoTest, AMidiSongIsRecordedFromTheMonitorWithItsRenderedSound) {
  SaveForm form(Hooks());
  form.show();
  const QRect before = monitor_.area;
  dialogs_.chosen = dir_.Path("demo.mp4");
  form.CmdExportVideo->PerformClick();
  ASSERT_EQ(dialogs_.offered.size(), 1u);
  EXPECT_EQ(dialogs_.offered[0], dir_.Path("Demo_ Song.mp4"));
  EXPECT_EQ(dialogs_.filters[0], "Video MP4  (*.mp4)|*.mp4");
  ASSERT_FALSE(box_.calls.empty());
  EXPECT_EQ(box_.calls.back().text, "File saved successfully.\r\n\r\n" + dir_.Path("demo.mp4"));
  const std::string made = dir_.Path("demo.mp4");
  EXPECT_EQ(Codec(made, "v:0"), "h264");
  EXPECT_EQ(Codec(made, "a:0"), "aac");
  EXPECT_NEAR(Probe(made, "stream=duration", "v:0"), 2.0, 0.15) << "the song's whole seconds and one";
  EXPECT_GT(Probe(made, "stream=duration", "a:0"), 1.8) << "the rendered song";
  ASSERT_EQ(monitor_.placed.size(), 2u);
  EXPECT_EQ(monitor_.placed[0], QRect(0, 0, 1280, 720));
  EXPECT_EQ(Probe(made, "stream=width", "v:0"), 1280);
  EXPECT_EQ(monitor_.area, before) << "the monitor back where it was";
  EXPECT_EQ(monitor_.plays, 2);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("temp_audio.wav")));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(SaveFormVideoTest, WithoutAShownMonitorNothingIsRendered) {
  monitor_.area = QRect();
  SaveForm form(Hooks());
  form.show();
  form.CmdExportVideo->PerformClick();
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_EQ(box_.calls[0].text, "Error while recording video : window handle not found!");
  EXPECT_TRUE(dialogs_.offered.empty());
  EXPECT_TRUE(form.isVisible());
}

// A video song's own file converted, with its sound, into an AVI.
TEST_F(SaveFormVideoTest, AVideoSongIsConvertedWithItsSound) {
  const std::string clip = dir_.Path("clip.mp4");
  video::probes::Sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=640x360:rate=25 -f lavfi -i sine=duration=3 "
                    "-t 3 -c:v libx264 -qp 0 -preset ultrafast -c:a aac '" + clip + "'");
  Song().SongKind = kVideoSong;
  CurrentSongSlot().File = clip;
  SaveForm form(Hooks());
  form.show();
  form.OptionVideoFormat[0]->setChecked(true);
  dialogs_.chosen = dir_.Path("clip out.avi");
  form.CmdExportVideo->PerformClick();
  Song().SongKind = kMidiSong;
  ASSERT_FALSE(box_.calls.empty());
  EXPECT_EQ(box_.calls.back().text, "File saved successfully.\r\n\r\n" + dir_.Path("clip out.avi"));
  EXPECT_EQ(dialogs_.filters[0], "Video AVI  (*.avi)|*.avi");
  const std::string made = dir_.Path("clip out.avi");
  EXPECT_EQ(Codec(made, "v:0"), "mpeg4");
  EXPECT_EQ(Codec(made, "a:0"), "mp3");
  EXPECT_NEAR(Probe(made, "format=duration"), 3.0, 0.2);
  EXPECT_TRUE(monitor_.placed.empty()) << "a video song's picture is its own";
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("temp_audio.wav")));
}

}  // namespace
}  // namespace tb::testing
