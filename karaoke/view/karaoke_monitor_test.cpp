// The audience window: its screen, its layout, its life cycle and status tick.
#include "karaoke/view/karaoke_monitor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <fstream>

#include "controls/ex_progress_bar.h"
#include "controls/video_picture.h"
#include "core/ui_state.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/view/karaoke_monitor_test_fixture.h"
#include "midi/midi_events.h"
#include "platform/os/test_support.h"
#include "settings/test_defaults.h"

namespace tb {
namespace {

using testing::KarMonitorWindow;

// The hour is not padded while the minutes keep two digits: 14:07 gives " 14.07" and 9:05 gives "
// 9.05". The second argument follows a tab unchanged.
TEST_F(KarMonitorWindow, ClockTextHasNoLeadingZeroForTheHour) {
  EXPECT_EQ(MonitorClockText(QTime(14, 7), QStringLiteral("1:30")), QStringLiteral(" 14.07\t1:30"));
  EXPECT_EQ(MonitorClockText(QTime(9, 5), QStringLiteral("1:30")), QStringLiteral(" 9.05\t1:30"));
}

// Two layouts one pixel apart in height bracket the limit for the small logo: 399 is too low, 400
// is enough. With integer division the count-down bar of the second layout lands at x 371 and y 42
// - 21 = 21.
TEST_F(KarMonitorWindow, LayoutPublishesRowsAndFitsTheSmallLogo) {
  Settings().showKmonpr = 3;
  Open(1000, 399);
  // The reference stays bound to the shared state, so after the second Form_Resize the same m
  // shows the new result.
  const MonitorRenderState& m = KarMonitorState();
  EXPECT_FALSE(m.MonitorSmallLogoFits);
  EXPECT_TRUE(monitor->Logo2->isHidden());
  EXPECT_EQ(m.MonitorMaxTextWidth, 1000);
  EXPECT_EQ(MonitorKaraokeSurface().Width(), 1000);
  EXPECT_EQ(m.MonitorLineRects[5].bottom, 399);
  monitor->resize(1000, 400);
  monitor->Form_Resize();
  EXPECT_TRUE(m.MonitorSmallLogoFits);
  // The next-title box of step 3: 520 x 22 at 24 pt, at the right edge.
  EXPECT_EQ(monitor->TextTitleNext->size(), QSize(520, 22));
  EXPECT_EQ(monitor->TextTitleNext->font().pointSize(), 24);
  EXPECT_EQ(monitor->TextTitleNext->x(), 1000 - 520);
  // The count-down bar keeps its size, centred in the upper ninth.
  EXPECT_EQ(monitor->ExProgressBar1->pos(), QPoint((1000 - 257) / 2, (400 - 21) / 9 - 21));
  // The fixture clears the banner setting, so no height is set aside.
  EXPECT_EQ(monitor->BannerHeight, 0);
}

// close() returns false when the close event is refused, yet the window must be hidden and marked
// as not open. FirstActivation is set again by the close and cleared by the next show, which
// reuses the same object.
TEST_F(KarMonitorWindow, ClosingHidesTheWindowAndKeepsIt) {
  Open(880, 506);
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(Ui().KarMonitorOpen);
  EXPECT_TRUE(monitor->RSTimer1.isActive());
  EXPECT_FALSE(monitor->close()) << "the close is cancelled while the main window stays";
  EXPECT_TRUE(monitor->isHidden());
  EXPECT_FALSE(Ui().KarMonitorOpen);
  EXPECT_TRUE(monitor->FirstActivation);
  monitor->show();
  EXPECT_TRUE(Ui().KarMonitorOpen);
  EXPECT_FALSE(monitor->FirstActivation);
}

// A picture or PDF page of a song event takes the video picture's place, with the logo for a
// picture.
TEST_F(KarMonitorWindow, APictureEventHidesTheVideoPictureAndForAPictureTheLogo) {
  Open(880, 506);
  monitor->PictureVideo->show();
  monitor->ImageLogo->show();
  // The argument tells whether the logo has to go as well: false hides the video picture alone,
  // true hides both.
  emit midi::Events().HideMonitorVideoRequested(false);
  EXPECT_FALSE(monitor->PictureVideo->isVisible());
  EXPECT_TRUE(monitor->ImageLogo->isVisible());
  // The first event left the video picture hidden; without showing it again the next check would
  // hold whatever the second event did.
  monitor->PictureVideo->show();
  emit midi::Events().HideMonitorVideoRequested(true);
  EXPECT_FALSE(monitor->PictureVideo->isVisible());
  EXPECT_FALSE(monitor->ImageLogo->isVisible());
  EXPECT_FALSE(KarMonitorState().ImageLogoVisible);
}

// The fixture's "STOP" stands for an empty booking, so the title box stays hidden until next_
// changes.
TEST_F(KarMonitorWindow, StatusTickShowsTheBookedTitleAndTheCurrentSong) {
  Settings().showKmonpr = 1;
  Open(880, 506);
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(monitor->TextTitleNext->isHidden()) << "nothing booked";
  // The fixture's function reads next_ at each call, so the next tick picks up the new title.
  next_ = QStringLiteral("Song B");
  monitor->RSTimer1_Timer();
  EXPECT_FALSE(monitor->TextTitleNext->isHidden());
  EXPECT_EQ(monitor->TextTitleNext->text(), QStringLiteral("Song B"));
  EXPECT_TRUE(monitor->TextInfoCurrent->isHidden());
  // Both settings change before one tick: showKmonpr 0 takes the booked title away though "Song B"
  // is still booked, and kmoninfo 2 brings up the current song's text from the fixture.
  Settings().kmoninfo = 2;
  Settings().showKmonpr = 0;
  monitor->RSTimer1_Timer();
  EXPECT_TRUE(monitor->TextTitleNext->isHidden());
  EXPECT_EQ(monitor->TextInfoCurrent->text(), QStringLiteral("Am Song A"));
}

// SwitchBorder is called directly and toggles: the frameless flag has to come and go together with
// full screen.
TEST_F(KarMonitorWindow, DoubleClickSwitchesBetweenFullScreenAndAWindow) {
  Open(880, 506);
  monitor->SwitchBorder();
  EXPECT_TRUE(monitor->isFullScreen());
  EXPECT_TRUE(monitor->windowFlags() & Qt::FramelessWindowHint);
  monitor->SwitchBorder();
  EXPECT_FALSE(monitor->isFullScreen());
  EXPECT_FALSE(monitor->windowFlags() & Qt::FramelessWindowHint);
}

// The offscreen platform made to have two screens side by side.
constexpr char kTwoScreens[] = R"({"screens": [
  {"name": "main", "x": 0, "y": 0, "width": 1280, "height": 720, "dpi": 96, "dpr": 1},
  {"name": "audience", "x": 1280, "y": 0, "width": 1920, "height": 1080, "dpi": 96, "dpr": 1}]})";

