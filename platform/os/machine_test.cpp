#include "platform/os/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FakeProc : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tb_proc_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    tb::os::SetProcFolder(dir_);
  }
  void TearDown() override {
    tb::os::SetProcFolder("");
    fs::remove_all(dir_);
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(dir_ + "/" + name) << text;
  }
  std::string dir_;
};

TEST_F(FakeProc, FirstProcessorOfCpuInfo) {
  Write("cpuinfo",
        "processor\t: 0\nvendor_id\t: GenuineIntel\n"
        "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\ncpu MHz\t\t: 1992.004\n\n"
        "processor\t: 1\nmodel name\t: Other\ncpu MHz\t\t: 800.000\n");
  const auto info = tb::os::ReadCpuInfo();
  EXPECT_EQ(info.name, "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");
  EXPECT_DOUBLE_EQ(info.mhz, 1992.004);
}

TEST_F(FakeProc, ArmCpuInfoAndMissingFilesGiveNothing) {
  Write("cpuinfo", "processor\t: 0\nBogoMIPS\t: 108.00\nCPU implementer\t: 0x41\n");
  auto info = tb::os::ReadCpuInfo();
  EXPECT_EQ(info.name, "");
  EXPECT_EQ(info.mhz, 0);
  fs::remove(dir_ + "/cpuinfo");
  info = tb::os::ReadCpuInfo();
  EXPECT_EQ(info.name, "");
  EXPECT_EQ(info.mhz, 0);
}

TEST_F(FakeProc, MemTotalInKibibytes) {
  Write("meminfo", "MemTotal:       16777216 kB\nMemFree:         1000 kB\n");
  EXPECT_EQ(tb::os::TotalMemoryBytes(), 16ull << 30);
}

}  // namespace
