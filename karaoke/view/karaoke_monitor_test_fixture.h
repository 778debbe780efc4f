#pragma once
// For the audience window's tests: the karaoke state fresh, the monitor's options plain and
// the monitor made with the main window's texts, the booked title the test's own.
#include <QString>
#include <QTest>

#include <memory>

#include "karaoke/karaoke_test_support.h"
#include "karaoke/view/karaoke_monitor.h"
#include "settings/program_settings.h"

namespace tb::testing {

class KarMonitorWindow : public KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Settings().karAntls = false;
    Settings().ulcaseKar = 0;
    Settings().ImageKar.clear();
    Settings().banner.clear();
    Settings().scroen = false;
    Settings().BGcl = testing::Rgb(20, 20, 60);
    next_ = QStringLiteral("STOP");
    monitor = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
        [this] { return next_; }, [] { return QStringLiteral("Am Song A"); }, [] { return QStringLiteral("0:42"); },
        [] { return true; }, {}, {}, {}, {}, {}});
  }
  void TearDown() override {
    monitor.reset();
    KaraokeTest::TearDown();
  }
  void Open(int w, int h) {
    monitor->resize(w, h);
    monitor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    monitor->Form_Resize();
  }
  std::unique_ptr<KarMonitor> monitor;
  QString next_;
};

}  // namespace tb::testing
