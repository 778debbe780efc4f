/*
 * Checks how the level bar turns positions into a cover panel measured in twips, how it loads and
 * saves its properties, and how it looks against reference pictures. The layout tests set the size
 * first, because a level is worked out from the size at the moment it is shown.
 */
#include "controls/progress_control.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>

#include "cmake/reference_image.h"

namespace tb {
namespace {

TEST(ProgressControl, MaxRefusesZeroAndPullsThePositionDown) {
  ProgressControl bar;
  QSignalSpy changes(&bar, &ProgressControl::PropertyChanged);
  bar.setPosition(80);
  bar.setMax(0);
  EXPECT_EQ(bar.Max(), 100);
  bar.setMax(60);
  EXPECT_EQ(bar.Max(), 60);
  EXPECT_EQ(bar.Position(), 60);
  // One report is for Position 80, one for Max 60; the position pulled down to 60 sends none of
  // its own.
  EXPECT_EQ(changes.size(), 2) << "the refused Max reports nothing";
}

TEST(ProgressControl, VerticalLevelsAreHundredthsOfThePictureHeight) {
  ProgressControl bar;
  bar.resize(40, 97);  // a picture 1453 twips high: 14 twips a hundredth
  // An empty bag still sets the orientation, and that shows level 10 while Position() stays 0.
  bar.ReadProperties({});
  EXPECT_EQ(bar.PictureRect(), QRect(1, 1, 598, 1453));
  EXPECT_EQ(bar.CoverPanel().height(), 14 * 90) << "a loaded control shows level 10";
  bar.setPosition(0);
  EXPECT_EQ(bar.CoverPanel(), QRect(0, 0, 600, 1400)) << "a strip stays visible at the bottom";
  bar.setPosition(100);
  EXPECT_EQ(bar.CoverPanel().height(), 0);
  // The level is held to Max for drawing, while the position keeps the number it was given.
  bar.setPosition(200);
  EXPECT_EQ(bar.CoverPanel().height(), 0) << "shown as a full bar";
  EXPECT_EQ(bar.Position(), 200);
  // The position of 200 drops to 150 here. At 50 the cover is then 14 * (150 - 50) = 1400 twips,
  // as high as at level 0 with Max 100.
  bar.setMax(150);
  bar.setPosition(50);
  EXPECT_EQ(bar.CoverPanel().height(), 1400) << "with Max 150 the bar already looks empty";
}

TEST(ProgressControl, HorizontalLevelsMoveTheCoverEdge) {
  ProgressControl bar;
  bar.resize(120, 20);
  // The picture is 120 * 15 - 2 = 1798 twips wide, so level 10 with the default Max of 100 puts
  // the edge at 179. The lower-case names must be found too.
  bar.ReadProperties({{"horientation", 1}, {"max", 127}});
  EXPECT_EQ(bar.CoverPanel().left(), 1798 * 10 / 100) << "level 10 is shown before Max is read";
  bar.setPosition(64);
  EXPECT_EQ(bar.CoverPanel(), QRect(1798 * 64 / 127, 0, 1800, 300));
  bar.resize(150, 20);
  EXPECT_EQ(bar.CoverPanel().left(), 1798 * 64 / 127) << "a resize keeps the level until the next one";
  EXPECT_EQ(bar.CoverPanel().width(), 2250);
  bar.setHorientation(0);
  // The height of 298 twips gives 2 a hundredth, so the cover is 2 * 117 = 234 high.
  EXPECT_EQ(bar.CoverPanel().height(), 298 / 100 * (127 - 10)) << "re-oriented: level 10 again";
}

TEST(ProgressControl, SavesOnlyWhatDiffersAndRefusesASavedMaxOfZero) {
  ProgressControl bar;
  bar.ReadProperties({{"Max", 0}});
  EXPECT_EQ(bar.Max(), 100);
  bar.setPosition(50);  // would divide by a Max of 0
  PropertyBag saved;
  bar.WriteProperties(saved);
  // Position is not among the properties written, so the 50 leaves no trace.
  EXPECT_TRUE(saved.isEmpty());
  bar.setTrackColor(0x102030);
  bar.setHorientation(1);
  bar.WriteProperties(saved);
  EXPECT_EQ(saved.Names(), QStringList({"Horientation", "TrackColor"}));
}

// The green end lies at the bottom when vertical and at the left otherwise, where the visible part
// of the bar begins.
QPixmap Gradient(int w, int h, bool vertical) {
  QPixmap picture(w, h);
  QPainter p(&picture);
  QLinearGradient g(0, vertical ? h : 0, vertical ? 0 : w, 0);
  g.setColorAt(0, QColor(20, 200, 40));
  g.setColorAt(0.7, QColor(240, 220, 20));
  g.setColorAt(1, QColor(230, 30, 20));
  p.fillRect(picture.rect(), g);
  return picture;
}

TEST(ProgressControl, PictureShowsItsLevel) {
  ProgressControl vertical;
  vertical.resize(16, 80);
  vertical.setBackPicture(Gradient(16, 80, true));
  vertical.ReadProperties({});
  // The position is set after ReadProperties, which would put the bar back to level 10.
  vertical.setPosition(65);
  ProgressControl horizontal;
  horizontal.resize(120, 12);
  horizontal.setBackPicture(Gradient(120, 12, false));
  horizontal.ReadProperties({{"Horientation", 1}, {"TrackColor", 0x202020}});
  horizontal.setPosition(40);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(vertical.grab().toImage(), "controls/testdata/progress_control_vertical_65.png", &why))
      << why;
  EXPECT_TRUE(testing::MatchesReference(horizontal.grab().toImage(),
                                        "controls/testdata/progress_control_horizontal_40.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
