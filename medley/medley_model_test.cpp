#include "medley/medley_model.h"

#include <gtest/gtest.h>

namespace tb::medley {
namespace {

TEST(MedleyModel, TheRangeReadAndStoredFromTheView) {
  struct Case {
    bool has;
    int32_t viewStart, viewEnd, start, end;
  };
  for (const Case c : {Case{false, 700, 900, 0, -1}, Case{true, 1200, 1200, 1200, -1}, Case{true, 1200, 3400, 1200, 3400}}) {
    int32_t s = 99, e = 99;
    GetTrackSelection(c.has, c.viewStart, c.viewEnd, &s, &e);
    EXPECT_EQ(s, c.start);
    EXPECT_EQ(e, c.end);
  }
  MedleyState m;
  m.StoreRange(2, true, 1000, 5000);
  m.StoreRange(2, false, 7, 8);  // no range: nothing changes
  EXPECT_EQ(m.MedleyTracks[2].PartStartMs, 1000);
  EXPECT_EQ(m.MedleyTracks[2].PartEndMs, 5000);
  m.StoreRange(2, true, 3000, 3000);
  EXPECT_EQ(m.MedleyTracks[2].PartEndMs, -1);

  // A range from the very start is not kept for the undo-selection button.
  m.StoreRange(1, true, 0, 4000);
  m.RememberUndoSelection(1);
  EXPECT_EQ(m.MedleyTracks[1].UndoEndMs, 0);
  m.StoreRange(1, true, 10, 4000);
  m.RememberUndoSelection(1);
  EXPECT_EQ(m.MedleyTracks[1].UndoStartMs, 10);
  EXPECT_EQ(m.MedleyTracks[1].UndoEndMs, 4000);
}

// Gain compounds against the file's level, rounding down; steps round halves to even; the
// undo takes the last step off, again at a second undo.
TEST(MedleyModel, VolumeAndPitchStepsAndTheirUndo) {
  struct Case {
    std::vector<double> steps;
    int32_t gain;
  };
  for (const Case& c : {Case{{50, 50}, 125}, Case{{-50}, -50}, Case{{-33.3}, -34}, Case{{100, -50}, 0}}) {
    MedleyState m;
    for (double s : c.steps) m.GainStep(s);
    EXPECT_EQ(m.MedleyTracks[0].GainPercent, c.gain);
  }
  MedleyState m;
  m.CurrentTrack = 3;
  m.PitchStep(0.5);
  EXPECT_EQ(m.MedleyTracks[3].PitchSemitones, 0);
  m.PitchStep(1.5);
  EXPECT_EQ(m.MedleyTracks[3].PitchSemitones, 2);
  EXPECT_EQ(m.LastPitchStep, 2);
  m.GainStep(50);
  m.GainStep(50);
  EXPECT_EQ(m.LastPitchStep, 0);
  m.UndoSteps();
  EXPECT_EQ(m.MedleyTracks[3].GainPercent, 75);
  m.UndoSteps();
  EXPECT_EQ(m.MedleyTracks[3].GainPercent, 25);
  EXPECT_EQ(m.MedleyTracks[3].PitchSemitones, 2);
}

// Each part but the last loses its fade-out; a track without a range does not count, one
// without a sound keeps its length; the elapsed time follows the same time line.
TEST(MedleyModel, LengthsAndTheTimeLine) {
  MedleyState m;
  const int32_t parts[3][2] = {{2000, 12000}, {1000, 9000}, {500, 6500}};
  for (int i = 0; i < 3; ++i) {
    m.StoreRange(i, true, parts[i][0], parts[i][1]);
    m.MedleyTracks[size_t(i)].FadeOutMs = 1000;
  }
  m.ComputeLengths({60000, 60000, 60000, 0, 0, 0});
  EXPECT_EQ(m.MedleyLengthMs, 22000);
  m.ComputeLengths({60000, 60000, 60000, 0, 0, 0});
  EXPECT_EQ(m.MedleyLengthMs, 22000) << "the same on every tick";
  EXPECT_EQ(m.PartOffsetMs(2), 9000 + 7000);

  m.MedleyTracks[5].PartEndMs = 4000;
  m.MedleyTracks[5].PartLengthMs = 1234;  // kept from before: its track holds no sound now
  m.ComputeLengths({60000, 60000, 60000, 0, 0, 0});
  EXPECT_EQ(m.MedleyLengthMs, 22000 + 1234);

  m.CurrentTrack = 2;
  m.TestPositionMs = 1500;
  m.ComputeElapsed();
  EXPECT_EQ(m.ElapsedMs, 16000 + 1000);
}

}  // namespace
}  // namespace tb::medley
