#pragma once
#include <QFrame>
#include <QMouseEvent>

#include <functional>

#include "editor/lyric_timeline.h"

namespace tb {

// The lyric or chord time line drawn from its model in one widget: the labels, the
// comparison row, the selection band, the melody marks and the play pointer. Positions of
// the model are twips.
class LyricTimelineView : public QFrame {
 public:
  LyricTimelineView(const LyricTimeline& timeline, QWidget* parent);
  static constexpr int kTwipsPerPixel = 15;
  // The label drawn at the point (pixels), the last drawn on top; -1 for the empty time line.
  int LabelAt(QPoint point) const;
  // Every press, release, double click and move, with the label under the point (-1: none)
  // and the point's x in twips. A move belongs to the label its press took.
  std::function<void(QEvent::Type type, int label, Qt::MouseButton button, int32_t xTwips)> Mouse;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QRect LabelRect(const TimelineLabel& label) const;
  void Report(QMouseEvent* event, int label);
  const LyricTimeline& timeline_;
  int pressed_ = -1;
};

}  // namespace tb
