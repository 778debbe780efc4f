/*
 * Arms one QTimer from the enabled flag and the interval, and turns each timeout into a signal
 * carrying the time since the first tick; a startTime_ of 0 means that no tick has set it yet.
 */
#include "platform/scene/self_timer.h"

#include <chrono>

namespace tb {
namespace {

// The system's millisecond count, as seconds with four decimals.
Currency NowSeconds() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<Currency>(ms) * 10;
}

}  // namespace

SelfTimer::SelfTimer() {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &SelfTimer::Tick);
}

void SelfTimer::SetEnabled(bool on) {
  enabled_ = on;
  Stop();
  Start();
}

void SelfTimer::SetInterval(int32_t ms) {
  startTime_ = 0;
  if (ms > 0) {
    Stop();
    interval_ = ms;
    Start();
  } else if (ms == 0) {
    Stop();
    interval_ = 0;
  }
}

void SelfTimer::Start() {
  // Qt would fire a 0 ms timer on every pass of the event loop, so 0 counts as no interval.
  if (timer_.isActive() || !enabled_ || interval_ == 0) return;
  timer_.start(interval_);
}

void SelfTimer::Stop() { timer_.stop(); }

void SelfTimer::Tick() {
  const Currency now = NowSeconds();
  if (startTime_ > 0) {
    emit Timer(now - startTime_);
  } else {
    startTime_ = now;
    emit Timer(0);
  }
}

}  // namespace tb
