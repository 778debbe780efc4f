/*
 * Exercises the waiting window mostly through ShowWaiting, as an operation would, and then looks
 * at the window itself, at IsWaitingShown and at AbortRequested. Mode 0 shows or updates the
 * window and -1 unloads it. The fixture leaves no window and no stop request behind, since both
 * are shared by the whole program. Repaints are counted with an event filter once the first
 * showing has settled.
 */
#include "controls/waiting_w.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "controls/window_helpers.h"
#include "core/abort_requested.h"
#include "core/waiting_view.h"

namespace tb {
namespace {

// Counts the paint events of the widget it is installed on, not those of its child labels.
// Returning false lets each event go on to the widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class WaitingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallWaitingView();
    AbortRequested = false;
  }
  void TearDown() override {
    ShowWaiting("", "", -1, false);
    // Unloading only hides the window and leaves its destruction to the event loop; none runs
    // between tests, so the pending deletion is carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AbortRequested = false;
  }
  // Lets the show settle so that only the repaints asked for afterwards are counted.
  static void Settle(QWidget* w) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
  }
};

TEST_F(WaitingWindow, FirstShowLoadsAndFillsTheWindow) {
  ASSERT_EQ(WaitingW::Loaded(), nullptr);
  ShowWaiting("Please wait...", "Analize total list time 3/10", 0, true);
  WaitingW* w = WaitingW::Loaded();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(IsWaitingShown());
  EXPECT_EQ(w->windowTitle(), "Wait");
  EXPECT_EQ(w->TITLE->text(), "Please wait...");
  EXPECT_EQ(w->SUBTITLE->text(), "Analize total list time 3/10");
  EXPECT_TRUE(w->CmdClose->isVisible());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_DOUBLE_EQ(w->windowOpacity(), 220 / 255.0);
  EXPECT_FALSE(w->isModal());

  // The second call finds the window loaded, changes its texts in place and hides the close
  // button.
  ShowWaiting("Please wait...", "<b>4/10</b>", 0, false);
  EXPECT_EQ(WaitingW::Loaded(), w) << "an update reuses the loaded window";
  EXPECT_FALSE(w->CmdClose->isVisible());
  EXPECT_EQ(w->SUBTITLE->textFormat(), Qt::PlainText) << "descriptions are never markup";
}

TEST_F(WaitingWindow, FreshWindowShowsItsDesignCaptions) {
  // Loaded directly, without ShowWaiting, so the captions set in the constructor are still there.
  WaitingW* w = WaitingW::Load();
  EXPECT_EQ(w->TITLE->text(), "WAITING WHILE PERFORMING OPERATION");
  EXPECT_EQ(w->SUBTITLE->text(), "Description");
}

TEST_F(WaitingWindow, RepaintsAtOnceOnlyWhenATextChanged) {
  ShowWaiting("Copy IN", "/music/a.mid", 0, false);
  WaitingW* w = WaitingW::Loaded();
  ASSERT_NE(w, nullptr);
  // The paints of the first showing have to be over before the counter goes in, or they would be
  // counted too.
  Settle(w);
  PaintCounter counter;
  w->installEventFilter(&counter);

  ShowWaiting("Copy IN", "/music/a.mid", 0, false);
  EXPECT_EQ(counter.paints, 0) << "same texts: no repaint";

  ShowWaiting("Copy IN", "/music/b.mid", 0, false);
  EXPECT_EQ(counter.paints, 1) << "a changed description repaints before the call returns";

  ShowWaiting("Copy OUT", "/music/b.mid", 0, false);
  EXPECT_EQ(counter.paints, 2);
  // The counter is local and goes away before the window does.
  w->removeEventFilter(&counter);
}

TEST_F(WaitingWindow, ModesOtherThanShowAndUnloadDoNothing) {
  // Mode 1 must not even load the window.
  ShowWaiting("Title", "Step", 1, true);
  EXPECT_EQ(WaitingW::Loaded(), nullptr);

  ShowWaiting("Title", "Step", 0, true);
  // Mode 2 arrives with other texts and no close button; none of it may reach the window already
  // shown.
  ShowWaiting("Other", "Other step", 2, false);
  WaitingW* w = WaitingW::Loaded();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TITLE->text(), "Title");
  EXPECT_TRUE(w->CmdClose->isVisible());

  ShowWaiting("", "", -1, false);
  EXPECT_EQ(WaitingW::Loaded(), nullptr);
  EXPECT_FALSE(IsWaitingShown());
  EXPECT_EQ(CountLoadedForms("WaitingW"), 0);
  ShowWaiting("", "", -1, false);  // nothing left to unload
  EXPECT_EQ(WaitingW::Loaded(), nullptr);
}

TEST_F(WaitingWindow, CloseButtonAsksToStopAndUnloads) {
  ShowWaiting("Analize total list time", "", 0, true);
  WaitingW* w = WaitingW::Loaded();
  ASSERT_NE(w, nullptr);
  // The click unloads the window from inside its own button's signal, which works because the
  // destruction is put off.
  QTest::mouseClick(w->CmdClose, Qt::LeftButton);
  EXPECT_TRUE(AbortRequested);
  EXPECT_EQ(WaitingW::Loaded(), nullptr);
  EXPECT_FALSE(IsWaitingShown()) << "the caller sees the window gone and ends its work";
  // The form name is given in lower case here and must match all the same.
  EXPECT_EQ(CountLoadedForms("waitingw"), 0);

  ShowWaiting("", "", -1, false);
  EXPECT_EQ(WaitingW::Loaded(), nullptr);
  EXPECT_TRUE(AbortRequested) << "unloading afterwards leaves the request standing";
}

TEST_F(WaitingWindow, ClosingFromTheTitleBarUnloadsWithoutAbort) {
  ShowWaiting("Title", "Step", 0, true);
  ASSERT_NE(WaitingW::Loaded(), nullptr);
  // close() goes through closeEvent, not CmdClose_Click, so the window unloads and the flag stays
  // false.
  WaitingW::Loaded()->close();
  EXPECT_EQ(WaitingW::Loaded(), nullptr);
  EXPECT_FALSE(AbortRequested);
}

TEST_F(WaitingWindow, ActivationRepaintsAfterAMoment) {
  ShowWaiting("Title", "Step", 0, false);
  WaitingW* w = WaitingW::Loaded();
  ASSERT_NE(w, nullptr);
  Settle(w);
  PaintCounter counter;
  w->installEventFilter(&counter);
  // Called directly, so the test doesn't depend on the window manager activating the window.
  w->Form_Activate();
  EXPECT_EQ(counter.paints, 0) << "the operation behind is not held up";
  // Waiting runs the event loop, which lets the 200 ms timer fire; at least one paint is asked
  // for, since others may join it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }));
  w->removeEventFilter(&counter);
}

}  // namespace
}  // namespace tb
