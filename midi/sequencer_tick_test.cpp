#include "midi/sequencer_tick.h"

#include <gmock/gmock.h>

#include <functional>

#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tick runs by hand: clock mode 0 is a UI timer that never fires without an event
// loop, so the clock counts as running and the tick's own stop is observable.
class TickTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Settings().MTTASKMidiEngine = 0;
    SongModel& m = Song();
    m.StepMs = 5;
    m.UnitsPerMs = 1;  // 5 song units a tick
    m.BeatLength = 480;
    StartPlaybackTimer();
  }
  void TearDown() override {
    StopPlaybackTimer();
    MidiEngineTest::TearDown();
  }
  int TicksUntilEnd(int limit) {
    for (int i = 1; i <= limit; ++i) {
      SequencerTick();
      if (!PlaybackTimerRunning()) return i;
    }
    return -1;
  }
};

TEST_F(TickTest, SongEndsOneClockPeriodBeforeItsLastEventsAfterSendingThem) {
  Settings().ModalitaNoteOff = 0;
  SetEvents({Ev(10, 0x90, 60, 100), Ev(1000, 0x80, 60, 0), Ev(1000, 0xD0, 50)});
  EXPECT_EQ(TicksUntilEnd(1000), 200);  // 1000 > 995 at the 200th tick
  EXPECT_TRUE(Song().SongEndFlag);
  EXPECT_THAT(Sent(), ElementsAre("0:90 3C 64", "0:90 3C 00", "0:D0 32"));
  EXPECT_FALSE(Channels().Sounding(1, 60));
  EXPECT_EQ(Song().PlayIndex, 3);
}

TEST_F(TickTest, EventsAllAtZeroEndAtOnce) {
  SetEvents({Ev(0, 0x90, 60, 100), Ev(0, 0x80, 60, 0)});
  EXPECT_EQ(TicksUntilEnd(5), 1);
  EXPECT_TRUE(Song().SongEndFlag);
}

TEST_F(TickTest, StepFollowsTempoAndSeekInProgressFreezesTheTick) {
  SongModel& m = Song();
  m.UnitsPerMs = 120.0 * 480 / 60000;
  SetEvents({Ev(100000, 0x90, 60, 1)});
  SequencerTick();
  EXPECT_DOUBLE_EQ(m.SongPosition, 4.8);
  m.SeekInProgress = true;
  SequencerTick();
  EXPECT_DOUBLE_EQ(m.SongPosition, 4.8);
}

TEST_F(TickTest, LoopingSongSeeksBackUntilACrossfadeClearsTheLoop) {
  SongModel& m = Song();
  SetEvents({Ev(10, 0x90, 60, 100), Ev(100, 0x80, 60, 0)});
  m.LoopSong = m.LoopEnabled = true;
  m.LoopStart = 10;
  std::vector<double> seeks;  // where the song went back to
  for (int i = 0; i < 100; ++i) {
    const double before = m.SongPosition;
    SequencerTick();
    if (m.SongPosition < before) seeks.push_back(m.SongPosition);
  }
  EXPECT_FALSE(seeks.empty());
  EXPECT_EQ(seeks[0], 10);
  EXPECT_FALSE(m.SongEndFlag);
  EXPECT_TRUE(PlaybackTimerRunning());
  m.LoopEnabled = false;
  EXPECT_GT(TicksUntilEnd(100), 0);
  EXPECT_TRUE(m.SongEndFlag);
}

TEST_F(TickTest, CrossfadeEndsAtTheLastEventWithoutTheEndFlag) {
  Ui().CrossfadeRunning = true;
  SetEvents({Ev(100, 0x90, 60, 1)});
  EXPECT_EQ(TicksUntilEnd(100), 21);  // 105 > 100
  EXPECT_FALSE(Song().SongEndFlag);
}

TEST_F(TickTest, StopLocatorEndsTheSong) {
  SongModel& m = Song();
  SetEvents({Ev(20000, 0x90, 60, 1)});
  m.StopAtLocator = 3;
  SongTextData().Params.SongLocator[3].position = 9600;
  m.UnitsPerMs = 1;
  EXPECT_EQ(TicksUntilEnd(5000), 1920);  // 9600 > 9595
  EXPECT_TRUE(m.SongEndFlag);
}

TEST_F(TickTest, StopLocatorPastTheLastEventEndsAtTheSongsEnd) {
  SongModel& m = Song();
  SetEvents({Ev(10, 0x90, 60, 100), Ev(100, 0x80, 60, 0)});
  m.StopAtLocator = 1;
  SongTextData().Params.SongLocator[1].position = 50000;
  EXPECT_EQ(TicksUntilEnd(1000), 20);
  EXPECT_TRUE(m.SongEndFlag);
  EXPECT_LE(m.PlayIndex, m.EventCount);
}

