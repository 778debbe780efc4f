// The main window's controls as its panels make them, in the program's dark look.
#include "app/mainw/window_look.h"

#include <QBackingStore>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QTimer>

#include <cmath>

#include "platform/forms/forms.h"
#include "platform/os/machine.h"

namespace tb::look {

void Fill(QWidget* w, uint32_t back) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, forms::Bgr(back));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void TextColour(QWidget* w, uint32_t fore) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, forms::Bgr(fore));
  p.setColor(QPalette::Text, forms::Bgr(fore));
  w->setPalette(p);
}

QFrame* MakeFrame(QWidget* parent, const QRect& r, uint32_t back) {
  auto* f = new QFrame(parent);
  f->setGeometry(r);
  Fill(f, back);
  return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& r, uint32_t fore, double points, bool bold) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(points);
  f.setBold(bold);
  l->setFont(f);
  TextColour(l, fore);
  return l;
}

QLabel* MakeImage(QWidget* parent, const QRect& r) {
  auto* l = new QLabel(parent);
  l->setGeometry(r);
  l->setScaledContents(true);
  return l;
}

QWidget* MakePanel(QWidget* parent, const QRect& r) {
  auto* w = new QWidget(parent);
  w->setGeometry(r);
  w->hide();
  return w;
}

QWidget* LastChild(QWidget* parent) {
  const QObjectList& children = parent->children();
  for (auto i = children.rbegin(); i != children.rend(); ++i)
    if (auto* w = qobject_cast<QWidget*>(*i)) return w;
  return nullptr;
}

void SetColour(QWidget* w, QPalette::ColorRole role, int32_t bgr) {
  QPalette p = w->palette();
  p.setColor(role, forms::Bgr(static_cast<uint32_t>(bgr)));
  w->setPalette(p);
}

void SetPoints(QWidget* w, double points) {
  QFont f = w->font();
  f.setPointSizeF(points);
  w->setFont(f);
}

void LoadShownControlFonts(const QWidget* window) {
  // A font drawn here before is loaded still: the start draws those of the window's first
  // controls while the loading window fades in, and only those its load changed at the show.
  thread_local QStringList drawn;
  QList<QFont> fonts;
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !QRect(w->mapTo(window, QPoint()), w->size()).intersects(window->rect())) continue;
    if (drawn.contains(w->font().key())) continue;
    fonts.append(w->font());
    drawn.append(w->font().key());
  }
  // Each glyph is drawn from its outline the first time it is painted, a good part of the
  // window's first paint: the printable ASCII of each font is drawn once here, as a window's
  // store is painted, and the paint finds them drawn.
  QString ascii;
  for (char16_t c = 0x20; c < 0x7f; ++c) ascii += QChar(c);
  QImage scratch(64, 64, QImage::Format_RGB32);
  QPainter painter(&scratch);
  for (const QFont& font : fonts) {
    painter.setFont(font);
    painter.drawText(QPointF(0, 32), ascii);
  }
}

std::future<void> PrepareFirstPaint(QWidget* window) {
  window->winId();
  QBackingStore* store = window->backingStore();
  if (!store) return {};
  if (store->size() != window->size()) store->resize(window->size());
  QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) return {};
  // The store's memory is taken from the system page by page as it is first written: a
  // worker takes it whole while this thread lays the window out. Taking pages writes none of
  // them, so the first paint may begin beside it.
  const auto* image = static_cast<const QImage*>(device);
  return std::async(std::launch::async, [bits = image->constBits(), bytes = static_cast<size_t>(image->sizeInBytes())] {
    os::TakeMemoryPages(bits, bytes);
  });
}

namespace {

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && watched == parent()) {
      watched->removeEventFilter(this);
      // Posted: the paint and its flush to the screen end first.
      QTimer::singleShot(0, parent(), std::move(then_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then) { new FirstPaintWatch(window, std::move(then)); }

int Whole(double pixels) { return static_cast<int>(std::nearbyint(pixels)); }

void MoveLeft(QWidget* w, int left) { w->move(left, w->y()); }
void MoveTop(QWidget* w, int top) { w->move(w->x(), top); }
void SetWidth(QWidget* w, int width) { w->resize(width, w->height()); }
void SetHeight(QWidget* w, int height) { w->resize(w->width(), height); }
void PlaceAcross(QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); }

void StackAbove(QWidget* w, QWidget* below) {
  if (!below) return;
  const QObjectList& siblings = below->parentWidget()->children();
  for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
    auto* next = qobject_cast<QWidget*>(siblings[i]);
    if (next && next != w) {
      w->stackUnder(next);
      return;
    }
  }
}

}  // namespace tb::look
