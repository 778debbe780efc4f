#include "karaoke/karaoke_surface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/cp1252.h"
#include "core/program_reset.h"
#include "karaoke/font_families.h"
#include "platform/forms/forms.h"
#include "platform/scene/gdi_font.h"

namespace tb {
namespace {

int PointsToPixels(double points) {
  return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

}  // namespace

QFont CreateKaraokeFont(const std::string& face, int cellHeight, int averageWidth, bool bold,
                        bool italic, bool antialiased) {
  return GdiFont(FontForFace(face), cellHeight, averageWidth, bold, italic, antialiased);
}

QString DisplayText(std::string_view raw) { return QString::fromStdString(DecodeText(raw)); }

KaraokeSurface& MainKaraokeSurface() {
  static KaraokeSurface surface;
  return surface;
}
const ProgramStateReset kMainKaraokeSurfaceReset("MainKaraokeSurface", [] { MainKaraokeSurface().reset(); });

KaraokeSurface::KaraokeSurface() : windowFont_(WindowFont()) {}

void KaraokeSurface::Resize(int width, int height) {
  const QSize size(std::max(width, 1), std::max(height, 1));
  QImage ahead = std::exchange(ahead_, QImage());
  image_ = ahead.size() == size ? std::move(ahead) : QImage(size, QImage::Format_RGB32);
  if (!background_.isNull()) background_ = background_.scaled(image_.size());
  bare_ = false;
  PaintBackground(image_.rect());
}

void KaraokeSurface::MakeImageAhead(int width, int height) {
  // A new image's memory is taken from the system page by page as it is first written.
  ahead_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  ahead_.fill(0);
}

void KaraokeSurface::SetBackColor(int32_t bgr) {
  if (bgr != backColor_) bare_ = false;
  backColor_ = bgr;
}

void KaraokeSurface::SetBackgroundPicture(const QImage& picture) {
  if (picture.isNull() && background_.isNull()) return;
  background_ = picture.isNull() ? QImage() : picture.scaled(image_.size()).convertToFormat(QImage::Format_RGB32);
  bare_ = false;
}

void KaraokeSurface::PaintBackground(const QRect& area) {
  if (image_.isNull() || bare_) return;
  bare_ = area.contains(image_.rect());
  // The whole image showing the picture alone is the picture: its pixels are kept once, and
  // the first text drawn takes a copy of its own.
  if (bare_ && background_.size() == image_.size() && background_.format() == image_.format()) {
    image_ = background_;
    return;
  }
  QPainter p(&image_);
  if (!background_.isNull()) {
    p.drawImage(area, background_, area);
  } else {
    p.fillRect(area, forms::Bgr(static_cast<uint32_t>(backColor_)));
  }
}

QFont KaraokeSurface::WindowFont() const {
  QFont font = FontForFace(face_);
  font.setPixelSize(PointsToPixels(points_));
  font.setBold(bold_);
  font.setItalic(italic_);
  font.setKerning(false);
  return font;
}

void KaraokeSurface::SetWindowFont(const std::string& face, double points, bool bold, bool italic) {
  face_ = face;
  points_ = points;
  bold_ = bold;
  italic_ = italic;
  windowFont_ = WindowFont();
}

void KaraokeSurface::SetWindowFontPoints(double points) {
  points_ = points;
  windowFont_ = WindowFont();
}

void KaraokeSurface::SelectRendererFont(std::optional<QFont> font) { renderer_ = std::move(font); }
void KaraokeSurface::SelectFittedFont(std::optional<QFont> font) { fitted_ = std::move(font); }

const QFont& KaraokeSurface::SelectedFont() const {
  if (fitted_) return *fitted_;
  if (renderer_) return *renderer_;
  return windowFont_;
}

void KaraokeSurface::TextOut(int x, int y, const std::string& raw) { TextOut(x, y, DisplayText(raw)); }

void KaraokeSurface::TextOut(int x, int y, const QString& text) {
  if (text.isEmpty() || image_.isNull()) return;
  const QFont& font = SelectedFont();
  bare_ = false;
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing, font.styleStrategy() != QFont::NoAntialias);
  p.setFont(font);
  p.setPen(forms::Bgr(static_cast<uint32_t>(foreColor_)));
  p.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), text);
}

void KaraokeSurface::DrawTextInRect(const KaraokeRect& rect, const std::string& raw, bool wordBreak) {
  const QString text = DisplayText(raw);
  if (text.isEmpty() || image_.isNull()) return;
  const QFont& font = SelectedFont();
  const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  bare_ = false;
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing, font.styleStrategy() != QFont::NoAntialias);
  p.setFont(font);
  p.setPen(forms::Bgr(static_cast<uint32_t>(foreColor_)));
  p.setClipRect(area);
  p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | (wordBreak ? Qt::TextWordWrap : Qt::TextSingleLine),
             text);
}

int KaraokeSurface::MeasureTextWidth(const std::string& raw) const {
  return MeasureTextWidth(DisplayText(raw));
}

int KaraokeSurface::MeasureTextWidth(const QString& text) const {
  if (text.size() >= 80) return Width();
  return static_cast<int>(std::lround(QFontMetricsF(SelectedFont()).horizontalAdvance(text)));
}

int KaraokeSurface::TextExtentWidth(const std::string& raw) const {
  return static_cast<int>(std::lround(QFontMetricsF(SelectedFont()).horizontalAdvance(DisplayText(raw))));
}

void KaraokeSurface::RedrawRect(const KaraokeRect& rect) {
  const QRect area = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top) & image_.rect();
  if (!area.isEmpty()) PaintBackground(area);
}

}  // namespace tb
