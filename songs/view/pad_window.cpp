/*
 * Turns touches on a small pad into scrolling of another widget and into letters typed in the main
 * window. Moves add to two drag sums, and a timer turns those sums into scroll bar steps, so
 * scrolling goes on between mouse events. A release clears the sums and may pick a letter from the
 * strip. The arrow labels pass their mouse events through an event filter into the same press,
 * move and release handlers. Keys go to the main window through the hooks.
 */
#include "songs/view/pad_window.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr QColor kBack(167, 197, 196);
constexpr QColor kText(255, 255, 192);
// Width of the letter strip in pixels; painting and hit testing share it, so the drawn border and
// the touchable area agree.
constexpr int kStrip = 32;
// The values index ImageAw, and the constructor counts on the two vertical arrows coming first.
enum Arrow { kUp, kDown, kLeft, kRight };

// An arrow picture pointing towards side, on a transparent ground.
QPixmap ArrowPicture(Arrow side, QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  // The 4 pixel margin keeps the outline inside the picture: an up arrow of 48 by 60 has its tip
  // at (24, 4) and its base from (4, 56) to (44, 56).
  QPolygonF tri;
  switch (side) {
    case kUp: tri << QPointF(w / 2, 4) << QPointF(w - 4, h - 4) << QPointF(4, h - 4); break;
    case kDown: tri << QPointF(4, 4) << QPointF(w - 4, 4) << QPointF(w / 2, h - 4); break;
    case kLeft: tri << QPointF(4, h / 2) << QPointF(w - 4, 4) << QPointF(w - 4, h - 4); break;
    case kRight: tri << QPointF(4, 4) << QPointF(w - 4, h / 2) << QPointF(4, h - 4); break;
  }
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(kText);
  p.drawPolygon(tri);
  return pm;
}

// The lines a drag sum scrolls by in one tick: the rows of a table of upper bounds.
int Steps(int32_t sum, std::initializer_list<std::pair<int32_t, int>> rows) {
  const int32_t a = sum < 0 ? -sum : sum;
  int steps = 0;
  // The first number of a row is the least size at which it applies, and the last match wins, so
  // rows must rise. With the vertical table, 130 passes 46, 81 and 121 and gives 5; 45 gives 0.
  for (const auto& [from, n] : rows) {
    if (a >= from) steps = n;
  }
  return sum < 0 ? -steps : steps;
}

}  // namespace

PadWindow::PadWindow(QAbstractScrollArea* grid, PadHooks hooks, QWidget* parent, bool childPanel)
    : QWidget(parent, childPanel ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      grid_(grid), hooks_(std::move(hooks)) {
  setObjectName("PadWindow");
  // The widget is still hidden, so Qt holds the resize event back until it is shown; by then the
  // labels that resizeEvent moves exist.
  resize(182, 342);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBack);
  pal.setColor(QPalette::WindowText, kText);
  setPalette(pal);
  QFont f("Calibri");
  f.setPointSizeF(14.25);
  f.setBold(true);
  setFont(f);
  if (!childPanel) setWindowOpacity(125 / 255.0);
  setFocusPolicy(Qt::StrongFocus);
  for (int i = 0; i < 4; ++i) {
    const QSize size = i < 2 ? QSize(48, 60) : QSize(60, 48);
    ImageAw[size_t(i)] = new QLabel(this);
    ImageAw[size_t(i)]->resize(size);
    ImageAw[size_t(i)]->setPixmap(ArrowPicture(static_cast<Arrow>(i), size));
    // Both pairs start hidden; resizeEvent shows the one that fits the orientation.
    ImageAw[size_t(i)]->hide();
    ImageAw[size_t(i)]->installEventFilter(this);
  }
  RSTimer1.setInterval(50);
  // The pointer position is passed in rather than read inside the tick, so a caller can supply its
  // own.
  connect(&RSTimer1, &QTimer::timeout, this, [this] { RSTimer1_Tick(QCursor::pos()); });
  RSTimer1.start();
}

// Read afresh on each call. Painting and hit testing follow a changed setting at once, but the
// arrows change over in resizeEvent, so a switch needs a resize too.
bool PadWindow::Horizontal() const { return Settings().PosSlist == 1; }

void PadWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = width(), h = height();
  QLabel* up = ImageAw[kUp];
  QLabel* down = ImageAw[kDown];
  QLabel* left = ImageAw[kLeft];
  QLabel* right = ImageAw[kRight];
  // The 10 pixels shift the arrow away from the strip on the left; the horizontal arrows move up
  // by as much, away from the strip below.
  up->move(w / 2 - up->width() / 2 + 10, 0);
  down->move(up->x(), h - down->height());
  left->move(0, h / 2 - left->height() / 2 - 10);
  right->move(w - right->width(), left->y());
  const bool horizontal = Horizontal();
  left->setVisible(horizontal);
  right->setVisible(horizontal);
  up->setVisible(!horizontal);
  down->setVisible(!horizontal);
}

void PadWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBack);
  p.setPen(Qt::black);
  const int w = width(), h = height();
  p.drawRect(Horizontal() ? QRect(0, h - kStrip, w - 1, kStrip - 1) : QRect(0, 0, kStrip - 1, h - 1));
  p.setPen(kText);
  p.setFont(font());
  const QFontMetrics m(font());
  for (int k = 0; k < 26; ++k) {
    const QString letter(QChar('A' + k));
    QPoint at;
    if (Horizontal()) {
      const double s = w / 26.0;
      at = QPoint(int(std::lround(k * s + s / 2)), int(std::lround(h - 28.0)));
    } else {
      // Dividing by 27 for 26 letters leaves room under the Z, because the point is the top of a
      // letter.
      at = QPoint(8, int(std::lround(k * (h / 27.0))));
    }
    // The point is the letter's top left, as the text output places it.
    p.drawText(at + QPoint(0, m.ascent()), letter);
  }
}

int PadWindow::LetterAt(QPoint local) const {
  const int w = width(), h = height();
  double slot = 0;
  if (Horizontal()) {
    if (local.y() <= h - kStrip) return 0;
    // Halves round to the even number by default. On a pad 520 wide a slot is 20 pixels, so x = 30
    // gives 1.5 and x = 50 gives 2.5, and both become 2, the B.
    slot = std::nearbyint(local.x() / (w / 26.0));
  } else {
    if (local.x() >= kStrip) return 0;
    slot = std::nearbyint((local.y() + 10) / (h / 27.0));
  }
  // Slot 1 is the A, hence 64. The ends are clamped: slot 0 still gives A, and slot 27 gives Z.
  const double code = 64 + slot;
  return int(code < 65 ? 65 : code > 90 ? 90 : code);
}

// The band spans the full breadth of the pad, not just the arrow's picture, and positions beyond
// the pad's end count as well.
bool PadWindow::InBand(QPoint screen) const {
  const QPoint at = screen - mapToGlobal(QPoint(0, 0));
  if (Horizontal()) return at.x() < ImageAw[kLeft]->width() || at.x() > ImageAw[kRight]->x();
  return at.y() < ImageAw[kUp]->height() || at.y() > ImageAw[kDown]->y();
}

void PadWindow::Form_MouseDown(QPoint screen) { Reference = screen; }

void PadWindow::Form_MouseMove(Qt::MouseButtons buttons, QPoint screen) {
  // Left must be the sole button held; a move with a second button down adds nothing.
  if (buttons != Qt::LeftButton) return;
  // The reference stays: each move adds the whole way from it again.
  DragX += screen.x() - Reference.x();
  // Moves to 10 and then 20 pixels from the reference, with no tick between them, add up to 30.
  DragY += screen.y() - Reference.y();
  // Stays set when the pointer leaves the band again; the release clears it.
  if (InBand(screen)) InArrowBand = true;
}

void PadWindow::Form_MouseUp(QPoint local) {
  // A release on the strip types its letter even when it ends a drag.
  if (const int letter = LetterAt(local)) hooks_.typeLetter(letter);
  DragX = DragY = 0;
  InArrowBand = false;
}

void PadWindow::Scroll(Qt::Orientation o, QAbstractSlider::SliderAction action, int times) {
  QScrollBar* bar = o == Qt::Vertical ? grid_->verticalScrollBar() : grid_->horizontalScrollBar();
  // A count of 0 does nothing, so the tick need not treat a sum below the threshold apart.
  for (int i = 0; i < times; ++i) bar->triggerAction(action);
}

void PadWindow::ImageAw_Click(int index) {
  using A = QAbstractSlider;
  switch (index) {
    case kUp: Scroll(Qt::Vertical, A::SliderSingleStepSub); break;
    case kDown: Scroll(Qt::Vertical, A::SliderSingleStepAdd); break;
    case kLeft: Scroll(Qt::Horizontal, A::SliderSingleStepSub); break;
    case kRight: Scroll(Qt::Horizontal, A::SliderSingleStepAdd); break;
    default: break;
  }
}

