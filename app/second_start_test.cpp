// Two starts of the program itself, as a user makes them: the second hands its file to the
// first and ends.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <filesystem>

#include "platform/os/special_folders.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {
namespace fs = std::filesystem;

class SecondStart : public ::testing::Test {
 protected:
  SecondStart() {
    // Someone who used the program before: nothing is asked at the start.
    const fs::path user = fs::path(home) / "Documents" / "TamboroPro" / "USER";
    fs::create_directories(user);
    tb::testing::WriteBytes(user / "lang.def", "EN\r\n");
    env.insert("HOME", QString::fromStdString(home));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/.config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home));
    env.insert("QT_QPA_PLATFORM", "offscreen");
  }
  ~SecondStart() override {
    if (first.state() != QProcess::NotRunning) {
      first.kill();
      first.waitForFinished(5000);
    }
  }
  void Start(QProcess& p, const QStringList& args) {
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
  }

  const tb::testing::TempFolder tmp{"tb_second_start"};
  const std::string home = tmp.path();
  const QString program = QString::fromStdString(os::ProgramFolder() + "/TamboroM_Synth");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QProcess first;
};

// How soon the second ends is the forwarding's own deadline; a loaded machine only makes a
// process start slower, so the test asks that it ends, not how fast.
TEST_F(SecondStart, ForwardsItsFileAndEnds) {
  ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
  Start(first, {});
  ASSERT_TRUE(first.waitForStarted(5000));
  const fs::path socket = fs::path(home) / ("Tamboro Pro 16.0-" + std::to_string(::getuid()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(socket); }, 20000));

  // Until the first has finished its own start it cannot confirm; the second ends in time
  // all the same, and once the first is up it confirms at once.
  int confirmed = -1;
  for (int attempt = 0; attempt < 20 && confirmed != 0; ++attempt) {
    QProcess second;
    Start(second, {"/music/a song.kar"});
    ASSERT_TRUE(second.waitForFinished(30000)) << "attempt " << attempt;
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    confirmed = second.exitCode();
    EXPECT_TRUE(confirmed == 0 || confirmed == 2) << confirmed;
  }
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
}  // namespace tb
