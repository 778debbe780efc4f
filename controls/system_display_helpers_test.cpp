/*
 * Checks the system helpers partly against fixed texts and partly against the running machine,
 * reading /proc and a temporary folder for the expected answers. The tests therefore need Linux
 * with /proc mounted and a Qt platform that can show windows. Each test stands alone; the folder
 * tests share a fixture that gives every one of them a fresh directory.
 */
#include "controls/system_display_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace tb {
namespace {

namespace fs = std::filesystem;

TEST(SystemHelpers, OsReleaseName) {
  struct Case {
    const char* text;
    const char* want;
  };
  // The cases cover PRETTY_NAME winning although NAME comes first, single quotes, a bare value,
  // escaped quotes before a CRLF, and the fallback when neither key is there.
  for (auto c : {Case{"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                      "Debian GNU/Linux 12 (bookworm)"},
                 Case{"# comment\nPRETTY_NAME='Arch Linux'\n", "Arch Linux"},
                 Case{"NAME=Fedora\nVERSION=39\n", "Fedora"},
                 Case{"PRETTY_NAME=\"Say \\\"hi\\\" OS\"\r\n", "Say \"hi\" OS"},
                 Case{"ID=custom\n", "Linux"}, Case{"", "Linux"}}) {
    EXPECT_EQ(OsReleaseName(c.text), c.want) << c.text;
  }
  EXPECT_FALSE(IsOldWindowsVersion());
}

TEST(SystemHelpers, ClientOriginIsTheInnerCornerOnScreen) {
  QWidget top;
  top.setGeometry(120, 80, 300, 200);
  auto* child = new QWidget(&top);
  child->setGeometry(15, 25, 50, 50);
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  const QPoint origin = GetClientOriginOnScreen(&top);
  EXPECT_EQ(GetClientOriginOnScreen(child), origin + QPoint(15, 25));
  // geometry() leaves out the window frame, so this holds with or without a title bar.
  EXPECT_EQ(origin, top.geometry().topLeft());
  EXPECT_EQ(GetClientOriginOnScreen(nullptr), QPoint(0, 0));
}

TEST(SystemHelpers, UnscaledDisplayHasScaleExactlyOne) {
  // Exact comparison works because at ratio 1 both widths are the same whole number; a scaled test
  // display would fail here.
  EXPECT_EQ(GetDisplayScale(), 1.0f);
  EXPECT_GT(GetScreenDpi(), 0);
}

TEST(SystemHelpers, MachineNameWithNothingBehind) {
  std::ifstream in("/proc/sys/kernel/hostname");
  std::string expected;
  std::getline(in, expected);
  if (expected.size() > 32) expected.resize(32);
  const std::string name = GetMachineName();
  EXPECT_EQ(name, expected);
  EXPECT_EQ(name.find('\0'), std::string::npos);
}

TEST(SystemHelpers, DiskSpace) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  EXPECT_EQ(GetDiskSpaceBytes("", 0), 0u);
  // Unlike MountPointOf, a missing path is not answered for by its nearest existing parent.
  EXPECT_EQ(GetDiskSpaceBytes(path + "/no such folder", 1), 0u);
  const uint64_t total = GetDiskSpaceBytes(path, 0);
  const uint64_t free = GetDiskSpaceBytes(path, 1);
  const uint64_t used = GetDiskSpaceBytes(path, 2);
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  EXPECT_LE(used, total);
  // Other writers may change the figures between calls, never by a large share.
  EXPECT_NEAR(double(used + free), double(total), double(total) / 100);
  EXPECT_NEAR(double(GetDiskSpaceBytes(path, 7)), double(free), double(total) / 100);
  // The total size does not move with other writers, so these two calls can be compared exactly.
  EXPECT_EQ(GetDiskSpaceBytes("/", 0), GetDiskSpaceBytes("/tmp/../", 0))
      << "a one-character path is taken as it stands";
}

TEST(SystemHelpers, MountPointStandsInForTheDrive) {
  // /proc serves as a mount point other than the root that Linux systems have. The cases also
  // climb from a missing folder, follow the /proc/self link and resolve "..".
  struct Case {
    std::string path, mount;
  } cases[] = {{"/", "/"}, {"/proc", "/proc"}, {"/proc/no such/folder", "/proc"},
               {"/proc/self", "/proc"}, {"/proc/../proc", "/proc"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(MountPointOf(c.path), c.mount) << c.path;
}

class CreateFolderPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running with an unusable root_.
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
  }
  QTemporaryDir dir_;
  std::string root_;
};

TEST_F(CreateFolderPathTest, MakesEveryFolderOnTheWay) {
  const std::string path = root_ + "/a/b/c";
  EXPECT_TRUE(CreateFolderPath(path));
  EXPECT_TRUE(fs::is_directory(root_ + "/a"));
  EXPECT_TRUE(fs::is_directory(root_ + "/a/b"));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(CreateFolderPath(path)) << "a second call finds it there";
  // With a trailing slash the last round only appends "/" to a folder that was just made.
  EXPECT_TRUE(CreateFolderPath(root_ + "/a/x/"));
  EXPECT_TRUE(fs::is_directory(root_ + "/a/x"));
}

TEST_F(CreateFolderPathTest, NameWithoutSlashCreatesNothing) {
  const fs::path cwd = fs::current_path();
  // The working directory belongs to the whole process, so it is put back below; the EXPECTs in
  // between do not return early.
  fs::current_path(root_);
  EXPECT_TRUE(CreateFolderPath("lonely"));
  EXPECT_FALSE(fs::exists(root_ + "/lonely"));
  fs::current_path(cwd);
}

TEST_F(CreateFolderPathTest, FailureStopsAndKeepsWhatWasMade) {
  std::ofstream(root_ + "/file") << "x";
  EXPECT_TRUE(CreateFolderPath(root_ + "/file")) << "an existing file counts as there";
  EXPECT_FALSE(CreateFolderPath(root_ + "/file/sub"));

  // 300 characters exceed the 255-byte name limit of the usual Linux file systems, so the walk
  // fails after "made" exists.
  const std::string tooLong(300, 'n');
  EXPECT_FALSE(CreateFolderPath(root_ + "/made/" + tooLong + "/z"));
  EXPECT_TRUE(fs::is_directory(root_ + "/made"));
}

}  // namespace
}  // namespace tb