void PadWindow::ImageAw_MouseDown(int index, Qt::MouseButton button, QPoint screen) {
  // The reference is set for any button, so a drag may begin on an arrow.
  Form_MouseDown(screen);
  if (button != Qt::RightButton) return;
  using A = QAbstractSlider;
  switch (index) {
    case kUp: Scroll(Qt::Vertical, A::SliderToMinimum); break;
    case kDown: Scroll(Qt::Vertical, A::SliderToMaximum); break;
    case kLeft: Scroll(Qt::Horizontal, A::SliderToMinimum); break;
    case kRight: Scroll(Qt::Horizontal, A::SliderToMaximum); break;
    default: break;
  }
}

void PadWindow::RSTimer1_Tick(QPoint screen) {
  if (!isVisible()) return;
  // Takes off 200 at most once per tick: 250 becomes 50, while 450 becomes 250 and still counts as
  // a large sum below.
  for (int32_t* sum : {&DragX, &DragY}) {
    if (*sum >= 200) *sum -= 200;
    else if (*sum <= -200) *sum += 200;
  }
  using A = QAbstractSlider;
  const int lines = Steps(DragY, {{46, 1}, {81, 3}, {121, 5}, {161, 11}});
  Scroll(Qt::Vertical, lines > 0 ? A::SliderSingleStepAdd : A::SliderSingleStepSub, std::abs(lines));
  const int cols = Steps(DragX, {{46, 1}, {161, 3}});
  Scroll(Qt::Horizontal, cols > 0 ? A::SliderSingleStepAdd : A::SliderSingleStepSub, std::abs(cols));

  // A step taken moves the reference to the pointer; in an arrow band the sum stays, so the
  // grid goes on scrolling while the finger rests there.
  if (DragY > -200 && DragY < 200) {
    // The same threshold as the first row of the tables. A smaller sum is kept, so slow movement
    // builds up until it earns a step.
    if (DragY > 45 || DragY < -45) {
      Reference.setY(screen.y());
      if (!InArrowBand) DragY = 0;
    }
  } else if (!InArrowBand) {
    // A sum still large after the subtraction fades instead of dropping to 0: 250 sends eleven
    // lines now, and the 125 left sends five on the next tick.
    DragY /= 2;
  }
  if (DragX <= -200 || DragX >= 200) {
    DragX /= 2;
    return;
  }
  if (DragX > 45 || DragX < -45) {
    Reference.setX(screen.x());
    if (!InArrowBand) DragX = 0;
  }
}

void PadWindow::Form_KeyDown(const QKeyEvent& e) {
  QWidget* main = grid_->window();
  if (!main->isVisible()) return;
  if (grid_->isVisible() && grid_->isEnabled()) {
    // Enter loads the song and goes no further; handleKey does not see it on this path.
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
      hooks_.loadFromList();
      return;
    }
    // The key is handled before the grid takes the focus; in the other case below the focus moves
    // first.
    hooks_.handleKey(e);
    grid_->setFocus();
    return;
  }
  hooks_.focusPicture();
  hooks_.handleKey(e);
}

void PadWindow::mousePressEvent(QMouseEvent* e) { Form_MouseDown(e->globalPosition().toPoint()); }
void PadWindow::mouseMoveEvent(QMouseEvent* e) { Form_MouseMove(e->buttons(), e->globalPosition().toPoint()); }
// The release passes a position within the pad, as LetterAt needs; press and move pass screen
// positions, which Reference and InBand work with.
void PadWindow::mouseReleaseEvent(QMouseEvent* e) { Form_MouseUp(e->position().toPoint()); }
void PadWindow::keyPressEvent(QKeyEvent* e) { Form_KeyDown(*e); }

bool PadWindow::eventFilter(QObject* watched, QEvent* e) {
  for (int i = 0; i < 4; ++i) {
    QLabel* image = ImageAw[size_t(i)];
    if (watched != image) continue;
    auto* m = forms::AsMouseEvent(e);
    // Other events, such as painting, go on to the label.
    if (!m) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress: ImageAw_MouseDown(i, m->button(), m->globalPosition().toPoint()); return true;
      case QEvent::MouseMove: Form_MouseMove(m->buttons(), m->globalPosition().toPoint()); return true;
      case QEvent::MouseButtonRelease: {
        const QPoint at = m->position().toPoint();
        // The label's own position is added to turn the point into pad coordinates for the letter
        // strip.
        Form_MouseUp(image->pos() + at);
        // Sliding off the arrow before letting go cancels the click. After a right press the extra
        // step changes nothing, as the bar is already at that end.
        if (image->rect().contains(at)) ImageAw_Click(i);
        return true;
      }
      default: return false;
    }
  }
  return false;
}

}  // namespace tb
