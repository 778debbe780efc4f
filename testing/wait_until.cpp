#include "testing/wait_until.h"

#include <thread>

namespace tb::testing {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // looks again, lets the other thread run
  }
  return true;
}

}  // namespace tb::testing
