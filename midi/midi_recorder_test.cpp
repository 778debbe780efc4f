/*
 * Runs the real recorder behind the engine's router and compares what ends up in the file. A test
 * starts a recording, moves the song with At, sends messages through SendMidiShort or calls the
 * recorder directly, then finishes; Csv turns the saved file into text with the midicsv tool,
 * which has to be installed for those checks. The recorder's state outlives a single test, so the
 * fixture resets it and ends a recording that is still on.
 */
#include "midi/midi_recorder.h"


#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "midi/midi_test_fakes.h"
#include "settings/program_settings.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

class RecorderTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    // StartMidiRecording leaves RecordPlayStarted as it is, so without this a value set by an
    // earlier test would carry over.
    MidiRecorderState() = RecorderState{};
    MidiRecorderSlot.Set(&MidiFileRecorder());
    UsePorts();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early with the recording still on; it is dropped here before
    // the base class removes the port backend.
    if (RunFlags().MidiRecordingOn) FinishMidiRecording(false);
    MidiEngineTest::TearDown();
  }
  void At(double position) {
    std::lock_guard lock(EngineMutex());
    Song().SongPosition = position;
  }
  // The file's events as midicsv prints them, without the header and track frame.
  std::vector<std::string> Csv() const {
    std::vector<std::string> lines;
    // Error output is merged in, so a complaint from midicsv shows up in the compared lines.
    FILE* p = ::popen(("midicsv '" + path_ + "' 2>&1").c_str(), "r");
    if (!p) return lines;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
      std::string line(buf);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (line.find("Header") != std::string::npos || line.find("_track") != std::string::npos ||
          line.find("End_of_file") != std::string::npos)
        continue;
      lines.push_back(line);
    }
    ::pclose(p);
    return lines;
  }
  tb::testing::TempFolder dir_{"tb_recorder"};
  // Built from dir_, so it has to stay declared after it: members are initialised in declaration
  // order.
  std::string path_ = dir_.Path("my_recording.mid");
};

TEST_F(RecorderTest, ThePreviousRecordingStaysUntilAKeptOneReplacesIt) {
  const auto previous = [this] { return tb::testing::ReadBytes(path_); };
  { std::ofstream(path_) << "old"; }
  StartMidiRecording(path_);
  EXPECT_TRUE(RunFlags().MidiRecordingOn);
  EXPECT_EQ(previous(), "old");
  // The track holds only the opening time signature, and saving needs more than one event.
  EXPECT_FALSE(FinishMidiRecording(true));  // nothing recorded
  EXPECT_FALSE(RunFlags().MidiRecordingOn);
  EXPECT_EQ(previous(), "old");

  StartMidiRecording(path_);
  At(10);
  SendMidiShort(0x90, 60, 90, false);
  EXPECT_FALSE(FinishMidiRecording(false));  // dropped
  EXPECT_EQ(previous(), "old");

  StartMidiRecording(path_);
  At(10);
  SendMidiShort(0x90, 60, 90, false);
  EXPECT_TRUE(FinishMidiRecording(true));
  EXPECT_EQ(previous().substr(0, 4), "MThd");
}

TEST_F(RecorderTest, FileHoldsWhatWasPlayed) {
  Song().Ppqn = 96;
  Song().BeatsPerBar = 6;
  Song().BeatDenominator = 8;
  // 100 x 1.2 is 120 beats a minute, written as 60000000 / 120 = 500000 microseconds per quarter.
  Song().SongBpm = 100;
  Song().TempoRatio = 1.2;
  Settings().BaseMidiVol = 75;
  StartMidiRecording(path_);
  At(0);
  SendMidiShort(0xC0, 5, 0, false);
  RecordTempo();
  // The position is floored to 96, and 96 ticks at 96 per quarter become 480 ticks in the file.
  At(96.7);  // a quarter of the song
  SendMidiShort(0x90, 60, 100, false);
  SendMidiShort(0xB1, 7, 96, false);  // 128 at the song's value: 127
  SendMidiShort(0xB1, 7, 75, false);
  SendMidiShort(0x90, 61, 100, true);  // direct: not recorded
  At(192);
  SendMidiShort(0x80, 60, 0, false);
  RecordMidiEvent(0xFF, 5, 0, "", "la", 0, false);
  Song().BeatsPerBar = 3;
  Song().BeatDenominator = 4;
  RecordTimeSignature();
  SendSysExBytes(std::string("\xF0\x7E\x7F\x09\x01\xF7", 6));
  ASSERT_TRUE(FinishMidiRecording(true));
  EXPECT_EQ(Csv(), (std::vector<std::string>{
                       "1, 0, Time_signature, 6, 3, 24, 8",
                       "1, 0, Program_c, 0, 5",
                       "1, 0, Tempo, 500000",
                       "1, 480, Note_on_c, 0, 60, 100",
                       "1, 480, Control_c, 1, 7, 127",
                       "1, 480, Control_c, 1, 7, 100",
                       "1, 960, Note_off_c, 0, 60, 0",
                       "1, 960, Lyric_t, \"la\"",
                       "1, 960, Time_signature, 3, 2, 24, 8",
                       "1, 960, System_exclusive, 5, 126, 127, 9, 1, 247",
                   }));
}

