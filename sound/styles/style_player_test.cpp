#include "sound/styles/style_player.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "sound/styles/style_test_support.h"
#include "midi/playback_clock.h"
#include "midi/smf_file_builder.h"
#include "platform/os/special_folders.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_table.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Note {
  int tick;  // the style tick that sent it, from 1
  uint8_t status, data1, data2;
  bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Note& n) {
  return o << n.tick << ":" << std::hex << int(n.status) << " " << std::dec << int(n.data1) << " " << int(n.data2);
}

class StylePlayerTest : public StyleEngineTest {
 protected:
  // Ticks n times, each message with the number of the tick that sent it.
  std::vector<Note> Run(int n) {
    std::vector<Note> out;
    for (int i = 0; i < n; ++i) {
      ++ticks;
      StyleTick();
      for (const auto& m : ports->Messages())
        out.push_back({ticks, m.bytes[0], m.bytes[1], m.bytes.size() > 2 ? m.bytes[2] : uint8_t(0)});
      ports->Clear();
    }
    return out;
  }
  // A one-bar 4/4 style at 480 per quarter: each section's kick on its own beat.
  std::string SmallStyle() {
    FileBuilder b(480);
    b.Track().Meta(0, 0x58, {4, 2, 24, 8}).Add(0, 0xC0, 16);
    for (int beat = 0; beat < 4; ++beat) {
      const int t = beat * 480;
      for (int ch : {0, 1, 4, 6, 8}) b.Add(t, 0x90 + ch, 35 + ch, 100);
      b.Add(t, 0x9A, 70, 90);
      for (int ch : {0, 1, 4, 6, 8}) b.Add(t + 60, 0x80 + ch, 35 + ch, 0);
      b.Add(t + 60, 0x8A, 70, 0);
    }
    b.Meta(1919, 0x2F, "");
    const std::string path = folder.Path("small.tsty");
    b.Save(path);
    return path;
  }
  // Which sections' notes (their kick, 35 + channel - 1) a stretch of notes holds.
  static std::vector<int> Sections(const std::vector<Note>& notes) {
    std::vector<int> out;
    for (const Note& n : notes)
      if (n.status == 0x99 && n.data1 != 70 && (out.empty() || out.back() != n.data1 - 34)) out.push_back(n.data1 - 34);
    return out;
  }
  // How many port messages so far have this status and first data byte.
  int Sent(uint8_t status, uint8_t data1) {
    int n = 0;
    for (const auto& m : ports->Messages()) n += m.bytes[0] == status && m.bytes[1] == data1;
    return n;
  }
  int ticks = 0;
  TempFolder folder;
  RecordingDialogBox box;
};

// What midicsv reads of a style file: "tick channel kind note velocity" per channel event.
std::vector<std::array<int, 5>> ReadWithMidicsv(const std::string& path) {
  std::vector<std::array<int, 5>> out;
  FILE* pipe = popen(("midicsv '" + path + "'").c_str(), "r");
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe)) {
    int track, tick, ch, a, b;
    char kind[32];
    if (std::sscanf(line, "%d, %d, %31[^,], %d, %d, %d", &track, &tick, kind, &ch, &a, &b) == 6) {
      const std::string k = kind;
      if (k == "Note_on_c") out.push_back({tick, ch, 0x90, a, b});
      if (k == "Note_off_c") out.push_back({tick, ch, 0x80, a, b});
    } else if (std::sscanf(line, "%d, %d, %31[^,], %d, %d", &track, &tick, kind, &ch, &a) == 5 &&
               std::string(kind) == "Program_c") {
      out.push_back({tick, ch, 0xC0, a, 0});
    }
  }
  if (pipe) pclose(pipe);
  return out;
}

