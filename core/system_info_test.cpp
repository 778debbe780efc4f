#include "core/system_info.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>

#include "core/named_paths.h"
#include "platform/os/machine.h"
#include "testing/env_var.h"
#include "testing/temp_folder.h"

namespace {

using tb::testing::EnvVar;

class SystemInfo : public ::testing::Test {
 protected:
  void TearDown() override {
    tb::os::SetProcFolder("");
  }
  tb::testing::TempFolder dir_{"tb_system_info"};
};

TEST_F(SystemInfo, SpecialFoldersByShellNumber) {
  EnvVar home("HOME", dir_.path().c_str());
  EnvVar config("XDG_CONFIG_HOME", nullptr);
  EnvVar data("XDG_DATA_HOME", nullptr);
  dir_.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
  EXPECT_EQ(tb::GetSpecialFolderPath(tb::kCsidlPersonal), dir_.Path("Documenti"));
  EXPECT_EQ(tb::GetSpecialFolderPath(tb::kCsidlDesktop), dir_.Path("Desktop"));
  EXPECT_EQ(tb::GetSpecialFolderPath(tb::kCsidlLocalAppData), dir_.Path(".local/share"));
  EXPECT_EQ(tb::GetSpecialFolderPath(tb::kCsidlProfile), dir_.path());
  EXPECT_EQ(tb::GetSpecialFolderPath(tb::kCsidlProgramFilesX86), "");
  EXPECT_EQ(tb::GetSpecialFolderPath(0x7777), "");
}

TEST_F(SystemInfo, RegistryValuesFromTheUserFile) {
  tb::Paths().UserFolderPath = dir_.path();
  const char* key = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_LOCAL_MACHINE", key, "~MHz"), 0u);  // no file yet
  dir_.Write("registry.ini",
             "[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0]\r\n"
             " ~MHz = 2904\r\n"
             "Mask=0xFFFFFFFF\r\n"
             "Bad=12ab\r\n"
             "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
             "Only=7\r\n");
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_LOCAL_MACHINE", key, "~MHz"), 2904u);
  EXPECT_EQ(tb::ReadRegistryDword("hkey_local_machine", key, "~mhz"), 2904u);
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_LOCAL_MACHINE", key, "Mask"), 0xFFFFFFFFu);
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_LOCAL_MACHINE", key, "Bad"), 0u);
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_LOCAL_MACHINE", key, "Only"), 0u);
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_CURRENT_USER", "Software\\Other", "Only"), 7u);
  EXPECT_EQ(tb::ReadRegistryDword("HKEY_CURRENT_USER", "Software\\Missing", "Only"), 0u);
}

TEST_F(SystemInfo, FileTimesInOrderCreatedWrittenAccessed) {
  EnvVar tz("TZ", "UTC");
  const std::string file = dir_.Path("song.mid");
  dir_.Write("song.mid", "x");
  // 03/02/2001 04:05:06 accessed, 10/11/2012 13:14:15 written
  const timespec times[2] = {{981173106, 0}, {1352553255, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  std::string created = "c", written = "w", accessed = "a";
  ASSERT_TRUE(tb::GetFileTimes(file, created, written, accessed));
  EXPECT_EQ(written, "10/11/2012 13:14:15");
  EXPECT_EQ(accessed, "03/02/2001 04:05:06");
  EXPECT_TRUE(std::regex_match(created, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
      << created;

  created = "c", written = "w", accessed = "a";
  EXPECT_FALSE(tb::GetFileTimes(dir_.Path("missing"), created, written, accessed));
  EXPECT_FALSE(tb::GetFileTimes(dir_.path(), created, written, accessed));
  EXPECT_EQ(created + written + accessed, "cwa");
}

TEST(ByteSize, FormatTable) {
  struct Case { uint64_t bytes; const char* want; };
  for (auto c : {Case{0, "0 bytes"}, Case{1023, "1023 bytes"}, Case{1024, "1 KB"},
                 Case{1536, "1.5 KB"}, Case{1280, "1.2 KB"}, Case{1792, "1.8 KB"},
                 Case{(1 << 20) - 1, "1024 KB"}, Case{1 << 20, "1 MB"}, Case{1179648, "1.12 MB"},
                 Case{1441792, "1.38 MB"}, Case{1ull << 30, "1"}, Case{16ull << 30, "16"},
                 Case{17062000000ull, "15.89"}, Case{(1ull << 40) - 1, "1024"},
                 Case{1ull << 40, ""}, Case{~0ull, ""}}) {
    EXPECT_EQ(tb::FormatByteSize(c.bytes), c.want) << c.bytes;
  }
}

TEST_F(SystemInfo, MemoryAndProcessorFromTheKernel) {
  tb::os::SetProcFolder(dir_.path());
  struct Case { const char* memTotal; double want; };
  for (auto c : {Case{"16777216", 16}, Case{"16662109", 15.89}, Case{"524288", 0},
                 Case{"1073741824", 0}}) {
    dir_.Write("meminfo", std::string("MemTotal:       ") + c.memTotal + " kB\n");
    EXPECT_DOUBLE_EQ(tb::GetTotalMemoryGiB(), c.want) << c.memTotal;
  }

  dir_.Write("cpuinfo", "processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X\ncpu MHz\t\t: 2394.557\n");
  EXPECT_EQ(tb::GetCpuName(), "AMD Ryzen 7 5800X");
  EXPECT_EQ(tb::GetCpuMhz(), 2395);
  dir_.Write("cpuinfo", "processor\t: 0\nBogoMIPS\t: 48.00\n");
  EXPECT_EQ(tb::GetCpuName(), "");
  EXPECT_EQ(tb::GetCpuMhz(), 0);
}

}  // namespace
