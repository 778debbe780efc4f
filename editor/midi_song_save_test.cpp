/*
 * Saves small songs into a temporary folder and reads the files back as event lines, so the tests
 * judge what was written and not just the result. MidiSaveTest covers the split save, the fixed
 * volumes and the style parts. RecordedSaveTest builds on it for the save that plays the song and
 * records it, where the timing settings must also return to the user's values. The tests work on
 * the shared song, channels and settings, which the fixtures prepare before a test body runs.
 */
#include "editor/midi_song_save.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "core/abort_requested.h"
#include "editor/recorded_midi_save.h"
#include "midi/midi_recorder.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_export.h"
#include "midi/smf_test_support.h"
#include "midi/song_texts.h"
#include "settings/display_tables.h"
#include "songdb/song_state.h"
#include "songs/locator_jumps.h"
#include "sound/styles/style_player.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Channels map to themselves here. The selection starts empty, so a split save writes nothing
// until a test fills it.
class MidiSaveTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    player_.Register();
    for (int c = 1; c <= 16; ++c) options_.OutChannel[c] = static_cast<uint8_t>(c);
  }
  // The sounding note-ons of every track as "tick status note".
  static std::vector<std::string> Notes(const std::string& path) {
    std::vector<std::string> out;
    // A line holds a field skipped here, then the tick, then the event's bytes in hex. With
    // "903E64" at tick 480 the result is "480 144 62".
    for (const std::string& line : FileEventLines(path)) {
      const size_t a = line.find(' '), b = line.find(' ', a + 1);
      const std::string bytes = line.substr(b + 1);
      // Six hex digits are a three-byte message. A note-on of velocity 00 ends a note and is left
      // out.
      if (bytes.size() != 6 || bytes[0] != '9' || bytes.substr(4) == "00") continue;
      out.push_back(line.substr(a + 1, b - a - 1) + " " + std::to_string(std::stoi(bytes.substr(0, 2), nullptr, 16)) +
                    " " + std::to_string(std::stoi(bytes.substr(2, 2), nullptr, 16)));
    }
    return out;
  }
  TempFolder dir_{"tb_save"};
  MidiSaveOptions options_;
  PlayerFakes player_;
  // Declared before the slot that keeps its address, so it is destroyed after that slot.
  NoExportServices services_;
  InterfaceSlot<ExportServices>::Scoped servicesSlot_{ExportServicesSlot, &services_};
  RecordingDialogBox box_;
};

TEST_F(MidiSaveTest, SplitSaveWritesTheChannelsWithNotesAndTheClickTrack) {
  Song().TempoQuarter.fill(480);
  // The live channel has program 0 while the song's event sets 24. The expected guitar name shows
  // that the names come from the song's events.
  Channels().ChannelState[1].ChannelProgram = 0;
  // Channel 3 has a volume event but no note, so it gets no file. The last event at 959 is one
  // tick short of a third beat at 960, hence two clicks.
  SetEvents({Ev(0, 0xC0, 24), Ev(0, 0x90, 60, 90), Ev(0, 0xB2, 7, 100), Ev(0, 0x99, 36, 90), Ev(959, 0x80, 60, 0)});
  options_.Selection.fill(true);
  const MidiSaveResult r = SaveSplitSong(dir_.path(), options_);
  ASSERT_TRUE(r.ok);
  const std::string guitar = dir_.path() + "/01 NYLON GUITAR .mid";
  EXPECT_THAT(r.Written, ::testing::ElementsAre(dir_.path() + "/00 Click - Metronome.mid", guitar,
                                                dir_.path() + "/10 STANDARD KIT 1 .mid"));
  EXPECT_THAT(Notes(guitar), ::testing::ElementsAre("0 144 60"));
  EXPECT_THAT(Notes(r.Written[0]), ::testing::ElementsAre("0 153 34", "480 153 33"));
  EXPECT_THAT(WrittenFilesText(r), ::testing::HasSubstr(guitar));
  // With nothing selected the save still succeeds, and the message rests on the empty list.
  options_.Selection.fill(false);
  EXPECT_EQ(WrittenFilesText(SaveSplitSong(dir_.path(), options_)), "No file was written.");
}

