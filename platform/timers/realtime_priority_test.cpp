#include "platform/timers/realtime_priority.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace tb::timers {
namespace {

// A priority-inheriting mutex keeps its holder's thread id in its lock word, for the kernel
// to boost the holder; a plain one keeps a mere flag.
int LockWord(pthread_mutex_t* m) { return m->__data.__lock & 0x3fffffff; }
int ThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

bool TryLockElsewhere(auto& mutex) {
  return std::async(std::launch::async, [&mutex] {
    if (!mutex.try_lock()) return false;
    mutex.unlock();
    return true;
  }).get();
}

TEST(InheritPriority, MutexHeldNamesItsHolderAndStillExcludes) {
  std::mutex plain, inheriting;
  ASSERT_TRUE(InheritPriority(inheriting));
  plain.lock();
  inheriting.lock();
  EXPECT_NE(LockWord(plain.native_handle()), ThreadId());
  EXPECT_EQ(LockWord(inheriting.native_handle()), ThreadId());
  EXPECT_FALSE(TryLockElsewhere(inheriting));
  inheriting.unlock();
  plain.unlock();
  EXPECT_TRUE(TryLockElsewhere(inheriting));
}

TEST(InheritPriority, RecursiveMutexStaysRecursive) {
  std::recursive_mutex mutex;
  ASSERT_TRUE(InheritPriority(mutex));
  mutex.lock();
  ASSERT_TRUE(mutex.try_lock());  // again on the thread that holds it
  EXPECT_EQ(LockWord(mutex.native_handle()), ThreadId());
  mutex.unlock();
  EXPECT_FALSE(TryLockElsewhere(mutex));  // still held once
  mutex.unlock();
  EXPECT_TRUE(TryLockElsewhere(mutex));
}

// On a thread of its own, started at the process's nice value 0: the nice it reaches
// from `from` asking for `wanted`.
int ShareReached(int from, int wanted) {
  return std::async(std::launch::async, [=] {
    if (from != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(ThreadId()), from);
    return RaiseThreadShare(wanted);
  }).get();
}

// RLIMIT_NICE n lets a user without the privilege reach 20 - n; RTKit is out of reach here.
TEST(RaiseThreadShare, ReachesTheNiceWantedOrAsFarAsTheUsersLimitLetsItNeverHigher) {
  if (ShareReached(0, -1) == -1) {
    EXPECT_EQ(ShareReached(0, -10), -10);
    EXPECT_EQ(ShareReached(-15, -10), -15);
    EXPECT_EQ(ShareReached(0, -25), -20);
  }
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NICE, &limit), 0);
  const int hard = limit.rlim_max == RLIM_INFINITY ? 40 : static_cast<int>(std::min<rlim_t>(limit.rlim_max, 40));
  // In a process of its own, without CAP_SYS_NICE: at the hard limit, then at none.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [hard] {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (syscall(SYS_capget, &header, caps) != 0) std::_Exit(1);
    caps[0].effective &= ~(1u << CAP_SYS_NICE);
    if (syscall(SYS_capset, &header, caps) != 0) std::_Exit(1);
    for (const int n : {hard, 0}) {
      const rlimit own{rlim_t(n), rlim_t(hard)};
      if (setrlimit(RLIMIT_NICE, &own) != 0) std::_Exit(1);
      std::fprintf(stderr, "[%d] ", ShareReached(0, -10));
    }
    std::_Exit(0);
  };
  const int reach = std::clamp(20 - hard, -10, 0);
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "\\[" + std::to_string(reach) + "\\] \\[0\\]");
}

}  // namespace
}  // namespace tb::timers
