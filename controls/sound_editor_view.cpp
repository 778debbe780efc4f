/*
 * Draws a sound's peaks, selection and playback cursor, and turns mouse positions into times. MsAt
 * and XOf convert between pixels and milliseconds of the shown range, so painting and mouse
 * handling follow the same zoom. A left drag previews the range as it moves and hands it to
 * SetSelection on release, which holds it to the sound and reports it.
 */
#include "controls/sound_editor_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tb {
namespace {

const QColor kBack(16, 24, 32), kSelected(48, 72, 104), kWave(96, 208, 128), kAxis(64, 80, 96),
    kCursor(240, 64, 48);

}  // namespace

SoundEditorView::SoundEditorView(QWidget* parent) : QWidget(parent) {}

void SoundEditorView::SetWaveform(std::vector<soundedit::Peak> peaks, int32_t lengthMs) {
  peaks_ = std::move(peaks);
  length_ = std::max(0, lengthMs);
  if (length_ == 0) has_ = false;
  // Runs after length_ is set, since ShowRange holds both ends to it.
  ShowRange(0, -1);
}

void SoundEditorView::ShowRange(int32_t fromMs, int32_t toMs) {
  from_ = std::clamp(fromMs, 0, length_);
  // The end is held to from_ or later, so the range never runs backwards: 9000 to 12000 in a sound
  // of 10000 ms shows 9000 to 10000.
  to_ = toMs < 0 ? length_ : std::clamp(toMs, from_, length_);
  update();
}

bool SoundEditorView::Selection(int32_t* start, int32_t* end) const {
  *start = has_ ? start_ : 0;
  *end = has_ ? end_ : 0;
  return has_;
}

void SoundEditorView::SetSelection(bool has, int32_t start, int32_t end) {
  // A sound of length 0 can hold no range, whatever is asked for. A range with equal ends is still
  // a selection.
  has_ = has && length_ > 0;
  if (has_) {
    start_ = std::clamp(start, 0, length_);
    end_ = end < 0 ? length_ : std::clamp(end, start_, length_);
  }
  update();
  int32_t s, e;
  // Read back so that the signal carries the range as held, or 0, 0 for none.
  const bool h = Selection(&s, &e);
  emit SelectionChanged(h, s, e);
}

void SoundEditorView::SetCursorMs(int32_t ms) {
  if (ms == cursor_) return;
  cursor_ = ms;
  update();
}

int32_t SoundEditorView::MsAt(int x) const {
  if (width() <= 0) return from_;
  const int64_t span = to_ - from_;
  // With 2000 to 6000 shown on 400 pixels, x = 300 gives 2000 + 4000 * 300 / 400 = 5000. Holding x
  // to the widget keeps a drag past its edge at the end of the shown range; 64 bits keep the
  // product from overflowing.
  return int32_t(from_ + span * std::clamp(x, 0, width()) / width());
}

int SoundEditorView::XOf(int32_t ms) const {
  // At least 1, so an empty range does not divide by zero. The result is not held to the widget;
  // painting does that where it needs to.
  const int64_t span = std::max(1, to_ - from_);
  return int((int64_t(ms) - from_) * width() / span);
}

void SoundEditorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBack);
  const int mid = height() / 2;
  if (has_ && to_ > from_) {
    const int a = std::max(0, XOf(start_)), b = std::min(width(), XOf(end_));
    if (b > a) p.fillRect(a, 0, b - a, height(), kSelected);
  }
  p.setPen(kAxis);
  p.drawLine(0, mid, width(), mid);
  if (!peaks_.empty() && to_ > from_) {
    p.setPen(kWave);
    const double half = height() / 2.0 - 1;
    for (int x = 0; x < width(); ++x) {
      const size_t first = size_t(MsAt(x) / soundedit::SoundEditor::kPeakMs);
      // A column covers the peaks up to the next column's time, and at least one, so zooming in
      // leaves no gaps. Taking the extremes of them all keeps short spikes visible when zoomed
      // out.
      const size_t last = std::max(first + 1, size_t(MsAt(x + 1) / soundedit::SoundEditor::kPeakMs));
      float low = 0, high = 0;
      for (size_t i = first; i < last && i < peaks_.size(); ++i) {
        low = std::min(low, peaks_[i].low);
        high = std::max(high, peaks_[i].high);
      }
      // y grows downwards, so the high peak is subtracted to lie above the axis.
      p.drawLine(x, mid - int(high * half), x, mid - int(low * half));
    }
  }
  if (length_ > 0 && cursor_ >= from_ && cursor_ <= to_) {
    p.setPen(kCursor);
    // At the end of the shown range XOf gives width(), one past the last column, so the line is
    // pulled back inside.
    const int x = std::min(width() - 1, XOf(cursor_));
    p.drawLine(x, 0, x, height());
  }
}

void SoundEditorView::mousePressEvent(QMouseEvent* e) {
  const int32_t ms = MsAt(int(e->position().x()));
  if (e->button() == Qt::LeftButton) {
    dragging_ = true;
    anchor_ = ms;
    emit MouseAction(kRangeBegun, ms);
  } else if (e->button() == Qt::RightButton) {
    emit MouseAction(kSeek, ms);
  }
}

void SoundEditorView::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || length_ == 0) return;
  const int32_t ms = MsAt(int(e->position().x()));
  has_ = true;
  // The anchor may be either end: pressed at 5000 and moved to 3000, the range is 3000 to 5000.
  // Nothing is reported until the release.
  start_ = std::min(anchor_, ms);
  end_ = std::max(anchor_, ms);
  update();
}

void SoundEditorView::mouseReleaseEvent(QMouseEvent* e) {
  // Letting go of another button does not end a left drag.
  if (!dragging_ || e->button() != Qt::LeftButton) return;
  dragging_ = false;
  const int32_t ms = MsAt(int(e->position().x()));
  SetSelection(true, std::min(anchor_, ms), std::max(anchor_, ms));
}

}  // namespace tb