TEST_F(MidiSaveTest, FixedVolumesFromTheBoxes) {
  Settings().BaseMidiVol = 75;
  Channels().ChannelState[2].ChannelVolumePercent = 150;
  Channels().ChannelState[3].ChannelVolumePercent = 75;
  SetEvents({Ev(0, 0xB2, 7, 100)});
  std::array<std::string, 17> boxes;
  boxes.fill("-");
  // A typed 0 is a volume of its own and must not be taken for an empty box.
  boxes[1] = "0";
  SetFixedSaveVolumes(boxes);
  const ExportVolumeTable& v = ExportVolumes();
  EXPECT_TRUE(v.ExportVolumeFixed[1]);
  EXPECT_EQ(v.ExportVolume[1], 0);
  EXPECT_EQ(v.ExportVolume[2], 127);  // twice the base, held to a data byte
  EXPECT_FALSE(v.ExportVolumeFixed[3]);  // the song's own volume events, scaled
  EXPECT_EQ(v.ExportVolume[3], 100);
}

TEST_F(MidiSaveTest, StylePartsBesideTheTarget) {
  // In bars of 1920 ticks counted from 0, the notes open bars 2 and 11, where the default boxes
  // start the first two parts. The third part starts at bar 0 and ends before the first note, so
  // it is empty.
  SetEvents({Ev(1920 * 2, 0x99, 36, 90), Ev(1920 * 11, 0x99, 38, 90)});
  const MidiSaveResult r = SaveStyleParts(dir_.path() + "/song.mid", options_, StylePartBars{});
  ASSERT_EQ(r.Written.size(), 6u);
  EXPECT_EQ(r.Written[1], dir_.path() + "/song_V2.mid");
  EXPECT_THAT(Notes(r.Written[0]), ::testing::ElementsAre("0 153 36"));
  EXPECT_THAT(Notes(r.Written[1]), ::testing::ElementsAre("0 153 38"));
  EXPECT_TRUE(Notes(r.Written[2]).empty());
}

class RecordedSaveTest : public MidiSaveTest {
 protected:
  void SetUp() override {
    MidiSaveTest::SetUp();
    // The clock mode 4 and the period 5 differ from the 0 and 2 of the run, so a setting left
    // unrestored shows up.
    Settings().MTTASKMidiEngine = 4;
    Settings().RisTimer = 5;
    Settings().Autostart = false;
    SongModel& m = Song();
    m.TempoBpm[0] = 120;
    m.TempoQuarter[0] = 480;
    // At 120 BPM a quarter of 480 units lasts 500 ms, which makes 0.96 units per millisecond.
    m.UnitsPerMs = 480 / 500.0;
    SetEvents({Ev(0, 0xFF, 0x51), Ev(0, 0x90, 60, 100), Ev(480, 0x90, 62, 100), Ev(960, 0x90, 64, 100),
               Ev(1440, 0x80, 64, 0)});
    SetMainDisplayView(&display_);
  }
  void TearDown() override {
    // The view is a member of this fixture, so the global pointer to it is cleared before the
    // fixture goes.
    SetMainDisplayView(nullptr);
    MidiSaveTest::TearDown();
  }
  // What the run set on the main window's display timer.
  struct DisplayTimer : MainDisplayView {
    void SetTimerLedInterval(int ms) override { intervals.push_back(ms); }
    void ComboClear(EffectList) override {}
    void ComboAddItem(EffectList, const std::string&) override {}
    void ComboSetListIndex(EffectList, int) override {}
    std::vector<int> intervals;
  };
  // Keeps the order of the notes but drops their ticks, since a recorded time can shift by a few
  // units: "480 144 62" gives 62.
  static std::vector<int> NoteNumbers(const std::string& path) {
    std::vector<int> out;
    for (const std::string& n : Notes(path)) out.push_back(std::stoi(n.substr(n.rfind(' ') + 1)));
    return out;
  }
  DisplayTimer display_;
  // The recording save goes through the real file recorder, not a fake.
  InterfaceSlot<MidiRecorder>::Scoped recorder_{MidiRecorderSlot, &MidiFileRecorder()};
};

