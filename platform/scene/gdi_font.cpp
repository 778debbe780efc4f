/*
 * Measures a face once at a reference size, keeps its height and width ratios in a cache shared
 * under a mutex, and scales from them to turn a cell height and average width into a QFont.
 */
#include "platform/scene/gdi_font.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace tb {
namespace {

constexpr int kReferencePixels = 100;

// Cell height and average character width of a face at 100 px, measured once.
struct FaceMetrics {
  // These ratios stand in when Qt reports no positive metric, so both divisors in GdiFont stay
  // above 0.
  double cellPerPixel = 1.2;
  double averagePerPixel = 0.55;
};

FaceMetrics MetricsOf(const QFont& family, bool bold, bool italic) {
  static std::mutex lock;
  static std::map<std::tuple<QString, bool, bool>, FaceMetrics> cache;
  const auto key = std::make_tuple(family.family(), bold, italic);
  std::lock_guard guard(lock);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont font = family;
  font.setPixelSize(kReferencePixels);
  font.setBold(bold);
  font.setItalic(italic);
  const QFontMetricsF m(font);
  FaceMetrics fm;
  if (m.height() > 0) fm.cellPerPixel = m.height() / kReferencePixels;
  if (m.averageCharWidth() > 0) fm.averagePerPixel = m.averageCharWidth() / kReferencePixels;
  return cache.emplace(key, fm).first->second;
}

}  // namespace

QFont GdiFont(const QFont& family, int cellHeight, int averageWidth, bool bold, bool italic, bool antialiased) {
  const FaceMetrics fm = MetricsOf(family, bold, italic);
  QFont font = family;
  // A cell height of 60 or -60 at 1.2 per pixel gives 50 px; the floor of 1 keeps a height of 0
  // from asking for an invalid size.
  const int pixels = std::max(1, static_cast<int>(std::lround(std::abs(cellHeight) / fm.cellPerPixel)));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  if (averageWidth > 0) {
    // At 50 px and 0.55 the natural width is 27.5, so a wanted width of 20 becomes a stretch of 73
    // percent.
    const double natural = fm.averagePerPixel * pixels;
    font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * averageWidth / natural)), 1, 4000));
  }
  font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  font.setKerning(false);
  return font;
}

}  // namespace tb
