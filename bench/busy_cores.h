// The timing benchmarks' common parts: percentiles and a load on every other core.
#pragma once
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace tb::bench {

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * (v.size() - 1))))];
}

// The cores this process may run on: fewer than the machine's under taskset.
inline unsigned UsableCores() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (::sched_getaffinity(0, sizeof usable, &usable) != 0) return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&usable)));
}

// Every core it may use but `spare` spins while the song plays.
class Load {
 public:
  explicit Load(unsigned spare = 1) {
    const unsigned others = UsableCores() - std::min(spare, UsableCores());
    for (unsigned i = 0; i < others; ++i) {
      threads_.emplace_back([this] {
        volatile double x = 1;
        while (!stop_.load(std::memory_order_relaxed)) x = std::sqrt(x + 1.0);
      });
    }
  }
  ~Load() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

  // The processor time its threads have taken, to leave out of the process's own.
  double CpuSeconds() {
    double total = 0;
    for (auto& t : threads_) {
      clockid_t clock{};
      timespec used{};
      if (pthread_getcpuclockid(t.native_handle(), &clock) == 0 && clock_gettime(clock, &used) == 0)
        total += double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
    }
    return total;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace tb::bench
