/*
 * Drives the three ways to move within a song against recorded MIDI output: a seek that sends the
 * collected state once, a chase that sends what it passes, and a jump that sends nothing. The
 * tests set up the shared song, channel and settings state, make one or more moves, then compare
 * the sent messages with the song's counters. They also cover what follows a move: beat and bar
 * counting, the second track, the video and the karaoke lines. Results depend on the order of
 * calls, since a later move may continue from the play index an earlier one left.
 */
#include "midi/seek_chase.h"

#include "midi/midi_test_fakes.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

// Slots count from 1 and the play index is the last slot passed, so 0 means that nothing has been
// passed yet.
class SeekTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Settings().ModalitaNoteOff = 0;
    SongModel& m = Song();
    m.TempoBpm[0] = 120;
    // Units per millisecond are bpm x quarter / 60000: entry 0 gives 120 x 480 / 60000 = 0.96 and
    // entry 1 gives 0.72. The tempo index names the entry the next tempo event will take, so it is
    // 2 once both have been passed.
    m.TempoQuarter[0] = 480;
    m.TempoBpm[1] = 90;
    m.TempoQuarter[1] = 480;
    // No program on the channels the song does not set, so only the song's state goes out.
    for (int k = 1; k <= 16; ++k) Channels().ChannelState[k].ChannelProgram = 254;
    // Times must ascend, as a move walks the slots in order and stops at the first event not yet
    // reached. The last event at 1000 keeps seeks to 500 inside the song.
    SetEvents({
        Ev(0, 0xFF, 0x51),      // 1: tempo entry 0
        Ev(0, 0xC0, 5),         // 2
        Ev(10, 0xB0, 7, 100),   // 3
        Ev(20, 0x90, 60, 90),   // 4
        Ev(30, 0xB0, 12, 40),   // 5: a controller the chase does not collect
        Ev(100, 0xB0, 7, 64),   // 6
        Ev(200, 0xE0, 0x11, 0x50),  // 7
        Ev(300, 0xFF, 0x51),    // 8: tempo entry 1
        Ev(400, 0xB1, 10, 20),  // 9
        Ev(1000, 0x90, 62, 90), // 10
    });
  }
  // Picks messages by the low digit of the status byte, the fourth character: "0:B1 0A 14" has '1'
  // there and belongs to channel 2. System exclusive messages start "0:F0" and so would be listed
  // under channel 1.
  std::vector<std::string> SentOn(int channel) const {
    std::vector<std::string> out;
    // Room for one hex digit and the terminator, enough for channels 1 to 16 (0 to F).
    char nibble[2];
    std::snprintf(nibble, sizeof nibble, "%X", channel - 1);
    for (const auto& s : Sent())
      if (s.size() > 3 && s[3] == nibble[0]) out.push_back(s);
    return out;
  }
};

TEST_F(SeekTest, SeekSendsChasedStateOnceAfterTheRun) {
  SeekSong(500, true, false);
  // Program first, the last volume scaled by fader 75 % and master 100 %, then the bend;
  // the uncollected controller stays quiet and no note sounds.
  EXPECT_EQ(SentOn(1), (std::vector<std::string>{"0:C0 05", "0:B0 07 30", "0:E0 11 50"}));
  EXPECT_EQ(SentOn(2), (std::vector<std::string>{"0:B1 0A 14"}));
  EXPECT_TRUE(SentOn(3).empty());
  const SongModel& m = Song();
  // Slot 9 at 400 is the last event before 500; slot 10 at 1000 stays ahead.
  EXPECT_EQ(m.PlayIndex, 9);
  EXPECT_EQ(m.SongPosition, 500);
  EXPECT_EQ(m.TempoIndex, 2);
  EXPECT_EQ(m.SongBpm, 90);
  EXPECT_DOUBLE_EQ(m.UnitsPerMs, 90.0 * 480 / 60000);
  // The sequencer tick returns at once while this flag is set, so a move that left it on would
  // keep the song from advancing.
  EXPECT_FALSE(m.SeekInProgress);
  EXPECT_EQ(Channels().ChannelState[1].ChannelVolume, 64);
  EXPECT_EQ(Channels().ChannelState[1].ChannelProgram, 5);
}