TEST_F(TickTest, PlaysNoFurtherThanTheLastDispatchSlot) {
  SongModel& m = Song();
  for (int s = 1; s < kEventSlots; ++s) m.SongEventList[s] = Ev(1, 0xFF, 0x01, 0);
  m.SongEventList[kEventSlots - 1].EventTime = 1000000;
  m.EventCount = kEventSlots - 1;
  SequencerTick();
  EXPECT_EQ(m.PlayIndex, kLastDispatchSlot);
}

TEST_F(TickTest, BeatTimesCarryTheirFraction) {
  SongModel& m = Song();
  SetEvents({Ev(100000, 0x90, 60, 1)});
  m.BeatLength = 437.5;
  m.StepMs = 1;
  std::vector<int32_t> beats;
  for (int i = 0; i < 2200 && beats.size() < 6; ++i) {
    const int32_t before = m.NextBeatTime;
    SequencerTick();
    if (m.NextBeatTime != before) beats.push_back(m.NextBeatTime);
  }
  EXPECT_THAT(beats, ElementsAre(437, 874, 1312, 1749, 2187, 2624));
  // An eighth-note beat unit halves the beat.
  m.reset();
  m.StepMs = 5;
  m.UnitsPerMs = 1;
  m.BeatLength = 480;
  m.BeatUnit = 0.5;
  SetEvents({Ev(100000, 0x90, 60, 1)});
  SequencerTick();
  EXPECT_EQ(m.NextBeatTime, 240);
}

TEST_F(TickTest, MetronomeClicksAccentTheBarAndMetrShiftComesEarly) {
  SongModel& m = Song();
  SetEvents({Ev(100000, 0x90, 60, 1)});
  m.MetronomeOn = true;
  m.BeatsPerBar = 2;
  Settings().MetrShift = 20;
  Settings().DeviceMetronomo = 1;
  // 480 + 20 shift: the second beat comes at position 460 (tick 92).
  for (int i = 0; i < 92; ++i) SequencerTick();
  EXPECT_EQ(m.BeatInBar, 2);
  for (int i = 0; i < 96; ++i) SequencerTick();
  EXPECT_THAT(Sent(), ElementsAre("1:99 22 6E", "1:99 22 00", "1:99 21 6E", "1:99 21 00",
                                  "1:99 22 6E", "1:99 22 00"));
  EXPECT_EQ(m.BarCount, 1);
}

TEST_F(TickTest, TheStylePatternRestartsWithinTheTickThatReachesTheBarLine) {
  SongModel& m = Song();
  SetEvents({Ev(100000, 0x90, 60, 1)});
  m.BeatsPerBar = 2;
  fakes_.styleBarLines.midiSync = true;
  SequencerTick();
  EXPECT_THAT(fakes_.styleBarLines.Calls(), ElementsAre("restart"));  // the first beat
  int ticks = 1;
  while (m.BarCount == 0 && ticks < 1000) {
    EXPECT_THAT(fakes_.styleBarLines.Calls(), ElementsAre("restart"));
    SequencerTick();
    ++ticks;
  }
  // Called in the tick itself, not queued for later.
  EXPECT_THAT(fakes_.styleBarLines.Calls(), ElementsAre("restart", "wait off", "bar"));
}

TEST_F(TickTest, CountInClicksStopAtTheSecondBarUnlessTheButtonIsOn) {
  SongModel& m = Song();
  SetEvents({Ev(100000, 0x90, 60, 1)});
  m.MetronomeOn = true;
  m.BeatsPerBar = 2;
  Ui().CountInBars = 1;
  for (int i = 0; i < 2 * 96 + 1; ++i) SequencerTick();  // beats at 0, 480, 960
  EXPECT_FALSE(m.MetronomeOn);
  EXPECT_EQ(Sent().size(), 4u);  // two clicks of the first bar, none at the second bar
}

