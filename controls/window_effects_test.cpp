/*
 * Checks the window effects on real widgets and images: opacity, the digits-only field, scaled
 * pictures, rotated text and the wheel hook. The drawing tests render into small images and then
 * probe single pixels or the bounds of the ink. The wheel test sends made-up events through the
 * application, where the hook's filter sees them, and has to unhook at its end because the hook is
 * shared by the whole process.
 */
#include "controls/window_effects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

namespace tb {
namespace {

TEST(WindowEffects, TheLayerComesAndGoesAndTheOtherFlagsStay) {
  QWidget w;
  w.setWindowFlag(Qt::WindowStaysOnTopHint);
  const Qt::WindowFlags flags = w.windowFlags();
  // The window is never shown here, so it has no handle yet and the opacity is stored even on a
  // platform that cannot show it.
  SetWindowAlpha(&w, 220);
  EXPECT_NEAR(w.windowOpacity(), 220.0 / 255.0, 1e-3);
  EXPECT_EQ(w.windowFlags(), flags);
  SetWindowAlpha(&w, 0x1FF);  // only the low byte counts
  EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
  SetWindowAlpha(&w, 55);
  EXPECT_EQ(RemoveWindowLayered(&w), 0);
  EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
  EXPECT_EQ(w.windowFlags(), flags);
  // A window without a layer stays as it is.
  EXPECT_EQ(RemoveWindowLayered(&w), 0);
  EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
  EXPECT_EQ(RemoveWindowLayered(nullptr), 2);
}

TEST(WindowEffects, ANumericFieldTakesNoLetters) {
  QLineEdit field;
  ASSERT_TRUE(SetEditNumeric(&field));
  field.show();
  QTest::keyClicks(&field, "12a3-b");
  EXPECT_EQ(field.text(), "123");
  EXPECT_FALSE(SetEditNumeric(nullptr));
}

TEST(WindowEffects, APictureIsDrawnWholeWithItsHeightScaled) {
  QImage picture(10, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QImage box(40, 40, QImage::Format_RGB32);
  box.fill(Qt::black);
  RenderPictureScaled(picture, box, 5, 3, false, 2.0f);
  // 8 rows times 2.0 make 16, so red covers columns 5 to 14 and rows 3 to 18; the probes sit on
  // two corners and just outside the edges.
  EXPECT_EQ(box.pixelColor(5, 3), QColor(Qt::red));
  EXPECT_EQ(box.pixelColor(14, 18), QColor(Qt::red));
  EXPECT_EQ(box.pixelColor(15, 10), QColor(Qt::black));
  EXPECT_EQ(box.pixelColor(10, 19), QColor(Qt::black));
  EXPECT_EQ(box.pixelColor(4, 3), QColor(Qt::black));
}

// The smallest rectangle around all pixels that are not white; it stays empty for a blank image.
QRect InkOf(const QImage& img) {
  QRect ink;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (img.pixelColor(x, y) != QColor(Qt::white)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The angle is in tenths of a degree, so 900 is a quarter turn. Starting at (40, 100) leaves room
// for text running upwards or to the right.
QImage Rotated(int size, int angle) {
  QImage img(120, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  DrawRotatedText("Chan 10", p, 40, 100, "Carlito", size, 700, angle, false, false, false);
  return img;
}

TEST(WindowEffects, RotatedTextIsElevenPixelsWhateverItsSize) {
  EXPECT_EQ(Rotated(30, 900), Rotated(12, 900));
  // Turned a quarter anticlockwise: it runs upwards from its point, 11 pixels across or less.
  const QRect up = InkOf(Rotated(12, 900));
  ASSERT_FALSE(up.isEmpty());
  EXPECT_GT(up.height(), up.width());
  EXPECT_LE(up.width(), 12);
  EXPECT_LE(up.bottom(), 100);
  const QRect flat = InkOf(Rotated(12, 0));
  EXPECT_GT(flat.width(), flat.height());
  EXPECT_LE(flat.height(), 12);
}

class WheelForm : public QWidget, public MouseWheelForm {
 public:
  void MouseWheel(int32_t keys, int32_t rotation, int32_t x, int32_t y) override {
    calls.push_back({keys, rotation, x, y});
  }
  struct Call {
    int32_t keys, rotation, x, y;
  };
  std::vector<Call> calls;
};

// No buttons are held, so the keys a form hears come from the modifiers alone. The global point
// (105, 205) is the one it is told, not the local (5, 5).
void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWheelEvent e(QPointF(5, 5), QPointF(105, 205), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

// One form at a time hears the wheel: the second one's hook waits for the first's unhook.
TEST(WindowEffects, OnlyTheHookedFormHearsTheWheel) {
  WheelForm first, second;
  // A child serves as target because the hook compares the target's window() with the hooked one,
  // so the form hears turns over its children too.
  auto* grid = new QWidget(&first);
  ASSERT_EQ(HookMouseWheel(&first, &first), 0);
  EXPECT_EQ(HookMouseWheel(&second, &second), -1);
  Wheel(grid, 120, Qt::ControlModifier);
  Wheel(&second, -120);
  ASSERT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(first.calls[0].keys, 8);
  EXPECT_EQ(first.calls[0].rotation, 120);
  EXPECT_EQ(first.calls[0].x, 105);
  EXPECT_EQ(first.calls[0].y, 205);
  EXPECT_TRUE(second.calls.empty());
  UnhookMouseWheel();
  Wheel(grid, 120);
  EXPECT_EQ(first.calls.size(), 1u);
  UnhookMouseWheel();  // again: nothing changes
  ASSERT_EQ(HookMouseWheel(&second, &second), 0);
  Wheel(&second, -240, Qt::ShiftModifier);
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(second.calls[0].keys, 4);
  EXPECT_EQ(second.calls[0].rotation, -240);
  // Frees the one hook, which otherwise would answer -1 to the next form and keep a plain pointer
  // to this one.
  UnhookMouseWheel();
}

}  // namespace
}  // namespace tb
