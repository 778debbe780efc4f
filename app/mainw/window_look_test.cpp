#include "app/mainw/window_look.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tb {
namespace {

// Every page of its memory in core.
bool Resident(const QImage& image) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<uintptr_t>(image.constBits()) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(image.constBits()) + static_cast<uintptr_t>(image.sizeInBytes());
  std::vector<unsigned char> in((end - first + page - 1) / page);
  if (::mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0) return false;
  return std::all_of(in.begin(), in.end(), [](unsigned char p) { return p & 1; });
}

// Prepared before its show, the window's backing store stands at its size with its memory
// taken from the system; the screen then shows the whole window as it paints itself.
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
  std::future<void> taken = look::PrepareFirstPaint(&window);
  ASSERT_NE(window.backingStore(), nullptr);
  EXPECT_EQ(window.backingStore()->size(), window.size());
  ASSERT_TRUE(taken.valid());
  taken.wait();
  ASSERT_EQ(window.backingStore()->paintDevice()->devType(), QInternal::Image);
  EXPECT_TRUE(Resident(*static_cast<const QImage*>(window.backingStore()->paintDevice())));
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