TEST_F(TickTest, LocatorJumpWaitsForTheBarStartAndGivesNoClick) {
  SongModel& m = Song();
  SetEvents({Ev(100000, 0x90, 60, 1)});
  m.MetronomeOn = true;
  m.BeatsPerBar = 2;
  SequencerTick();  // beat 1 at 0
  m.LocatorJumpPending = true;
  m.LocatorJumpTarget = 4;
  for (int i = 0; i < 96; ++i) SequencerTick();  // beat 2
  EXPECT_TRUE(transport.gotos.empty());
  const size_t clicks = Sent().size();
  for (int i = 0; i < 96 && transport.gotos.empty(); ++i) SequencerTick();  // the bar start
  EXPECT_THAT(transport.gotos, ElementsAre(4));
  EXPECT_EQ(m.SongPosition, 960);
  EXPECT_FALSE(m.LocatorJumpPending);
  EXPECT_EQ(Sent().size(), clicks);
}

TEST_F(TickTest, VisualMetronomeMarksBeats) {
  SongModel& m = Song();
  SetEvents({Ev(100000, 0x90, 60, 1)});
  m.VisualMetronomeOn = true;
  SequencerTick();
  EXPECT_TRUE(m.BeatMarks[1]);
  EXPECT_THAT(Sent(), IsEmpty());  // the metronome itself is off
}

// Between ticks the clock sends what falls due: 5 song units a tick here, so a fraction f of
// the period reaches SongPosition + 5 f.
TEST_F(TickTest, EventsDueBetweenTicksGoOutOnceAndTheTickSendsTheRest) {
  SetEvents({Ev(1, 0x90, 60, 1), Ev(2, 0x90, 61, 1), Ev(3, 0x90, 62, 1), Ev(4, 0x90, 63, 1),
             Ev(7, 0x90, 64, 1), Ev(1000, 0x90, 65, 1)});
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0), 0.2);  // the event at 1 falls due at 1/5
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0.5), 0.6);  // up to 2.5: the events at 1 and 2
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0.5), 0.6);  // nothing twice
  EXPECT_THAT(Sent(), ElementsAre("0:90 3C 01", "0:90 3D 01"));
  SequencerTick();  // the tick sends the rest before its position, 5
  EXPECT_THAT(Sent(), ElementsAre("0:90 3C 01", "0:90 3D 01", "0:90 3E 01", "0:90 3F 01"));
  EXPECT_DOUBLE_EQ(Song().SongPosition, 5);
  // The whole period reaches the next tick's position and no further: 7 < 10, 1000 is not due.
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(1), 1);
  EXPECT_EQ(Song().PlayIndex, 5);
  SequencerTick();
  EXPECT_EQ(Sent().size(), 5u);
}

TEST_F(TickTest, NothingGoesOutEarlyWhenTheNextTickWouldNotSendIt) {
  struct Case {
    const char* what;
    int32_t lastTime;
    std::function<void()> set;
  };
  SongModel& m = Song();
  const std::vector<Case> cases = {
      {"seek", 1000, [&] { m.SeekInProgress = true; }},
      {"clock stopped", 1000, [] { StopPlaybackTimer(); }},
      {"song does not move", 1000, [&] { m.StepMs = 0; }},
      {"song ends", 8, [] {}},  // 5 > 8 - 5
      {"song loops", 8, [&] { m.LoopSong = m.LoopEnabled = true; }},
      {"crossfade ends", 4, [] { Ui().CrossfadeRunning = true; }},
      {"stop locator", 1000,
       [&] {
         m.StopAtLocator = 2;
         SongTextData().Params.SongLocator[2].position = 7;
       }},
  };
  for (const Case& c : cases) {
    m.reset();
    m.StepMs = 5;
    m.UnitsPerMs = 1;
    Ui().CrossfadeRunning = false;
    SongTextData().reset();
    StartPlaybackTimer();
    SetEvents({Ev(1, 0x90, 60, 1), Ev(c.lastTime, 0x80, 60, 0)});
    c.set();
    EXPECT_DOUBLE_EQ(DispatchEventsDueBy(1), 1) << c.what;
    EXPECT_EQ(m.PlayIndex, 0) << c.what;
    EXPECT_THAT(Sent(), IsEmpty()) << c.what;
    m.SeekInProgress = false;
  }
}

