#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "midi/ui_wait.h"

namespace tb {

// The wait before a loaded song starts ("Delay..MS"), counted down in the wait box on the UI
// thread's event loop, so the window stays responsive.
class StartCountdown {
 public:
  // Counts down to `end` on the tick clock, then hides the box and runs done(); Esc held
  // hides it and runs escaped() instead.
  void Run(int64_t end, std::function<void()> done, std::function<void()> escaped);
  // Drops a countdown that still runs, and its box.
  void Cancel();

 private:
  void Step();
  void Hide();
  UiWait wait_;
  std::string shownText_;
  int64_t end_ = 0;
  std::function<void()> done_, escaped_;
};

// The wait box's text for the milliseconds still to wait.
std::string StartDelayText(int64_t remainingMs);

}  // namespace tb
