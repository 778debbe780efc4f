/*
 * Drives the event check with hand-made clocks, so no playback runs, and reads the result from the
 * messages that reached the fake ports. Progress lives in the shared SongEvents() state, so
 * successive ticks within a test depend on each other until Events() loads a new list.
 */
#include "editor/song_events_fire.h"

#include <gmock/gmock.h>

#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each event is a program change whose program is its 1-based place, so what went out names
// the events that fired.
class FireTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
  }
  void Events(const std::vector<int32_t>& times) {
    // The reset also puts the last fired number back to its start. Without it a second list in the
    // same test would seem to have been played already.
    SongEvents().reset();
    for (size_t i = 0; i < times.size(); ++i) {
      TimedSongEvent e;
      e.Time = times[i], e.Kind = 1, e.P1 = 0xC0, e.P2 = uint8_t(i + 1);
      SongEvents().List.push_back(e);
    }
  }
  // The programs of the events fired by one tick at each audio position.
  std::vector<int> AudioTicks(const std::vector<int32_t>& positions) {
    std::vector<int> fired;
    for (int32_t p : positions) {
      ports->Clear();
      SongEventClock clock;
      clock.Kind = kAudioSong, clock.AudioPositionMs = p;
      EXPECT_TRUE(CheckSongEvents(clock));
      const auto& m = ports->Messages();
      // The second byte of a program change is the program, here the event's place; 0 means that
      // the tick sent nothing.
      fired.push_back(m.empty() ? 0 : m.back().bytes[1]);
    }
    return fired;
  }
};

TEST_F(FireTest, MidiEventsAreDueInTicksAtTheFirstTempoAndFireTheLeadEarly) {
  SongEventClock clock;
  clock.Kind = kMidiSong;
  // 480 ticks per beat at 120 BPM: 1000 ms is tick 960, and the lead of 5 moves the limit to 955,
  // between the first two cases.
  clock.MsPerTick = float(60000.0 / (480 * 120));
  clock.Lead = 5;
  TimedSongEvent e;
  e.Time = 1000;
  struct Case { double position; bool due; } cases[] = {{954, false}, {956, true}, {5000, true}};
  for (const Case& c : cases) {
    clock.SongPosition = c.position;
    EXPECT_EQ(SongEventDue(e, clock), c.due) << c.position;
  }
  e.Time = 0;  // never due during playback
  EXPECT_FALSE(SongEventDue(e, clock));
  clock.Kind = kDocumentSong, e.Time = 1;
  EXPECT_FALSE(SongEventDue(e, clock));
}

TEST_F(FireTest, EventsDueTogetherFireOnePerTickInListOrder) {
  Events({5000, 5000});
  // At 5000 both are due, but the scan stops at the successor of the last one fired, so the second
  // waits for the next tick. The fourth tick finds nothing new.
  EXPECT_THAT(AudioTicks({4999, 5000, 5000, 5000}), ElementsAre(0, 1, 2, 0));
}

TEST_F(FireTest, JumpsBackFireTheLatestDueOnceAndJumpsForwardCatchUpInOrder) {
  Events({10000, 20000, 30000});
  // The jump from 30000 to 25000 leaves events 1 and 2 due, so 2 fires again. Staying there fires
  // nothing, and reaching 30000 once more fires 3.
  EXPECT_THAT(AudioTicks({10000, 20000, 30000, 25000, 25000, 30000}), ElementsAre(1, 2, 3, 2, 0, 3));
  Events({10000, 20000, 30000});
  EXPECT_THAT(AudioTicks({5000, 35000, 35000, 35000, 35000}), ElementsAre(0, 1, 2, 3, 0));
  EXPECT_THAT(AudioTicks({1000, 9000}), ElementsAre(0, 0));  // before the first event
}

TEST_F(FireTest, ALongListFiresEveryEventInOrder) {
  std::vector<int32_t> times, positions;
  // Each position lies 400 ms past its event and before the next, so one event becomes due per
  // tick. 120 places still fit in a MIDI data byte.
  for (int i = 1; i <= 120; ++i) times.push_back(i * 1000), positions.push_back(i * 1000 + 400);
  Events(times);
  std::vector<int> expected;
  for (int i = 1; i <= 120; ++i) expected.push_back(i);
  EXPECT_EQ(AudioTicks(positions), expected);
}

TEST_F(FireTest, TheEditorsTestModeFiresNothing) {
  Events({1000});
  SongEvents().RealtimeEventsTest = true;
  EXPECT_THAT(AudioTicks({2000}), ElementsAre(0));
  SongEvents().RealtimeEventsTest = false;
  // Test mode returns before the fired numbers are touched, so the event is still waiting once the
  // mode is off.
  EXPECT_THAT(AudioTicks({2000}), ElementsAre(1));
}

TEST_F(FireTest, AFailingEventEndsTheTickCountsAsFiredAndIsNotRetried) {
  Events({1000, 2000});
  SongEvents().List[0].P2 = 200;  // not a data byte
  SongEventClock clock;
  clock.Kind = kAudioSong, clock.AudioPositionMs = 1500;
  EXPECT_FALSE(CheckSongEvents(clock));
  EXPECT_EQ(SongEvents().LastFiredEvent, 1);
  // The position is unchanged and event 1 already counts as fired, so this check succeeds without
  // executing anything.
  EXPECT_TRUE(CheckSongEvents(clock));
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(FireTest, ADocumentSongRunsEveryEventAtOnceWhateverItsTimeAndStopsAtAFailure) {
  // The time 0 would never be due during playback and the order is not by time, yet all three must
  // run in list order.
  Events({0, 50000, 3});
  EXPECT_TRUE(ExecuteAllSongEvents());
  EXPECT_THAT(Sent(), ElementsAre("0:C0 01", "0:C0 02", "0:C0 03"));
  ports->Clear();
  // 128 is outside the data byte range, so the second event fails. The first has already gone out
  // and the third is not reached.
  SongEvents().List[1].P3 = 128;
  EXPECT_FALSE(ExecuteAllSongEvents());
  EXPECT_THAT(Sent(), ElementsAre("0:C0 01"));
}

}  // namespace
}  // namespace tb::testing