TEST_F(SeekTest, MasterVolumeScalesAndClampsTheChasedVolume) {
  Channels().ChannelState[1].ChannelVolumePercent = 100;
  Song().MasterMidiVolume = 250;
  SeekSong(500, true, false);
  // 64 x 100 % x 250 % = 160, above the 7-bit limit, so 127 goes out. Index 1 is the volume, as
  // the program comes first.
  EXPECT_EQ(SentOn(1)[1], "0:B0 07 7F");
}

TEST_F(SeekTest, NegativePositionSeeksToStart) {
  Song().SongPosition = 700;
  Song().PlayIndex = 9;
  SeekSong(-5, true, false);
  EXPECT_EQ(Song().SongPosition, 0);
  // The events at time 0 are not passed either: an event must lie before the target position, not
  // on it.
  EXPECT_EQ(Song().PlayIndex, 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SeekTest, ForwardSeekContinuesUnlessFromStart) {
  // Not quiet: the uncollected controller goes out as it is passed.
  const std::vector<std::string> fromZero{"0:B0 0C 28", "0:C0 05", "0:B0 07 4B"};
  SeekSong(50, false, false);
  EXPECT_EQ(SentOn(1), fromZero);
  Clear();
  SeekSong(60, false, false);  // continues after slot 5: nothing passed again
  // The program is sent again because the channel still holds 5, while the volume stays out
  // because this run met no volume event.
  EXPECT_EQ(SentOn(1), (std::vector<std::string>{"0:C0 05"}));
  Clear();
  SeekSong(70, false, true);  // from the start: everything again
  EXPECT_EQ(SentOn(1), fromZero);
  Clear();
  SeekSong(25, false, false);  // before the event at the play index: restarts
  // Slot 5 lies at 30, after the target of 25, so the walk starts over and ends on the note at 20.
  EXPECT_EQ(Song().PlayIndex, 4);
  EXPECT_EQ(SentOn(1), (std::vector<std::string>{"0:C0 05", "0:B0 07 4B"}));
}

TEST_F(SeekTest, LocksKeepTheirChannelValues) {
  Channels().ChannelState[1].ProgramLock = true;
  Channels().ChannelState[1].ChannelProgram = 9;
  Channels().ChannelState[2].PanLock = true;
  SeekSong(500, true, false);
  // The song's program 5 is dropped and the locked 9 goes out in its place.
  EXPECT_EQ(SentOn(1)[0], "0:C0 09");
  EXPECT_TRUE(SentOn(2).empty());
  EXPECT_EQ(Channels().ChannelState[2].ChannelPan, 64);
}

TEST_F(SeekTest, RemappedProgramSendsItsBankDuringTheRun) {
  sounds.remapFrom = 5;
  sounds.remapTo = 7;
  sounds.remapBank = 3;
  SeekSong(500, true, false);
  const auto sent = SentOn(1);
  ASSERT_GE(sent.size(), 2u);
  // The bank select has to precede the program change, which picks its sound from the bank
  // selected at that moment.
  EXPECT_EQ(sent[0], "0:B0 00 03");
  EXPECT_EQ(sent[1], "0:C0 07");
  EXPECT_TRUE(Channels().ChannelState[1].ProgramRemapped);
}

TEST_F(SeekTest, SysExGoesOutAndSetsTheSecondDrumChannel) {
  const std::string drum11("\xF0\x41\x10\x42\x12\x40\x1A\x15\x02\x0F\xF7", 11);
  const std::string gmReset("\xF0\x7E\x7F\x09\x01\xF7", 6);
  SetEvents({Ev(0, 0xF0, 0, 0, drum11), Ev(10, 0xF0, 0, 0, gmReset), Ev(900, 0x90, 60, 1)});
  // Holds back the second message, the General MIDI reset, so just the first one is expected in
  // the output.
  Settings().ignorereset = true;
  SeekSong(500, true, false);
  EXPECT_EQ(Song().SecondDrumChannel, 11);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:F0 41 10 42 12 40 1A 15 02 0F F7"}));
}

TEST_F(SeekTest, ChaseSendsEveryPassedEvent) {
  ChaseToTime(250);
  // Messages keep the song's order and both volumes go out, 100 x 75 % = 75 (4B) and then 64 x 75
  // % = 48 (30), where a seek would send just the last.
  EXPECT_EQ(SentOn(1), (std::vector<std::string>{"0:C0 05", "0:B0 07 4B", "0:B0 0C 28",
                                                 "0:B0 07 30", "0:E0 11 50"}));
  EXPECT_EQ(Song().PlayIndex, 7);
  EXPECT_EQ(Song().SongPosition, 250);
  EXPECT_FALSE(Song().SeekInProgress);
}

TEST_F(SeekTest, ChasePastTheLastEventResetsThePlayer) {
  Song().SongPosition = 300;
  TransportFlags().Stopped = false;
  Settings().MTTASKMidiEngine = 0;  // a window timer: no tick runs without the event loop
  StartPlaybackTimer();
  ChaseToTime(5000);
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_TRUE(TransportFlags().Stopped);
  EXPECT_EQ(Song().SongPosition, 0);
  EXPECT_EQ(Song().PlayIndex, 0);
  EXPECT_FALSE(Song().SeekInProgress);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SeekTest, JumpSendsNothingButFollowsTempoAndBars) {
  // The jump counts from the first event whatever the play index was; continuing from slot 9 would
  // miss both tempo events and the first beat.
  Song().PlayIndex = 9;
  JumpToTime(2000);  // past the last event: a beat at each event after the beat time
  EXPECT_TRUE(Sent().empty());
  const SongModel& m = Song();
  EXPECT_EQ(m.PlayIndex, 10);
  EXPECT_EQ(m.SongPosition, 2000);
  EXPECT_EQ(m.TempoIndex, 2);
  EXPECT_EQ(m.SongBpm, 90);
  // Events at 10 and 1000 pass the beat times 0 and 480.
  EXPECT_EQ(m.BeatInBar, 2);
  EXPECT_EQ(m.NextBeatTime, 960);
  EXPECT_FALSE(m.SeekInProgress);
}

TEST_F(SeekTest, EventOnTheBeatTimeCountsInSeekNotInChase) {
  SetEvents({Ev(0, 0x90, 60, 0), Ev(480, 0x90, 61, 0), Ev(2000, 0x90, 62, 0)});
  // The event at 0 meets beat time 0 and the one at 480 meets 480, giving two beats. The chase
  // below needs an event strictly after the beat time, so the event at 480 counts for beat time 0
  // and is the only one.
  SeekSong(600, true, true);
  EXPECT_EQ(Song().BeatInBar, 2);
  EXPECT_EQ(Song().NextBeatTime, 960);
  JumpToTime(0);
  ChaseToTime(600);
  EXPECT_EQ(Song().BeatInBar, 1);
  EXPECT_EQ(Song().NextBeatTime, 480);
}

TEST_F(SeekTest, BarCounterWrapsAfterBeatsPerBar) {
  std::vector<SongEvent> beats;
  for (int i = 0; i < 6; ++i) beats.push_back(Ev(i * 480, 0x90, 60, 0));
  beats.push_back(Ev(9000, 0x90, 60, 0));
  SetEvents(beats);
  // Six beats lie before 3000: four fill the first bar, the fifth starts the next and raises the
  // bar count, the sixth is beat 2.
  SeekSong(3000, true, true);
  EXPECT_EQ(Song().BarCount, 1);
  EXPECT_EQ(Song().BeatInBar, 2);
}

TEST_F(SeekTest, SecondTrackAndVideoFollowInMilliseconds) {
  SetEvents({Ev(5000, 0x90, 60, 1)});
  audioSide.secondTrack = songFacts.linkedVideo = true;
  std::vector<int32_t> videoSeeks;
  QObject video;
  QObject::connect(&midi::Events(), &midi::MidiEvents::VideoSeekRequested, &video,
                   [&](int32_t ms) { videoSeeks.push_back(ms); });
  Settings().hvidsync = false;
  Song().UnitsPerMs = 2.0;
  // 1001 / 2.0 = 500.5 ms, which rounds up to 501. The video gets no request here because its sync
  // setting is off.
  SeekSong(1001, true, false);
  Settings().hvidsync = true;
  JumpToTime(300);
  EXPECT_EQ(audioSide.trackSeeks, (std::vector<int32_t>{501, 150}));
  EXPECT_EQ(videoSeeks, (std::vector<int32_t>{150}));
}

// The second track, the video and the displays follow a seek once the engine mutex is free,
// also when the tick's loop seeks while it holds it.
TEST_F(SeekTest, NeighboursFollowASeekWithTheEngineMutexFree) {
  struct CheckingAudio : FakeAudioSide {
    void SeekSecondTrack(int32_t ms) override {
      FakeAudioSide::SeekSecondTrack(ms);
      free.push_back(EngineMutexFree());
    }
    std::vector<bool> free;
  } audio;
  audio.secondTrack = songFacts.linkedVideo = true;
  Settings().hvidsync = true;
  AudioPlayerSideSlot.Set(&audio);
  std::vector<bool> free;  // the video's and the displays'
  QObject displays;
  QObject::connect(&midi::Events(), &midi::MidiEvents::VideoSeekRequested, &displays,
                   [&](int32_t) { free.push_back(EngineMutexFree()); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::DisplayCountersClearRequested, &displays,
                   [&] { free.push_back(EngineMutexFree()); });
  SeekSong(500, true, false);
  ChaseToTime(600);
  JumpToTime(100);
  EXPECT_EQ(free.size(), 6u);
  {
    // Must be declared before the lock: locals are destroyed in reverse order, so the mutex is
    // released first and the held events go out after it.
    midi::HeldEvents held;  // as the tick holds its pass's events
    std::lock_guard lock(EngineMutex());
    SeekSong(200, true, false);
    EXPECT_EQ(free.size(), 6u) << "held while the caller's pass runs";
  }
  // Three free-standing seeks and the held one make four track seeks; the video and the displays
  // add two entries for each, eight in all.
  EXPECT_EQ(audio.free, std::vector<bool>(4, true));
  EXPECT_EQ(free, std::vector<bool>(8, true));
}

TEST_F(SeekTest, SeekRefillsTheKaraokeScreenLines) {
  KaraokeLyrics& k = Lyrics();
  for (int i = 0; i < 4; ++i) k.SlotSungText[i] = "sung";
  *k.LineRef(0) = "one";
  *k.LineRef(1) = "two";
  *k.LineRef(2) = "three";
  // Only slots 0 to 2 are refilled from the lyric lines. The fourth keeps its text, yet its sung
  // part is cleared and it is redrawn like the others.
  k.SlotLineText[3] = "kept";
  k.CurrentLine = 7;
  SeekSong(500, true, false);
  EXPECT_EQ(k.CurrentLine, 0);
  EXPECT_EQ(k.SlotLineText[0], "one");
  EXPECT_EQ(k.SlotLineText[2], "three");
  EXPECT_EQ(k.SlotLineText[3], "kept");
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(k.SlotRedraw[i]);
    EXPECT_TRUE(k.SlotSungText[i].empty());
  }
  EXPECT_TRUE(Chase().KaraokeFullRedraw);
}

}  // namespace
}  // namespace tb::testing
