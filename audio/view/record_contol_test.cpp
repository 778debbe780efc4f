#include "audio/view/record_contol.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <optional>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "testing/recording_dialog_box.h"
#include "platform/audio/capture_test_support.h"
#include "platform/audio/wav_file.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/test_defaults.h"
#include "songdb/database_controls.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "testing/registrations.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Logs the host calls by name in one list, so a test can compare their order as well as their
// number.
class FakeHost : public RecordPanelHost {
 public:
  std::vector<std::string> calls;
  void ClearNextSong() override { calls.push_back("clear next"); }
  void PlayFromBeginning() override { calls.push_back("play"); }
  void StopSong() override { calls.push_back("stop"); }
  void EnableBottomControls() override { calls.push_back("enable bottom"); }
};

class ClosingControl : public audioctl::AudioControl {
 public:
  // The base class is built before stream_, so its constructor may keep this pointer but must not
  // use the stream yet.
  ClosingControl() : AudioControl(&stream_) {}
  void ClosePlayer(int16_t player) override { closed.push_back(player); }
  std::vector<int> closed;

 private:
  audio::AudioStream stream_;
};

class SaveDialog : public FileDialogView {
 public:
  // Left empty, this plays a user who cancels the dialog.
  std::optional<std::string> answer;
  std::string filter;
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string& f) override {
    filter = f;
    return answer;
  }
};

// Stereo frames of two sines, 441 Hz left and 882 Hz right, as a sound card would deliver them.
std::vector<int16_t> Sines(size_t frames, size_t from) {
  std::vector<int16_t> pcm;
  // The index counts frames from the start of the signal, so a later call with a larger from
  // continues the phase. At 44100 frames a second the left sine repeats after 100 frames and the
  // right one after 50, and their different heights would reveal swapped channels.
  for (size_t i = from; i < from + frames; ++i) {
    pcm.push_back(static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * 441 * i / 44100.0))));
    pcm.push_back(static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 882 * i / 44100.0))));
  }
  return pcm;
}

class RecordContolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    os::SetProgramFolder(dir_.path());
    SetViz3od(&control_);
    registrations.Add(FileDialogSlot, &save_);
    mainWindow_.resize(700, 300);
    mainWindow_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow_));
  }
  void TearDown() override {
    // control_ dies with the fixture, so the global pointer to it is cleared first. A panel local
    // to a test body is already gone by now.
    SetViz3od(nullptr);
  }
  // Feeds the input as blocks of 512 frames and lets the panel take each buffer.
  void Capture(const std::vector<int16_t>& pcm) {
    // The step counts samples, not frames: 1024 interleaved samples are 512 stereo frames. The
    // last block may be shorter.
    for (size_t at = 0; at < pcm.size(); at += 1024) {
      const size_t n = std::min<size_t>(1024, pcm.size() - at);
      capture_.Push(std::vector<int16_t>(pcm.begin() + long(at), pcm.begin() + long(at + n)));
      QCoreApplication::processEvents();
    }
  }

  tb::testing::TempFolder dir_{"tb_record_panel"};
  // Built from dir_, which therefore has to be declared above it.
  std::string path_ = dir_.Path("my song.wav");
  testing::RecordingDialogBox box_;
  audio::testing::SignalCapture capture_;
  ClosingControl control_;
  SaveDialog save_;
  FakeHost host_;
  QWidget mainWindow_;
  // Declared last and so destroyed first, while the save_ it refers to still exists.
  tb::testing::Registrations registrations;
};

