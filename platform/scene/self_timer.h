#pragma once
#include <QObject>
#include <QTimer>

#include <cstdint>

namespace tb {

// Seconds with four decimals, as a count of ten-thousandths.
using Currency = int64_t;

// A periodic timer of an object without a window: every tick raises Timer with the time
// since the first tick after the last Interval write. Ticks run on the owner's thread, in
// its event loop; a destroyed timer never ticks again.
class SelfTimer : public QObject {
  Q_OBJECT
 public:
  SelfTimer();
  bool Enabled() const { return enabled_; }
  // Stops and starts again when allowed; the elapsed count goes on.
  void SetEnabled(bool on);
  int32_t Interval() const { return interval_; }
  // Restarts the elapsed count; above 0 (re)starts at that interval, 0 stops, below 0 does
  // nothing more.
  void SetInterval(int32_t ms);
  bool Running() const { return timer_.isActive(); }

 signals:
  void Timer(tb::Currency Seconds);

 private:
  void Start();
  void Stop();
  void Tick();

  QTimer timer_;
  bool enabled_ = true;
  int32_t interval_ = 0;
  Currency startTime_ = 0;
};

}  // namespace tb