TEST_F(StylePlayerTest, AStylePlaysTheNotesMidicsvReadsAtTheirBarPositions) {
  const std::string path = StyleFilePath("16beat1.tsty");
  Load_Style(path, 1, 0);
  ASSERT_EQ(StylePlayer().Bpm.load(), 100);  // "16 Beat 1": 8 ticks of 480 per 10 ms
  START_();
  const std::vector<Note> got = Run(2 * 480);  // two passes of two bars
  std::vector<Note> want;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [tick, ch, kind, a, b] : ReadWithMidicsv(path)) {
      const int at = pass * 480 + tick / 8 + 1;  // the first tick whose step passes it
      if (kind == 0x90 && ch == 0) want.push_back({at, 0x99, uint8_t(a), uint8_t(b)});
      if (kind == 0x80 && ch == 0) want.push_back({at, 0x89, uint8_t(a), 0});
      if (kind == 0xC0 && pass == 0) want.push_back({at, 0xC9, uint8_t(a), 0});
    }
  std::stable_sort(want.begin(), want.end(), [](const Note& x, const Note& y) { return x.tick < y.tick; });
  ASSERT_GT(want.size(), 90u);
  EXPECT_EQ(got, want);
}

TEST_F(StylePlayerTest, SectionCommandsChangeAtTheirPlaces) {
  Load_Style(SmallStyle(), 1, 0, 0, 125);  // 10 ticks of 480 a tick: a beat is 48 ticks, a pass 192
  ASSERT_EQ(StylePlayer().BarBeats, 4);
  START_();
  EXPECT_THAT(Sections(Run(90)), ElementsAre(1));
  METRO_COMMAND(3);  // the variation sounds from the next due note on
  EXPECT_THAT(Sections(Run(20)), ElementsAre(2));
  METRO_COMMAND(17);  // in beat 3: a fill back to the variation, ending at the next pattern start
  const auto fill = Run(82);
  EXPECT_THAT(Sections(fill), ElementsAre(9));
  EXPECT_EQ(std::find_if(fill.begin(), fill.end(), [](const Note& n) { return n.status == 0x99; })->tick, 145);
  METRO_COMMAND(1);
  METRO_COMMAND(1);  // asked twice: no intro
  EXPECT_THAT(Sections(Run(100)), ElementsAre(2));
  METRO_COMMAND(6);  // the ending: one whole pass from the next pattern start, then stop
  EXPECT_THAT(Sections(Run(92)), ElementsAre(2));
  EXPECT_THAT(Sections(Run(192)), ElementsAre(7));
  EXPECT_THAT(Run(50), IsEmpty());
  EXPECT_FALSE(StylePlayer().Running);
}

TEST_F(StylePlayerTest, AFillInTheLastBeatPlaysThroughTheNextPass) {
  Load_Style(SmallStyle(), 1, 0, 0, 125);
  START_();
  Run(150);  // beat 4
  METRO_COMMAND(4);
  EXPECT_THAT(Sections(Run(42 + 192)), ElementsAre(9));
  EXPECT_THAT(Sections(Run(192)), ElementsAre(1));
}

TEST_F(StylePlayerTest, IntroAndEndingTogetherPlayOnePassEachAndTheKitOnlyOnce) {
  Load_Style(SmallStyle(), 1, 0, 0, 120);
  METRO_COMMAND(1);
  METRO_COMMAND(6);
  START_();
  const auto first = Run(200);
  EXPECT_THAT(Sections(first), ElementsAre(5));
  EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const Note& n) { return n.status == 0xC9; }), 1);
  const auto second = Run(200);
  EXPECT_THAT(Sections(second), ElementsAre(7));
  EXPECT_EQ(std::count_if(second.begin(), second.end(), [](const Note& n) { return n.status == 0xC9; }), 0);
  EXPECT_THAT(Run(10), IsEmpty());
}

TEST_F(StylePlayerTest, DynamicsPercussionAndResume) {
  Load_Style(SmallStyle(), 1, 0, 0, 120);
  StylePlayer().Dynamics = 20;
  METRO_COMMAND(7);  // percussion on
  START_();
  const auto notes = Run(1);
  EXPECT_THAT(notes, ::testing::Contains(Note{1, 0x99, 35, 120}));
  EXPECT_THAT(notes, ::testing::Contains(Note{1, 0x99, 70, 90}));  // no dynamics on the layer
  Run(30);
  METRO_COMMAND(15);
  const double at = StylePlayer().Position;
  METRO_COMMAND(16);  // resume: on from where it stopped
  EXPECT_EQ(StylePlayer().Position, at);
  METRO_COMMAND(11);
  METRO_COMMAND(11);  // stop, then start again from the pattern start
  EXPECT_EQ(StylePlayer().Position, 0);
}

