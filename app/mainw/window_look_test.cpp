#include "app/mainw/window_look.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace tb {
namespace {

// Prepared before its show, the window's backing store stands at its size with its memory
// written; the screen then shows the whole window as it paints itself, nothing of the fill
// that wrote the store left showing.
TEST(PrepareFirstPaint, TheStoreIsMadeBeforeTheShowAndTheWindowShowsAsItPaints) {
  QWidget window;
  window.resize(320, 120);
  window.setAutoFillBackground(false);
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QStringLiteral("Ab"), &window);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7.25 + i);
    label->setFont(font);
    label->setGeometry(0, 30 * i, 100, 30);
  }
  look::PrepareFirstPaint(&window);
  ASSERT_NE(window.backingStore(), nullptr);
  EXPECT_EQ(window.backingStore()->size(), window.size());
  EXPECT_FALSE(window.isVisible());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto shown = [&window] {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  QTRY_COMPARE(shown(), window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace tb
