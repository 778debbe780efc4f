#include "platform/forms/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QThread>

#include <deque>
#include <mutex>

namespace tb::forms {

QMouseEvent* AsMouseEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
      return static_cast<QMouseEvent*>(e);
    default:
      return nullptr;
  }
}
namespace {

const QEvent::Type kRunPosted = static_cast<QEvent::Type>(QEvent::registerEventType());

// The posted functions wait in a queue of our own under a std::mutex, so that the hand-over
// between threads is visible to the thread checker; Qt's event only wakes the UI thread.
class UiRunner : public QObject {
 public:
  void Post(std::function<void()> fn) {
    bool wake = false;
    {
      std::lock_guard lock(mu_);
      wake = queue_.empty();
      queue_.push_back(std::move(fn));
    }
    // One wake-up per empty-to-busy change; the drain swaps the whole queue out, so a post
    // after the swap finds it empty again and wakes anew.
    if (wake) QCoreApplication::postEvent(this, new QEvent(kRunPosted));
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kRunPosted) return QObject::event(e);
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(mu_);
      batch.swap(queue_);
    }
    for (auto& fn : batch) {
      if (fn) fn();
    }
    return true;
  }

 private:
  std::mutex mu_;
  std::deque<std::function<void()>> queue_;
};

UiRunner* Runner(QCoreApplication* app) {
  // Created on first use by whichever thread posts first, then handed to the UI thread.
  // It lives as long as the process: posts may come while the application winds down.
  static UiRunner* runner = [app] {
    auto* r = new UiRunner;
    if (r->thread() != app->thread()) r->moveToThread(app->thread());
    return r;
  }();
  return runner;
}

}  // namespace

int Twips(int twips) {
  return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QColor Bgr(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

int ButtonMask(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void PostToUi(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !fn) return;
  Runner(app)->Post(std::move(fn));
}

}  // namespace tb::forms