TEST(KarMonitorScreens, OpensFullScreenOnTheScreenTheSettingsName) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) {
    // Runs itself again on a platform of two screens.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child process reads it.
    std::ofstream(config.toStdString()) << kTwoScreens;
    // The platform plugin reads its screens when the application object is created, so a second
    // process is needed to get two of them.
    const os::testing::ProgramRun child = os::testing::RunProgram(
        {QCoreApplication::applicationFilePath().toStdString(),
         "--gtest_filter=KarMonitorScreens.OpensFullScreenOnTheScreenTheSettingsName"},
        {"QT_QPA_PLATFORM=offscreen:configfile=" + config.toStdString()});
    EXPECT_EQ(child.exitCode, 0) << child.output;
    // An exit code of 0 also results when the filter matches no test; the summary line proves that
    // one really ran.
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    return;
  }
  // The platform lists its screens in an order of its own: they are told apart by name.
  const auto named = [&screens](const char* name) {
    for (QScreen* s : screens) {
      if (s->name() == QLatin1String(name)) return s;
    }
    // The cast gives both return statements the same type, which the lambda's deduced return type
    // requires.
    return static_cast<QScreen*>(nullptr);
  };
  QScreen* main = named("main");
  QScreen* audience = named("audience");
  ASSERT_TRUE(main && audience);
  // The main window stands on "main" or on "audience"; the setting names a screen or none.
  struct Case {
    QScreen* mainScreen;
    const char* setting;
    QScreen* fullScreenOn;  // nullptr: opens as a window
  };
  // An empty or unknown name selects the screen the main window is not on. Naming the main
  // window's own screen gives an ordinary window: "main" with "main" expects nullptr, "main" with
  // "unplugged" expects "audience".
  const Case cases[] = {
      {main, "", audience},        {main, "audience", audience}, {main, "unplugged", audience},
      {main, "main", nullptr},     {audience, "", main},         {audience, "main", main},
      {audience, "audience", nullptr},
  };
  for (const Case& c : cases) {
    const std::string name = c.mainScreen->name().toStdString() + " / \"" + c.setting + "\"";
    // Settings and interface state are shared by the whole process, so each case starts by
    // resetting them.
    testing::UseDefaultSettings();
    Settings().MonitorScreen = c.setting;
    Ui().reset();
    KarMonitor monitor({[] { return QStringLiteral("STOP"); }, {}, {}, [] { return true; }, {}, {}, {}, {}, {}});
    monitor.ShowOnScreen(c.mainScreen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor)) << name;
    EXPECT_TRUE(Ui().KarMonitorOpen) << name;
    if (!c.fullScreenOn) {
      EXPECT_FALSE(monitor.isFullScreen()) << name;
      EXPECT_EQ(monitor.size(), QSize(880, 506)) << name;
      continue;
    }
    EXPECT_EQ(monitor.screen(), c.fullScreenOn) << name;
    EXPECT_TRUE(monitor.isFullScreen()) << name;
    EXPECT_EQ(monitor.geometry(), c.fullScreenOn->geometry()) << name;
    // The drawing surface must follow the screen it opened on: 1920 wide on "audience", 1280 on
    // "main".
    EXPECT_EQ(MonitorKaraokeSurface().Width(), c.fullScreenOn->geometry().width()) << name;
  }
}

// Needs a platform with exactly one screen. The two-screen child process of the test above filters
// for its own name and so never gets here.
TEST(KarMonitorScreens, OneScreenOpensAWindow) {
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  testing::UseDefaultSettings();
  Ui().reset();
  KarMonitor monitor({[] { return QStringLiteral("STOP"); }, {}, {}, [] { return true; }, {}, {}, {}, {}, {}});
  monitor.ShowOnScreen(QGuiApplication::primaryScreen());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  EXPECT_FALSE(monitor.isFullScreen());
  EXPECT_EQ(monitor.size(), QSize(880, 506));
}

}  // namespace
}  // namespace tb
