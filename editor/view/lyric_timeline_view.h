#pragma once
#include <QFrame>

#include "editor/lyric_timeline.h"

namespace tb {

// The lyric or chord time line drawn from its model in one widget: the labels, the
// comparison row, the selection band, the melody marks and the play pointer. Positions of
// the model are twips.
class LyricTimelineView : public QFrame {
 public:
  LyricTimelineView(const LyricTimeline& timeline, QWidget* parent);
  static constexpr int kTwipsPerPixel = 15;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const LyricTimeline& timeline_;
};

}  // namespace tb
