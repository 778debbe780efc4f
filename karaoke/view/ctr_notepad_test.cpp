/*
 * Exercises the notepad as a child of an 800 x 600 host, partly through its click methods and
 * partly with mouse events sent to its labels. The timer's slot is called directly, so no test has
 * to wait for a tick. Expected positions follow from the host's size and the panel's own, and the
 * look of each size is compared with a reference image.
 */
#include "karaoke/view/ctr_notepad.h"

#include <gtest/gtest.h>

#include <QTest>

#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb {
namespace {

class NotepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    // Without this flag resizeEvent returns early, and the title, the editor and the minimise
    // label would not follow the size.
    Ui().MainWindowLoaded = true;
    host_.resize(800, 600);
  }
  void ExpectPicture(const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(pad_.grab().toImage(), "karaoke/view/testdata/" + name + ".png", &why))
        << why;
  }
  // A hidden panel is laid out only when it shows.
  void ShowPanel() {
    host_.show();
    pad_.show();
  }
  // The host is declared first so that the panel is destroyed first and leaves its parent. In the
  // other order the host would delete a child that was not allocated with new.
  QWidget host_;
  CtrNotepad pad_{&host_};
};

TEST_F(NotepadTest, TheSizesPlaceTheTitleControlsAndAreRemembered) {
  struct Case {
    int index, width, height;
  };
  ShowPanel();
  for (const Case& c : {Case{0, 800, 116}, Case{1, 232, 360}, Case{2, 268, 184}}) {
    SCOPED_TRACE(c.index);
    // Moved off the left edge first, so that x = 0 for index 0 can only come from the click.
    pad_.move(50, 40);
    pad_.ImageNotepadSize_Click(c.index);
    EXPECT_EQ(pad_.size(), QSize(c.width, c.height));
    EXPECT_EQ(pad_.LabelClose->x(), c.width - 21);
    EXPECT_EQ(pad_.Labelminimize->x(), c.width - 36);
    // The editor starts below the title, which is 20 high, and takes the rest.
    EXPECT_EQ(pad_.TextNotepad->geometry(), QRect(0, 20, c.width, c.height - 20));
    EXPECT_EQ(Settings().notpadsize, c.index);
    if (c.index == 0) {
      EXPECT_EQ(pad_.x(), 0);
    }
  }
  pad_.ImageNotepadSize_Click(3);  // no such size
  EXPECT_EQ(pad_.size(), QSize(268, 184));
}

TEST_F(NotepadTest, MinimiseAndRestoreToTheStoredSize) {
  ShowPanel();
  // Differs from the panel's initial 268 x 184, so the restored 232 x 360 must come from the
  // stored index.
  pad_.ImageNotepadSize_Click(1);
  pad_.Labelminimize_Click();
  EXPECT_EQ(pad_.height(), 20);
  EXPECT_FALSE(pad_.LabelMaximize->isHidden());
  EXPECT_TRUE(pad_.Labelminimize->isHidden());
  pad_.LabelMaximize_Click();
  EXPECT_EQ(pad_.size(), QSize(232, 360));
  // Both sides of the limit: at 100 the panel still counts as open, at 99 as minimised.
  for (auto [height, restoreShown] : {std::pair{100, false}, {99, true}}) {
    pad_.resize(268, height);
    EXPECT_EQ(!pad_.LabelMaximize->isHidden(), restoreShown) << height;
    EXPECT_EQ(pad_.Labelminimize->isHidden(), restoreShown) << height;
  }
}

TEST_F(NotepadTest, TheFontButtonCyclesAndLeavesOtherSizes) {
  // One value from inside the lowest range, the three steps of the cycle, and 16, which lies above
  // every range.
  for (auto [before, after] : {std::pair{5, 11}, {9, 11}, {11, 14}, {14, 9}, {16, 16}}) {
    Settings().nfsze = before;
    pad_.ImageNotepadFont_Click();
    EXPECT_EQ(Settings().nfsze, after) << before;
    EXPECT_EQ(pad_.FontSize(), float(after)) << before;
  }
}

