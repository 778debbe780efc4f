/*
 * Drives the pad's handlers directly with chosen positions and calls the timer's tick by hand, so
 * scrolling is counted without waiting for real time. A real table supplies the scroll bars, and
 * the hooks append to two lists that show which calls arrived and in what order. Expected values
 * are counted from a middle position, which leaves room to scroll both ways. The last test
 * compares drawn pads with stored pictures.
 */
#include "songs/view/pad_window.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "cmake/reference_image.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// A pad over a grid of 200 rows and 40 columns, its scroll bars in the middle.
class PadTest : public ::testing::Test {
 protected:
  // The pad member is already built when this body runs. That is early enough for the setting,
  // because the pad reads it on use and places its arrows when shown.
  explicit PadTest(int posSlist = 0) {
    Settings().PosSlist = static_cast<uint8_t>(posSlist);
    grid.setModel(&model);
    grid.resize(400, 200);
    grid.show();
    // Follows show because a scroll bar limits its value to its range, which depends on the
    // table's layout.
    Middle();
    pad.move(0, 0);
    pad.resize(182, 400);
    pad.show();
  }
  void Middle() {
    grid.verticalScrollBar()->setValue(100);
    grid.horizontalScrollBar()->setValue(20);
  }
  int Rows() const { return grid.verticalScrollBar()->value() - 100; }
  int Cols() const { return grid.horizontalScrollBar()->value() - 20; }
  QPoint Screen(QPoint local) const { return pad.mapToGlobal(local); }

  QStandardItemModel model{200, 40};
  QTableView grid;
  std::vector<int> letters;
  std::vector<std::string> calls;
  // Declared last: it takes the grid's address, and its hooks write to the lists above, so those
  // must be built first and destroyed after it.
  PadWindow pad{&grid,
                {[this](int l) { letters.push_back(l); }, [this] { calls.push_back("load"); },
                 [this](const QKeyEvent& e) { calls.push_back("key " + std::to_string(e.key())); },
                 [this] { calls.push_back("picture"); }},
                nullptr,
                false};
};

class HorizontalPadTest : public PadTest {
 protected:
  // The base shows the pad at its tall size first; this resize gives each letter 520 / 26 = 20
  // pixels.
  HorizontalPadTest() : PadTest(1) { pad.resize(520, 100); }
};

TEST_F(PadTest, TheLetterStripOfTheVerticalPad) {
  EXPECT_FALSE(pad.Horizontal());
  EXPECT_TRUE(pad.ImageAw[0]->isVisible());
  EXPECT_FALSE(pad.ImageAw[2]->isVisible());
  struct Case {
    QPoint at;
    int letter;
  };
  // A slot is 400 / 27, about 14.8 pixels. At y = 200, 210 / 14.8 rounds to 14, the N; at y = 390
  // the result is 27, clamped to Z. The strip ends between x = 31 and x = 32.
  for (const Case& c : {Case{{10, 0}, 'A'}, Case{{10, 390}, 'Z'}, Case{{31, 200}, 'N'}, Case{{32, 200}, 0}}) {
    EXPECT_EQ(pad.LetterAt(c.at), c.letter) << c.at.x() << "," << c.at.y();
  }
  pad.Form_MouseUp({10, 0});
  // At x = 40 the release is off the strip, so the list keeps its single A.
  pad.Form_MouseUp({40, 0});
  EXPECT_EQ(letters, std::vector<int>{'A'});
}

