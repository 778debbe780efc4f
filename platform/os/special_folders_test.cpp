/*
 * Checks the folder functions against temporary folders, with HOME, the XDG variables and the
 * program folder pointed at them. The fixture replaces HOME for each of its tests, and a test sets
 * the XDG variables it depends on itself, so the real user's settings do not decide the result.
 * The program folder override is process-wide, so the tests that set it end by clearing it.
 */
#include "platform/os/special_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testing/env_var.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using tb::testing::EnvVar;

class SpecialFolders : public ::testing::Test {
 protected:
  // Must stay declared before homeVar_, whose initializer reads its path.
  tb::testing::TempFolder home_{"tb_home"};
  EnvVar homeVar_{"HOME", home_.path().c_str()};
};

TEST_F(SpecialFolders, FallBackWithoutUserDirs) {
  EnvVar config("XDG_CONFIG_HOME", nullptr);
  EnvVar data("XDG_DATA_HOME", nullptr);
  // No user-dirs.dirs was written in this home, so each folder takes its default name.
  EXPECT_EQ(tb::os::HomeFolder(), home_.path());
  EXPECT_EQ(tb::os::DocumentsFolder(), home_.Path("Documents"));
  EXPECT_EQ(tb::os::DesktopFolder(), home_.Path("Desktop"));
  EXPECT_EQ(tb::os::MusicFolder(), home_.Path("Music"));
  EXPECT_EQ(tb::os::LocalAppDataFolder(), home_.Path(".local/share"));
}

TEST_F(SpecialFolders, ReadsUserDirsFromTheConfigHome) {
  EnvVar config("XDG_CONFIG_HOME", nullptr);
  // The lines cover a comment, $HOME put in, escaped quotes with a trailing slash to drop, and an
  // absolute path outside the home.
  home_.Write(".config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Scrivania\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"/\"\n"
              "XDG_MUSIC_DIR=\"/srv/musica\"\n");
  EXPECT_EQ(tb::os::DesktopFolder(), home_.Path("Scrivania"));
  EXPECT_EQ(tb::os::DocumentsFolder(), home_.Path("My \"Docs\""));
  EXPECT_EQ(tb::os::MusicFolder(), "/srv/musica");
}

TEST_F(SpecialFolders, XdgConfigHomeWinsAndInvalidEntriesFallBack) {
  const std::string other = home_.Path("elsewhere");
  EnvVar config("XDG_CONFIG_HOME", other.c_str());
  // This file would be read if XDG_CONFIG_HOME were ignored, and the music folder would then be
  // NotThisOne.
  home_.Write(".config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/NotThisOne\"\n");
  // One valid entry and two that must be skipped: a relative path, and a value whose closing quote
  // is missing.
  home_.Write("elsewhere/user-dirs.dirs",
              "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
              "XDG_DOCUMENTS_DIR=\"relative/path\"\n"
              "XDG_DESKTOP_DIR=\"$HOME/unclosed\n");
  EXPECT_EQ(tb::os::MusicFolder(), home_.Path("Musik"));
  EXPECT_EQ(tb::os::DocumentsFolder(), home_.Path("Documents"));
  EXPECT_EQ(tb::os::DesktopFolder(), home_.Path("Desktop"));

  // A relative XDG_DATA_HOME is no base folder.
  EnvVar data("XDG_DATA_HOME", "share");
  EXPECT_EQ(tb::os::LocalAppDataFolder(), home_.Path(".local/share"));
  EnvVar data2("XDG_DATA_HOME", "/data/home/");
  EXPECT_EQ(tb::os::LocalAppDataFolder(), "/data/home");
}

TEST(ProgramFolder, IsTheExecutablesFolderUnlessOverridden) {
  const std::string real = tb::os::ProgramFolder();
  // The expected path is resolved by the filesystem library, independently of the readlink call
  // under test.
  EXPECT_EQ(real, fs::canonical("/proc/self/exe").parent_path().string());
  tb::os::SetProgramFolder("/tmp/prog/");
  EXPECT_EQ(tb::os::ProgramFolder(), "/tmp/prog");
  tb::os::SetProgramFolder("");
  EXPECT_EQ(tb::os::ProgramFolder(), real);
}

}  // namespace

namespace {

// Installed, the program writes nothing beside itself: its files go to the user's copy, made
// once with the demo songs and kept as the user changes it.
TEST_F(SpecialFolders, AnInstalledProgramWritesInTheUsersCopy) {
  tb::testing::TempFolder program{"tb_program"};
  program.Write("demosongs/demo.kar", "MThd");
  tb::os::SetProgramFolder(program.path());
  EnvVar data("XDG_DATA_HOME", home_.Path("data").c_str());
  EXPECT_EQ(tb::os::ProgramDataFolder(), program.path());  // a build folder
  // As long as the program folder itself serves, not even the XDG data folder may be made.
  EXPECT_FALSE(fs::exists(home_.Path("data")));

  program.Write(tb::os::kInstalledMark, "");
  const std::string copy = home_.Path("data/TamboroPro");
  EXPECT_EQ(tb::os::ProgramDataFolder(), copy);
  EXPECT_EQ(home_.Read("data/TamboroPro/demosongs/demo.kar"), "MThd");
  // With its content changed, a second copying of the demo songs over this file would show at the
  // end.
  home_.Write("data/TamboroPro/demosongs/demo.kar", "changed by the user");
  // With the mark gone, only the missing write permission can still lead to the user's copy.
  fs::remove(program.Path(tb::os::kInstalledMark));
  fs::permissions(program.path(), fs::perms::owner_write, fs::perm_options::remove);
  // Read-only for this user (root may write anywhere: the mark alone counts then).
  if (::access(program.path().c_str(), W_OK) != 0) {
    EXPECT_EQ(tb::os::ProgramDataFolder(), copy);
  }
  // The folder must be writable again before the mark can be put back in it.
  fs::permissions(program.path(), fs::perms::owner_write, fs::perm_options::add);
  program.Write(tb::os::kInstalledMark, "");
  // The copy exists by now, so this call only returns its path and copies nothing.
  EXPECT_EQ(tb::os::ProgramDataFolder(), copy);
  EXPECT_EQ(home_.Read("data/TamboroPro/demosongs/demo.kar"), "changed by the user");
  tb::os::SetProgramFolder("");
}

}  // namespace
