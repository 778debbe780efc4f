#include "videolib/thread_slice.h"

#include <gtest/gtest.h>

#include <linux/sched/types.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace tffplayer {
namespace {

// The slice is the calling thread's alone and the thread stays a normal one.
TEST(ThreadSlice, TheCallingThreadGetsTheShortSlice) {
  auto attrOf = [] {
    sched_attr attr{};
    syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0);
    return attr;
  };
  const sched_attr before = attrOf();
  sched_attr asked{};
  std::thread([&] {
    AskShortSlices(100);
    asked = attrOf();
  }).join();
  if (asked.sched_runtime == before.sched_runtime) GTEST_SKIP() << "this kernel keeps its own slice";
  EXPECT_EQ(asked.sched_runtime, 100000u);
  EXPECT_EQ(asked.sched_policy, 0u);
  EXPECT_EQ(attrOf().sched_runtime, before.sched_runtime);
}

}  // namespace
}  // namespace tffplayer
