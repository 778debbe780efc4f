// Two starts of the program itself, as a user makes them: the second hands its file to the
// first and ends.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "platform/os/special_folders.h"
#include "platform/os/test_support.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {
namespace fs = std::filesystem;

// Both starts go through the program's own process starter: ThreadSanitizer cannot follow
// the clone QProcess starts children with, and ends the tests that start threads after it.
class SecondStart : public ::testing::Test {
 protected:
  SecondStart() {
    // Someone who used the program before: nothing is asked at the start.
    const fs::path user = fs::path(home) / "Documents" / "TamboroPro" / "USER";
    fs::create_directories(user);
    tb::testing::WriteBytes(user / "lang.def", "EN\r\n");
  }
  ~SecondStart() override {
    first.Terminate();
    first.WaitForExit(5000);
  }

  const tb::testing::TempFolder tmp{"tb_second_start"};
  const std::string home = tmp.path();
  const std::string program = os::ProgramFolder() + "/TamboroM_Synth";
  const std::vector<std::string> env{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                     "XDG_RUNTIME_DIR=" + home, "QT_QPA_PLATFORM=offscreen"};
  os::ConsoleProcess first;
};

// How soon the second ends is the forwarding's own deadline; a loaded machine only makes a
// process start slower, so the test asks that it ends, not how fast.
TEST_F(SecondStart, ForwardsItsFileAndEnds) {
  ASSERT_TRUE(fs::exists(program)) << program;
  ASSERT_EQ(first.Start({program}, env).error, 0);
  first.ReleaseOutput();
  const fs::path socket = fs::path(home) / ("Tamboro Pro 16.0-" + std::to_string(::getuid()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(socket); }, 20000));

  // Until the first has finished its own start it cannot confirm; the second ends in time
  // all the same, and once the first is up it confirms at once.
  int confirmed = -1;
  for (int attempt = 0; attempt < 20 && confirmed != 0; ++attempt) {
    const os::testing::ProgramRun second = os::testing::RunProgram({program, "/music/a song.kar"}, env, 30000);
    confirmed = second.exitCode;
    ASSERT_TRUE(confirmed == 0 || confirmed == 2) << "attempt " << attempt << ": " << confirmed << second.output;
  }
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(first.HasExited());
}

}  // namespace
}  // namespace tb
