#include "songs/file_locations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "testing/env_var.h"
#include "testing/temp_folder.h"

// The fixtures start programs (ffmpeg, pdftoppm, the stand-ins below) while the audio
// control's and Qt's threads run; each child execs at once, so ThreadSanitizer may let it.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }

namespace tb::testing {
namespace {

// Stand-ins of gdbus and xdg-open on the PATH write their arguments one a line, into a file
// that appears whole.
class FileLocationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Program("gdbus", "exit 0");
    Program("xdg-open", "exit 0");
    path.emplace("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  }
  void Program(const std::string& name, const std::string& last) {
    const std::string file = bin.Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                                 bin.Path(name + ".part") + "'\nmv '" + bin.Path(name + ".part") + "' '" +
                                                 bin.Path(name + ".args") + "'\n" + last + "\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  // What the stand-in got, once it has written it.
  std::string Args(const std::string& name) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(bin.Path(name + ".args")); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(bin.Path(name + ".args"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  tb::testing::TempFolder bin{"tb_bin"};
  std::optional<tb::testing::EnvVar> path;
};

TEST_F(FileLocationsTest, APathReachesTheFileManagerAsOneArgument) {
  const std::string file = "/music/it's $(touch pwned) \"odd\".mid";
  EXPECT_TRUE(ShowFileInFolder(file));
  const std::string args = Args("gdbus");
  EXPECT_NE(args.find("org.freedesktop.FileManager1.ShowItems\n"), std::string::npos);
  EXPECT_NE(args.find("['file:///music/it\\'s%20$(touch%20pwned)%20%22odd%22.mid']\n"), std::string::npos) << args;
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(bin.Path("xdg-open.args")));
}

TEST_F(FileLocationsTest, WithoutAFileManagerTheFolderOpens) {
  Program("gdbus", "exit 1");
  EXPECT_TRUE(ShowFileInFolder("/music/set one/a.mid"));
  EXPECT_EQ(Args("xdg-open"), "file:///music/set%20one\n");
  std::filesystem::remove(bin.Path("xdg-open.args"));
  EXPECT_TRUE(OpenWithSystem("/music/-x.pdf"));
  EXPECT_EQ(Args("xdg-open"), "file:///music/-x.pdf\n");
}

}  // namespace
}  // namespace tb::testing
