/*
 * Runs one pending step after a delay, on a single-shot timer that is made at the first wait and
 * used again later.
 */
#include "midi/ui_wait.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace tb {

void UiWait::After(int64_t ms, std::function<void()> next) {
  if (!timer_) {
    timer_ = new QTimer();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, [this] {
      // Moved out before the call, since the step may call After and store its successor in next_.
      std::function<void()> step = std::move(next_);
      next_ = nullptr;
      if (step) step();
    });
  }
  next_ = std::move(next);
  timer_->start(static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max())));
}

void UiWait::Cancel() {
  if (timer_) timer_->stop();
  next_ = nullptr;
}

}  // namespace tb
