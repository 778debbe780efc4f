#pragma once
#include <cstdint>
#include <mutex>
#include <string>

namespace tb::timers {

// How the calling thread got (or missed) real-time scheduling.
enum class RealtimeGrant {
  Scheduler,  // SCHED_FIFO set directly: root, or within the user's RLIMIT_RTPRIO
  RtKit,      // granted by RTKit over the system bus
  Denied,     // neither: the thread keeps its normal priority
};

struct RealtimeResult {
  RealtimeGrant grant = RealtimeGrant::Denied;
  int priority = 0;     // the SCHED_FIFO / SCHED_RR priority the thread runs at
  std::string reason;   // why it was denied, for the log
};

// Asks for real-time scheduling of the calling thread at `wanted` (1..99) or the highest the
// system allows below it: first directly, where the process may (root or an RLIMIT_RTPRIO of
// its own, as the "audio" group of JACK setups has), else from RTKit
// (org.freedesktop.RealtimeKit1), as sound servers do. RTKit only serves processes whose
// RLIMIT_RTTIME lies within its RTTimeUSecMax, so the limit is lowered to that first: a
// real-time thread that spins that long without sleeping gets SIGXCPU, which a clock that
// sleeps every millisecond never meets.
RealtimeResult MakeThreadRealtime(int wanted);

// Makes a mutex that a real-time thread shares with threads of normal priority inherit the
// priority of its waiters: a holder that busy cores would preempt runs at the real-time
// waiter's priority until it lets go, so the waiter waits only for the work done under the
// lock. Call it before the mutex is first used. False when the system refuses (the mutex
// then stays as it was).
bool InheritPriority(std::mutex& mutex);
bool InheritPriority(std::recursive_mutex& mutex);

}  // namespace tb::timers
