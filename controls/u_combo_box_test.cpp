/*
 * Drives the combo box as a user and as a host window would, and checks the chosen entry, the
 * label, the face colour and the signals. Plain tests build a control of their own for items,
 * layout, saved properties and the late making of the drop-down view. The ComboOnWindow tests
 * share a shown window in which another field holds the focus, so they can tell who gets the
 * keyboard. The last test compares a rendered picture with a stored one.
 */
#include "controls/u_combo_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "cmake/reference_image.h"

namespace tb {
namespace {

// Starts each test with "Italiano" (index 1) chosen, the focus in the line edit and the recorders
// empty.
class ComboOnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(300, 200);
    other = new QLineEdit(&host);
    other->setGeometry(10, 150, 100, 24);
    combo = new UComboBox(&host);
    combo->setGeometry(10, 10, 200, 25);
    for (const char* item : {"English", "Italiano", "Deutsch", "Français"}) combo->AddItem(item);
    // Chosen before the window is shown, because showEvent saves the current index as the one Esc
    // goes back to.
    combo->setListIndex(1);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    other->setFocus();
    // The spy is made after setListIndex, whose own Click would otherwise be counted in every
    // test.
    clicks = std::make_unique<QSignalSpy>(combo, &UComboBox::Click);
    QObject::connect(combo, &UComboBox::KeyDown, combo, [this](int& key, int16_t& shift) {
      keyDowns.emplace_back(key, shift);
    });
    QObject::connect(combo, &UComboBox::KeyPress, combo, [this](int16_t& ch) { keyPresses.push_back(ch); });
  }
  // Closes the list while the vectors the handlers append to still exist; host is declared first
  // and so destroyed after them.
  void TearDown() override { combo->InnerList->hidePopup(); }
  // Keys go to the open list itself, as the platform delivers them.
  void KeyInList(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    // The control's event filter treats a key that arrives at the view as one for an open list,
    // even if Qt has just closed it.
    QTest::keyClick(combo->InnerList->view(), key, mods);
  }

  QWidget host;
  QLineEdit* other = nullptr;
  UComboBox* combo = nullptr;
  std::unique_ptr<QSignalSpy> clicks;
  std::vector<std::pair<int, int>> keyDowns;
  std::vector<int> keyPresses;
};

TEST(UComboBox, ItemsAndIndexFollowTheRules) {
  UComboBox combo;
  combo.AddItem("");
  EXPECT_EQ(combo.ListCount(), 0) << "an empty text adds nothing";
  combo.AddItem("a");
  combo.AddItem("b", 7);
  EXPECT_FALSE(combo.InnerList->itemData(0).isValid()) << "item data 0 is not attached";
  EXPECT_EQ(combo.InnerList->itemData(1).toInt(), 7);

  QSignalSpy clicks(&combo, &UComboBox::Click);
  // setListIndex calls the click handler itself instead of waiting for a change, hence two clicks
  // for the same index.
  combo.setListIndex(1);
  combo.setListIndex(1);
  EXPECT_EQ(clicks.size(), 2) << "a host's choice clicks as a user's does, also unchanged";
  EXPECT_EQ(combo.TextLabel->text(), "b");
  combo.setListIndex(2);
  EXPECT_EQ(combo.ListIndex(), 1) << "an index at the count or beyond is ignored";
  // Only the upper end is guarded, so -1 passes, clears the choice and empties the label.
  combo.setListIndex(-1);
  EXPECT_EQ(combo.ListIndex(), -1);
  EXPECT_EQ(combo.TextLabel->text(), "");

  combo.setText("a");
  EXPECT_EQ(combo.ListIndex(), 0);
  combo.setText("not an item");
  EXPECT_EQ(combo.TextLabel->text(), "not an item");
  EXPECT_EQ(combo.Text(), "a") << "the list keeps its choice";
  combo.list(0, "A");
  EXPECT_EQ(combo.InnerList->itemText(0), "A");
  combo.CLEAR();
  EXPECT_EQ(combo.ListCount(), 0);
}

TEST(UComboBox, TheFaceFillsTheControlAndTheArrowKeepsToTheRight) {
  UComboBox combo;
  combo.resize(200, 25);
  // Qt holds back the resize event of a hidden widget until it is shown, so the layout measured
  // below runs here.
  combo.show();
  // At 15 twips to the pixel, 75 and 45 twips give 5 and 3; the width is 200 less the arrow's 18.
  EXPECT_EQ(combo.TextLabel->geometry(), QRect(5, 3, 182, 25));
  EXPECT_EQ(combo.ArrowPicture->geometry(), QRect(182, 7, 18, 10));
  EXPECT_EQ(combo.InnerList->width(), 200);
  // 10 - 18 would be negative, and the label's width stops at 0.
  combo.resize(10, 25);
  EXPECT_EQ(combo.TextLabel->width(), 0);
}

