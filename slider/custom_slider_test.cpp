/*
 * Pins down how the slider guards its range and position, what it writes to and reads from a
 * property bag, and when it makes its label and lays itself out. Setters, loading and resizing are
 * driven directly; the results are checked through the getters, the bag's names and types, and two
 * signal spies. The fixture reads a bag at once, because a slider never read behaves differently,
 * and tests that need that unread state build a bare slider.
 */
#include "slider/custom_slider.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

namespace tb {
namespace {

// A slider as a window holds it: its design values read, so it is laid out and has its label.
struct ReadSlider {
  // The spies exist before this body runs, so they may already hold signals from these calls; a
  // test that counts signals calls Clear() first.
  explicit ReadSlider(const PropertyBag& bag = {}, int32_t mode = sldManual) {
    slider.resize(20, 200);
    slider.ReadProperties(bag);
    slider.setScrollEventMode(mode);
  }
  // Declared ahead of the spies, which take its address: members are built in this order and
  // destroyed in the reverse one.
  CustomSlider slider;
  QSignalSpy scrolls{&slider, &CustomSlider::Scroll};
  QSignalSpy changes{&slider, &CustomSlider::PropertyChanged};
  void Clear() {
    scrolls.clear();
    changes.clear();
  }
};

TEST(CustomSliderProperties, MinAndMaxKeepTheRangeAndPullPosInSilently) {
  for (int32_t mode : {sldManual, sldAutomatic}) {
    ReadSlider s({}, mode);
    s.Clear();
    // 100 equals the default Max and 150 lies above it, so both are refused and Min stays 0.
    s.slider.setMin(100);
    s.slider.setMin(150);
    EXPECT_EQ(s.slider.Min(), 0) << "a Min not below Max is ignored";
    EXPECT_TRUE(s.changes.isEmpty());
    // The default Pos of 50 falls outside 60..100, so it moves up to the new Min, in either mode.
    s.slider.setMin(60);
    EXPECT_EQ(s.slider.Pos(), 60);
    EXPECT_TRUE(s.scrolls.isEmpty()) << "mode " << mode;
    ASSERT_EQ(s.changes.size(), 1);
    EXPECT_EQ(s.changes[0][0].toString(), "Min") << "Pos is pulled in without its own notice";

    s.slider.setMax(60);
    EXPECT_EQ(s.slider.Max(), 100) << "a Max not above Min is ignored";
    // Pos is put on the new Max of 80, so that lowering Max to 70 has to pull it down.
    s.slider.setMax(80);
    s.slider.setPos(80);
    s.slider.setMax(70);
    EXPECT_EQ(s.slider.Pos(), 70);
  }
  // A range wholly above the current one needs Max first.
  ReadSlider s;
  // Refused against the default Max of 100. Once Max is 300 the same call succeeds and lifts Pos
  // from 50 to 200.
  s.slider.setMin(200);
  EXPECT_EQ(s.slider.Min(), 0);
  s.slider.setMax(300);
  s.slider.setMin(200);
  EXPECT_EQ(s.slider.Min(), 200);
  EXPECT_EQ(s.slider.Max(), 300);
  EXPECT_EQ(s.slider.Pos(), 200);
}

TEST(CustomSliderProperties, PosClampsAndRaisesScrollOnlyInTheAutomaticMode) {
  ReadSlider automatic({}, sldAutomatic);
  automatic.Clear();
  // Pos is already 50, so this write is silent; -5 then clamps to 0 and 1000 to 100, which makes
  // two signals from three writes.
  automatic.slider.setPos(50);
  automatic.slider.setPos(-5);
  automatic.slider.setPos(1000);
  ASSERT_EQ(automatic.scrolls.size(), 2) << "an unchanged value does nothing";
  EXPECT_EQ(automatic.scrolls[0][0].value<int16_t>(), 0);
  EXPECT_EQ(automatic.scrolls[1][0].value<int16_t>(), 100);
  EXPECT_EQ(automatic.changes.size(), 2);
  automatic.slider.setPos(1000);
  EXPECT_EQ(automatic.scrolls.size(), 2) << "a value that clamps to the current one does nothing";
  EXPECT_EQ(automatic.changes.size(), 2);

  ReadSlider manual;
  manual.Clear();
  manual.slider.setPos(20);
  EXPECT_EQ(manual.slider.Pos(), 20);
  EXPECT_TRUE(manual.scrolls.isEmpty()) << "a program write raises no Scroll";
  EXPECT_EQ(manual.changes.size(), 1);
}

TEST(CustomSliderProperties, SizesAndWheelStepAreCheckedOrClamped) {
  ReadSlider s;
  // The two sizes are refused and keep their defaults, while the wheel step below is forced into
  // 1..255.
  s.slider.setTrackThickness(0);
  s.slider.setThumbSize(-3);
  EXPECT_EQ(s.slider.TrackThickness(), 4);
  EXPECT_EQ(s.slider.ThumbSize(), 16);
  s.slider.setTrackThickness(6);
  EXPECT_EQ(s.slider.TrackThickness(), 6);
  s.slider.setMouseWheelStep(0);
  EXPECT_EQ(s.slider.MouseWheelStep(), 1);
  s.slider.setMouseWheelStep(300);
  EXPECT_EQ(s.slider.MouseWheelStep(), 255);
}

TEST(CustomSliderPersistence, DefaultsSaveNothingAndAnEmptyBagReadsTheSavedDefaults) {
  ReadSlider s;
  EXPECT_EQ(s.slider.ValueColorFore(), OleRgb(11, 50, 70));
  EXPECT_EQ(s.slider.ValueColorBack(), OleRgb(244, 240, 244));
  EXPECT_EQ(s.slider.Min(), 0);
  EXPECT_EQ(s.slider.Max(), 100);
  EXPECT_EQ(s.slider.Pos(), 50);
  EXPECT_EQ(s.slider.Orientation(), sldVertical);
  PropertyBag saved;
  s.slider.WriteProperties(saved);
  EXPECT_TRUE(saved.isEmpty()) << saved.Names().join(',').toStdString();

  // A new instance never read keeps its own label colours and so saves them.
  CustomSlider fresh;
  PropertyBag written;
  fresh.WriteProperties(written);
  EXPECT_EQ(written.Names(), QStringList({"ValueColorFore", "ValueColorBack"}));
}

TEST(CustomSliderPersistence, SavedValuesRoundTripInOrderWithTheirWidths) {
  CustomSlider a;
  a.ReadProperties({});
  a.setMouseWheel(true);
  // Max is set before Min, yet Min comes first in the bag: the order is that of WriteProperties,
  // not of the setters. Pos stays at its default of 50, inside 10..2000, and so is not saved.
  a.setMax(2000);
  a.setMin(10);
  a.setTrackThickness(6);
  a.setOrientation(sldHorizontal);
  a.setThumbColor(OleRgb(1, 2, 3));
  PropertyBag bag;
  a.WriteProperties(bag);
  EXPECT_EQ(bag.Names(),
            QStringList({"Min", "Max", "TrackThickness", "ThumbColor", "Orientation", "MouseWheel"}));
  // The variants keep their C++ type, so a change of the written width shows here even when the
  // number is the same.
  EXPECT_EQ(bag.ReadProperty("Min", {}).metaType(), QMetaType::fromType<int32_t>());
  EXPECT_EQ(bag.ReadProperty("TrackThickness", {}).metaType(), QMetaType::fromType<int16_t>());
  EXPECT_EQ(bag.ReadProperty("MouseWheel", {}).metaType(), QMetaType::fromType<bool>());

  CustomSlider b;
  b.ReadProperties(bag);
  EXPECT_EQ(b.Min(), 10);
  EXPECT_EQ(b.Max(), 2000);
  EXPECT_EQ(b.Pos(), 50);
  EXPECT_EQ(b.TrackThickness(), 6);
  EXPECT_EQ(b.ThumbColor(), OleRgb(1, 2, 3));
  EXPECT_EQ(b.Orientation(), sldHorizontal);
  EXPECT_TRUE(b.MouseWheel());
}

TEST(CustomSliderPersistence, ReadingTakesKeysInAnyCaseAndAppliesNoSetRules) {
  CustomSlider s;
  QSignalSpy scrolls(&s, &CustomSlider::Scroll);
  QSignalSpy changes(&s, &CustomSlider::PropertyChanged);
  // The setters would refuse or clamp a Max of 5 under a Min of 10, a Pos of 700, and a thickness
  // or wheel step of 0. Loading keeps them as saved.
  s.ReadProperties({{"min", 10}, {"MAX", 5}, {"pos", 700}, {"trackthickness", 0},
                    {"mousewheelstep", 0}, {"scrolleventmode", sldAutomatic}});
  EXPECT_EQ(s.Min(), 10);
  EXPECT_EQ(s.Max(), 5);
  EXPECT_EQ(s.Pos(), 700);
  EXPECT_EQ(s.TrackThickness(), 0);
  EXPECT_EQ(s.MouseWheelStep(), 0);
  EXPECT_TRUE(scrolls.isEmpty());
  EXPECT_TRUE(changes.isEmpty());
}

TEST(CustomSliderPersistence, TheValueLabelIsMadeOnlyWhenReadWithAShownValue) {
  CustomSlider unread;
  unread.setPos(20);
  EXPECT_EQ(unread.ValueLabel(), nullptr);

  CustomSlider none;
  none.ReadProperties({{"ShowValue", sldNone}});
  EXPECT_EQ(none.ValueLabel(), nullptr);
  none.setShowValue(sldAlways);
  EXPECT_EQ(none.ValueLabel(), nullptr) << "setting ShowValue creates no label";

  CustomSlider shown;
  // The label takes its text from the loaded Pos, and the colour set further down must reach a
  // label that already exists.
  shown.ReadProperties({{"Pos", -7}, {"Min", -10}});
  ASSERT_NE(shown.ValueLabel(), nullptr);
  EXPECT_EQ(shown.ValueLabel()->objectName(), "lblValue");
  EXPECT_EQ(shown.ValueLabel()->text(), "-7");
  EXPECT_TRUE(shown.ValueLabel()->isHidden()) << "shown only while it changes";
  shown.setValueColorFore(OleRgb(200, 0, 0));
  EXPECT_EQ(shown.ValueLabel()->palette().color(QPalette::WindowText), QColor(200, 0, 0));
}

TEST(CustomSliderLifeCycle, AnUnreadSliderIsNotLaidOutByAResize) {
  CustomSlider s;
  s.resize(20, 200);
  s.show();
  // Neither the resize nor the show has laid it out. The read does so at the current size: 200
  // high gives 189 and 100 gives 89, 11 less each time.
  EXPECT_EQ(s.Layout().TrackBottom, 0);
  s.ReadProperties({});
  EXPECT_EQ(s.Layout().TrackBottom, 189);
  s.resize(20, 100);
  EXPECT_EQ(s.Layout().TrackBottom, 89) << "once read, every resize lays it out";
}

}  // namespace
}  // namespace tb
