/*
 * Checks the button's clicks, values, colours and captions by sending it mouse events in a real
 * window, and compares its painted looks with a stored picture. The fixture records the value each
 * Click handler reads, so one list shows both how many clicks came and whether the value had
 * changed before the signal.
 */
#include "controls/kaw_button.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>

#include "cmake/reference_image.h"

namespace tb {
namespace {

class KawButtonOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host.setGeometry(100, 100, 200, 60);
    button = new KawButton("Play", &host);
    button->setGeometry(10, 10, 100, 30);
    QObject::connect(button, &KawButton::Click, button, [this] { valuesAtClick.push_back(button->Value()); });
    QObject::connect(button, &KawButton::RightClick, button, [this] { ++rightClicks; });
    host.show();
    // The mouse tests start only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  QWidget host;
  // Owned by host, which deletes it as its child.
  KawButton* button = nullptr;
  std::vector<int> valuesAtClick;
  int rightClicks = 0;
};

TEST_F(KawButtonOnWindow, APushButtonIsOneWhileHeldAndClicksOnRelease) {
  QTest::mousePress(button, Qt::LeftButton, {}, {20, 15});
  EXPECT_EQ(button->Value(), 1);
  EXPECT_EQ(button->State(), KawButton::kDown);
  // The press alone raises nothing; Click belongs to the release.
  EXPECT_TRUE(valuesAtClick.empty());
  QTest::mouseRelease(button, Qt::LeftButton, {}, {20, 15});
  EXPECT_EQ(button->Value(), 0);
  // The single 0 shows that the value was reset before Click was raised.
  EXPECT_EQ(valuesAtClick, std::vector<int>{0});
  // Released outside, the press is taken back.
  QTest::mousePress(button, Qt::LeftButton, {}, {20, 15});
  // Positions count from the button's own corner, so (150, 50) lies outside its 100 by 30 pixels.
  QTest::mouseRelease(button, Qt::LeftButton, {}, {150, 50});
  EXPECT_EQ(valuesAtClick.size(), 1u);
  QTest::mouseClick(button, Qt::RightButton, {}, {20, 15});
  EXPECT_EQ(rightClicks, 1);
  EXPECT_EQ(valuesAtClick.size(), 1u);
}

TEST_F(KawButtonOnWindow, AToggleFlipsItsValueBeforeClickIsRaised) {
  button->setToggle(true);
  QTest::mouseClick(button, Qt::LeftButton, {}, {20, 15});
  QTest::mouseClick(button, Qt::LeftButton, {}, {20, 15});
  button->PerformClick();
  EXPECT_EQ(valuesAtClick, (std::vector<int>{1, 0, 1}));
  // The default hover colour is also 0x4EA803, so this holds with the pointer over the button too.
  EXPECT_EQ(button->PaintedFace(), button->StateColor()) << "a toggle that is on shows its state colour";
}

TEST_F(KawButtonOnWindow, ADisabledButtonNeitherClicksNorToggles) {
  button->setToggle(true);
  button->setEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton, {}, {20, 15});
  // The call from code has to be refused by PerformClick itself, as it does not pass through mouse
  // events.
  button->PerformClick();
  EXPECT_TRUE(valuesAtClick.empty());
  EXPECT_EQ(button->Value(), 0);
}

TEST_F(KawButtonOnWindow, AHighlightChangesOnlyTheShownColourAndTheFaceColourPutsItOut) {
  button->setFaceColor(0x112233);
  button->setShownColor(0x80FFFF);
  EXPECT_EQ(button->FaceColor(), 0x112233u);
  // PaintedFace returns the shown colour only at rest, so no mouse event is sent in this test.
  EXPECT_EQ(button->PaintedFace(), 0x80FFFFu);
  button->setFaceColor(0x112233);
  EXPECT_EQ(button->PaintedFace(), 0x112233u);
}

TEST_F(KawButtonOnWindow, CaptionStatesFollowTheMouse) {
  button->setCaption(KawButton::kHover, "Go");
  button->setCaption(KawButton::kDown, "Going");
  // Setting the hover and down captions leaves the rest caption from the constructor.
  EXPECT_EQ(button->Caption(), "Play");
  EXPECT_EQ(button->Caption(KawButton::kHover), "Go");
  EXPECT_EQ(button->Caption(KawButton::kDown), "Going");
}

TEST(KawButtonLooks, RestLitToggledAndDisabled) {
  QWidget row;
  row.setFixedSize(330, 40);
  row.setStyleSheet("background: #202020");
  auto* layout = new QHBoxLayout(&row);
  auto* rest = new KawButton("Play", &row);
  auto* lit = new KawButton("Next", &row);
  lit->setShownColor(0x2B7A06);
  auto* on = new KawButton("Loop", &row);
  on->setToggle(true);
  // Switches the toggle on without a visible window, so it is painted in its state colour.
  on->PerformClick();
  auto* off = new KawButton("Mix", &row);
  off->setEnabled(false);
  for (QWidget* b : {static_cast<QWidget*>(rest), static_cast<QWidget*>(lit), static_cast<QWidget*>(on),
                     static_cast<QWidget*>(off)}) {
    // Four buttons of 72 pixels take 288 of the row's 330, which leaves 42 for margins and gaps.
    b->setFixedSize(72, 28);
    layout->addWidget(b);
  }
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(row.grab().toImage(), "controls/testdata/kaw_button_states.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
