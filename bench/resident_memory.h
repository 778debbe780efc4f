// What the start-up benchmark's programs read of themselves: their resident memory, and an
// idle event loop of a given length.
#pragma once
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tb::bench {

// The process's resident set in kB (Rss of /proc/self/smaps_rollup); 0 when unreadable.
inline long long ResidentKb() {
  std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
  if (!f) return 0;
  char line[256];
  long long kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "Rss:", 4) == 0) {
      kb = std::atoll(line + 4);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

// The event loop runs, as it does for a performer who has not touched anything yet.
inline void IdleFor(int ms) {
  if (ms <= 0) return;
  QEventLoop idle;
  QTimer::singleShot(ms, &idle, &QEventLoop::quit);
  idle.exec();
}

}  // namespace tb::bench
