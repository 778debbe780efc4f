#pragma once
#include <QImage>
#include <QWidget>

class QFrame;

namespace tb {

// The picture box of the melody bar: the strip drawn once per song and kept as its image, and
// the cursor line LineMelody inside it. The strip is far wider than its window: playback moves
// the box's left edge and the cursor, the picture itself is never drawn again while it plays.
class MelodyBar : public QWidget {
  Q_OBJECT
 public:
  explicit MelodyBar(QWidget* parent = nullptr);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  void MoveCursor(int x);
  QFrame* LineMelody = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage picture_;
};

}  // namespace tb