TEST_F(NotepadTest, TheNotesClearCloseAndReportTheirChanges) {
  std::vector<QString> changed;
  QObject::connect(&pad_, &CtrNotepad::PropertyChanged, &pad_, [&](const QString& n) { changed.push_back(n); });
  pad_.SetText(QStringLiteral("Call the band\nKey of G"));
  pad_.SetFontSize(14);
  EXPECT_EQ(pad_.Text(), "Call the band\nKey of G");
  EXPECT_EQ(changed, (std::vector<QString>{"Text", "FontSize"}));
  EXPECT_EQ(pad_.FontSize(), 14.0f);  // the setting stays
  EXPECT_EQ(Settings().nfsze, 11);
  // The click includes the release, which is the part the event filter acts on.
  QTest::mouseClick(pad_.LabelNotepad, Qt::LeftButton);
  EXPECT_TRUE(pad_.Text().isEmpty());
  Settings().notpadshow = true;
  host_.show();
  pad_.show();
  EXPECT_EQ(Ui().NotepadWidth, 268);
  QTest::mouseClick(pad_.LabelClose, Qt::LeftButton);
  EXPECT_FALSE(pad_.isVisible());
  EXPECT_EQ(Ui().NotepadWidth, 0);
  EXPECT_FALSE(Settings().notpadshow);
}

// The first showing starts off to the right and the half-second pass pulls it in; a drag left
// outside snaps back, a panel wider than the window ends on its right edge.
TEST_F(NotepadTest, ThePanelIsKeptInsideTheMainWindow) {
  host_.show();
  // The 30 becomes the docking height on the first showing; the double click further down returns
  // to it.
  pad_.move(10, 30);
  pad_.show();
  EXPECT_EQ(pad_.x(), 2048);
  EXPECT_TRUE(pad_.RSTimer1.isActive());
  pad_.RSTimer1_Timer();
  EXPECT_EQ(pad_.pos(), QPoint(800 - 268, 30));
  pad_.move(-40, 500);
  pad_.RSTimer1_Timer();
  // The bottom edge would lie at 500 + 184 = 684, beyond 600, so y is drawn back to 416.
  EXPECT_EQ(pad_.pos(), QPoint(0, 600 - 184));
  pad_.move(100, 300);
  pad_.LabelTitle_DblClick();
  EXPECT_EQ(pad_.pos(), QPoint(800 - 268, 30));
  pad_.resize(900, 184);
  pad_.RSTimer1_Timer();
  EXPECT_EQ(pad_.x(), -100);
}

TEST_F(NotepadTest, ARightPressRaisesButDoesNotDrag) {
  host_.show();
  pad_.show();
  // Placed after the showing, since the first one sends the panel to x = 2048.
  pad_.move(100, 100);
  QTest::mousePress(pad_.LabelTitle, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(pad_.LabelTitle, QPoint(40, 30));
  QTest::mouseRelease(pad_.LabelTitle, Qt::LeftButton, {}, QPoint(40, 30));
  const QPoint dragged = pad_.pos();
  EXPECT_NE(dragged, QPoint(100, 100));
  // The same gesture with the right button stores no drag start and must leave the panel where the
  // left drag ended.
  QTest::mousePress(pad_.LabelTitle, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseMove(pad_.LabelTitle, QPoint(60, 60));
  QTest::mouseRelease(pad_.LabelTitle, Qt::RightButton, {}, QPoint(60, 60));
  EXPECT_EQ(pad_.pos(), dragged);
}

TEST_F(NotepadTest, PicturesOfItsSizes) {
  ShowPanel();
  pad_.SetText(QStringLiteral("Intro twice\nBridge after the solo"));
  // Index 0 comes last, so the minimised picture taken afterwards shows a bar of the host's full
  // width, 800 x 20.
  for (auto [index, name] : {std::pair{2, "notepad_size2"}, {1, "notepad_size1"}, {0, "notepad_size0"}}) {
    pad_.ImageNotepadSize_Click(index);
    ExpectPicture(name);
  }
  pad_.Labelminimize_Click();
  ExpectPicture("notepad_minimised");
}

}  // namespace
}  // namespace tb
