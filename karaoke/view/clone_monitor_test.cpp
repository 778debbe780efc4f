// The clone window: its tick period, the stretched copy of the chosen screen, its menu and
// its border.
#include "karaoke/view/clone_monitor.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "cmake/reference_image.h"
#include "core/numbered_kinds.h"
#include "karaoke/karaoke_test_support.h"

namespace tb {
namespace {

// A source window of two colour halves, left red and right blue, with a green bar on top.
class SourceWindow : public QWidget {
 public:
  // The 4:1 shape differs clearly from the square clone, which makes the stretching measurable.
  explicit SourceWindow(QColor left) : left_(left) { resize(400, 100); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(0, 0, 200, 100, left_);
    p.fillRect(200, 0, 200, 100, Qt::blue);
    p.fillRect(0, 0, 400, 20, Qt::green);
  }

 private:
  QColor left_;
};

// Offers two sources that differ in their left colour, red for the main window and yellow for the
// monitor, so one pixel tells which was copied. The other two hooks just count their calls.
class CloneMonitorTest : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    clone = std::make_unique<CloneMonitor>(CloneMonitor::Hooks{[this] { return &main; }, [this] { return &monitor; },
                                                               [this] { ++focusBacks; }, [this] { ++unloads; }});
  }
  void TearDown() override {
    // The clone and its timer go before the base fixture takes down its own state.
    clone.reset();
    KaraokeTest::TearDown();
  }
  // Reads a pixel by its fraction of the picture area, so the checks do not depend on the height
  // of the menu bar. In an area 300 wide, 0.25 reads 75 pixels from the left. Fractions must stay
  // below 1, since 1.0 lands just past the edge.
  QColor At(double fx, double fy) const {
    const QRect a = clone->PictureArea();
    const QImage shot = clone->grab().toImage();
    return shot.pixelColor(a.left() + int(fx * a.width()), a.top() + int(fy * a.height()));
  }
  SourceWindow main{Qt::red}, monitor{Qt::yellow};
  std::unique_ptr<CloneMonitor> clone;
  int focusBacks = 0, unloads = 0;
};

TEST(CloneFramePeriod, FollowsTheRefreshStepAndVideoSongs) {
  struct Case {
    int32_t fps;
    bool video;
    int want;
  };
  // The current period is 123, which is in no table, so getting 123 back proves the fallback.
  for (const Case c : {Case{0, false, 50}, Case{1, false, 100}, Case{2, false, 200}, Case{3, false, 400},
                       Case{3, true, 40}, Case{7, false, 123}, Case{-1, true, 40}}) {
    EXPECT_EQ(CloneFramePeriod(c.fps, c.video, 123), c.want) << c.fps << " " << c.video;
  }
}

TEST_F(CloneMonitorTest, StretchesTheChosenScreenOverItsArea) {
  clone->resize(300, 300);  // square: the source's proportions are not kept
  clone->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(clone.get()));
  Settings().Fps = 3;
  clone->FrameTimer_Timer();
  EXPECT_EQ(clone->FrameTimer.interval(), 400);
  // The stored picture keeps the source's 400 x 100; stretching happens on painting.
  EXPECT_EQ(clone->Picture().size(), main.size());
  // This point maps to (100, 60) in the source: in the left half and below the green bar, which
  // ends at 20.
  EXPECT_EQ(At(0.25, 0.6), QColor(Qt::red));
  EXPECT_EQ(At(0.75, 0.6), QColor(Qt::blue));
  EXPECT_EQ(At(0.5, 0.1), QColor(Qt::green)) << "a fifth of the height, stretched";
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(clone->grab().toImage(), "karaoke/view/testdata/clone_monitor.png", &why)) << why;
  // A video song copies every 40 ms.
  Song().SongKind = kVideoSong;
  // The refresh step is still 3, so 40 shows that the video song wins over 400.
  clone->FrameTimer_Timer();
  EXPECT_EQ(clone->FrameTimer.interval(), 40);
}

TEST_F(CloneMonitorTest, TheMenuPicksTheSourceAndAnUnknownOneCopiesNothing) {
  clone->resize(200, 150);
  clone->show();
  EXPECT_TRUE(clone->popSelectedScreen[0]->isChecked());
  EXPECT_FALSE(clone->popSelectedScreen[1]->isChecked());
  // Toggles the action and emits its signal as a user's click would.
  clone->popSelectedScreen[1]->trigger();
  EXPECT_EQ(Settings().clnscrn, 1);
  EXPECT_TRUE(clone->popSelectedScreen[1]->isChecked());
  EXPECT_FALSE(clone->popSelectedScreen[0]->isChecked());
  EXPECT_EQ(focusBacks, 1);
  clone->FrameTimer_Timer();
  EXPECT_EQ(At(0.25, 0.6), QColor(Qt::yellow));
  // Another source keeps the last picture.
  Settings().clnscrn = 2;
  // The new size would betray a fresh copy: the picture would become 10 x 10 instead of staying
  // 400 x 100.
  monitor.resize(10, 10);
  clone->FrameTimer_Timer();
  EXPECT_EQ(clone->Picture().size(), QSize(400, 100));
  clone->close();
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(clone->FrameTimer.isActive());
}

TEST_F(CloneMonitorTest, DoubleClickSwitchesTheBorder) {
  clone->show();
  clone->SwitchBorder();
  EXPECT_TRUE(clone->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(clone->isMaximized());
  // A double click as the window gets it, the button let go after it.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(50, 80), clone->mapToGlobal(QPointF(50, 80)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  // Sent straight to the clone, so it reaches mouseDoubleClickEvent whatever child lies at that
  // point, and it is handled before the call returns.
  QApplication::sendEvent(clone.get(), &dbl);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(50, 80), clone->mapToGlobal(QPointF(50, 80)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(clone.get(), &up);
  EXPECT_FALSE(clone->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(clone->isMaximized());
  EXPECT_EQ(clone->windowTitle(), QStringLiteral("Clone Monitor"));
}

}  // namespace
}  // namespace tb
