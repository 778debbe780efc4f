#include "platform/timers/realtime_priority.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <future>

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

}  // namespace
}  // namespace tb::timers
