#include "midi/playback_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include <gmock/gmock.h>

#include "core/program_reset.h"
#include "midi/channel_resets.h"
#include "midi/midi_test_fakes.h"
#include "midi/note_release.h"
#include "midi/sequencer_tick.h"
#include "platform/timers/clock_thread_test_support.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

class ClockTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    Settings().RisTimer = 1;
    SongModel& m = Song();
    m.StepMs = 1;
    m.UnitsPerMs = 1;
  }
  void TearDown() override {
    StopPlaybackTimer();
    MidiEngineTest::TearDown();
  }
  static void WaitFor(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  double Position() {
    std::lock_guard lock(EngineMutex());
    return Song().SongPosition;
  }
};

TEST_F(ClockTest, ThreadClockStartsOnceAndNothingRunsAfterTheStop) {
  UsePorts();
  // An event every song unit: both the ticks and the sends between them would show.
  std::vector<SongEvent> events;
  for (int t = 1; t < 100000; ++t) events.push_back(Ev(t, 0x90, 60, 1));
  events.push_back(Ev(1000000, 0x90, 60, 1));
  SetEvents(events);
  Settings().MTTASKMidiEngine = 4;
  StartPlaybackTimer();
  StartPlaybackTimer();
  EXPECT_TRUE(PlaybackTimerRunning());
  WaitFor([&] { return Position() >= 20; });
  StopPlaybackTimer();
  EXPECT_FALSE(PlaybackTimerRunning());
  const double stopped = Position();
  const size_t sent = ports->Messages().size();
  EXPECT_GE(stopped, 20);
  EXPECT_GE(sent, 19u);
  // The style player's tick shares the clock's thread: its turns are the sequencer's too.
  timers::testing::TickWitness witness(MidiClockThread(), 1);
  ASSERT_TRUE(witness.Turns(20));
  EXPECT_EQ(Position(), stopped) << "nothing may move after the stop";
  EXPECT_EQ(ports->Messages().size(), sent);
  StopPlaybackTimer();  // stopping a stopped clock does nothing
}

// On the clock thread an event goes out when it falls due, not at the next tick.
TEST_F(ClockTest, ThreadClockSendsAnEventBeforeTheTickThatWouldCarryIt) {
  UsePorts();
  Settings().RisTimer = 2000;
  Song().StepMs = 2000;
  SetEvents({Ev(50, 0x90, 60, 1), Ev(1000000, 0x90, 61, 1)});
  Settings().MTTASKMidiEngine = 4;
  StartPlaybackTimer();
  WaitFor([&] { return !ports->Messages().empty(); });
  {
    // The first tick, at 2 s, would have moved the song to 2000.
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Sent(), std::vector<std::string>{"0:90 3C 01"});
    EXPECT_EQ(Song().SongPosition, 0);
  }
  StopPlaybackTimer();
}

// The clock thread's passes on a clock of the test's own, as the thread runs them: at the
// moment the pass before asked for or at the next millisecond poll, whichever comes first,
// each woken a little late. Every message carries its musical moment and goes out in the
// first pass after it, no later than that pass's own lateness, at both clock periods and
// through tempo changes that fall between ticks.
TEST_F(ClockTest, ThreadPassesWakeForEveryEventAtItsMusicalMoment) {
  for (int period : {1, 5}) {
    SCOPED_TRACE(period);
    ResetProgramState();  // each period from a clean program
    MidiEngineTest::SetUp();
    Settings().SoundFonts = true;
    DeriveRoutingSettings();
    Settings().RisTimer = period;
    Settings().MTTASKMidiEngine = 0;  // the window timer: armed, but it never fires here
    SongModel& m = Song();
    m.Ppqn = 480;
    m.StepMs = period;
    m.UnitsPerMs = 120 * 480 / 60000.0;
    const double tempos[] = {150, 90, 173, 61, 240, 111};
    for (int i = 0; i < 6; ++i) m.TempoBpm[i] = tempos[i];
    // Notes every 7 ticks, a tempo change every 347: neither keeps to the clock's grid.
    std::vector<SongEvent> events;
    std::vector<double> idealMs;  // of each note
    double ms = 0, unitsPerMs = m.UnitsPerMs;
    int last = 0, tempo = 0;
    for (int t = 3; t < 4000; t += 7) {
      if (t / 347 > tempo && tempo < 6) {
        const int at = ++tempo * 347;
        ms += (at - last) / unitsPerMs;
        last = at;
        unitsPerMs = tempos[tempo - 1] * 480 / 60000.0;
        events.push_back(Ev(at, 0xFF, 0x51));
      }
      ms += (t - last) / unitsPerMs;
      last = t;
      idealMs.push_back(ms);
      events.push_back(Ev(t, uint8_t(0x90 + t % 3), 60, 1));
    }
    events.push_back(Ev(10000000, 0x80, 60, 0));
    SetEvents(events);
    StartPlaybackTimer();
    const int64_t start = 5000000000;
    int64_t now = start;
    std::vector<int64_t> sentAt, passLate;
    int64_t poll = start + 1000000, late = 0;
    uint32_t seed = 1;
    while (now < start + int64_t(ms * 1e6) + 20000000) {
      const int64_t wake = ClockThreadPass(now);
      sentAt.resize(synth->Dues().size(), now);
      passLate.resize(synth->Dues().size(), late);
      ASSERT_GE(wake, now);
      const int64_t target = std::max(std::min(wake, poll), now + 1);  // a moment reached: at once
      seed = seed * 1664525u + 1013904223u;
      late = int64_t(seed >> 8) % 300000;  // up to 0.3 ms
      now = target + late;
      while (poll <= now) poll += 1000000;
    }
    StopPlaybackTimer();
    const std::vector<int64_t> dues = synth->Dues();
    ASSERT_EQ(dues.size(), idealMs.size());
    for (size_t i = 0; i < dues.size(); ++i) {
      const int64_t ideal = start + std::llround(idealMs[i] * 1e6);
      ASSERT_NEAR(double(dues[i] - ideal), 0, 1000) << "note " << i << " at " << idealMs[i] << " ms";
      ASSERT_GE(sentAt[i], dues[i]) << "note " << i;
      ASSERT_LE(sentAt[i] - dues[i], passLate[i] + 2) << "note " << i << " at " << idealMs[i] << " ms";
    }
  }
}

