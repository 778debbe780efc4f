#pragma once
#include <memory>

#include "songs/music_stand.h"

class QTextEdit;
class QWidget;

namespace tb {

// The window's music stand: the text box LeggioRTF over the lyric area, and the stands the
// songs' texts and the auto-scroll move (the karaoke monitor has no box of its own yet).
class MusicStandBox : public MusicStandBoxes {
 public:
  // The box, hidden, in its place on the window.
  void Create(QWidget* window);
  ScrollableText* VisibleMainStand() override;
  ScrollableText* VisibleMonitorStand() override;
  QTextEdit* LeggioRTF = nullptr;

 private:
  std::unique_ptr<ScrollableText> scroll_;
};

}  // namespace tb
