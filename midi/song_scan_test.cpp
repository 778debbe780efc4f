#include "midi/song_scan.h"

#include "midi/midi_test_fakes.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

class SongScanTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UnquantizedTimes().assign(1, 0);
    QuantizeDivision() = 0;
  }
  void TearDown() override {
    SetTempoView(nullptr);
    MidiEngineTest::TearDown();
  }
};

struct FakeTempoView : TempoView {
  void ShowTempo(int bpm) override { shown.push_back(bpm); }
  std::vector<int> shown;
};

TEST_F(SongScanTest, FirstNoteTimeLooksAtTheFirstThousandSlots) {
  SetEvents({Ev(0, 0xFF, 0x51), Ev(10, 0xB0, 7, 100), Ev(240, 0x91, 60, 100), Ev(300, 0x80, 60)});
  EXPECT_EQ(FirstNoteTime(), 240);

  // A note past slot 1000 is not looked for: the song starts at 0.
  std::vector<SongEvent> late(1000, Ev(5, 0xB0, 7, 100));
  late.push_back(Ev(900, 0x90, 60, 100));
  SetEvents(late);
  EXPECT_EQ(FirstNoteTime(), 0);

  // Slots above EventCount count as empty.
  SetEvents({Ev(0, 0xC0, 1), Ev(50, 0x90, 60, 100)});
  Song().EventCount = 1;
  EXPECT_EQ(FirstNoteTime(), 0);
}

TEST_F(SongScanTest, LastNoteIndexFindsTheHighestNoteSlot) {
  SetEvents({Ev(0, 0x90, 60, 100), Ev(100, 0x80, 60), Ev(200, 0xB0, 7), Ev(300, 0xFF, 0x2F)});
  EXPECT_EQ(LastNoteIndex(), 2);

  // No note among the last 1001 events.
  std::vector<SongEvent> tail{Ev(0, 0x90, 60, 100)};
  tail.insert(tail.end(), 1001, Ev(10, 0xB0, 7, 100));
  SetEvents(tail);
  EXPECT_EQ(LastNoteIndex(), 0);
  Song().EventCount = 1001;  // now the note's slot 1 is the last one examined
  EXPECT_EQ(LastNoteIndex(), 1);

  Song().EventCount = 0;
  EXPECT_EQ(LastNoteIndex(), 0);
}

TEST_F(SongScanTest, ClearMidiEventsEmptiesSlotsAndTheCopy) {
  SetEvents({Ev(10, 0x90, 60, 100, "x"), Ev(20, 0x80, 60)});
  int32_t q = 4;
  QuantizeEvents(q);
  ASSERT_EQ(UnquantizedTimes().size(), 3u);
  ClearMidiEvents();
  EXPECT_EQ(Song().EventCount, 2);
  EXPECT_EQ(UnquantizedTimes().size(), 1u);
  for (int s : {0, 1, 2, kEventSlots - 1}) {
    const SongEvent& e = Song().SongEventList[s];
    EXPECT_EQ(e.EventStatus, 0);
    EXPECT_EQ(e.EventTime, 0);
    EXPECT_TRUE(e.sTesto.empty());
  }
}

TEST_F(SongScanTest, AverageTempoPlaysTheSongInItsOwnTime) {
  SongModel& m = Song();
  SetEvents({Ev(0, 0x90, 60, 100), Ev(1920, 0x80, 60)});
  m.TempoBpm[0] = 120;
  m.TempoBpm[1] = 60;
  m.TempoTick[0] = 0;
  m.TempoTick[1] = 960;
  m.TempoTick[2] = 1920;
  m.SongBpm = 60;
  // 960 ticks at 120 and 960 at 60 take as long as 1920 at 80.
  EXPECT_FLOAT_EQ(AverageTempo(), 80.0f);

  // One entry only: the song's tempo stands.
  m.TempoBpm[1] = 0;
  m.SongBpm = 133;
  EXPECT_FLOAT_EQ(AverageTempo(), 133.0f);

  // A sum of 30 or less is not believed.
  m.TempoBpm[0] = 20;
  m.TempoBpm[1] = 30;
  EXPECT_FLOAT_EQ(AverageTempo(), 133.0f);

  // A song of length 0 has no average and no division by it.
  m.TempoBpm[0] = 120;
  m.TempoBpm[1] = 60;
  m.SongEventList[2].EventTime = 0;
  EXPECT_FLOAT_EQ(AverageTempo(), 133.0f);
  m.EventCount = 0;
  EXPECT_FLOAT_EQ(AverageTempo(), 133.0f);
}

