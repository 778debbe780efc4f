#pragma once
#include <QAbstractSlider>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QAbstractScrollArea;
class QKeyEvent;
class QLabel;

namespace tb {

// What the touch pad asks of the main window around the grid.
struct PadHooks {
  std::function<void(int letter)> typeLetter;         // Mainw.MSfilesGrid_KeyPress, 65 to 90
  std::function<void()> loadFromList;                 // the window's loadFromList
  std::function<void(const QKeyEvent& e)> handleKey;  // HandleKeyCommand
  std::function<void()> focusPicture;                 // Picture1 takes the focus
};

// PadWindow: the touch pad beside the song grid. A drag scrolls the grid, faster the further
// it goes; the arrows step or jump it; the letter strip jumps to the next entry with a letter.
// A floating, half-transparent window on top (X11), or a child panel where the windowing
// system places no floating windows of ours (Wayland).
class PadWindow : public QWidget {
  Q_OBJECT
 public:
  PadWindow(QAbstractScrollArea* grid, PadHooks hooks, QWidget* parent, bool childPanel);

  // Pos Slist 1: a horizontal pad (letters along the bottom, left and right arrows).
  bool Horizontal() const;

  // The handlers, with the pointer's screen position (drag) or the pad's (release).
  void Form_MouseDown(QPoint screen);
  void Form_MouseMove(Qt::MouseButtons buttons, QPoint screen);
  void Form_MouseUp(QPoint local);
  void ImageAw_Click(int index);
  void ImageAw_MouseDown(int index, Qt::MouseButton button, QPoint screen);
  void Form_KeyDown(const QKeyEvent& e);
  // One tick of the drag scrolling with the pointer at screen.
  void RSTimer1_Tick(QPoint screen);

  // The letter a release at local picks, 65 to 90; 0 off the strip.
  int LetterAt(QPoint local) const;

  std::array<QLabel*, 4> ImageAw{};  // up, down, left, right
  QTimer RSTimer1;
  int32_t DragX = 0, DragY = 0;  // the drag sums
  QPoint Reference;
  bool InArrowBand = false;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Scroll(Qt::Orientation o, QAbstractSlider::SliderAction action, int times = 1);
  bool InBand(QPoint screen) const;

  QAbstractScrollArea* grid_;
  PadHooks hooks_;
};

}  // namespace tb
