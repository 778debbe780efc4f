#pragma once
// For tests only: a wait for a condition that another thread brings about.
#include <chrono>
#include <functional>

namespace tb::testing {

// Waits until done() holds, for at most `limit`; true when it held. The limit is a bound a
// healthy run never meets, not a measure of speed.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::minutes(1));

}  // namespace tb::testing
