/*
 * Draws a waveform under a play line fixed at the widget's middle and keeps it moving by polling.
 * A position arrives from a caller or, through the timer, from the source; both ways go through
 * SetPosition, which asks for a repaint only when the value changes. Follow decides whether the
 * timer runs, and is called wherever the peaks, the source or the visibility change.
 */
#include "controls/wave_scroller.h"

#include <QPainter>

#include <algorithm>

namespace tb {

namespace {
const QColor kPlayLine(255, 160, 0);
constexpr int kFollowMs = 40;
}  // namespace

WaveScroller::WaveScroller(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background first, so paintEvent has to fill the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  follow_.setInterval(kFollowMs);
  connect(&follow_, &QTimer::timeout, this, [this] { SetPosition(source_()); });
}

void WaveScroller::SetPeaks(std::vector<float> peaks, int32_t peakMs) {
  peaks_ = std::move(peaks);
  // At least 1, because paintEvent divides by it.
  peakMs_ = std::max(peakMs, 1);
  Follow();
  update();
}

void WaveScroller::SetPositionSource(std::function<int32_t()> source) {
  source_ = std::move(source);
  Follow();
}

void WaveScroller::Follow() {
  if (source_ && !peaks_.empty() && isVisible()) follow_.start();
  else follow_.stop();
}

void WaveScroller::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Follow();
}

void WaveScroller::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  Follow();
}

void WaveScroller::SetPosition(int32_t ms) {
  if (ms == positionMs_) return;
  positionMs_ = ms;
  update();
}

void WaveScroller::SetSpan(int32_t ms) {
  spanMs_ = std::max(ms, 1);
  update();
}

void WaveScroller::SetColours(const QColor& back, const QColor& wave, const QColor& played) {
  back_ = back;
  wave_ = wave;
  played_ = played;
  update();
}

void WaveScroller::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back_);
  const int w = width(), h = height(), middle = h / 2, playX = w / 2;
  const double msPerPixel = double(spanMs_) / std::max(w, 1);
  for (int x = 0; x < w && !peaks_.empty(); ++x) {
    // Each column shows the loudest peak of the time it covers.
    const double from = positionMs_ + (x - playX) * msPerPixel;
    const auto first = static_cast<long>(from / peakMs_);
    // A peak shared by two columns goes to the later one: at 25 ms a pixel and 10 ms a peak, time
    // 0 takes peaks 0 to 1 and time 25 takes 2 to 4. Zoomed in further, max keeps one peak per
    // column.
    const auto last = std::max(first, static_cast<long>((from + msPerPixel) / peakMs_) - 1);
    if (last < 0 || first >= static_cast<long>(peaks_.size())) continue;
    float peak = 0;
    for (long i = std::max(first, 0L); i <= last && i < static_cast<long>(peaks_.size()); ++i) {
      peak = std::max(peak, peaks_[size_t(i)]);
    }
    const int half = static_cast<int>(std::clamp(peak, 0.0f, 1.0f) * (middle - 1));
    p.setPen(x < playX ? played_ : wave_);
    p.drawLine(x, middle - half, x, middle + half);
  }
  p.setPen(kPlayLine);
  p.drawLine(playX, 0, playX, h);
}

}  // namespace tb
