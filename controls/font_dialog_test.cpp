/*
 * Checks the font dialog by running it: a timer queued beforehand works the shown controls and
 * presses a button while ShowFontDialog blocks in its event loop. WhileShown therefore has to be
 * called before the ShowFontDialog it drives, and results are compared once that returns. The
 * named faces, such as Carlito and DejaVu Sans, have to be installed.
 */
#include "controls/font_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tb {
namespace {

StdFont Font(const QString& name, double size, bool bold = false) {
  StdFont f;
  f.Name = name;
  f.Size = size;
  f.Bold = bold;
  return f;
}

// Runs inside the shown dialog, then presses OK or Cancel.
void WhileShown(std::function<void(FontDialog*)> work, bool ok) {
  // The timer cannot fire before exec runs the event loop, and by then the dialog is the active
  // modal widget. work is captured by value because WhileShown has returned by that time.
  QTimer::singleShot(0, [work, ok] {
    auto* dialog = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    work(dialog);
    QTest::mouseClick(ok ? dialog->CmdOK : dialog->CmdCancel, Qt::LeftButton);
  });
}

void SelectStyle(FontDialog* d, const QString& style) {
  const auto found = d->StyleList->findItems(style, Qt::MatchFixedString);
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_FALSE(found.isEmpty()) << style.toStdString();
  d->StyleList->setCurrentItem(found.first());
}

TEST(FontDialog, TheStartRoundsTheSizeAndLeavesTheEffectsOff) {
  StdFont f = Font("Carlito", 11, true);
  f.Underline = f.Strikethrough = true;
  f.Charset = 238;
  const LogicalFont lf = LogicalFontFor(f, 96);
  // 11 points at 96 dpi are 14.67 pixels.
  EXPECT_EQ(lf.height, -15);
  EXPECT_EQ(lf.weight, 700);
  EXPECT_FALSE(lf.underline || lf.strikeOut);
  EXPECT_EQ(lf.charset, 238);
  // Whole points come first: 12 points are 16 pixels, while 11.5 converted directly would be 15.33
  // and give -15.
  EXPECT_EQ(LogicalFontFor(Font("Carlito", 11.5), 96).height, -16) << "11.5 starts at 12";
  EXPECT_EQ(LogicalFontFor(Font("Carlito", 10.5), 96).height, -13) << "halves go to the even size";
  EXPECT_EQ(LogicalFontFor(Font("Carlito", 12), 120).height, -20);
  const QString longName(40, QChar('x'));
  EXPECT_EQ(LogicalFontFor(Font(longName, 10), 96).faceName.size(), 31);
  EXPECT_EQ(LogicalFontFor(Font(longName.left(31), 10), 96).faceName, longName.left(31));

  // The 15 pixels stand for 11.25 points, so the size field reads 11.
  FontDialog dialog(nullptr, lf, 0x0000FF, 96);
  EXPECT_EQ(dialog.FontName->text(), "Carlito");
  EXPECT_EQ(dialog.StyleList->currentItem()->text(), "Bold");
  EXPECT_EQ(dialog.SizeEdit->text(), "11");
  EXPECT_FALSE(dialog.CheckUnderline->isChecked());
  EXPECT_EQ(dialog.ComboColour->currentText(), "Red");
}

TEST(FontDialog, ConfirmingReturnsTheChoiceAndTheColour) {
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  uint32_t colour = 0x123456;  // not a listed colour: it stays choosable
  WhileShown(
      [](FontDialog* d) {
        EXPECT_EQ(d->ComboColour->currentText(), "Custom");
        d->FontName->clear();
        // Each key press searches again; the final m is what separates Mono from plain DejaVu
        // Sans.
        QTest::keyClicks(d->FontName, "dejavu sans m");
        EXPECT_EQ(d->FontList->currentItem()->text(), "DejaVu Sans Mono");
        d->FontList->setCurrentItem(d->FontList->findItems("DejaVu Sans", Qt::MatchFixedString).first());
        // The style is picked after the face, since a new face rebuilds the style list.
        SelectStyle(d, "ExtraLight");
        d->SizeEdit->setText("11.5");
        d->CheckUnderline->setChecked(true);
        d->ComboColour->setCurrentIndex(d->ComboColour->findText("Navy"));
      },
      true);
  const StdFont got = ShowFontDialog(&owner, Font("Carlito", 9, true), colour, -1, &owner);
  EXPECT_EQ(got.Name, "DejaVu Sans") << "no padding comes back with the name";
  // The half point survives because the size comes from the field in tenths, 115, and not from the
  // rounded pixel height.
  EXPECT_DOUBLE_EQ(got.Size, 11.5);
  EXPECT_FALSE(got.Bold) << "a light weight is not bold";
  EXPECT_TRUE(got.Underline);
  EXPECT_FALSE(got.Strikethrough || got.Italic);
  EXPECT_EQ(colour, 0x800000u);
}

TEST(FontDialog, CancellingLeavesFontAndColourAlone) {
  uint32_t colour = 0x00FFFF;
  WhileShown(
      [](FontDialog* d) {
        d->ComboColour->setCurrentIndex(d->ComboColour->findText("Blue"));
        SelectStyle(d, "Regular");
      },
      false);
  StdFont given = Font("Liberation Serif", 14, true);
  given.Charset = 161;
  // The bold flag and charset have to come from the given font, although Regular was selected
  // before Cancel. A null device means 96 dpi.
  const StdFont got = ShowFontDialog(nullptr, given, colour, 0, nullptr);
  EXPECT_EQ(got.Name, "Liberation Serif");
  EXPECT_TRUE(got.Bold);
  EXPECT_EQ(got.Charset, 161);
  EXPECT_EQ(colour, 0x00FFFFu);

  // The next call starts from the font given to it, not from an earlier choice.
  WhileShown([](FontDialog* d) { EXPECT_EQ(d->FontName->text(), "Carlito"); }, false);
  ShowFontDialog(nullptr, Font("Carlito", 10), colour, 0, nullptr);
}

TEST(FontDialog, ItCentresOverTheOwnerEvenOffScreenOrOnTheScreen) {
  QWidget owner;
  // Spans x from -300 to 200, so its centre is near -50 and a dialog centred there begins left of
  // zero.
  owner.setGeometry(-300, 100, 500, 400);  // partly off the screen
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  uint32_t colour = 0;
  WhileShown(
      [&owner](FontDialog* d) {
        // QRectF keeps the half pixels that QRect::center would drop; the tolerance of one pixel
        // covers the rounding in showEvent.
        const QPointF mine = QRectF(d->frameGeometry()).center();
        const QPointF theirs = QRectF(owner.frameGeometry()).center();
        EXPECT_LE(std::abs(mine.x() - theirs.x()), 1.0);
        EXPECT_LE(std::abs(mine.y() - theirs.y()), 1.0);
        EXPECT_LT(d->x(), 0) << "not pulled back onto the screen";
      },
      false);
  ShowFontDialog(&owner, Font("Carlito", 10), colour, -1, &owner);

  WhileShown(
      [](FontDialog* d) {
        const QPointF mine = QRectF(d->frameGeometry()).center();
        const QPointF screen = QRectF(QGuiApplication::primaryScreen()->geometry()).center();
        EXPECT_LE(std::abs(mine.x() - screen.x()), 1.0);
        EXPECT_LE(std::abs(mine.y() - screen.y()), 1.0);
      },
      false);
  // The owner is passed again, but placement 0 has to prefer the primary screen.
  ShowFontDialog(&owner, Font("Carlito", 10), colour, 0, &owner);
}

}  // namespace
}  // namespace tb
