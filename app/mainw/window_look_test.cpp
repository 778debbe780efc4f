#include "app/mainw/window_look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace tb {
namespace {

// What reaches a window and its label: the passes of the event loop before the window's
// first paint, and what was painted.
class Seen : public QObject {
 public:
  Seen(QWidget& window, QLabel& label) : window_(window), label_(label) {
    qApp->installEventFilter(this);
    connect(&pass_, &QTimer::timeout, this, [this] {
      if (!painted) ++passesBeforePaint;
    });
    pass_.start(0);
  }
  ~Seen() override { qApp->removeEventFilter(this); }

  bool painted = false, labelPainted = false;
  int passesBeforePaint = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && watched == &window_) painted = true;
    if (e->type() == QEvent::Paint && watched == &label_) labelPainted = true;
    return false;
  }

 private:
  QWidget& window_;
  QLabel& label_;
  QTimer pass_;
};

// Done inside the first paint, the fonts' loading and the backing store's first writing held
// the window from input: the paint waits for them, the event loop running meanwhile, then the
// screen shows the whole window as it paints itself.
TEST(PrepareFirstPaint, TheWindowTakesEventsUntilItsFontsAreInThenShowsWhole) {
  QWidget window;
  window.resize(320, 120);
  QLabel* last = nullptr;
  for (int i = 0; i < 3; ++i) {
    last = new QLabel(QStringLiteral("Ab"), &window);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7.25 + i);
    last->setFont(font);
    last->setGeometry(0, 30 * i, 100, 30);
  }
  window.winId();
  Seen seen(window, *last);
  look::PrepareFirstPaint(&window);
  window.show();
  QTRY_VERIFY(seen.painted && seen.labelPainted);
  // A pass a font, and the one that gathers them.
  EXPECT_GE(seen.passesBeforePaint, 3);
  const auto shown = [&window] {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  QTRY_COMPARE(shown(), window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace tb
