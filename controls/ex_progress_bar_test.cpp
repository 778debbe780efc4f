/*
 * Checks the progress bar's range rules, saved properties, mouse input and timed runs, and
 * compares two rendered bars with stored pictures. The property tests use a bar that is never
 * shown and is sized by resize alone. The mouse and run tests share a fixture with a shown bar
 * that records the button of each SCROLLING signal.
 */
#include "controls/ex_progress_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "cmake/reference_image.h"

namespace tb {
namespace {

// The host, as parent, deletes the bar. At 200 pixels, two pixels make one unit of the range 0 to
// 100.
class ProgressBarOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(240, 60);
    bar = new ExProgressBar(&host);
    bar->setGeometry(10, 10, 200, 20);
    QObject::connect(bar, &ExProgressBar::SCROLLING, bar, [this](int16_t& button) { buttons.push_back(button); });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  QWidget host;
  ExProgressBar* bar = nullptr;
  std::vector<int> buttons;  // of each SCROLLING
};

// Bad limits are refused, but a bad default is clamped: with Min 20, -5 becomes 20. At the end,
// value 60 fills 200 * (60 - 20) / (100 - 20) = 100 pixels.
TEST(ExProgressBarProperties, LimitsKeepTheirOrderAndTheDefaultStaysInside) {
  ExProgressBar bar;
  bar.resize(200, 20);
  bar.setMin(100);
  EXPECT_EQ(bar.Min(), 0) << "a Min not below Max is ignored";
  bar.setMax(0);
  EXPECT_EQ(bar.Max(), 100);
  bar.setDefault(150);
  EXPECT_EQ(bar.Default(), 100);
  bar.setMin(20);
  bar.setDefault(-5);
  EXPECT_EQ(bar.Default(), 20);
  bar.setValue(5);
  EXPECT_EQ(bar.Value(), 20) << "the redraw keeps the value inside";
  bar.setValue(60);
  EXPECT_EQ(bar.BarWidth(), 100);
}

// An empty bag still changes the bar: the constructor leaves Value and Default at 0, while
// ReadProperties falls back to 50 and 100. Properties equal to their fallback are not written.
TEST(ExProgressBarProperties, AFreshlyLoadedBarIsHalfFullWithDefaultHundred) {
  ExProgressBar bar;
  bar.resize(200, 20);
  bar.ReadProperties({});
  EXPECT_EQ(bar.Value(), 50);
  EXPECT_EQ(bar.Default(), 100);
  EXPECT_EQ(bar.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(bar.BarWidth(), 100);
  PropertyBag saved;
  bar.WriteProperties(saved);
  EXPECT_TRUE(saved.isEmpty()) << saved.Names().join(',').toStdString();
  bar.setbOrder(3);
  bar.setAdjustable(true);
  bar.WriteProperties(saved);
  EXPECT_EQ(saved.Names(), QStringList({"Border", "Adjustable"}));
}

TEST(ExProgressBarProperties, SavedLimitsThatWouldDivideByNothingShowAnEmptyBar) {
  // The second bag relies on names being found whatever their case: unread, max would leave the
  // range 0 to 100 and fill 100 pixels.
  for (const PropertyBag& bag : {PropertyBag{{"Min", 100}, {"Max", 100}},
                                 PropertyBag{{"max", 0}},
                                 PropertyBag{{"Min", 80}, {"Max", 20}}}) {
    ExProgressBar bar;
    bar.resize(200, 20);
    bar.ReadProperties(bag);
    EXPECT_EQ(bar.BarWidth(), 0);
  }
}

TEST_F(ProgressBarOnWindow, TheLeftButtonSetsTheValueWhereItPoints) {
  bar->setAdjustable(true);
  bar->setMax(127);
  // Pixel 100 of 200 is half of 127. The label shows the value itself before the percent sign, not
  // its share of the range.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_EQ(bar->Value(), 64) << "63.5 rounds to the even neighbour";
  EXPECT_EQ(bar->ValueLabel->text(), "64 %");
  EXPECT_TRUE(bar->ValueLabel->isVisible());
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_TRUE(bar->isInScrolling());
  QTest::mouseMove(bar, QPoint(-30, 10));
  EXPECT_EQ(bar->Value(), 0);
  QTest::mouseMove(bar, QPoint(260, 10));
  EXPECT_EQ(bar->Value(), 127);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(260, 10));
  EXPECT_FALSE(bar->isInScrolling());
  // Two presses and two moves; a release sends none.
  EXPECT_EQ(buttons, std::vector<int>({1, 1, 1, 1}));
}

TEST_F(ProgressBarOnWindow, TheRightButtonAndADoubleClickSetTheDefault) {
  QSignalSpy clicks(bar, &ExProgressBar::Click);
  bar->setValue(30);
  bar->setDefault(80);
  QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(bar->Value(), 30) << "a bar that is not adjustable ignores the mouse";
  EXPECT_EQ(buttons, std::vector<int>({1})) << "but reports a double click";
  EXPECT_FALSE(bar->ValueLabel->isVisible());

  bar->setAdjustable(true);
  QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(bar->Value(), 80);
  bar->setValue(30);
  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(bar->Value(), 80);
  EXPECT_EQ(buttons, std::vector<int>({1, 2, 1}));
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, 10));
  // Click needs a left press and a left release inside the bar, so the right and double clicks
  // before this one add none.
  EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ProgressBarOnWindow, AutoClearRunsDownToMinInFiftyStepsAndHides) {
  struct Case {
    int32_t duration, wantDuration, wantInterval;
  };
  // 5000 / 50 is 100. The out-of-range -1 and 200000 become 20, and 20 / 50, like 49 / 50, is 0 in
  // whole numbers and is raised to 1.
  for (const Case& c : {Case{5000, 5000, 100}, Case{-1, 20, 1}, Case{200000, 20, 1}, Case{49, 49, 1}}) {
    int32_t duration = c.duration;
    bar->AutoClear(duration);
    EXPECT_EQ(duration, c.wantDuration);
    EXPECT_EQ(bar->StepTimer->interval(), c.wantInterval) << "never a step interval of 0";
    EXPECT_EQ(bar->Value(), 100);
  }
  bar->StepTimer->stop();

  // A range that does not reach 0 ends at its Min all the same.
  bar->setMin(10);
  int32_t duration = 100;
  // From 100 down to 10 takes 45 ticks of 2, and the bar hides in the same tick that reaches Min.
  bar->AutoClear(duration);
  EXPECT_EQ(bar->StepTimer->interval(), 2);
  QTRY_VERIFY_WITH_TIMEOUT(bar->isHidden(), 10000);
  EXPECT_FALSE(bar->StepTimer->isActive());
  EXPECT_EQ(bar->Value(), 10);
}

