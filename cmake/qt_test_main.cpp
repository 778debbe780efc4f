// Test entry for folders whose tests build widgets: one QApplication for the whole run,
// offscreen unless the caller chose a platform, and every test from a clean program. A Qt
// warning during a test fails it: every window must open without one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "testing/clean_program.h"

namespace {

void FailOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The offscreen platform's own notices of what it cannot do are not faults of a window.
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  // Nor is its lack of OpenGL, which the embedded browser tells once and then draws without.
  if (message.startsWith(QStringLiteral("No suitable graphics backend found")) ||
      message.endsWith(QStringLiteral("or OpenGL context creation failed.")))
    return;
  ADD_FAILURE() << "Qt said: " << message.toStdString();
}

// A test that ends with Ctrl or Shift down leaves Qt's keyboard state so, and the next window
// would see the key held: each test starts with no key down.
class NoKeyHeld : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
    QWindow window;
    QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime;
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder; CI shells often have none.
    runtime = QDir::tempPath().toStdString() + "/tb-test-runtime-XXXXXX";
    if (::mkdtemp(runtime.data())) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  QApplication app(argc, argv);
  qInstallMessageHandler(FailOnWarning);
  tb::testing::StartEachTestFromACleanProgram();
  ::testing::UnitTest::GetInstance()->listeners().Append(new NoKeyHeld);
  const int rc = RUN_ALL_TESTS();
  if (!runtime.empty()) QDir(QString::fromStdString(runtime)).removeRecursively();
  return rc;
}