TEST(UComboBox, DefaultsSaveNothingAndColoursReadThroughTheirSetters) {
  UComboBox combo;
  PropertyBag saved;
  // Text counts as default here because it is compared with objectName(), and both are empty.
  combo.WriteProperties(saved);
  EXPECT_TRUE(saved.isEmpty()) << saved.Names().join(',').toStdString();
  EXPECT_EQ(combo.Font().family(), QFont(QStringLiteral("Calibri")).family());
  EXPECT_TRUE(combo.Font().bold());

  UComboBox loaded;
  QFont big(QStringLiteral("Liberation Sans"), 14);
  big.setItalic(true);
  // The lower-case "backcolor" shows that names are found whatever their case.
  loaded.ReadProperties({{"backcolor", 0x303030}, {"CanFocus", true}, {"Font", big}, {"ScaleMode", 1}});
  EXPECT_EQ(loaded.BackColor(), 0x303030u);
  EXPECT_EQ(loaded.FaceColour(), 0x303030u);
  EXPECT_TRUE(loaded.CanFocus());
  EXPECT_EQ(loaded.ScaleMode(), 1);
  EXPECT_EQ(loaded.Font().family(), "Liberation Sans");
  EXPECT_FALSE(loaded.Font().italic()) << "only the family, bold flag and size are taken";
  EXPECT_EQ(loaded.TextLabel->font().pointSizeF(), 14);
  // The bag is still empty from above, so the names listed are those of loaded alone, in the order
  // they are written.
  loaded.WriteProperties(saved);
  EXPECT_EQ(saved.Names(), QStringList({"BackColor", "Font", "CanFocus", "ScaleMode"}));
}

// A window's combo boxes are made, filled and shown at its start; most are never opened.
TEST(UComboBox, TheDropDownViewIsMadeAtTheFirstOpeningInTheControlsColours) {
  QWidget host;
  auto* combo = new UComboBox(&host);
  combo->setGeometry(10, 10, 200, 25);
  // Redrawing is stopped and resumed before a view exists; the view copies the inner list's state
  // when it is made, which the updatesEnabled check below confirms.
  combo->RedrawStop();
  for (const char* item : {"Reverb", "Chorus"}) combo->AddItem(item);
  combo->RedrawOn();
  combo->setforeColor(0x00FF00);
  combo->setBackColor(0x101010);
  combo->setFont(QFont(QStringLiteral("Liberation Sans"), 12));
  combo->setListIndex(1);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_FALSE(combo->isDropped());
  // Looks for a child instead of calling view(), which would itself make the view.
  EXPECT_EQ(combo->InnerList->findChild<QAbstractItemView*>(), nullptr);

  QTest::mouseClick(combo, Qt::LeftButton);
  ASSERT_TRUE(combo->isDropped());
  const QPalette palette = combo->InnerList->view()->palette();
  EXPECT_EQ(palette.color(QPalette::Text), QColor(0, 255, 0));
  EXPECT_EQ(palette.color(QPalette::Base), QColor(16, 16, 16));
  EXPECT_EQ(combo->InnerList->view()->font().family(), "Liberation Sans");
  EXPECT_TRUE(combo->InnerList->view()->updatesEnabled());
  combo->InnerList->hidePopup();
}

TEST_F(ComboOnWindow, AClickDropsTheListWithoutTakingTheFocus) {
  QSignalSpy drops(combo, &UComboBox::DropDown);
  // The point lies on the arrow, which spans x 182 to 199; the arrow lets the mouse through, so
  // the control gets the press.
  QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(190, 12));
  EXPECT_TRUE(combo->isDropped());
  EXPECT_EQ(drops.size(), 1);
  // Asks the window for its focus widget, which does not depend on the pop-up being the active
  // window.
  EXPECT_EQ(host.focusWidget(), other) << "with CanFocus off the keyboard focus stays";
  EXPECT_EQ(combo->FaceColour(), combo->BackColor());
}