TEST_F(ProgressBarOnWindow, AnUpwardRunEndsAtMaxOneStepAfterReachingIt) {
  bar->setMax(80);
  int values = 0;
  bool hiddenAtMax = false;
  // The bar connected its own slot in its constructor, so this one runs after it on each tick and
  // sees what that tick left: tick 40 reaches 80, tick 41 stops and hides.
  QObject::connect(bar->StepTimer, &QTimer::timeout, bar, [&] {
    ++values;
    if (bar->isHidden()) hiddenAtMax = bar->Value() == 80;
  });
  int32_t duration = 100;
  bar->AutoClear(duration, true);
  EXPECT_EQ(bar->Value(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(bar->isHidden(), 10000);
  EXPECT_TRUE(hiddenAtMax);
  EXPECT_EQ(values, 41) << "40 steps of 2, then the step that finds the bar full";
  EXPECT_FALSE(bar->StepTimer->isActive());
}

TEST(ExProgressBarPicture, FrameBarAndValueText) {
  ExProgressBar plain;
  plain.resize(160, 18);
  plain.ReadProperties({{"Value", 30}, {"Border", 2}, {"BorderColor", 0x404040}});
  ExProgressBar adjustable;
  adjustable.resize(160, 18);
  // 160 * 64 / 127 is 80.6, so 81 pixels are filled here; the plain bar fills 48.
  adjustable.ReadProperties({{"Value", 64}, {"Max", 127}, {"Adjustable", true}, {"BackColor", 0x242424}});
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(plain.grab().toImage(), "controls/testdata/ex_progress_bar_30.png", &why))
      << why;
  EXPECT_TRUE(testing::MatchesReference(adjustable.grab().toImage(),
                                        "controls/testdata/ex_progress_bar_adjustable_64.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
