#pragma once
#include <cstdint>
#include <functional>

class QTimer;

namespace tb {

// A wait on the UI thread's event loop, after which the next step of a long operation runs:
// the window stays responsive meanwhile. A new wait or a cancel drops the step pending.
class UiWait {
 public:
  void After(int64_t ms, std::function<void()> next);
  void Cancel();

 private:
  QTimer* timer_ = nullptr;
  std::function<void()> next_;
};

}  // namespace tb
