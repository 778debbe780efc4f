#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace tb::video {

// The colour of the strip that lets the monitor's video show through: RGB(127, 127, 0).
inline constexpr QRgb kOverlayKeyColour = 0xFF7F7F00;

// Positions, stay-on-top and shaped windows work on X11 only: elsewhere the overlay is a
// child widget of the monitor.
bool OverlayOnTopLevel();

// "OverlayForm1": the lyric line floating over the karaoke monitor's video. It shows the
// monitor's video strip; its key-colour pixels are cut out of its shape.
class OverlayForm : public QWidget {
  Q_OBJECT
 public:
  OverlayForm(QWidget* monitor, bool topLevel);
  ~OverlayForm() override;

  void Form_Load();
  // The strip's picture: shown, and the window's shape cut to its pixels not of the key colour.
  void ShowStrip(const QImage& strip);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage strip_;
  QTimer copy_;
};

}  // namespace tb::video
