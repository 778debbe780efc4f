/*
 * Drives the button with simulated mouse and key input and checks three things: the colours it
 * reports, the order of its signals and the place of its parts. The fixture tests use a shown
 * window and record signals as text in one list, so a single comparison covers both order and
 * absence. The layout and property tests need no shown window, and the last test compares a
 * grabbed picture of three looks with a stored image.
 */
#include "controls/vbk_flat.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "cmake/reference_image.h"

namespace tb {
namespace {

// Holds a 120 by 30 button at (10, 10) in a 200 by 80 window, which leaves room to point beside
// the button and still be inside the window.
class FlatButtonOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host.setGeometry(100, 100, 200, 80);
    button = new vbkFlat(&host);
    button->setGeometry(10, 10, 120, 30);
    auto plain = [this](const char* name) { return [this, name] { seen.emplace_back(name); }; };
    // Keeps only the button number of a mouse signal, so a left press is recorded as "Down 1";
    // Shift and the position are dropped.
    auto mouse = [this](const char* name) {
      return [this, name](int b, int, int, int) { seen.push_back(std::string(name) + " " + std::to_string(b)); };
    };
    QObject::connect(button, &vbkFlat::Click, button, plain("Click"));
    QObject::connect(button, &vbkFlat::RightClick, button, plain("RightClick"));
    QObject::connect(button, &vbkFlat::OnMouseEnter, button, plain("Enter"));
    QObject::connect(button, &vbkFlat::OnMouseLeave, button, plain("Leave"));
    QObject::connect(button, &vbkFlat::OnMouseDown, button, mouse("Down"));
    QObject::connect(button, &vbkFlat::OnMouseMove, button, mouse("Move"));
    QObject::connect(button, &vbkFlat::OnMouseUp, button, mouse("Up"));
    host.show();
    // Mouse input needs a window that is really on screen; if it never appears, this fatal failure
    // keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  // The window starts at (100, 100), so this takes the pointer off the button and the next test
  // begins without a hover.
  void TearDown() override { QCursor::setPos(0, 0); }
  QColor CaptionColour() const { return button->CaptionLabel->palette().color(QPalette::WindowText); }
  void PointAt(QPoint p) { QTest::mouseMove(button, p); }

