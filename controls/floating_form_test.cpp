/*
 * Drags a 200 x 100 panel about a 600 x 400 window with simulated mouse events and checks where it
 * ends. A drag through the fixture is a press, one move and a release, so the panel shifts once by
 * the offset from the press point and is then held to the window's edges.
 */
#include "controls/floating_form.h"

#include <gtest/gtest.h>

#include <QTest>

namespace tb {
namespace {

class FloatingPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    mainWindow.resize(600, 400);
    panel = new FloatingForm(&mainWindow);
    panel->setGeometry(100, 80, 200, 100);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  }
  // A left-button drag by (dx, dy) from a point inside the panel.
  void Drag(int dx, int dy) {
    const QPoint start(20, 20);
    QTest::mousePress(panel, Qt::LeftButton, {}, start);
    QTest::mouseMove(panel, start + QPoint(dx, dy));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, start + QPoint(dx, dy));
  }
  QWidget mainWindow;
  FloatingForm* panel = nullptr;
};

TEST_F(FloatingPanel, FollowsTheLeftButtonOnly) {
  Drag(30, -15);
  EXPECT_EQ(panel->pos(), QPoint(130, 65));
  QTest::mousePress(panel, Qt::RightButton, {}, {20, 20});
  QTest::mouseMove(panel, {60, 60});
  QTest::mouseRelease(panel, Qt::RightButton, {}, {60, 60});
  EXPECT_EQ(panel->pos(), QPoint(130, 65));
}

TEST_F(FloatingPanel, StaysInsideTheWindow) {
  Drag(-500, -500);
  EXPECT_EQ(panel->pos(), QPoint(0, 0)) << "stops at the top-left corner";
  // The limits are 600 - 200 = 400 and 400 - 100 = 300.
  Drag(900, 900);
  EXPECT_EQ(panel->pos(), QPoint(400, 300)) << "its right and bottom edges at the window's";
}

TEST_F(FloatingPanel, APanelWiderThanItsWindowEndsPastTheLeftEdge) {
  panel->setGeometry(0, 0, 700, 100);
  // Left goes to -50 and is first raised to 0; then the right edge, 700 against 600, sets it to
  // 600 - 700 = -100.
  Drag(-50, 10);
  EXPECT_EQ(panel->pos(), QPoint(-100, 10));
}

}  // namespace
}  // namespace tb
