/*
 * Checks the beat table, the bar and beat text of a song position, and the count-in played before
 * a song starts. The fixture fixes every quarter at 480 ticks, so expected positions are plain
 * multiples of 480. Count-ins run on timers of this thread's event loop: a test must process
 * events until the callback sets its flag, and TearDown cancels what is left. Most count-in tests
 * use 1200 BPM, where a beat lasts 50 ms.
 */
#include "midi/beats_bars.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "midi/midi_test_fakes.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

class BeatsTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    Song().TempoQuarter.fill(480);
  }
  void TearDown() override {
    // Cancelled before the base fixture is torn down, because a waiting count-in holds a callback
    // that refers to a test's local flag.
    CancelCountIn();
    MidiEngineTest::TearDown();
  }
  // Runs a count-in on the event loop until it is over; false when it never ends.
  bool CountInWhole(uint8_t bars, float tempo) {
    bool done = false;
    CountIn(bars, tempo, [&] { done = true; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < end) {
      // The later clicks come from a timer on this thread, so without this call the loop would
      // just run into its time limit.
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done;
  }
};

TEST_F(BeatsTest, BeatTableOfA480TickSong) {
  std::vector<SongEvent> events;
  for (int t = 0; t <= 1920; t += 120) events.push_back(Ev(t, 0x90, 60, 1));
  SetEvents(events);
  // With -1 the call builds the table and returns 0; with an index it returns that entry, so 3
  // gives 1440.
  EXPECT_EQ(BuildBeatTable(-1), 0);
  const auto& b = Song().BeatTable;
  EXPECT_THAT(std::vector<int32_t>(b.begin(), b.begin() + 6), ElementsAre(1, 480, 960, 1440, 1920, 2400));
  EXPECT_EQ(BuildBeatTable(0), 1);
  EXPECT_EQ(BuildBeatTable(3), 1440);
}

TEST_F(BeatsTest, BeatTableCoversLongRests) {
  SetEvents({Ev(0, 0x90, 60, 1), Ev(4800, 0x80, 60, 0)});
  BuildBeatTable(-1);
  const auto& b = Song().BeatTable;
  // 4800 / 480 = 10: the beats inside the rest get entries although no event falls on them.
  EXPECT_EQ(b[10], 4800);
  EXPECT_EQ(b[11], 5280);
  EXPECT_EQ(b[11 + 16], 5280 + 16 * 480);  // 16 beats after the song
  EXPECT_EQ(b[12 + 16], 0);
}

TEST_F(BeatsTest, SongPositionAsBarAndBeat) {
  std::vector<SongEvent> events;
  for (int t = 0; t <= 9600; t += 240) events.push_back(Ev(t, 0x90, 60, 1));
  SetEvents(events);
  EXPECT_EQ(FormatSongPosition(0, false), "0:1");
  // 1440 ticks are three whole beats, so the position is the fourth beat of bar 0; at 1920 the
  // next bar begins.
  EXPECT_EQ(FormatSongPosition(1440, false), "0:4");
  EXPECT_EQ(FormatSongPosition(1920, true), "1:1");
  EXPECT_EQ(FormatSongPosition(2160, false), "1:1 +240ms");
  Song().UnitsPerMs = 0.96;  // 120 BPM at 480 ticks per quarter
  // The 240 ticks past the beat at 1920 become 240 / 0.96 = 250 ms.
  EXPECT_EQ(FormatSongPosition(2160, false), "1:1 +250ms");
  Song().SongKind = kAudioSong;
  EXPECT_EQ(FormatSongPosition(15320, false), "15320 ms");
  EXPECT_EQ(FormatSongPosition(15320, true), "15320 ms");
}

TEST_F(BeatsTest, CountInClicksEveryBeatWithTheCountdown) {
  Song().LoopStart = 20;  // the song starts on its first beat
  Song().MetronomeOn = true;
  ASSERT_TRUE(CountInWhole(2, 1200));  // 50 ms beats
  EXPECT_FALSE(Song().MetronomeOn);    // its button is off
  EXPECT_THAT(transport.waits, ElementsAre(" Wait  -2", " Wait  -1"));
  const auto sent = Sent();
  // Two bars of four beats make 8 clicks, and each click is two messages.
  ASSERT_EQ(sent.size(), 16u);  // 8 clicks, each ended at once
  for (int i = 0; i < 8; ++i) {
    // Even indexes hold the clicks and odd ones their ends at velocity 0; the first beat of a bar
    // has a note of its own.
    EXPECT_EQ(sent[2 * i], i % 4 == 0 ? "S3:99 22 6E" : "S3:99 21 6E") << i;
    EXPECT_EQ(sent[2 * i + 1], i % 4 == 0 ? "S3:99 22 00" : "S3:99 21 00") << i;
  }
  const auto m = ports->Messages();
  // Messages 0 and 2 start the first two clicks. Only a lower bound is tested, 5 ms under the
  // beat, since a busy machine may run late.
  EXPECT_GE(m[2].ns - m[0].ns, 45000000);
}

TEST_F(BeatsTest, CountInEndsOnTheSongsStartBeatAndOnEscape) {
  Settings().METCHCK = true;
  Song().LoopStart = 20 + 2 * 50 + 20;  // the song starts inside its third beat (50 ms beats)
  Song().UnitsPerMs = 1;
  ASSERT_TRUE(CountInWhole(1, 1200));
  // The start at 140 lies between the third beat at 120 and the fourth at 170, so three clicks of
  // two messages are sent.
  EXPECT_EQ(Sent().size(), 6u);
  Clear();
  Ui().EscapeHeld = true;
  bool done = false;
  CountIn(2, 1200, [&] { done = true; });
  EXPECT_TRUE(done);  // at once: the start goes on
  EXPECT_TRUE(Sent().empty());
  EXPECT_THAT(transport.waits.back(), " Wait  -2");
}

TEST_F(BeatsTest, CountInWaitsOnTheEventLoopAndCanBeCancelled) {
  bool done = false;
  CountIn(2, 1200, [&] { done = true; });
  EXPECT_FALSE(done);
  EXPECT_EQ(Sent().size(), 2u);  // the first click at once, the rest from the timer
  CancelCountIn();
  // 150 ms span three beats, enough for a timer that survived the cancel to click again.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents();
  EXPECT_FALSE(done);
  EXPECT_EQ(Sent().size(), 2u);
}

}  // namespace
}  // namespace tb::testing