// The run is on the window timer at 2 ms, the display timer at 10 ms and the main window
// disabled; the user's clock mode, period and display pace come back after it.
TEST_F(RecordedSaveTest, TheSongAsPlayedAndTheTimingBack) {
  std::vector<int> percents;
  std::vector<bool> enabled;
  RecordingHooks hooks;
  hooks.progress = [&](int p) {
    // The run's settings can be seen only while it lasts, so the first progress call checks them.
    if (percents.empty()) {
      EXPECT_EQ(Settings().MTTASKMidiEngine, 0);
      EXPECT_EQ(Settings().RisTimer, 2);
      EXPECT_EQ(StylePlayer().TimerPeriod.load(), 2);
      EXPECT_TRUE(RunFlags().SilentRecording.load());
    }
    percents.push_back(p);
  };
  hooks.mainWindowEnabled = [&](bool on) { enabled.push_back(on); };
  const MidiSaveResult r = SaveMidiByRecording(dir_.path() + "/rec.mid", hooks);
  ASSERT_EQ(r.Written.size(), 1u);
  EXPECT_THAT(NoteNumbers(r.Written[0]), ::testing::ElementsAre(60, 62, 64));
  EXPECT_FALSE(percents.empty());
  // The window is disabled once and enabled once, in that order.
  EXPECT_THAT(enabled, ::testing::ElementsAre(false, true));
  EXPECT_THAT(display_.intervals, ::testing::ElementsAre(10, *LedTimerIntervalFor(Settings().Fps)));
  EXPECT_EQ(Settings().RisTimer, 5);
  EXPECT_EQ(Settings().MTTASKMidiEngine, 4);
  // The style player's period comes back as 10, not as the 5 of RisTimer.
  EXPECT_EQ(StylePlayer().TimerPeriod.load(), 10);
  EXPECT_FALSE(RunFlags().SilentRecording.load());
  EXPECT_FALSE(Song().SongEndFlag.load());
}

TEST_F(RecordedSaveTest, AbortLeavesNoFileAndRestoresTheTiming) {
  const std::string path = dir_.path() + "/rec.mid";
  RecordingHooks hooks;
  // The abort is asked for from inside the run, at the first progress call.
  hooks.progress = [](int) { AbortRequested = true; };
  const MidiSaveResult r = SaveMidiByRecording(path, hooks);
  EXPECT_TRUE(r.Written.empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Settings().RisTimer, 5);
  EXPECT_EQ(Settings().MTTASKMidiEngine, 4);
  // Two intervals mean that the aborted run also set the display timer back.
  EXPECT_EQ(display_.intervals.size(), 2u);
  // The flag is global and would otherwise reach later tests.
  AbortRequested = false;
}

// Playback starts at the start locator, after the first note, and a loop from the third
// locator back to the second plays once: the file begins at the locator and holds the loop
// as it was heard.
TEST_F(RecordedSaveTest, AStartLocatorAndALoopAsPlayed) {
  // Answers locator 1 as the start and leaves the rest to the fake song.
  struct StartAtOne : FakeCurrentSong {
    int StartLocator() override { return 1; }
  } song;
  InterfaceSlot<CurrentSongParams>::Scoped songSlot{CurrentSongParamsSlot, &song};
  SongLocatorJumps jumps;
  InterfaceSlot<LocatorCommands>::Scoped jumpsSlot{LocatorCommandsSlot, &jumps};
  SetEvents({Ev(0, 0xFF, 0x51), Ev(0, 0xC0, 24), Ev(0, 0x90, 60, 100), Ev(480, 0x90, 62, 100),
             Ev(960, 0x90, 64, 100), Ev(1440, 0x90, 65, 100), Ev(1920, 0x90, 67, 100), Ev(2400, 0x80, 67, 0)});
  Song().SongKind = kMidiSong;
  Song().TrackLocators = true;
  Song().LoopStart = 400;
  // The start at 400 also stands in LoopStart and in the current locators; change the three
  // together.
  SongTextData().Params.SongLocator[1].position = 400;
  LocatorState& l = Locators();
  l.Current[1].Position = 400;
  l.Current[2].Position = 900;
  l.Current[3].Position = 1700;
  // At 1700 the third locator sends playback back to the second, at 900.
  l.Current[3].Flag2 = "2";
  const MidiSaveResult r = SaveMidiByRecording(dir_.path() + "/rec.mid", RecordingHooks{});
  ASSERT_EQ(r.Written.size(), 1u);
  // From 400 on come 62 at 480, 64 at 960 and 65 at 1440. The jump from 1700 to 900 repeats 64 and
  // 65, and the second pass runs on to 67 at 1920. The note 60 at 0 lies before the start.
  EXPECT_THAT(NoteNumbers(r.Written[0]), ::testing::ElementsAre(62, 64, 65, 64, 65, 67));
  const std::vector<std::string> lines = FileEventLines(r.Written[0]);
  const auto program = std::find_if(lines.begin(), lines.end(), [](const std::string& e) {
    // C0 18 is program 24 on channel 1, which the song sets at 0, before the locator.
    return e.find(" C018") != std::string::npos;
  });
  ASSERT_NE(program, lines.end());  // the state reached at the locator, at time 0
  EXPECT_THAT(*program, ::testing::HasSubstr(" 0 C018"));
  // 480 - 400, within the fivefold step of one 2 ms tick.
  EXPECT_NEAR(std::stoi(Notes(r.Written[0]).front()), 80, 12);
}

}  // namespace
}  // namespace tb::testing
