#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/mainw.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/test_support.h"
#include "core/transfer_limits.h"
#include "platform/os/special_folders.h"
#include "platform/os/test_support.h"
#include "settings/program_settings.h"
#include "texts/language_loading.h"

namespace tb {
namespace {
namespace fs = std::filesystem;

// An empty home, and a program folder of its own (dbg.opt is written there) that still sees
// the real res/.
class Startup : public ::testing::Test {
 protected:
  Startup() {
    fs::create_directories(program);
    fs::create_directory_symlink(fs::path(os::ProgramFolder()) / "res", program / "res");
    os::SetProgramFolder(program.string());
  }
  ~Startup() override {
    os::SetProgramFolder("");
    Paths().reset();
  }

  const os::testing::TempFolder tmp{"tb_startup"};
  const fs::path home = tmp.path();
  const os::testing::EnvVar homeVar{"HOME", home.c_str()};
  const os::testing::EnvVar config{"XDG_CONFIG_HOME", (home / ".config").c_str()};
  const fs::path program = home / "program";
  const fs::path root = home / "Documents" / "TamboroPro";
  testing::RecordingDialogBox box;
};

// A first start: the whole tree and the disclaimer appear under Documents.
TEST_F(Startup, FirstStartBuildsTheUserFolderTree) {
  ASSERT_TRUE(RunStartup());
  EXPECT_EQ(Paths().DocumentsPath, (home / "Documents").string());
  for (const char* name : {"EXPORTED SONGS", "EXPORTED AUDIO", "USER", "HISTORY", "DATABASE",
                           "STORE", "TMP", "MEDIA AND TEXT"}) {
    EXPECT_TRUE(fs::is_directory(root / name)) << name;
  }
  EXPECT_TRUE(fs::is_regular_file(root / "HISTORY" / "_README_LEGGIMI.txt"));
  // Nobody to ask on a first start without a window: English, remembered in lang.def.
  EXPECT_EQ(LanguageCode(), "EN");
  EXPECT_TRUE(fs::is_regular_file(root / "USER" / "lang.def"));
  EXPECT_EQ(InterfaceTexts().Get("ok"), "OK");
  // No options yet: the defaults are written, after the first-start notice.
  EXPECT_TRUE(fs::is_regular_file(root / "USER" / "tbopt.ini"));
  ASSERT_EQ(box.Texts().size(), 1u);
  EXPECT_EQ(box.Texts()[0], "Options not found the default settings will be used.");
}

// Rewrites that a killed run left half done: their temporaries go at the next start, those of
// a run still going stay. The limits of the settings reach the runner and the HTTP client.
TEST_F(Startup, SweepsTheTemporariesOfEndedRunsAndHandsOverTheLimits) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = "." + std::to_string(ended) + "-0-1.tbtmp";
  const std::string live = "." + std::to_string(::getpid()) + "-0-1.tbtmp";
  const std::vector<fs::path> gone = {root / "USER" / (".tbopt.ini" + dead),
                                      root / "DATABASE" / (".TB6.tb6pro" + dead + "-journal"),
                                      program / (".dbg.opt" + dead)};
  const fs::path kept = root / "HISTORY" / (".list.f10list" + live);
  for (const fs::path& f : {gone[0], gone[1], gone[2], kept}) {
    fs::create_directories(f.parent_path());
    os::testing::Write(f, "half");
  }
  Settings().Limits.ConsoleOutputCap = 4096;

  ASSERT_TRUE(RunStartup());
  for (const fs::path& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(CurrentTransferLimits().ConsoleOutputCap, 4096);
  Settings().reset();
  SetTransferLimits({});
}

TEST_F(Startup, MainWindowOpensWithItsTitleAndCloses) {
  Mainw mainw;
  mainw.show();
  EXPECT_EQ(mainw.windowTitle(), QStringLiteral("Tamboro Pro 16.0"));
  EXPECT_TRUE(mainw.close());
}

}  // namespace
}  // namespace tb