TEST_F(RecordContolTest, ShowingSelectsTheFirstDeviceItsLineAndVolume) {
  capture_.mixer.volume[2] = {40000, 40000};  // item 0 is set: the last line records
  RecordContol panel(&mainWindow_, host_, capture_);
  EXPECT_EQ(panel.cboDev->ListCount(), 1);
  EXPECT_EQ(panel.cboDev->ListIndex(), -1);
  EXPECT_EQ(panel.txtWAVFmt->text(), "PCM - 44.1 kHz 16 Bit Stereo");
  panel.RECORD_FILENAME("/recordings/take.wav");
  panel.show();
  EXPECT_TRUE(AudioPanels().RecordPanelShown);
  EXPECT_TRUE(panel.tmrVis->isActive());
  EXPECT_EQ(panel.cboDev->ListIndex(), 0);
  EXPECT_EQ(panel.cboRecLine->ListCount(), 3);
  EXPECT_EQ(panel.cboRecLine->ListIndex(), 2);
  // One slider step is ten mixer steps: 40000 in the mixer is position 4000 here, and position
  // 3276 further down writes 32760.
  EXPECT_EQ(panel.sldVol->Pos(), 4000);
  EXPECT_EQ(panel.lblVolPer->text(), "61%");
  // Showing the panel moves the slider to the mixer's value and must not change that value on the
  // way.
  EXPECT_EQ(capture_.mixer.volume[2][1], 40000u);
  EXPECT_TRUE(box_.calls.empty());
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "audio/view/testdata/record_contol_idle.png", &why)) << why;

  panel.sldVol_Scroll(3276);
  EXPECT_EQ(capture_.mixer.volume[2][0], 32760u);
  // The percentage drops its fraction: 32760 of 65535 is 49.99 percent and shows as 49.
  EXPECT_EQ(panel.lblVolPer->text(), "49%");

  panel.hide();
  EXPECT_FALSE(AudioPanels().RecordPanelShown);
  EXPECT_FALSE(panel.tmrVis->isActive());
  EXPECT_EQ(host_.calls, std::vector<std::string>{"enable bottom"});
}

TEST_F(RecordContolTest, ARecordingOfTheInputIsTheWavFile) {
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.RECORD_FILENAME(path_);
  panel.show();
  panel.CmdDO_Click();
  ASSERT_TRUE(panel.IS_IN_RECORDIND());
  EXPECT_EQ(panel.CmdDO->text(), "Stop record");
  EXPECT_FALSE(panel.frmInp->isEnabled());
  EXPECT_FALSE(panel.Check1->isEnabled());
  EXPECT_TRUE(panel.LabelInRecord->isVisible());
  // The next song is cleared before playback starts, and this order is part of the check.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"clear next", "play"}));
  EXPECT_EQ(capture_.openedRate, 44100);
  EXPECT_EQ(capture_.openedChannels, 2);

  const std::vector<int16_t> input = Sines(44100 + 123, 0);  // a second and a partial buffer
  Capture(input);
  panel.tmrVis_Timer();
  // The left sine peaks at 16000 of 32768, about 48 percent, so the limit of 30 leaves room for a
  // last buffer that holds less than the full peak.
  EXPECT_GT(panel.ProgressControlRecL->Value(), 30);
  panel.CmdDO_Click();
  EXPECT_FALSE(panel.IS_IN_RECORDIND());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(box_.Texts(), std::vector<std::string>{"File saved in " + path_}) << "a song outside the database";
  EXPECT_EQ(control_.closed, std::vector<int>{17});

  audio::WavData wav;
  ASSERT_TRUE(audio::ReadWavFile(path_, &wav));
  EXPECT_EQ(wav.sampleRate, 44100);
  ASSERT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.samples.size(), input.size()) << "every buffer, the last partial one too";
  // The reader returns samples scaled to the range around 1.0, so they are multiplied back by
  // 32768. A tolerance of half a step still ties each value to its own 16-bit number.
  for (size_t i = 0; i < input.size(); ++i) {
    ASSERT_NEAR(wav.samples[i] * 32768.0, input[i], 0.5) << "sample " << i;
  }
}