// The video export's speed and a silent recording's multiply the advance; a tempo event sent
// between ticks moves the reach of the events after it.
TEST_F(TickTest, EarlyReachFollowsSpeedAndTempo) {
  Ui().VideoCaptureSpeed = 3;
  SongModel& m = Song();
  SetEvents({Ev(6, 0x90, 60, 1), Ev(12, 0x90, 61, 1), Ev(1000, 0x90, 62, 1)});
  RunFlags().VideoCaptureRunning = true;
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0.5), 0.8);  // 7.5 of 15: the event at 6; 12 at 12/15
  RunFlags().VideoCaptureRunning = false;
  RunFlags().SilentRecording = true;
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0.4), 0.48);  // 10 of 25: 12 falls due at 12/25
  RunFlags().SilentRecording = false;
  EXPECT_EQ(m.PlayIndex, 1);

  // 240 BPM at 480 ticks a quarter: 1.92 units a ms. The tempo event at 1 goes out at its
  // own moment, 1 ms into the period, and the events after it keep the new pace: 6 falls due
  // 5 / 9.6 of a period later. The tick plays 1 ms at the old pace and the other 4 at the
  // new one.
  m.reset();
  m.StepMs = 5;
  m.UnitsPerMs = 1;
  m.TempoBpm[0] = 240;
  SetEvents({Ev(1, 0xFF, 0x51, 0), Ev(6, 0x90, 60, 1), Ev(9, 0x90, 61, 1), Ev(1000, 0x90, 62, 1)});
  Clear();
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0.7), 0.2 + 5 / 9.6);
  EXPECT_EQ(m.TempoIndex, 1);
  EXPECT_DOUBLE_EQ(m.SongPosition, 1);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(0.75), 1);  // 9 lies past the next tick
  EXPECT_THAT(Sent(), ElementsAre("0:90 3C 01"));
  SequencerTick();
  EXPECT_DOUBLE_EQ(m.SongPosition, 1 + 4 * 1.92);
  EXPECT_EQ(m.PeriodDone, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:90 3C 01"));
}

// Each message of a period carries its moment on the clock's timeline, through a tempo
// change between ticks; the tick stamps what it sends itself, and a message without a
// timeline is due when sent.
TEST_F(TickTest, MessagesCarryTheirMomentOnTheTimeline) {
  Settings().SoundFonts = true;
  DeriveRoutingSettings();
  SongModel& m = Song();
  m.TempoBpm[0] = 250;  // 2 units a ms at 480 a quarter
  SetEvents({Ev(1, 0x90, 60, 1), Ev(2, 0xFF, 0x51, 0), Ev(4, 0x90, 61, 1), Ev(4, 0x90, 62, 1),
             Ev(9, 0x90, 63, 1), Ev(100000, 0x90, 64, 1)});
  const TickTimeline period{1000000000, 5e6};
  EXPECT_DOUBLE_EQ(DispatchEventsDueBy(1, period), 1);  // 9 lies past this period at 10 a period
  SequencerTick(period);
  EXPECT_DOUBLE_EQ(m.SongPosition, 8);
  SequencerTick({period.startNs + 5000000, 5e6});  // 9 is due 0.1 into the next period
  SequencerTick();
  EXPECT_THAT(synth->Dues(), ElementsAre(1001000000, 1003000000, 1003000000, 1005500000));
  EXPECT_THAT(Sent(), ElementsAre("S3:90 3C 01", "S3:90 3D 01", "S3:90 3E 01", "S3:90 3F 01"));
}

// What the synth holds for later buffers is dropped by a seek and by a stop.
TEST_F(TickTest, SeekAndStopDropWhatTheSynthHolds) {
  SetEvents({Ev(10, 0x90, 60, 100), Ev(1000, 0x80, 60, 0)});
  SeekSong(500, true, false);
  EXPECT_EQ(synth->drops.load(), 1);
  EXPECT_EQ(Song().PeriodDone, 0);
  ResetPlayer();
  EXPECT_EQ(synth->drops.load(), 2);
}

TEST_F(TickTest, TempoChangesTakeEffectAtTheirOwnTime) {
  // Three changes inside one tick: 120, 240 and 60 BPM at 1000 ticks a quarter are 2, 4 and
  // 1 units a ms.
  SongModel& m = Song();
  m.Ppqn = 1000;
  m.UnitsPerMs = 2;
  m.TempoBpm[0] = 240;
  m.TempoBpm[1] = 60;
  m.TempoBpm[2] = 240;
  SetEvents({Ev(2, 0xFF, 0x51, 0), Ev(6, 0xFF, 0x51, 0), Ev(8, 0xFF, 0x51, 0),
             Ev(100000, 0x90, 60, 1)});
  SequencerTick();  // 1 ms at 2, 1 ms at 4, 2 ms at 1, 1 ms at 4
  EXPECT_DOUBLE_EQ(m.SongPosition, 12);
  EXPECT_EQ(m.TempoIndex, 3);
  EXPECT_DOUBLE_EQ(m.UnitsPerMs, 4);
  SequencerTick();
  EXPECT_DOUBLE_EQ(m.SongPosition, 32);
}

}  // namespace
}  // namespace tb::testing
