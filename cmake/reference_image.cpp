/*
 * Compares a drawn picture with a stored PNG pixel by pixel, and helps widget tests measure
 * contrast and set up a dark host. A comparison either rewrites the reference or loads it, checks
 * the size and counts the pixels that are off. A failure saves the drawn picture beside the
 * reference, and a later match removes it.
 */
#include "cmake/reference_image.h"

#include <QDir>
#include <QFileInfo>
#include <QPalette>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tb::testing {
namespace {

QString SourcePath(const std::string& relative) {
  if (!relative.empty() && relative.front() == '/') return QString::fromStdString(relative);
#ifdef TB_SOURCE_DIR
  return QStringLiteral(TB_SOURCE_DIR "/") + QString::fromStdString(relative);
#else
  return QString::fromStdString(relative);
#endif
}

QString ActualPath(const QString& reference) {
  QString path = reference;
  if (path.endsWith(QStringLiteral(".png"))) path.chop(4);
  return path + QStringLiteral(".actual.png");
}

// The largest difference of the four channels, not their sum: (10, 20, 30) against (10, 40, 25) at
// equal alpha gives 20, past the default tolerance of 16.
int ChannelDistance(QRgb a, QRgb b) {
  const int dr = std::abs(qRed(a) - qRed(b)), dg = std::abs(qGreen(a) - qGreen(b));
  const int db = std::abs(qBlue(a) - qBlue(b)), da = std::abs(qAlpha(a) - qAlpha(b));
  return std::max(std::max(dr, dg), std::max(db, da));
}

}  // namespace

bool MatchesReference(const QImage& got, const std::string& referencePath, std::string* why,
                      int channelTolerance, double maxDifferentFraction) {
  const QString reference = SourcePath(referencePath);
  // Both pictures are brought to this format because the pixel loop reads their scan lines as QRgb
  // values.
  const QImage image = got.convertToFormat(QImage::Format_ARGB32);
  const char* update = std::getenv("TB_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    QDir().mkpath(QFileInfo(reference).absolutePath());
    if (image.save(reference, "PNG")) return true;
    if (why) *why = "cannot write " + reference.toStdString();
    return false;
  }
  auto fail = [&](const std::string& reason) {
    image.save(ActualPath(reference), "PNG");
    if (why) *why = reason + "; got " + ActualPath(reference).toStdString();
    return false;
  };
  QImage want;
  if (!want.load(reference)) return fail("no reference " + reference.toStdString());
  want = want.convertToFormat(QImage::Format_ARGB32);
  // Must come before the pixel loop, which indexes both pictures by the width and height of one.
  if (want.size() != image.size()) {
    return fail("size " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                " instead of " + std::to_string(want.width()) + "x" + std::to_string(want.height()));
  }
  long long different = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (ChannelDistance(a[x], b[x]) > channelTolerance) ++different;
    }
  }
  // The 1 keeps an empty picture from dividing by zero. At the default 0.002 a 100x50 picture
  // passes with 10 pixels off and fails with 11.
  const double fraction = double(different) / double(std::max(1LL, 1LL * image.width() * image.height()));
  if (fraction > maxDifferentFraction) {
    return fail(std::to_string(different) + " pixels differ from " + reference.toStdString());
  }
  QFile::remove(ActualPath(reference));
  return true;
}

int GreySpread(const QImage& image, const QRect& area) {
  // The bounds start crossed: an area wholly outside the picture runs no loop, leaves -255 and so
  // returns 0.
  int low = 255, high = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const int grey = qGray(image.pixel(x, y));
      low = std::min(low, grey);
      high = std::max(high, grey);
    }
  return std::max(0, high - low);
}

void PaintLikeTheMainWindow(QWidget& host) {
  QPalette dark = host.palette();
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::WindowText, QColor(64, 64, 64));
  host.setPalette(dark);
  // A child widget does not fill its background by default, so the black would not show without
  // this.
  host.setAutoFillBackground(true);
}

}  // namespace tb::testing
