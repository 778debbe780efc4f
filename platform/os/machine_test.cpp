/*
 * Checks the machine queries against made-up cpuinfo and meminfo files, and the priority change on
 * real threads. Tests that read such files use the FakeProc fixture, which redirects the lookup to
 * its own folder.
 */
#include "platform/os/machine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The redirection holds for the whole process, so TearDown takes it back. The folder is a member
// and outlives TearDown, so the path in force always names an existing folder.
class FakeProc : public ::testing::Test {
 protected:
  void SetUp() override { tb::os::SetProcFolder(dir_.path()); }
  void TearDown() override { tb::os::SetProcFolder(""); }
  tb::testing::TempFolder dir_{"tb_proc"};
};

TEST_F(FakeProc, FirstProcessorOfCpuInfo) {
  // The second processor has another name and speed, so reading on past the first would show.
  dir_.Write("cpuinfo",
             "processor\t: 0\nvendor_id\t: GenuineIntel\n"
             "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\ncpu MHz\t\t: 1992.004\n\n"
             "processor\t: 1\nmodel name\t: Other\ncpu MHz\t\t: 800.000\n");
  const auto info = tb::os::ReadCpuInfo();
  EXPECT_EQ(info.name, "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");
  EXPECT_DOUBLE_EQ(info.mhz, 1992.004);
}

TEST_F(FakeProc, ArmCpuInfoAndMissingFilesGiveNothing) {
  dir_.Write("cpuinfo", "processor\t: 0\nBogoMIPS\t: 108.00\nCPU implementer\t: 0x41\n");
  auto info = tb::os::ReadCpuInfo();
  EXPECT_EQ(info.name, "");
  EXPECT_EQ(info.mhz, 0);
  fs::remove(dir_.Path("cpuinfo"));
  info = tb::os::ReadCpuInfo();
  EXPECT_EQ(info.name, "");
  EXPECT_EQ(info.mhz, 0);
}

TEST(MachineKind, ArmByTheKernelsMachineName) {
  struct Case { const char* machine; bool arm; };
  for (const Case& c : {Case{"aarch64", true}, Case{"aarch64_be", true}, Case{"armv7l", true},
                        Case{"arm64", true}, Case{"x86_64", false}, Case{"i686", false},
                        Case{"riscv64", false}, Case{"", false}})
    EXPECT_EQ(tb::os::IsArmMachine(c.machine), c.arm) << c.machine;
#if defined(__x86_64__)
  EXPECT_FALSE(tb::os::RunsOnArm());
#elif defined(__aarch64__)
  EXPECT_TRUE(tb::os::RunsOnArm());
#endif
}

TEST_F(FakeProc, MemTotalInKibibytes) {
  dir_.Write("meminfo", "MemTotal:       16777216 kB\nMemFree:         1000 kB\n");
  // 16777216 KiB is 2^24 times 2^10 bytes, that is 2^34 or 16 GiB.
  EXPECT_EQ(tb::os::TotalMemoryBytes(), 16ull << 30);
}

// Only the thread asked runs behind: the one that asked it keeps its priority, and threads
// the one behind starts run behind too.
TEST(RunBehindOtherWork, TheThreadAndThoseItStartsOnly) {
  const auto niceness = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); };
  const int own = niceness();
  // The async policy forces a new thread. A deferred call would run on the test's own thread and
  // leave it at 19.
  const auto [behind, started] = std::async(std::launch::async, [&] {
                                   tb::os::RunBehindOtherWork();
                                   // The inner thread starts after the change, so it shows the
                                   // value it inherited.
                                   return std::pair(niceness(), std::async(std::launch::async, niceness).get());
                                 }).get();
  EXPECT_EQ(behind, 19);
  EXPECT_EQ(started, 19);
  EXPECT_EQ(niceness(), own);
  // Had the test itself started at 19, the checks above would prove nothing.
  EXPECT_LT(own, 19);
}

}  // namespace