TEST_F(RecorderTest, FractionalTicksAreCarried) {
  Song().Ppqn = 1000;
  StartMidiRecording(path_);
  // Each step is worth 480 / 1000 = 0.48 file ticks. The carry goes 0.48, 0.96, 1.44; the third
  // event takes the whole tick, so it is written at 1 and 0.44 is left.
  for (int i = 1; i <= 3; ++i) {
    At(i);
    SendMidiShort(0xB0, 10, static_cast<uint8_t>(i), false);
  }
  EXPECT_NEAR(MidiRecorderState().RecordTickCarry, 0.44, 1e-9);
  Settings().BaseMidiVol = 100;
  SendMidiShort(0xB0, 7, 90, false);  // unchanged at 100 %
  ASSERT_TRUE(FinishMidiRecording(true));
  const auto csv = Csv();
  ASSERT_EQ(csv.size(), 5u);
  EXPECT_EQ(csv[1], "1, 0, Control_c, 0, 10, 1");
  EXPECT_EQ(csv[2], "1, 0, Control_c, 0, 10, 2");
  EXPECT_EQ(csv[3], "1, 1, Control_c, 0, 10, 3");
  EXPECT_EQ(csv[4], "1, 1, Control_c, 0, 7, 90");
}

// A jump while playing: the chase is written at the time of the last event before it, and
// the recording runs on from there without a gap for the skipped stretch.
TEST_F(RecorderTest, JumpsKeepTheRecordedTimeRunning) {
  StartMidiRecording(path_);
  At(100);  // before play: no seek target counts
  SetRecordSeekTarget(5000);
  // Time is still counted from the last position, 0, so this lands on 100; the event also uses up
  // the pending target.
  SendMidiShort(0x90, 60, 90, false);
  MidiRecorderState().RecordPlayStarted = true;
  At(480);
  SendMidiShort(0x80, 60, 0, false);
  SetRecordSeekTarget(9600);
  Song().SeekInProgress = true;
  At(9600);
  // Both chase events get a delta of 0 and leave the last position and the target alone, so they
  // stay at 480.
  SendMidiShort(0xC0, 7, 0, false);
  SendMidiShort(0xB0, 91, 40, false);
  Song().SeekInProgress = false;
  // Measured from the target 9600 this is 240 ticks on: 480 + 240 = 720.
  At(9840);
  SendMidiShort(0x90, 62, 90, false);
  // Back to the start of the song.
  SetRecordSeekTarget(0);
  // 0 counts as a target because the pending flag is set. Measured from the last position, 9840,
  // the delta would be negative, be clamped to 0 and put the note at 720 instead of 840.
  At(120);
  SendMidiShort(0x90, 64, 90, false);
  ASSERT_TRUE(FinishMidiRecording(true));
  EXPECT_EQ(Csv(), (std::vector<std::string>{
                       "1, 0, Time_signature, 4, 2, 24, 8",
                       "1, 100, Note_on_c, 0, 60, 90",
                       "1, 480, Note_off_c, 0, 60, 0",
                       "1, 480, Program_c, 0, 7",
                       "1, 480, Control_c, 0, 91, 40",
                       "1, 720, Note_on_c, 0, 62, 90",
                       "1, 840, Note_on_c, 0, 64, 90",
                   }));
}

TEST_F(RecorderTest, AbortDeletesTheFileAndStopsRecording) {
  StartMidiRecording(path_);
  At(10);
  SendMidiShort(0x90, 60, 90, false);
  EXPECT_FALSE(FinishMidiRecording(false));
  EXPECT_FALSE(fs::exists(path_));
  SendMidiShort(0x90, 61, 90, false);  // no longer recorded
  // The count still shows the dropped recording, its time signature and first note; a third event
  // would mean the late note got in.
  EXPECT_EQ(MIDIFileRec().TrackEventCount(), 2);
  // A second finish brings nothing back.
  EXPECT_FALSE(FinishMidiRecording(true));
  EXPECT_FALSE(fs::exists(path_));

  // Without a tempo nothing is written, and nothing divides by it.
  StartMidiRecording(path_);
  Song().SongBpm = 0;
  RecordTempo();
  EXPECT_EQ(MIDIFileRec().TrackEventCount(), 1);
}

// The clock thread's tick and the interface thread record at once.
TEST_F(RecorderTest, TwoThreadsRecordWithoutLosingEvents) {
  StartMidiRecording(path_);
  std::thread tick([] {
    for (int i = 0; i < 300; ++i) {
      // One lock covers the step and the send, so no other event falls between them. The recorder
      // locks again inside, which needs a mutex the same thread can take twice.
      std::lock_guard lock(EngineMutex());
      Song().SongPosition += 1;
      SendMidiShort(0x90, static_cast<uint8_t>(i % 128), 64, false);
    }
  });
  for (int i = 0; i < 300; ++i) RecordMidiEvent(0xFF, 5, 0, "", "x", 0, false);
  tick.join();
  EXPECT_EQ(MIDIFileRec().TrackEventCount(), 601);
  ASSERT_TRUE(FinishMidiRecording(true));
  EXPECT_EQ(Csv().size(), 601u);
}

}  // namespace
}  // namespace tb::testing