TEST_F(SongScanTest, ApplyTempoRatioSetsRatioStepAndLabel) {
  FakeTempoView view;
  SetTempoView(&view);
  Settings().RisTimer = 5;
  Song().SongBpm = 100;
  Song().TargetBpm = 125;
  bool show = true;
  ApplyTempoRatio(show);
  EXPECT_DOUBLE_EQ(Song().TempoRatio, 1.25);
  EXPECT_DOUBLE_EQ(Song().StepMs, 6.25);
  EXPECT_EQ(view.shown, std::vector<int>{125});

  show = false;
  Song().TargetBpm = 50;
  ApplyTempoRatio(show);
  EXPECT_DOUBLE_EQ(Song().TempoRatio, 0.5);
  EXPECT_EQ(view.shown.size(), 1u);

  // A song tempo of 0 leaves the song at its own pace instead of an infinite ratio.
  Song().SongBpm = 0;
  ApplyTempoRatio(show);
  EXPECT_DOUBLE_EQ(Song().TempoRatio, 1.0);
  EXPECT_DOUBLE_EQ(Song().StepMs, 5.0);
}

TEST_F(SongScanTest, GetBarStartBeforeWalksWholeBars) {
  SongModel& m = Song();
  SetEvents({Ev(0, 0xC0, 1), Ev(960, 0x90, 60, 100), Ev(600000, 0x80, 60)});
  m.TempoQuarter[0] = 480;
  m.BeatUnit = 1;
  m.BeatsPerBar = 3;
  // The table holds the start of the song as 1.
  struct Case { int32_t position; int32_t want; };
  for (auto c : {Case{3000, 2880}, Case{2880, 2880}, Case{2879, 1440}, Case{100, 1},
                 Case{0, 1} /* the first note, 960, lies in bar 1 */,
                 Case{1000000, 1023 * 480} /* no further than beat 1024 */}) {
    SongLocatorEntry l{c.position, ""};
    EXPECT_EQ(GetBarStartBefore(l), c.want) << c.position;
  }
  m.SongEventList[2].EventTime = 1500;  // the first note now lies in bar 2
  SongLocatorEntry first{0, ""};
  EXPECT_EQ(GetBarStartBefore(first), 1440);

  // Past the end of a short song the last bar of its table stands, never 0.
  m.SongEventList[3].EventTime = 3000;
  SongLocatorEntry late{100000, ""};
  const int32_t got = GetBarStartBefore(late);
  EXPECT_GE(got, 2880);
  EXPECT_EQ(got % 1440, 0);
}

TEST_F(SongScanTest, QuantizeSnapsToTheNearestGridLineAndRestores) {
  Song().Ppqn = 480;
  SetEvents({Ev(59, 0x90), Ev(60, 0x90), Ev(61, 0x90), Ev(179, 0x80), Ev(1000, 0x80)});
  Song().SongEventList[0].EventTime = 7;
  int32_t q = 4;
  QuantizeEvents(q);
  std::vector<int32_t> got;
  for (int s = 0; s <= 5; ++s) got.push_back(Song().SongEventList[s].EventTime);
  EXPECT_EQ(got, (std::vector<int32_t>{0, 0, 120, 120, 120, 960}));
  EXPECT_EQ(QuantizeDivision(), 4);

  // A new grid starts from the unquantized times, not from the snapped ones.
  q = 3;  // 160 ticks
  QuantizeEvents(q);
  EXPECT_EQ(Song().SongEventList[4].EventTime, 160);
  EXPECT_EQ(Song().SongEventList[5].EventTime, 960);

  q = 0;
  QuantizeEvents(q);
  got.clear();
  for (int s = 0; s <= 5; ++s) got.push_back(Song().SongEventList[s].EventTime);
  EXPECT_EQ(got, (std::vector<int32_t>{7, 59, 60, 61, 179, 1000}));
  EXPECT_EQ(QuantizeDivision(), 0);
}

TEST_F(SongScanTest, QuantizeRefusesAGridOfZeroTicks) {
  Song().Ppqn = 480;
  SetEvents({Ev(59, 0x90), Ev(61, 0x80)});
  int32_t q = 4;
  QuantizeEvents(q);
  q = 481;
  QuantizeEvents(q);
  EXPECT_EQ(Song().SongEventList[1].EventTime, 59);
  EXPECT_EQ(Song().SongEventList[2].EventTime, 61);
  EXPECT_EQ(QuantizeDivision(), 0);

  // An empty song is left alone, the grid remembered as it was.
  Song().EventCount = 0;
  q = 2;
  QuantizeEvents(q);
  EXPECT_EQ(QuantizeDivision(), 0);
}

}  // namespace
}  // namespace tb::testing