TEST_F(ClockTest, UnknownModeStartsNothing) {
  Settings().MTTASKMidiEngine = 7;
  StartPlaybackTimer();
  EXPECT_FALSE(PlaybackTimerRunning());
}

TEST_F(ClockTest, WindowTimerModeTicksOnTheUiThread) {
  SetEvents({Ev(1000000, 0x90, 60, 1)});
  Settings().MTTASKMidiEngine = 0;
  StartPlaybackTimer();
  WaitFor([&] { return Position() >= 5; });
  EXPECT_GE(Position(), 5);
  StopPlaybackTimer();
}

TEST_F(ClockTest, SongEndStopsTheClockFromInsideTheTick) {
  SetEvents({Ev(1, 0x90, 60, 100), Ev(30, 0x80, 60, 0)});
  for (int mode : {3, 4}) {
    StopPlaybackTimer();  // joins the clock thread the last round stopped from inside
    Song().SongPosition = 0;
    Song().PlayIndex = 0;
    Song().SongEndFlag = false;
    Settings().MTTASKMidiEngine = static_cast<uint8_t>(mode);
    StartPlaybackTimer();
    WaitFor([] { return !PlaybackTimerRunning(); });
    std::lock_guard lock(EngineMutex());  // the tick that stopped the clock has returned
    EXPECT_FALSE(PlaybackTimerRunning()) << mode;
    EXPECT_TRUE(Song().SongEndFlag) << mode;
  }
}

// Playing while the UI thread mutes, transposes and stops: no race, and no note hangs.
TEST_F(ClockTest, UiChangesDuringPlaybackLeaveNoNoteSounding) {
  UsePorts();
  Settings().ModalitaNoteOff = 0;
  std::vector<SongEvent> events;
  for (int i = 0; i < 4000; ++i) {
    const auto ch = static_cast<uint8_t>(i % 3);
    const auto note = static_cast<uint8_t>(40 + i % 30);
    events.push_back(Ev(i / 2 + 1, 0x90 + ch, note, 90));
    events.push_back(Ev(i / 2 + 4, 0x80 + ch, note, 0));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const SongEvent& a, const SongEvent& b) { return a.EventTime < b.EventTime; });
  SetEvents(events);
  Settings().MTTASKMidiEngine = 4;
  StartPlaybackTimer();
  // Changes go on until the song is well under way, however slowly the clock gets to run.
  for (int i = 0, played = 0; played < 600 && i < 1000000; ++i) {
    {
      std::lock_guard lock(EngineMutex());
      played = Song().PlayIndex;
      ChannelEntry& c = Channels().ChannelState[1 + i % 3];
      c.ChannelMute = !c.ChannelMute;
      if (c.ChannelMute) NotesOffChannel(static_cast<uint8_t>(1 + i % 3));
      Song().Transpose = (i % 5) - 2;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  StopPlaybackTimer();
  {
    std::lock_guard lock(EngineMutex());
    AllNotesOff();
  }
  // Every key that was struck on a port got a velocity-0 note-on after its last strike.
  std::map<std::pair<int, int>, int> sounding;
  for (const auto& m : ports->Messages()) {
    if ((m.bytes[0] & 0xF0) != 0x90) continue;
    sounding[{m.bytes[0], m.bytes[1]}] = m.bytes[2];
  }
  for (const auto& [key, velocity] : sounding) {
    EXPECT_EQ(velocity, 0) << std::hex << key.first << " " << key.second;
  }
  EXPECT_GT(sounding.size(), 10u);
}

}  // namespace
}  // namespace tb::testing
