#pragma once
// For tests only: proof that the timers of the calling thread have had their turn.
#include <QTest>
#include <QTimer>

namespace tb::testing {

// Qt fires a thread's timers in the order they fall due, so once a precise timer started now
// with `ms` has fired, every precise timer of this thread that was due sooner has fired too.
// A test waits on it before it holds that a timer of a known period, or a wait of a known
// length, left something alone. True once it fired.
inline bool TimersDueWithinFired(int ms) {
  QTimer witness;
  witness.setSingleShot(true);
  witness.setTimerType(Qt::PreciseTimer);
  bool fired = false;
  QObject::connect(&witness, &QTimer::timeout, [&fired] { fired = true; });
  witness.start(ms);
  return QTest::qWaitFor([&fired] { return fired; }, ms + 60000);
}

}  // namespace tb::testing
