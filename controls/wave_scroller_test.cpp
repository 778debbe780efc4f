#include "controls/wave_scroller.h"

#include <gtest/gtest.h>

#include <QImage>

namespace tb {
namespace {

// The loudest colour of a column.
int Brightest(const QImage& image, int x) {
  int best = 0;
  for (int y = 0; y < image.height(); ++y) best = std::max(best, qGray(image.pixel(x, y)));
  return best;
}
int Height(const QImage& image, int x, const QColor& back) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += image.pixelColor(x, y) != back;
  return n;
}

TEST(WaveScroller, ShowsTheSpanAroundThePositionPlayedPartDimmer) {
  WaveScroller w;
  w.resize(200, 41);
  const QColor back(21, 28, 28);
  w.SetColours(back, QColor(200, 200, 200), QColor(100, 100, 100));
  w.SetSpan(2000);  // 10 ms a pixel
  // One second of sound: quiet for half a second, then loud.
  std::vector<float> peaks(100, 0.2f);
  peaks.resize(200, 1.0f);
  w.SetPeaks(peaks, 10);
  w.SetPosition(500);  // the play line at the change
  const QImage image = w.grab().toImage();
  EXPECT_EQ(Height(image, 10, back), 0);  // before the sound starts
  EXPECT_GT(Height(image, 150, back), 3 * Height(image, 60, back));  // loud after the line, quiet before
  EXPECT_LT(Brightest(image, 60), Brightest(image, 150));             // the played part is dimmer
  EXPECT_EQ(Height(image, 199, back), 39);                             // full scale, a pixel spare
  // Moved on by the whole sound, nothing is left to draw but the line.
  w.SetPosition(3000);
  const QImage after = w.grab().toImage();
  EXPECT_EQ(Height(after, 150, back), 0);
  EXPECT_EQ(Height(after, 100, back), after.height());
}

}  // namespace
}  // namespace tb
