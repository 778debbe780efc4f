#include "platform/os/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SpecialFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tb_home_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    home_ = tmpl;
    homeVar_.emplace("HOME", home_.c_str());
  }
  void TearDown() override {
    homeVar_.reset();
    fs::remove_all(home_);
  }
  void WriteUserDirs(const std::string& configFolder, const std::string& text) {
    fs::create_directories(configFolder);
    std::ofstream(configFolder + "/user-dirs.dirs") << text;
  }

  std::string home_;
  std::optional<EnvVar> homeVar_;
};

TEST_F(SpecialFolders, FallBackWithoutUserDirs) {
  EnvVar config("XDG_CONFIG_HOME", nullptr);
  EnvVar data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(tb::os::HomeFolder(), home_);
  EXPECT_EQ(tb::os::DocumentsFolder(), home_ + "/Documents");
  EXPECT_EQ(tb::os::DesktopFolder(), home_ + "/Desktop");
  EXPECT_EQ(tb::os::MusicFolder(), home_ + "/Music");
  EXPECT_EQ(tb::os::LocalAppDataFolder(), home_ + "/.local/share");
}

TEST_F(SpecialFolders, ReadsUserDirsFromTheConfigHome) {
  EnvVar config("XDG_CONFIG_HOME", nullptr);
  WriteUserDirs(home_ + "/.config",
                "# written by xdg-user-dirs-update\n"
                "XDG_DESKTOP_DIR=\"$HOME/Scrivania\"\n"
                "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"/\"\n"
                "XDG_MUSIC_DIR=\"/srv/musica\"\n");
  EXPECT_EQ(tb::os::DesktopFolder(), home_ + "/Scrivania");
  EXPECT_EQ(tb::os::DocumentsFolder(), home_ + "/My \"Docs\"");
  EXPECT_EQ(tb::os::MusicFolder(), "/srv/musica");
}

TEST_F(SpecialFolders, XdgConfigHomeWinsAndInvalidEntriesFallBack) {
  const std::string other = home_ + "/elsewhere";
  EnvVar config("XDG_CONFIG_HOME", other.c_str());
  WriteUserDirs(home_ + "/.config", "XDG_MUSIC_DIR=\"$HOME/NotThisOne\"\n");
  WriteUserDirs(other,
                "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                "XDG_DOCUMENTS_DIR=\"relative/path\"\n"
                "XDG_DESKTOP_DIR=\"$HOME/unclosed\n");
  EXPECT_EQ(tb::os::MusicFolder(), home_ + "/Musik");
  EXPECT_EQ(tb::os::DocumentsFolder(), home_ + "/Documents");
  EXPECT_EQ(tb::os::DesktopFolder(), home_ + "/Desktop");

  // A relative XDG_DATA_HOME is no base folder.
  EnvVar data("XDG_DATA_HOME", "share");
  EXPECT_EQ(tb::os::LocalAppDataFolder(), home_ + "/.local/share");
  EnvVar data2("XDG_DATA_HOME", "/data/home/");
  EXPECT_EQ(tb::os::LocalAppDataFolder(), "/data/home");
}

TEST(ProgramFolder, IsTheExecutablesFolderUnlessOverridden) {
  const std::string real = tb::os::ProgramFolder();
  EXPECT_EQ(real, fs::canonical("/proc/self/exe").parent_path().string());
  tb::os::SetProgramFolder("/tmp/prog/");
  EXPECT_EQ(tb::os::ProgramFolder(), "/tmp/prog");
  tb::os::SetProgramFolder("");
  EXPECT_EQ(tb::os::ProgramFolder(), real);
}

}  // namespace
