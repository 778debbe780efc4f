// The main window's controls as its panels make them, in the program's dark look.
#include "app/mainw/window_look.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <cmath>

#include "platform/forms/forms.h"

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

namespace {

// A window paints when it is exposed: its first exposure waits, the event loop running
// meanwhile, until the fonts are in and its backing store's memory is written, then comes for
// the whole window.
class FirstPaintAhead : public QObject {
 public:
  explicit FirstPaintAhead(QWidget* window) : QObject(window), window_(window) {
    window->windowHandle()->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      for (const QWidget* w : window_->findChildren<QWidget*>()) {
        if (!w->isVisible() || !QRect(w->mapTo(window_, QPoint()), w->size()).intersects(window_->rect())) continue;
        if (!fonts_.contains(w->font())) fonts_.append(w->font());
      }
      Next();
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Expose) return false;
    exposed_ = true;
    return true;
  }

 private:
  void Next() {
    if (next_ < fonts_.size()) {
      QFontMetricsF(fonts_[next_++]).height();
    } else if (!storeWritten_) {
      WriteBackingStore();
      storeWritten_ = true;
    } else {
      Expose();
      return;
    }
    QTimer::singleShot(0, this, [this] { Next(); });
  }

  // The store's memory is taken from the system page by page as it is first written, a third
  // of the first paint: it is written in a pass of its own, and the window painted whole over
  // it.
  void WriteBackingStore() {
    QBackingStore* store = window_->backingStore();
    if (!store) return;
    const QRect whole = window_->rect();
    if (store->size() != whole.size()) store->resize(whole.size());
    store->beginPaint(whole);
    QPainter(store->paintDevice()).fillRect(whole, window_->palette().window());
    store->endPaint();
    window_->update();
  }

  void Expose() {
    QWindow* handle = window_->windowHandle();
    handle->removeEventFilter(this);
    if (exposed_) {
      QExposeEvent whole(QRect(QPoint(), handle->size()));
      QCoreApplication::sendEvent(handle, &whole);
    }
    deleteLater();
  }

  QWidget* window_;
  QList<QFont> fonts_;
  qsizetype next_ = 0;
  bool storeWritten_ = false;
  bool exposed_ = false;
};

}  // namespace

void PrepareFirstPaint(QWidget* window) { new FirstPaintAhead(window); }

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