TEST_F(RecordContolTest, StartsThatAreRefused) {
  capture_.devices.clear();
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.show();
  EXPECT_EQ(panel.cboDev->ListIndex(), -1);
  // With neither a file name nor a device, the file name is complained about first. The level test
  // asks for it too, although it records into a scratch file of its own. Once the name is set,
  // both buttons get as far as the device check.
  panel.CmdDO_Click();
  panel.Check1_Click();
  panel.RECORD_FILENAME(path_);
  panel.CmdDO_Click();
  panel.Check1_Click();
  EXPECT_EQ(box_.Texts(), (std::vector<std::string>{"Output file missing!", "Output file missing!",
                                                    "No device selected!", "No device selected!"}));
  EXPECT_FALSE(panel.IS_IN_RECORDIND());
  EXPECT_TRUE(panel.Check1->isVisible());
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(RecordContolTest, ADeviceThatWillNotStartLeavesNoFileAndNoMedia) {
  // A song with a row number would bring up the media question after a recording, so the single
  // message expected below also shows that this question was not asked.
  CurrentSongSlot().Id = 7;
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.RECORD_FILENAME(path_);
  panel.show();
  // Set after show, so the device is already listed and selected and the start fails at the
  // opening, not at the device check.
  capture_.opens = false;
  panel.CmdDO_Click();
  EXPECT_EQ(box_.Texts(), std::vector<std::string>{"Could not start recording!"});
  EXPECT_FALSE(panel.IS_IN_RECORDIND());
  EXPECT_FALSE(panel.Encoder().Running());
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(panel.CmdDO->text(), "Start record");
  EXPECT_TRUE(panel.frmOut->isEnabled());

  panel.Check1_Click();
  EXPECT_FALSE(panel.Encoder().Running());
  EXPECT_FALSE(fs::exists(RecordContol::MeterTestPath()));
  // The comparison is case sensitive: the caption here has a capital T, while a test that ran and
  // was stopped leaves "Start test".
  EXPECT_EQ(panel.Check1->text(), "Start Test");
}

TEST_F(RecordContolTest, FinishedRecordingBecomesTheSongsMedia) {
  const std::string db = dir_.Path("songs.tb6pro");
  dao::Database::Create(db)->ExecuteScript(
      "CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT, Media TEXT);"
      "INSERT INTO Songs (ID, Title, Media) VALUES (7, 'song', ''), (8, 'other', 'keep');");
  DbControls().MainwData1.DatabaseName = db;
  DbControls().MainwData1.SetRecordSource("Songs");
  DbControls().MainwData1.Refresh();
  CurrentSongSlot().Id = 7;
  // The apostrophe and the semicolon would break an SQL statement pasted together from text. The
  // path has to arrive in row 7 unchanged, and row 8 shows that no other song was touched.
  const std::string odd = dir_.Path("it's; DROP TABLE Songs.wav");
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.RECORD_FILENAME(odd);
  panel.show();
  panel.CmdDO_Click();
  Capture(Sines(3000, 0));
  // The answer 1 means yes and is meant for the question at the stop. The start asks nothing
  // because the file does not exist yet, which the count of one box confirms.
  box_.answer = 1;
  panel.CmdDO_Click();
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_EQ(box_.calls[0].text, "Match the registered file to the song? (average insertion in database)");
  EXPECT_EQ(box_.calls[0].title, "Info");
  EXPECT_FALSE(panel.isVisible());
  auto check = dao::Database::Open(db);
  EXPECT_EQ(check->Scalar("SELECT Media FROM Songs WHERE ID = 7").AsText(), odd);
  EXPECT_EQ(check->Scalar("SELECT Media FROM Songs WHERE ID = 8").AsText(), "keep");

  // With a medium already linked, the question after the recording changes from matching to
  // replacing. The answer is still 1 when the overwrite question comes and becomes 2, a refusal,
  // before the stop, so the last box just reports the saved file.
  CurrentSongSettings().LinkedMedia = "/old/take.wav";
  box_.calls.clear();
  panel.show();  // the file is there now: yes, overwrite it
  panel.CmdDO_Click();
  box_.answer = 2;
  panel.CmdDO_Click();
  EXPECT_EQ(box_.Texts(), (std::vector<std::string>{
                              "File already exists, overwrite the file?\r\n'" + odd + "'",
                              "Replace the matched file on average with the recorded file? Current file:/old/take.wav",
                              "File saved in " + odd}));
}

TEST_F(RecordContolTest, AbortDeletesTheRecording) {
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.RECORD_FILENAME(path_);
  panel.show();
  panel.CmdDO_Click();
  Capture(Sines(6000, 0));
  // Closing during a recording counts as an abort: the file is deleted, and the box about the
  // saved file does not appear.
  panel.CmdClose_Click();
  EXPECT_EQ(box_.Texts(), std::vector<std::string>{"Record Aborted"});
  EXPECT_EQ(box_.calls[0].title, "Warning!");
  EXPECT_FALSE(panel.IS_IN_RECORDIND());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(control_.closed, std::vector<int>{17});
}

TEST_F(RecordContolTest, LevelTestRecordsIntoTheScratchFile) {
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.RECORD_FILENAME(path_);
  panel.show();
  panel.Check1_Click();
  EXPECT_EQ(panel.Check1->text(), "Stop test");
  EXPECT_FALSE(panel.CmdDO->isEnabled());
  EXPECT_FALSE(panel.IS_IN_RECORDIND());
  std::vector<int16_t> buffer(10240 / 2, 0);
  // The lowest 16-bit value has no positive counterpart in int16_t, so a peak negated in 16 bits
  // would go wrong here. Capture delivers these 5120 samples in five pushes with the peak in the
  // first, so the meter can show it just when the pushes are gathered into one buffer.
  buffer[0] = -32768;
  Capture(buffer);
  panel.tmrVis_Timer();
  EXPECT_EQ(panel.ProgressControlRecL->Value(), 99);
  Capture(std::vector<int16_t>(10240 / 2, 0));
  panel.tmrVis_Timer();
  EXPECT_EQ(panel.ProgressControlRecL->Value(), 0) << "the meter shows the last buffer";
  panel.Check1_Click();
  EXPECT_EQ(panel.Check1->text(), "Start test");
  // Stopping the test keeps the scratch file; hiding the panel is what removes it.
  EXPECT_TRUE(fs::exists(RecordContol::MeterTestPath()));
  EXPECT_FALSE(fs::exists(path_));
  panel.hide();
  EXPECT_FALSE(fs::exists(RecordContol::MeterTestPath()));
}

TEST_F(RecordContolTest, MetersShowEachChannelsPeak) {
  RecordContol panel(&mainWindow_, host_, capture_);
  panel.RECORD_FILENAME(path_);
  panel.show();
  panel.Check1_Click();
  std::vector<int16_t> buffer(8, 0);
  buffer[2] = -32768;
  buffer[5] = 16400;
  // The length is in bytes, 16 for the 8 samples. Even positions are left and odd ones right, so
  // index 2 is the left peak and index 5 the right one, where 16400 of 32768 gives 50 percent.
  panel.clsRecorder_GotData(buffer.data(), 16);
  panel.tmrVis_Timer();
  EXPECT_EQ(panel.ProgressControlRecL->Value(), 99);
  EXPECT_EQ(panel.ProgressControlRecR->Value(), 50);
  panel.Check1_Click();
}

TEST_F(RecordContolTest, BrowsedNamesEndInWav) {
  RecordContol panel(&mainWindow_, host_, capture_);
  // The ending is compared without regard to case, so "Take.WAV" stays as it is. Another ending is
  // kept and ".wav" is added behind it.
  for (auto [chosen, stored] : {std::pair{"/r/Take.WAV", "/r/Take.WAV"}, {"/r/take.mp3", "/r/take.mp3.wav"}}) {
    save_.answer = chosen;
    panel.cmdBrowse_Click();
    EXPECT_EQ(panel.txtFile->text().toStdString(), stored);
  }
  EXPECT_EQ(save_.filter, "Wave ACM Encoder (*.wav)|*.wav");
  save_.answer.reset();
  panel.cmdBrowse_Click();
  EXPECT_EQ(panel.txtFile->text().toStdString(), "/r/take.mp3.wav") << "cancel changes nothing";
}

TEST(RecordingFilePath, OneFileInsideTheFolder) {
  struct Case {
    const char* title;
    const char* want;
  };
  // Slashes turn into underscores and leading dots go: "../../etc/passwd" becomes
  // "_.._etc_passwd", which cannot leave the folder. A title with nothing left after that, such as
  // "..", falls back to "recording".
  for (const Case& c : {Case{"My Song", "/m/My Song.wav"}, Case{"../../etc/passwd", "/m/_.._etc_passwd.wav"},
                        Case{"..", "/m/recording.wav"}, Case{"", "/m/recording.wav"},
                        Case{".hidden", "/m/hidden.wav"}}) {
    EXPECT_EQ(RecordingFilePath("/m", c.title), c.want) << c.title;
  }
}

}  // namespace
}  // namespace tb
