#include "videolib/thread_slice.h"

// The kernel's own definition of the request; the C library of the time has none.
#include <linux/sched/types.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace tffplayer {

void AskShortSlices(int sliceUs) {
  sched_attr attr{};
  attr.size = sizeof attr;
  attr.sched_policy = 0;  // SCHED_OTHER, kept
  attr.sched_runtime = uint64_t(sliceUs) * 1000;
  syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace tffplayer