TEST_F(StylePlayerTest, TempoStepsStayWithinTheirLimits) {
  struct Case { int bpm, code, want; };
  for (const Case k : {Case{300, 18, 300}, Case{299, 18, 300}, Case{40, 19, 40}, Case{41, 19, 40}}) {
    StylePlayer().Bpm = k.bpm;
    METRO_COMMAND(k.code);
    EXPECT_EQ(StylePlayer().Bpm.load(), k.want) << k.bpm;
  }
}

TEST_F(StylePlayerTest, AStyleChosenWhileRunningTakesOverAtThePatternStart) {
  Load_Style(SmallStyle(), 1, 0, 0, 120);
  START_();
  Run(50);
  FileBuilder b(480);
  b.Track().Meta(0, 0x58, {4, 2, 24, 8}).Add(0, 0x90, 60, 100).Add(10, 0x80, 60, 0).Meta(1919, 0x2F, "");
  b.Save(folder.Path("other.tsty"));
  QueuePendingStyle(folder.Path("other.tsty"), 1, 0);
  EXPECT_TRUE(StylePlayer().PendingChange);
  StylePlayer().Bpm = 120;  // the table's tempo of the new style, back as a tempo step would
  EXPECT_THAT(Sections(Run(150)), ElementsAre(1));  // the old one plays its pass out
  const auto next = Run(1);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].data1, 60);
  EXPECT_FALSE(StylePlayer().PendingChange);
}

TEST_F(StylePlayerTest, InMidiSyncTheSongsBarLinesRestartTheStyle) {
  Settings().MTTASKMidiEngine = 0;  // the song's clock a timer of this thread, never run here
  RegisterStyleBarLines();
  Load_Style(StyleFilePath("16beat1.tsty"), 1, 0);  // two bars, 8 ticks of 480 a tick
  Song().BeatsPerBar = 4;
  StartPlaybackTimer();
  StylePlayer().MidiSync = true;
  START_();
  StyleBarLinesSlot.Get().RestartPattern(true);  // the song's bar line, in the sequencer's pass
  const auto firstBar = Run(300);
  StopPlaybackTimer();
  ASSERT_FALSE(firstBar.empty());
  EXPECT_TRUE(StylePlayer().BarSynced);
  // Only the first bar of the two sounds, and the style waits for the song.
  EXPECT_LE(firstBar.back().tick, 4 * 480 / 8 + 1);
  EXPECT_GT(firstBar.back().tick, 3 * 480 / 8);
}

// The clock pass runs one tick for each period passed since its first, each at its moment,
// so a late wake-up catches up; a port message waits for its due moment, and a stop sends
// what still waits.
TEST_F(StylePlayerTest, TheClockPassKeepsTheGridAndHoldsPortMessagesForTheirMoment) {
  constexpr int64_t kMs = 1000000;
  Load_Style(SmallStyle(), 1, 0, 0, 120);  // 9.6 ticks a 10 ms tick; the offs 60 ticks after
  START_();
  const int64_t t = MidiClockNs();
  EXPECT_EQ(StyleClockPass(t), t + 10 * kMs);  // the first tick, at once
  EXPECT_EQ(Sent(0x99, 35), 1);
  EXPECT_EQ(Sent(0xC9, 16), 1);
  // The seventh tick reaches the off at 60, due 2.5 ms into its period.
  EXPECT_EQ(StyleClockPass(t + 60 * kMs), t + 62500000);
  EXPECT_EQ(Sent(0x89, 35), 0);
  EXPECT_EQ(StyleClockPass(t + 62500000), t + 70 * kMs);
  EXPECT_EQ(Sent(0x89, 35), 1);
  // Half a second late: the ticks of every period passed, the second beat on the way.
  EXPECT_NEAR(double(StyleClockPass(t + 560 * kMs) - t), 562500000.0, 1000.0);
  EXPECT_NEAR(StylePlayer().Position.load(), 57 * 9.6, 1e-6);
  EXPECT_EQ(Sent(0x99, 35), 2);
  EXPECT_EQ(Sent(0x89, 35), 1);
  STOP_();
  EXPECT_EQ(Sent(0x89, 35), 2);
}