TEST_F(HorizontalPadTest, TheLetterStripOfTheHorizontalPad) {
  EXPECT_TRUE(pad.Horizontal());
  EXPECT_TRUE(pad.ImageAw[3]->isVisible());
  EXPECT_FALSE(pad.ImageAw[1]->isVisible());
  struct Case {
    QPoint at;
    int letter;
  };
  // Both 30 and 50 fall halfway between slots and round to the even 2, the B. The strip begins
  // below y = 68.
  for (const Case& c : {Case{{30, 90}, 'B'}, Case{{50, 90}, 'B'}, Case{{10, 90}, 'A'}, Case{{519, 99}, 'Z'},
                        Case{{30, 68}, 0}, Case{{30, 69}, 'B'}}) {
    EXPECT_EQ(pad.LetterAt(c.at), c.letter) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(PadTest, ADragScrollsOneStepEachTimeThePointerHasGoneFarEnough) {
  const QPoint start = Screen({90, 200});
  pad.Form_MouseDown(start);
  // 45 is one short of the threshold, so the tick keeps both the sum and the reference, and one
  // more pixel then completes the step.
  pad.Form_MouseMove(Qt::LeftButton, start + QPoint(0, 45));
  pad.RSTimer1_Tick(start + QPoint(0, 45));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(pad.DragY, 45);  // it keeps growing with the next move
  pad.Form_MouseMove(Qt::LeftButton, start + QPoint(0, 1));
  EXPECT_EQ(pad.DragY, 46);
  pad.RSTimer1_Tick(start + QPoint(0, 1));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(pad.DragY, 0);
  EXPECT_EQ(pad.Reference.y(), start.y() + 1);

  // Large sums: 250 loses 200 and sends one line; 450 sends eleven and is halved.
  pad.DragY = 250;
  pad.RSTimer1_Tick(start);
  EXPECT_EQ(Rows(), 2);
  pad.DragY = 450;
  pad.RSTimer1_Tick(start);
  EXPECT_EQ(Rows(), 13);
  EXPECT_EQ(pad.DragY, 125);
  // The 125 left over sends five lines, taking the count from 13 to 18.
  pad.RSTimer1_Tick(start);
  EXPECT_EQ(Rows(), 18);

  struct Case {
    int32_t h;
    int cols;
  };
  // The columns have a table of their own, with 1 from 46 and 3 from 161, so 130 gives one column
  // where it would give five rows.
  for (const Case& c : {Case{130, 1}, Case{170, 3}, Case{-50, -1}, Case{-161, -3}, Case{45, 0}}) {
    Middle();
    pad.DragX = c.h;
    pad.DragY = 0;
    pad.RSTimer1_Tick(start);
    EXPECT_EQ(Cols(), c.cols) << c.h;
  }
  // The last case left 45 in DragX, so the release has something to clear.
  pad.Form_MouseUp({90, 200});
  EXPECT_EQ(pad.DragX, 0);
  EXPECT_EQ(pad.DragY, 0);
}

TEST_F(PadTest, ADragIntoAnArrowBandGoesOnScrolling) {
  const QPoint start = Screen({90, 200});
  pad.Form_MouseDown(start);
  const QPoint band = Screen({90, 20});  // above the bottom of the up arrow
  pad.Form_MouseMove(Qt::LeftButton, band);
  EXPECT_TRUE(pad.InArrowBand);
  EXPECT_EQ(pad.DragY, -180);
  // The sum of -180 is kept in the band, so each of the three ticks sends eleven lines up, 33 in
  // all.
  for (int tick = 0; tick < 3; ++tick) pad.RSTimer1_Tick(band);
  EXPECT_EQ(Rows(), -33);
  pad.Form_MouseMove(Qt::RightButton, band + QPoint(0, 100));  // only the left button drags
  EXPECT_EQ(pad.DragY, -180);
  pad.Form_MouseUp({90, 20});
  EXPECT_FALSE(pad.InArrowBand);
  // After the release this tick finds empty sums, and the count stays.
  pad.RSTimer1_Tick(band);
  EXPECT_EQ(Rows(), -33);
}

TEST_F(PadTest, ArrowsStepAndJump) {
  pad.ImageAw_Click(0);
  pad.ImageAw_Click(0);
  pad.ImageAw_Click(1);
  EXPECT_EQ(Rows(), -1);
  pad.ImageAw_MouseDown(1, Qt::RightButton, Screen({90, 380}));
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
  // A left press alone must not scroll; the step belongs to the click on release.
  pad.ImageAw_MouseDown(0, Qt::LeftButton, Screen({90, 5}));
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
  pad.ImageAw_MouseDown(0, Qt::RightButton, Screen({90, 5}));
  EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
  pad.ImageAw_Click(3);
  EXPECT_EQ(Cols(), 1);
  pad.ImageAw_MouseDown(2, Qt::RightButton, Screen({5, 180}));
  EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
  // A press and release without a move scrolls nothing.
  Middle();
  pad.Form_MouseDown(Screen({90, 200}));
  pad.Form_MouseUp({90, 200});
  pad.RSTimer1_Tick(Screen({90, 200}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(letters.empty());
}

TEST_F(PadTest, KeysGoToTheMainWindowsCommands) {
  const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  const QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  pad.Form_KeyDown(enter);
  pad.Form_KeyDown(f5);
  // The grid is still visible but disabled, so Enter now takes the other path: the picture gets
  // the focus, then the key is passed on instead of loading.
  grid.setEnabled(false);
  pad.Form_KeyDown(enter);
  EXPECT_EQ(calls, (std::vector<std::string>{"load", "key " + std::to_string(Qt::Key_F5), "picture",
                                             "key " + std::to_string(Qt::Key_Return)}));
  grid.hide();
  calls.clear();
  pad.Form_KeyDown(f5);  // the grid is its own window here: hidden, so is the main window
  EXPECT_TRUE(calls.empty());
}

TEST_F(PadTest, DrawnPadsMatchTheirPictures) {
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(pad.grab().toImage(), "songs/view/testdata/pad_vertical.png", &why)) << why;
  // The new setting needs the resize after it, which swaps the pair of arrows shown.
  Settings().PosSlist = 1;
  pad.resize(520, 100);
  EXPECT_TRUE(testing::MatchesReference(pad.grab().toImage(), "songs/view/testdata/pad_horizontal.png", &why)) << why;
}

}  // namespace
}  // namespace tb