TEST_F(ComboOnWindow, WithCanFocusTheListTakesTheKeyboardAndTheFaceShowsTheFocusColour) {
  combo->setCanFocus(true);
  combo->setfocusColor(0x006000);
  QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(40, 12));
  EXPECT_TRUE(combo->isDropped());
  EXPECT_EQ(host.focusWidget(), combo->InnerList);
  EXPECT_EQ(combo->FaceColour(), 0x006000u);
  // OpenList moves the inner list up by 500 twips, about 33 pixels, and it must be lower than that
  // to stay hidden.
  EXPECT_LT(combo->InnerList->geometry().bottom(), 0) << "the inner list stays out of sight";
  KeyInList(Qt::Key_Escape);
  other->setFocus();
  EXPECT_EQ(combo->FaceColour(), combo->BackColor());
}

TEST_F(ComboOnWindow, EscInTheOpenListRestoresTheEntryOfTheOpeningAndCloses) {
  QTest::mouseClick(combo, Qt::LeftButton);
  combo->InnerList->setCurrentIndex(3);  // as a move through the open list does
  KeyInList(Qt::Key_Escape);
  EXPECT_FALSE(combo->isDropped());
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(combo->TextLabel->text(), "Italiano");
  // RestoreSavedIndex emits Click only for a closed list, and the filter passes on that the key
  // came from the open one.
  EXPECT_TRUE(clicks->isEmpty()) << "going back is no choice";
  ASSERT_EQ(keyDowns.size(), 1u);
  EXPECT_EQ(keyDowns[0], std::make_pair(int(Qt::Key_Escape), 0));
  EXPECT_EQ(keyPresses, std::vector<int>({27}));
}

TEST_F(ComboOnWindow, AChoiceInTheOpenListClicksOnceItHasClosed) {
  QTest::mouseClick(combo, Qt::LeftButton);
  KeyInList(Qt::Key_Down);
  // Down only moves the highlight from 1 to 2. Return closes the list before the choice is
  // reported, so isDropped() is false by then and Click goes out once.
  EXPECT_TRUE(clicks->isEmpty());
  KeyInList(Qt::Key_Return);
  EXPECT_FALSE(combo->isDropped());
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(combo->TextLabel->text(), "Deutsch");
  EXPECT_EQ(clicks->size(), 1);
}

TEST_F(ComboOnWindow, AModifierHeldInTheOpenListClosesIt) {
  QTest::mouseClick(combo, Qt::LeftButton);
  QTest::keyClick(combo->InnerList->view(), 'A', Qt::ShiftModifier);
  EXPECT_FALSE(combo->isDropped());
  ASSERT_FALSE(keyDowns.empty());
  // QTest sends a press of Shift itself before the letter, so the letter's KeyDown is the last and
  // not the only one.
  EXPECT_EQ(keyDowns.back(), std::make_pair(int(Qt::Key_A), 1));
  // The character is still reported although the modifier has already closed the list.
  EXPECT_EQ(keyPresses, std::vector<int>({'A'}));
}

TEST_F(ComboOnWindow, TheControlItselfTakesCharactersAndEscWhenFocused) {
  // Keys now go through keyPressEvent and not the event filter. The face takes the fixed focus
  // colour, not focusColor, which applies to the inner list.
  combo->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(combo->FaceColour(), 0x000080u) << "focused with CanFocus off";
  combo->InnerList->setCurrentIndex(0);  // chosen while shown: Esc goes back to the entry of the show
  QTest::keyClick(combo, Qt::Key_X);
  QTest::keyClick(combo, Qt::Key_Escape);
  EXPECT_EQ(keyPresses, std::vector<int>({'x', 27}));
  EXPECT_EQ(combo->ListIndex(), 1);
  other->setFocus();
  EXPECT_EQ(combo->FaceColour(), combo->BackColor());
}

TEST(UComboBoxPicture, FaceTextAndArrow) {
  QWidget host;
  host.resize(220, 70);
  QPalette palette = host.palette();
  // The grey differs from the face colours, so the host showing through at the rounded corners is
  // part of the comparison.
  palette.setColor(QPalette::Window, QColor(60, 60, 60));
  host.setPalette(palette);
  auto* plain = new UComboBox(&host);
  plain->setGeometry(10, 6, 200, 25);
  plain->AddItem("Italiano");
  plain->setListIndex(0);
  auto* focused = new UComboBox(&host);
  focused->setGeometry(10, 38, 200, 25);
  // No item matches, as the list is empty, so the text stands on the label alone.
  focused->setText("EmptyCombo");
  focused->setFocus();
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(host.grab().toImage(), "controls/testdata/u_combo_box.png", &why)) << why;
}

}  // namespace
}  // namespace tb
