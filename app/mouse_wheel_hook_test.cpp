// The wheel hook hands each turn to the hooked form and lets the widget under the mouse have
// it as well; other events pass untouched.
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "controls/window_effects.h"

namespace tb {
namespace {

// Sends wheel and key events to a child of a hooked form and checks that the form and the child
// both get the wheel turns, while the key press reaches the child as usual. Both classes only
// record what arrives.
class Grid : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<int> wheels;
  int keys = 0;

 protected:
  void wheelEvent(QWheelEvent* e) override {
    wheels.push_back(e->angleDelta().y());
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    ++keys;
    e->accept();
  }
};

class Form : public QWidget, public MouseWheelForm {
 public:
  // Keeps the rotation alone, in order of arrival.
  void MouseWheel(int32_t, int32_t rotation, int32_t, int32_t) override { rotations.push_back(rotation); }
  std::vector<int32_t> rotations;
};

TEST(MouseWheelHook, TheFormAndTheGridBothHearAWheelTurn) {
  Form form;
  auto* grid = new Grid(&form);
  // A result of 0 means the hook was installed.
  ASSERT_EQ(HookMouseWheel(&form, &form), 0);
  for (int delta : {120, -120}) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid, &e);
  }
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(grid, &key);
  // Unhooked before the form goes out of scope, since the hook still refers to it.
  UnhookMouseWheel();
  EXPECT_EQ(form.rotations, (std::vector<int32_t>{120, -120}));
  EXPECT_EQ(grid->wheels, (std::vector<int>{120, -120}));
  EXPECT_EQ(grid->keys, 1);
  EXPECT_TRUE(key.isAccepted());
}

}  // namespace
}  // namespace tb
