/*
 * Checks the slider's geometry, pointer handling, value label and painting against fixed numbers
 * and stored pictures. The layout tests read Layout() and Shapes() from sliders that are never
 * shown, while the pointer tests put one on a real window, send it mouse events and record Scroll
 * through a spy. Many numbers rest on one geometry: with the default thumb size 16 the margin is
 * 16 / 2 + 3 = 11, so a length of 200 leaves a track from 11 to 189, 178 pixels long.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "cmake/reference_image.h"
#include "slider/custom_slider.h"

namespace tb {
namespace {

// A shown window holding one slider at (10, 10), so that the pointer can be over it or not.
class SliderOnWindow : public ::testing::Test {
 protected:
  // The spy is attached last, so it records only what the test itself causes. The host is 40
  // pixels larger than the slider, which leaves 30 free to its right and below for Outside().
  void Make(int w, int h, const PropertyBag& bag) {
    host.setGeometry(100, 100, w + 40, h + 40);
    slider = new CustomSlider(&host);
    slider->setGeometry(10, 10, w, h);
    slider->ReadProperties(bag);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    scrolls = std::make_unique<QSignalSpy>(slider, &CustomSlider::Scroll);
  }
  // Each window opens at the same place, so a cursor left there would start the next test already
  // over its slider.
  void TearDown() override { QCursor::setPos(0, 0); }
  std::vector<int> Scrolled() const {
    std::vector<int> values;
    for (const auto& args : *scrolls) values.push_back(args[0].value<int16_t>());
    return values;
  }
  // Still over the host but clear of the slider, which ends 30 pixels before the host's edges.
  QPoint Outside() const { return host.mapToGlobal(QPoint(host.width() - 5, host.height() - 5)); }
  // The timer that looks whether the pointer has left the control.
  QTimer* HoverTimer() const { return slider->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

  // Owns the slider as its parent. Being declared before scrolls it is destroyed after it, so the
  // spy goes while the slider still exists.
  QWidget host;
  CustomSlider* slider = nullptr;
  std::unique_ptr<QSignalSpy> scrolls;
};

TEST(CustomSliderLayout, TrackAndThumbFollowOrientationAndLabelRoom) {
  struct Case {
    int w, h;
    int32_t orientation, show;
    SliderLayout want;
  };
  // Pos is 50 of 0..100, so the thumb's centre lies halfway along the track. First case: 189 - 178
  // / 2 - 8 gives thumb top 92. A value shown for good takes 12 pixels from the top of a vertical
  // track (189 - 166 / 2 - 8 = 98) or 20 from the right of a horizontal one (11 + 158 / 2 - 8 =
  // 82).
  for (const Case& c : {
           Case{20, 200, sldVertical, sldWhenChange, {8, 11, 12, 189, 2, 92, 18, 108}},
           Case{20, 200, sldVertical, sldAlways, {8, 23, 12, 189, 2, 98, 18, 114}},
           Case{200, 20, sldHorizontal, sldNone, {11, 8, 189, 12, 92, 2, 108, 18}},
           Case{200, 20, sldHorizontal, sldAlways, {11, 8, 169, 12, 82, 2, 98, 18}},
       }) {
    CustomSlider s;
    s.resize(c.w, c.h);
    s.ReadProperties({{"Orientation", c.orientation}, {"ShowValue", c.show}});
    const SliderLayout& l = s.Layout();
    const SliderLayout& w = c.want;
    EXPECT_EQ(std::vector<int>({l.TrackLeft, l.TrackTop, l.TrackRight, l.TrackBottom, l.ThumbLeft,
                                l.ThumbTop, l.ThumbRight, l.ThumbBottom}),
              std::vector<int>({w.TrackLeft, w.TrackTop, w.TrackRight, w.TrackBottom, w.ThumbLeft,
                                w.ThumbTop, w.ThumbRight, w.ThumbBottom}))
        << c.w << "x" << c.h << " show " << c.show;
    if (c.show == sldAlways) {
      QLabel* label = s.ValueLabel();
      ASSERT_NE(label, nullptr);
      // isHidden() and not isVisible(): the slider itself is never shown, so isVisible() would be
      // false for any label.
      EXPECT_FALSE(label->isHidden());
      if (c.orientation == sldVertical) {
        EXPECT_EQ(label->y(), 0);
      } else {
        EXPECT_EQ(label->x(), 200 - label->width());
      }
    }
  }
}

// A label hidden until then is placed beside the track when the value is shown for good.
TEST(CustomSliderLayout, AValueShownForGoodLaterStandsWhereItWouldFromTheStart) {
  CustomSlider s;
  s.resize(200, 20);
  s.ReadProperties({{"Orientation", sldHorizontal}, {"ShowValue", sldWhenChange}, {"Pos", 40}});
  // Until here the label exists but is hidden, and PlaceValueLabel neither sizes nor moves a
  // hidden one; the switch has to do both.
  s.setShowValue(sldAlways);
  QLabel* label = s.ValueLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->x(), 200 - label->width());
  EXPECT_EQ(label->size(), label->sizeHint());
}

// The fixed end is shpFillCap2 on a vertical slider and shpFillCap1 on a horizontal one. It shows
// from a filled length of 1 pixel; the bar and the moving cap need more than the track thickness
// of 4.
TEST(CustomSliderLayout, TheFillerShowsItsFixedEndFirstThenGrows) {
  CustomSlider v;
  v.resize(20, 200);
  v.ReadProperties({{"Pos", 0}, {"Max", 1000}});
  // A reference into the slider, so each check below sees the shapes as the latest setPos left
  // them.
  const SliderShapes& s = v.Shapes();
  EXPECT_FALSE(s.shpFillCap2.visible || s.shpFillCap1.visible || s.shpFillRect.visible);
  v.setPos(1);  // a filled length of 0.178 pixel: nothing yet
  EXPECT_FALSE(s.shpFillCap2.visible);
  v.setPos(20);  // 3 pixels: the fixed end circle only
  EXPECT_TRUE(s.shpFillCap2.visible);
  EXPECT_FALSE(s.shpFillCap1.visible || s.shpFillRect.visible);
  v.setPos(500);  // 89 pixels
  EXPECT_TRUE(s.shpFillRect.visible && s.shpFillCap1.visible);
  // The filled length is measured up from the track's bottom at 189. The bar starts half a
  // thickness below the moving cap's top and is 89 - 4 = 85 high, so it ends at the fixed cap's
  // middle.
  EXPECT_EQ(s.shpFillCap1.rect, QRect(8, 189 - 89, 4, 4));
  EXPECT_EQ(s.shpFillRect.rect, QRect(8, 189 - 89 + 2, 4, 85));
  EXPECT_EQ(s.shpFillCap2.rect, QRect(8, 185, 4, 4));

  CustomSlider h;
  h.resize(200, 20);
  h.ReadProperties({{"Orientation", sldHorizontal}, {"Pos", 0}});
  EXPECT_FALSE(h.Shapes().shpFillCap1.visible);
  h.setPos(2);  // 3.56 pixels round to 4, which is not longer than the track is thick
  EXPECT_TRUE(h.Shapes().shpFillCap1.visible);
  EXPECT_FALSE(h.Shapes().shpFillCap2.visible);
  h.setPos(50);
  EXPECT_EQ(h.Shapes().shpFillCap2.rect, QRect(11 + 89 - 4, 8, 4, 4));
  EXPECT_EQ(h.Shapes().shpTrackRect.rect, QRect(13, 8, 174, 4));
}

// The first two ranges have a span of 0 and -5 and count as ratio 0; Pos 700 of 100 is held at
// ratio 1. Thumb top 181 is 189 - 8, the Min end, and 3 is 11 - 8, the Max end.
TEST(CustomSliderLayout, AnEmptyOrUpsideDownSavedRangeDrawsTheThumbAtTheMinEnd) {
  for (const PropertyBag& bag : {PropertyBag{{"Min", 0}, {"Max", 0}, {"Pos", 50}},
                                 PropertyBag{{"Min", 10}, {"Max", 5}, {"Pos", 50}},
                                 PropertyBag{{"Min", 0}, {"Max", 100}, {"Pos", 700}}}) {
    CustomSlider s;
    s.resize(20, 200);
    s.ReadProperties(bag);
    const int top = s.Layout().ThumbTop;
    EXPECT_TRUE(top == 181 || top == 3) << "thumb top " << top << " lies outside the track";
  }
  CustomSlider empty;
  empty.resize(20, 200);
  empty.ReadProperties({{"Min", 0}, {"Max", 0}, {"Pos", 50}});
  EXPECT_EQ(empty.Layout().ThumbTop, 181);
}

// y 100 maps to 100 * (1 - 89 / 178) = 50, the value already set. y 60 gives 72.5 and y 61 gives
// 71.9, both stored as 72, so the second raises nothing; y 30 gives 89. Both points above the
// control are held at the track's top, which is 100 once. The list is the same in both modes
// because either setPos or MovePosToPointer raises Scroll, not both.
TEST_F(SliderOnWindow, APressMovesToThePointerAndADragScrollsOncePerChange) {
  for (int32_t mode : {sldManual, sldAutomatic}) {
    Make(20, 200, {{"ScrollEventMode", mode}});
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_TRUE(Scrolled().empty()) << "the press maps to the current value 50";
    QTest::mouseMove(slider, QPoint(10, 60));
    QTest::mouseMove(slider, QPoint(10, 61));
    QTest::mouseMove(slider, QPoint(10, 30));
    QTest::mouseMove(slider, QPoint(10, -40));
    QTest::mouseMove(slider, QPoint(10, -60));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(10, -60));
    EXPECT_EQ(Scrolled(), std::vector<int>({72, 89, 100})) << "mode " << mode;
    // The next Make puts its slider at the same place in the same host.
    delete slider;
  }
}

TEST_F(SliderOnWindow, PressesAtTheEndsOfTheTrackGiveMaxAndMin) {
  Make(20, 200, {});
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(10, 11));
  EXPECT_EQ(slider->Pos(), 100);
  // Below the track's bottom at 189, inside the margin: the pointer is held to the track and gives
  // exactly Min.
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(10, 195));
  EXPECT_EQ(slider->Pos(), 0);
  QTest::mouseClick(slider, Qt::RightButton, {}, QPoint(10, 100));
  EXPECT_EQ(slider->Pos(), 0) << "only the left button moves the thumb";
  EXPECT_EQ(Scrolled(), std::vector<int>({100, 0}));
}

TEST_F(SliderOnWindow, ADoubleClickReportsPressThenClickThenDoubleClick) {
  Make(200, 20, {{"Orientation", sldHorizontal}});
  std::vector<std::string> seen;
  QObject::connect(slider, &CustomSlider::Scroll, [&](int16_t v) { seen.push_back("Scroll " + std::to_string(v)); });
  QObject::connect(slider, &CustomSlider::Click, [&] { seen.push_back("Click"); });
  QObject::connect(slider, &CustomSlider::DblClick, [&] { seen.push_back("DblClick"); });
  // As the platform delivers it: a press, a release, the double click, a release.
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(11, 10));
  QTest::mouseDClick(slider, Qt::LeftButton, {}, QPoint(11, 10));
  // The first release cleared pressedInside_ and a double click does not set it, so this release
  // adds no second Click.
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(11, 10));
  EXPECT_EQ(seen, std::vector<std::string>({"Scroll 0", "Click", "DblClick"}));
}

TEST_F(SliderOnWindow, TheValueLabelShowsWhileDraggingAndBesideTheThumb) {
  Make(20, 200, {});
  QLabel* label = slider->ValueLabel();
  ASSERT_NE(label, nullptr);
  // 100 * (1 - 139 / 178) is 21.9. In the lower half the label goes above the thumb, in the upper
  // half below it, so it stays away from the nearer end.
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, 150));  // 22: lower half
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), "22");
  EXPECT_EQ(label->y(), slider->Layout().ThumbTop - label->height() - 5) << "above the thumb";
  // Centred on the thumb: its left edge 2 plus half its size of 16.
  EXPECT_EQ(label->x(), 8 + 2 - label->width() / 2);
  QTest::mouseMove(slider, QPoint(10, 40));  // 84: upper half
  EXPECT_EQ(label->text(), "84");
  EXPECT_EQ(label->y(), slider->Layout().ThumbBottom + 5) << "below the thumb";
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbHoverColor());
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(10, 40));
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbColor());
}

TEST_F(SliderOnWindow, HoverEntersOnAMoveAndLeavesWhenTheTimerFindsThePointerElsewhere) {
  Make(20, 200, {});
  QSignalSpy enters(slider, &CustomSlider::HoverEnter), leaves(slider, &CustomSlider::HoverLeave);
  // The real cursor has to be there as well as the event, because the timer asks QCursor::pos()
  // and would otherwise report a leave.
  QCursor::setPos(slider->mapToGlobal(QPoint(10, 50)));
  QTest::mouseMove(slider, QPoint(10, 50));
  QTest::mouseMove(slider, QPoint(10, 52));
  EXPECT_EQ(enters.size(), 1);
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbHoverColor());
  QSignalSpy checks(HoverTimer(), &QTimer::timeout);
  // Two ticks prove that the timer has really looked; an early leave ends the wait and fails the
  // next check.
  ASSERT_TRUE(QTest::qWaitFor([&] { return checks.size() >= 2 || !leaves.isEmpty(); }, 5000)) << "the hover timer looks";
  EXPECT_TRUE(leaves.isEmpty()) << "the pointer is still over the control";
  // No move event is sent to the slider here, so the timer has to notice the leave.
  QCursor::setPos(Outside());
  EXPECT_TRUE(leaves.wait(5000));
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbColor());
}

TEST_F(SliderOnWindow, ADragThatLeavesTheControlLeavesAtOnceAndTheReleaseRestoresTheThumb) {
  Make(20, 200, {});
  QSignalSpy enters(slider, &CustomSlider::HoverEnter), leaves(slider, &CustomSlider::HoverLeave);
  QTest::mouseMove(slider, QPoint(10, 100));
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, 100));
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbHoverColor()) << "pressed";
  QTest::mouseMove(slider, QPoint(slider->width() + 10, 100));
  EXPECT_EQ(leaves.size(), 1);
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbColor());
  QTest::mouseMove(slider, QPoint(slider->width() + 10, 20));
  // Only y counts on a vertical slider: 100 * (1 - 9 / 178) is 94.9, although x lies beyond the
  // control.
  EXPECT_EQ(slider->Pos(), 95) << "the drag still moves the value";
  QTest::mouseMove(slider, QPoint(10, 20));
  EXPECT_EQ(enters.size(), 2) << "coming back during the drag enters again";
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbHoverColor());
  // The release puts back the plain colour even with the pointer still over the control.
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(10, 20));
  EXPECT_EQ(slider->Shapes().shpThumb.fill, slider->ThumbColor()) << "the release ends the look";
}

TEST_F(SliderOnWindow, WheelTurnsStepByTheRangeOverTheWheelStep) {
  struct Case {
    int32_t min, max, pos;
    int16_t delta;
    int32_t want;
  };
  // The step is the range divided by the default wheel step 25 in whole numbers, at least 1: 100 /
  // 25 = 4 gives 54 and 42, and 98 + 12 stops at 100. 30 / 25 is 1, and 10 / 25 would be 0 but
  // counts as 1.
  for (const Case& c : {Case{0, 100, 50, 1, 54}, Case{0, 100, 50, -2, 42}, Case{0, 100, 98, 3, 100},
                        Case{-15, 15, 0, 1, 1}, Case{0, 10, 5, -1, 4}}) {
    CustomSlider s;
    s.ReadProperties({{"Min", c.min}, {"Max", c.max}, {"Pos", c.pos}});
    QSignalSpy scrolls(&s, &CustomSlider::Scroll);
    s.HandleMouseWheel(c.delta);
    EXPECT_EQ(s.Pos(), c.want) << c.min << ".." << c.max;
    EXPECT_TRUE(scrolls.isEmpty()) << "a wheel turn raises Scroll only in the automatic mode";
  }
  CustomSlider automatic;
  automatic.ReadProperties({{"ScrollEventMode", sldAutomatic}});
  QSignalSpy scrolls(&automatic, &CustomSlider::Scroll);
  automatic.HandleMouseWheel(1);
  ASSERT_EQ(scrolls.size(), 1);
  EXPECT_EQ(scrolls[0][0].value<int16_t>(), 54);
}

TEST_F(SliderOnWindow, AWheelTurnKeepsTheLabelUntilThePointerLeaves) {
  Make(20, 200, {});
  QLabel* label = slider->ValueLabel();
  ASSERT_NE(label, nullptr);
  slider->HandleMouseWheel(1);
  EXPECT_TRUE(label->isVisible()) << "shown although the pointer never entered";
  EXPECT_FALSE(HoverTimer()->isActive()) << "the hover timer, which would hide it, is off until the pointer enters";
  QCursor::setPos(slider->mapToGlobal(QPoint(10, 50)));
  // This move is the entry that starts the timer; its next look after the cursor has gone hides
  // the label.
  QTest::mouseMove(slider, QPoint(10, 50));
  QCursor::setPos(Outside());
  QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 5000);
}

TEST(CustomSliderMends, SavedValuesThatWouldDivideByZeroAreHarmless) {
  // A saved wheel step of 0 stands as read and counts as 1 in the division.
  CustomSlider wheel;
  wheel.ReadProperties({{"MouseWheelStep", 0}, {"Pos", 10}});
  wheel.HandleMouseWheel(1);
  // The division gives a step of 100, and 10 + 100 stops at Max.
  EXPECT_EQ(wheel.Pos(), 100);

  // A control too small to have a track ignores presses.
  QWidget host;
  auto* tiny = new CustomSlider(&host);
  // Height 22 is twice the margin of 11, so the track starts and ends at 11. MovePosToPointer has
  // to return before it divides by that length.
  tiny->setGeometry(0, 0, 20, 22);
  tiny->ReadProperties({});
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(tiny->Layout().TrackBottom - tiny->Layout().TrackTop, 0);
  QSignalSpy scrolls(tiny, &CustomSlider::Scroll);
  QTest::mouseClick(tiny, Qt::LeftButton, {}, QPoint(10, 11));
  EXPECT_EQ(tiny->Pos(), 50);
  EXPECT_TRUE(scrolls.isEmpty());
}

// grab() renders the slider without a window, so the pictures need neither a show nor a cursor
// position.
QImage Painted(int w, int h, const PropertyBag& bag) {
  CustomSlider s;
  s.resize(w, h);
  s.ReadProperties(bag);
  return s.grab().toImage();
}

TEST(CustomSliderPicture, DrawsTrackFillerThumbAndAlwaysShownValue) {
  std::string why;
  // The default sldWhenChange keeps the label out of this picture: track, filler and thumb only.
  EXPECT_TRUE(testing::MatchesReference(Painted(24, 160, {{"Pos", 30}}),
                                        "slider/testdata/vertical_30.png", &why))
      << why;
  // The track ends at 220 - 11 - 20 = 189, leaving room for the value. Colours go in as int32_t,
  // the type WriteProperties stores them in.
  EXPECT_TRUE(testing::MatchesReference(
      Painted(220, 28, {{"Orientation", sldHorizontal}, {"ShowValue", sldAlways}, {"Pos", 72},
                        {"TrackThickness", 6}, {"BackColor", int32_t(OleRgb(36, 36, 36))}}),
      "slider/testdata/horizontal_always_72.png", &why))
      << why;
  // A negative Min checks that the fill is measured from Min and not from 0: (8000 + 1000) / 11000
  // is about 0.82 of the track.
  EXPECT_TRUE(testing::MatchesReference(
      Painted(40, 160, {{"ShowValue", sldAlways}, {"Min", -1000}, {"Max", 10000}, {"Pos", 8000},
                        {"ThumbSize", 20}, {"TrackFiller", int32_t(OleRgb(230, 120, 20))}}),
      "slider/testdata/vertical_always_8000.png", &why))
      << why;
}

}  // namespace
}  // namespace tb
