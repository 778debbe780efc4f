// The background songs from the main window: its buttons, the menu, the quick icon and the
// moments that unload their window.
#include <gtest/gtest.h>

#include <QTest>

#include "app/mainw/mainw.h"
#include "app/mainw/mainw_test_support.h"
#include "app/mainw/menu_browse_w.h"
#include "background/backtrack_list.h"
#include "background/backtrack_player.h"
#include "audio/view/backtrack_w.h"
#include "controls/kaw_button.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

class BackgroundSongsHost : public testing::MainWindowTest {
 protected:
  void SetUp() override { Open(1024, 600); }
  bool Loaded() { return w->BackgroundSongs.BacktrackWindow && Backtrack().WindowLoaded; }
  void Unloaded() { ASSERT_TRUE(QTest::qWaitFor([&] { return w->BackgroundSongs.BacktrackWindow.isNull(); }, 20000)); }
};

TEST_F(BackgroundSongsHost, TheBlinkingButtonGoesBackToTheFaceOfTheOtherButtons) {
  KawButton* button = w->BackgroundSongs.CmdBacktrack;
  emit BacktrackSignals().ButtonBlinked(true);
  EXPECT_EQ(button->FaceColor(), 0x0080FFu);
  emit BacktrackSignals().ButtonBlinked(false);
  EXPECT_EQ(button->FaceColor(), w->LocatorRows.ButtonNormalColour);
  EXPECT_EQ(button->ShownColor(), w->LocatorRows.ButtonNormalColour);
}

TEST_F(BackgroundSongsHost, TheButtonsLoadShowAndUnloadTheWindow) {
  EXPECT_FALSE(w->BackgroundSongs.CmdBacktrack->isVisible());
  // Left on "Background" with an empty list: loaded and shown, so that songs can be added.
  emit w->BackgroundSongs.ButtonBackgr->MouseDown(1, 0, 0, 0);
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(w->BackgroundSongs.BacktrackWindow->isVisible());
  EXPECT_TRUE(w->BackgroundSongs.CmdBacktrack->isVisible());
  w->BackgroundSongs.BacktrackWindow->hide();
  emit w->BackgroundSongs.CmdBacktrack->MouseDown(2, 0, 0, 0);  // right: shown again
  EXPECT_TRUE(w->BackgroundSongs.BacktrackWindow->isVisible());
  emit w->BackgroundSongs.CmdBacktrack->MouseDown(1, 0, 0, 0);  // left: the background songs end
  EXPECT_FALSE(Backtrack().WindowLoaded);
  EXPECT_FALSE(w->BackgroundSongs.CmdBacktrack->isVisible());
  Unloaded();
  // With songs listed, a left click arms them without showing the window.
  AddBacktrack(docs.Write("a.mp3", "x"));  // kept by the filter: it exists
  emit w->BackgroundSongs.ButtonBackgr->MouseDown(1, 0, 0, 0);
  ASSERT_TRUE(Loaded());
  EXPECT_FALSE(w->BackgroundSongs.BacktrackWindow->isVisible());
  emit w->BackgroundSongs.ButtonBackgr->MouseDown(1, 2, 0, 0);  // with Ctrl: shown
  EXPECT_TRUE(w->BackgroundSongs.BacktrackWindow->isVisible());
}

TEST_F(BackgroundSongsHost, TheMenuShowsItAndClosingASongOrExitingUnloadsIt) {
  w->Browse().Item("popbacktrack")->trigger();
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(w->BackgroundSongs.BacktrackWindow->isVisible());
  emit songs::Events().BacktrackWindowUnloadRequested();
  EXPECT_FALSE(Backtrack().WindowLoaded);
  Unloaded();
  w->Browse().Item("popbacktrack")->trigger();
  w->Browse().Item("ApriDB")->trigger();
  EXPECT_FALSE(Backtrack().WindowLoaded);
}

TEST_F(BackgroundSongsHost, QuickIconTwentySevenSwitchesTheSongsOnAndOff) {
  w->QuickCommands.ExecuteQuickIconCommand(27, "");
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(w->BackgroundSongs.CmdBacktrack->isVisible());
  EXPECT_TRUE(BacktrackArmTimer().isActive());  // the stop armed the wait
  Backtrack().Active = true;
  w->QuickCommands.ExecuteQuickIconCommand(27, "");
  EXPECT_FALSE(Backtrack().WindowLoaded);
  EXPECT_FALSE(w->BackgroundSongs.CmdBacktrack->isVisible());
}

}  // namespace
}  // namespace tb
