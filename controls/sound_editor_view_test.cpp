#include "controls/sound_editor_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "cmake/reference_image.h"

namespace tb {
namespace {

// 10 s of a tone whose level rises and falls, a silent second in the middle.
std::vector<soundedit::Peak> Song() {
  std::vector<soundedit::Peak> peaks(1000);
  for (size_t i = 0; i < peaks.size(); ++i) {
    const float level = i >= 450 && i < 550 ? 0.0f : float(0.2 + 0.7 * std::fabs(std::sin(double(i) / 90)));
    peaks[i] = {-level, level};
  }
  return peaks;
}

class SoundEditorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 80);
    view.SetWaveform(Song(), 10000);
  }
  SoundEditorView view;
  QSignalSpy ranges{&view, &SoundEditorView::SelectionChanged};
  QSignalSpy actions{&view, &SoundEditorView::MouseAction};
};

TEST_F(SoundEditorViewTest, DrawsTheWaveformWithItsRangeAndCursor) {
  view.SetSelection(true, 2000, 4500);
  view.SetCursorMs(3000);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(view.grab().toImage(), "controls/testdata/sound_editor_view.png", &why))
      << why;
  view.ShowRange(1500, 3500);  // zoomed in: the range runs past the right edge
  EXPECT_TRUE(
      testing::MatchesReference(view.grab().toImage(), "controls/testdata/sound_editor_view_zoomed.png", &why))
      << why;
}

// The range is read and set in the sound's milliseconds: none, a set range, an end of -1
// and one past the sound held to its end; each set is reported.
TEST_F(SoundEditorViewTest, TheRangeIsSetAndReadInMilliseconds) {
  int32_t s = -5, e = -5;
  EXPECT_FALSE(view.Selection(&s, &e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  struct Case {
    int32_t start, end, wantStart, wantEnd;
  };
  for (const Case c : {Case{1000, 2500, 1000, 2500}, Case{3000, -1, 3000, 10000}, Case{9000, 12000, 9000, 10000},
                       Case{4000, 4000, 4000, 4000}}) {
    view.SetSelection(true, c.start, c.end);
    ASSERT_TRUE(view.Selection(&s, &e));
    EXPECT_EQ(s, c.wantStart);
    EXPECT_EQ(e, c.wantEnd);
    ASSERT_FALSE(ranges.isEmpty());
    EXPECT_EQ(ranges.takeLast(), (QList<QVariant>{true, c.wantStart, c.wantEnd}));
  }
  view.SetWaveform({}, 0);
  EXPECT_FALSE(view.Selection(&s, &e));
}

// A left drag begins a range (reported at the press) and sets it at the release, in the
// milliseconds of the shown range; a right click seeks.
TEST_F(SoundEditorViewTest, TheMouseSelectsARangeAndSeeks) {
  view.ShowRange(2000, 6000);
  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 40));
  ASSERT_EQ(actions.size(), 1);
  EXPECT_EQ(actions.takeFirst(), (QList<QVariant>{SoundEditorView::kRangeBegun, 5000}));
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 40), QPointF(100, 40), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 40));
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges.takeFirst(), (QList<QVariant>{true, 3000, 5000}));
  QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(200, 40));
  ASSERT_EQ(actions.size(), 1);
  EXPECT_EQ(actions.takeFirst(), (QList<QVariant>{SoundEditorView::kSeek, 4000}));
  EXPECT_TRUE(ranges.isEmpty());
}

}  // namespace
}  // namespace tb