// A note due later in the tick the stop cuts is never started, so nothing hangs without its off.
TEST_F(StylePlayerTest, AStopDropsTheHeldNoteOnsAndSendsTheHeldOffs) {
  constexpr int64_t kMs = 1000000;
  Load_Style(SmallStyle(), 1, 0, 0, 110);  // 8.8 ticks a 10 ms tick: the second beat 5.45 ms into tick 55
  START_();
  const int64_t t = MidiClockNs();
  StyleClockPass(t);
  StyleClockPass(t + 300 * kMs);
  EXPECT_NEAR(double(StyleClockPass(t + 540 * kMs) - t), 545454545.0, 1000.0);
  ASSERT_EQ(Sent(0x99, 35), 1);
  ASSERT_EQ(Sent(0x89, 35), 1);
  STOP_();
  EXPECT_EQ(Sent(0x99, 35), 1);
  EXPECT_EQ(Sent(0x89, 35), 1);
}

TEST_F(StylePlayerTest, TheStyleClockPlaysWhileTheUiLoadsTheNextStyleBesideIt) {
  Settings().MTTASKMidiEngine = 1;  // the second tick of the MIDI clock thread
  Load_Style(SmallStyle(), 1, 0, 0, 300);  // a pass of 80 ms
  START_();
  ASSERT_TRUE(WaitUntil([&] { return Sent(0x99, 35) >= 4; }));
  FileBuilder b(480);
  b.Track().Meta(0, 0x58, {4, 2, 24, 8}).Add(0, 0x90, 60, 100).Add(10, 0x80, 60, 0).Meta(1919, 0x2F, "");
  b.Save(folder.Path("other.tsty"));
  QueuePendingStyle(folder.Path("other.tsty"), 1, 0);
  StylePlayer().Bpm = 300;
  ASSERT_TRUE(WaitUntil([&] { return Sent(0x99, 60) >= 2; }));
  STOP_();
  EXPECT_FALSE(StylePlayer().Running);
}

// The sequencer and the style tick on the one clock thread; each stops without the other.
TEST_F(StylePlayerTest, TheSongAndTheStyleShareTheClockThreadAndStopApart) {
  Settings().MTTASKMidiEngine = 1;
  Load_Style(SmallStyle(), 1, 0, 0, 300);
  StartPlaybackTimer();
  START_();
  EXPECT_TRUE(MidiClockThread().IsRunning());
  EXPECT_TRUE(MidiClockThread().IsRunning(timers::ClockThread::Tick::Second));
  ASSERT_TRUE(WaitUntil([&] { return Sent(0x99, 35) >= 2; }));
  StopPlaybackTimer();
  EXPECT_FALSE(MidiClockThread().IsRunning());
  const int before = Sent(0x99, 35);
  ASSERT_TRUE(WaitUntil([&] { return Sent(0x99, 35) >= before + 4; }));  // the style plays on
  STOP_();
  EXPECT_FALSE(MidiClockThread().IsRunning(timers::ClockThread::Tick::Second));
}

TEST_F(StylePlayerTest, ARefusedFileSaysWhyAndPlaysNothing) {
  folder.Write("bad.tsty", "MThd");
  Load_Style(folder.Path("bad.tsty"), 1, 0);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Style file not readable");
  EXPECT_EQ(StylePlayer().StyleName, "16 Beat 1");
  START_();
  EXPECT_THAT(Run(20), IsEmpty());
}

}  // namespace
}  // namespace tb::testing