  QWidget host;
  vbkFlat* button = nullptr;
  std::vector<std::string> seen;
};

TEST_F(FlatButtonOnWindow, HoverPressAndReleaseLooksAndEvents) {
  EXPECT_EQ(button->FaceColour(), button->bgColor());
  EXPECT_FALSE(button->FrameColour());
  PointAt({20, 15});
  EXPECT_EQ(button->FaceColour(), button->OverColor());
  EXPECT_EQ(button->FrameColour(), button->BorderColor());
  // The second move inside is the first to give OnMouseMove, recorded as "Move 0" because no
  // button is held.
  PointAt({22, 15});
  QTest::mousePress(button, Qt::LeftButton, {}, {22, 15});
  EXPECT_EQ(button->FaceColour(), button->DownColor());
  EXPECT_EQ(button->FrameColour(), button->DownBorderColor());
  EXPECT_EQ(CaptionColour(), QColor(Qt::white));
  QTest::mouseRelease(button, Qt::LeftButton, {}, {22, 15});
  EXPECT_EQ(button->FaceColour(), button->OverColor());
  EXPECT_EQ(CaptionColour(), QColor(0x19, 0x3F, 0x77));
  QTest::mouseClick(button, Qt::RightButton, {}, {22, 15});
  // In the button's coordinates this is (160, 70) of the window: past the button, within the
  // window.
  PointAt({150, 60});
  EXPECT_EQ(button->FaceColour(), button->bgColor());
  EXPECT_FALSE(button->FrameColour()) << "the drawing is cleared";
  EXPECT_EQ(seen, std::vector<std::string>({"Enter", "Move 0", "Down 1", "Up 1", "Click", "Down 2", "Up 2",
                                            "RightClick", "Leave"}));
}

TEST_F(FlatButtonOnWindow, ADragAwayLeavesAndTheReleaseOutsideClicksNothing) {
  PointAt({20, 15});
  QTest::mousePress(button, Qt::LeftButton, {}, {20, 15});
  // x 160 lies beyond the 120 wide button, so the hover ends while the mouse button is still down.
  QTest::mouseMove(button, {160, 15});
  EXPECT_EQ(button->FaceColour(), button->bgColor());
  QTest::mouseRelease(button, Qt::LeftButton, {}, {160, 15});
  // Neither "Up 1" nor "Click" follows, and the release adds no second "Leave" since the hover had
  // already ended.
  EXPECT_EQ(seen, std::vector<std::string>({"Enter", "Down 1", "Leave"}));
}

TEST_F(FlatButtonOnWindow, SpaceShowsThePressButNeverClicks) {
  button->setFocus();
  QTest::keyPress(button, Qt::Key_Space);
  EXPECT_EQ(button->FaceColour(), button->DownColor());
  // An empty frame would not equal 0, so this tells a black frame from a missing one.
  EXPECT_EQ(button->FrameColour(), 0u) << "a black frame";
  EXPECT_EQ(CaptionColour(), QColor(Qt::white));
  QTest::keyRelease(button, Qt::Key_Space);
  EXPECT_EQ(button->FaceColour(), button->bgColor()) << "the pointer is elsewhere";
  // The key release looks at the real cursor position, so the cursor itself has to be moved, in
  // screen coordinates.
  QCursor::setPos(button->mapToGlobal(QPoint(30, 15)));
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(button->FaceColour(), button->OverColor()) << "the pointer is over it";
  // Moving the cursor may record hover signals as well, so only the clicks are counted.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Click"), 0);
}

TEST_F(FlatButtonOnWindow, ADisabledButtonKeepsItsLook) {
  button->setDisabled(true);
  // The default OverColor 0xF9E3F3 with its bytes turned round to red, green, blue.
  EXPECT_EQ(CaptionColour(), QColor(0xF3, 0xE3, 0xF9)) << "its caption in OverColor";
  PointAt({20, 15});
  QTest::mouseClick(button, Qt::LeftButton, {}, {20, 15});
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(button->FaceColour(), button->bgColor());
  EXPECT_TRUE(seen.empty());
  button->setDisabled(false);
  EXPECT_EQ(CaptionColour(), QColor(0x19, 0x3F, 0x77));
}

TEST(vbkFlat, IconAndCaptionPlaceByButtonType) {
  vbkFlat b;
  // An unshown widget takes its size at once but gets its resize event only when shown; the layout
  // below comes from setIcon and setCaption.
  b.resize(120, 30);
  QPixmap icon(20, 20);
  icon.fill(Qt::red);
  b.setIcon(icon);
  b.setCaption("Play");
  const QLabel* i = b.IconPicture;
  const QLabel* c = b.CaptionLabel;
  // Gap 3 from the left, and (30 - 20) / 2 = 5 from the top.
  EXPECT_EQ(i->pos(), QPoint(3, 5));
  EXPECT_EQ(c->x(), 26) << "45 twips right of the icon";
  EXPECT_EQ(c->y(), (30 - c->height()) / 2);
  b.setbtnType(1);
  // isHidden rather than isVisible, since no child of an unshown window counts as visible.
  EXPECT_TRUE(c->isHidden());
  // Alone, the icon is centred: (120 - 20) / 2 = 50.
  EXPECT_EQ(i->pos(), QPoint(50, 5));
  b.setbtnType(2);
  EXPECT_TRUE(i->isHidden());
  EXPECT_FALSE(c->isHidden());
  EXPECT_EQ(c->x(), (120 - c->width()) / 2);
  b.setbtnType(3);
  EXPECT_TRUE(i->isHidden()) << "an unknown type keeps what is shown";
  EXPECT_FALSE(c->isHidden());
}

TEST(vbkFlat, OnlyWhatDiffersIsSaved) {
  vbkFlat b;
  PropertyBag saved;
  b.WriteProperties(saved);
  EXPECT_TRUE(saved.isEmpty()) << "the caption of a new button is the stored default";
  b.setObjectName("cmdPlay");
  // An empty bag brings every default back, and the caption falls to the object name.
  b.ReadProperties({});
  EXPECT_EQ(b.Caption(), "cmdPlay");
  // Two names are written in another case than WriteProperties uses, and still have to be found.
  b.ReadProperties({{"caption", "Go"}, {"DISABLED", true}, {"bgColor", 0x101010}});
  EXPECT_EQ(b.Caption(), "Go");
  EXPECT_TRUE(b.Disabled());
  EXPECT_EQ(b.FaceColour(), 0x101010u);
  b.WriteProperties(saved);
  EXPECT_EQ(saved.Names(), QStringList({"bgColor", "Caption", "Disabled"}));
}

TEST(vbkFlatPicture, RestHoverAndPressed) {
  QWidget host;
  host.resize(300, 34);
  QPixmap icon(20, 20);
  // A new pixmap has undefined content until it is filled.
  icon.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is handed to the buttons.
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 40, 160));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(17, 10), QPointF(5, 17)}));
  }
  vbkFlat* buttons[3];
  for (int k = 0; k < 3; ++k) {
    buttons[k] = new vbkFlat(&host);
    // Font before caption, because setCaption sizes the label by the font it has then.
    buttons[k]->setFont(QFont(QStringLiteral("Carlito"), 10));
    // Buttons start at x 4, 102 and 200, each 94 wide with 4 pixels between them.
    buttons[k]->setGeometry(4 + 98 * k, 2, 94, 30);
    buttons[k]->setIcon(icon);
    buttons[k]->setCaption("Play");
  }
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QTest::mouseMove(buttons[1], {40, 15});
  QTest::mouseMove(buttons[1], {41, 15});
  QTest::mousePress(buttons[2], Qt::LeftButton, {}, {40, 15});
  std::string why;
  // Grabbed while the third button is still held down; the release would turn it to the hover
  // look.
  EXPECT_TRUE(testing::MatchesReference(host.grab().toImage(), "controls/testdata/vbk_flat_states.png", &why)) << why;
  QTest::mouseRelease(buttons[2], Qt::LeftButton, {}, {40, 15});
  QCursor::setPos(0, 0);
}

}  // namespace
}  // namespace tb
