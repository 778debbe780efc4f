/*
 * Drives the dialog by calling its handlers directly, in the order the user's actions would cause
 * them, and compares the handles, the settings and the preset table. Timer1_Timer is called by
 * hand wherever a test needs the handles copied into the settings, so the results do not depend on
 * waiting for a tick. The last test also goes through the preset file to separate what lives in
 * memory from what is stored.
 */
#include "audio/view/form_mixing.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "audio/dj/mixing_presets.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "settings/program_settings.h"
#include "settings/test_support.h"
#include "slider/custom_slider.h"

namespace tb {
namespace {

class FormMixingTest : public testing::SettingsTest {
 protected:
  // Opened as the main window opens it, on the preset chosen before.
  std::unique_ptr<FormMixing> Open(int preset) {
    SelectMixPreset(preset);
    auto w = std::make_unique<FormMixing>();
    // The unique_ptr owns the form; if closing also deleted it, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    return w;
  }
  static std::vector<int> Pressed(const FormMixing& w) {
    std::vector<int> v;
    for (auto* b : w.ButtonMixP) v.push_back(b->Value());
    return v;
  }
  // Repeats the form's private Range(), so a change to the handles' travel has to be made in both
  // places.
  static int Range(const FormMixing& w) { return w.PictureMix->height() - 20; }
  std::string PresetFile() const { return program.Path("mixpres.timxp"); }
};

TEST_F(FormMixingTest, OpeningShowsTheActivePresetWithItsCurvesAndTime) {
  auto w = Open(4);  // "Dj mix"
  EXPECT_EQ(Pressed(*w), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(w->SliderMixing->Pos(), 3000);
  EXPECT_EQ(w->Label19->text(), "Duration Mix-Fade");
  // Names are padded with blanks to 32 characters: 6 letters and 26 spaces.
  EXPECT_EQ(w->TextPres[4]->text(), "Dj mix" + QString(26, ' '));
  // The cast drops the fraction just as ShowCurveHandles does: a travel of 160 gives 137.6, hence
  // 137.
  EXPECT_EQ(w->S2[1]->y(), int(Range(*w) / 100.0 * 86));
  EXPECT_EQ(w->S1[3]->y(), int(Range(*w) / 100.0 * 50));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "audio/view/testdata/form_mixing_dj_mix.png", &why))
      << why;
}

// Dragged past the picture a handle stops at its edges; the end handle does not move.
TEST_F(FormMixingTest, HandlesStayInsideThePictureAndReachTheRunningMix) {
  auto w = Open(0);
  w->Handle_MouseDown(false, 1);
  // 60000 twips are 4000 pixels, far beyond the picture either way, so the clamp decides where the
  // handle stops.
  w->Handle_MouseMove(false, 1, -60000);
  EXPECT_EQ(w->S1[1]->y(), 0);
  w->Handle_MouseMove(false, 1, 60000);
  EXPECT_EQ(w->S1[1]->y(), Range(*w));
  w->Handle_MouseUp(false);
  w->Handle_MouseMove(false, 1, -60000);  // released: nothing moves
  EXPECT_EQ(w->S1[1]->y(), Range(*w));

  const int endTop = w->S2[4]->y();
  w->Handle_MouseDown(true, 4);
  // A press highlights the end handle's letter even though the handle refuses to move.
  EXPECT_EQ(w->S2[4]->palette().color(QPalette::WindowText), QColor(Qt::white));
  w->Handle_MouseMove(true, 4, 60000);
  EXPECT_EQ(w->S2[4]->y(), endTop);
  w->Handle_MouseUp(true);
  EXPECT_EQ(w->S2[4]->palette().color(QPalette::WindowText), QColor(Qt::black));

  w->Timer1_Timer();
  EXPECT_EQ(Settings().MixO, (std::array<int32_t, 5>{0, 100, 50, 75, 100}));
  EXPECT_EQ(MixingPresetTable()[0].FadeOutPoints, Settings().MixO);
  EXPECT_EQ(FadeOutCurveValue(25), 0);  // the next mix follows the drag
}

TEST_F(FormMixingTest, TheShapeButtonsChangeOnlyTheActiveCurves) {
  auto w = Open(2);  // "Slow", 5000 ms
  struct Case { void (FormMixing::*press)(); std::array<int32_t, 5> in, out; };
  for (const Case& c : {Case{&FormMixing::Command2_Click, {50, 25, 0, 0, 0}, {0, 25, 50, 75, 100}},
                        Case{&FormMixing::Command3_Click, {100, 60, 30, 0, 0}, {0, 15, 25, 60, 100}},
                        Case{&FormMixing::CdmDefault_Click, {100, 75, 50, 25, 0}, {0, 25, 50, 75, 100}}}) {
    (w.get()->*c.press)();
    // The press changes the settings and handles only; this tick carries the curves into the
    // table.
    w->Timer1_Timer();
    // Exact equality works because these points are multiples of 5: with a travel of 160 pixels, 5
    // is exactly 8 pixels, so no fraction is lost on the way to the handles and back.
    EXPECT_EQ(MixingPresetTable()[2].FadeInPoints, c.in);
    EXPECT_EQ(MixingPresetTable()[2].FadeOutPoints, c.out);
    EXPECT_EQ(MixingPresetTable()[2].MixTimeMs, 5000);
    EXPECT_EQ(PresetCaption(MixingPresetTable()[2]), "Slow");
    // A neighbouring preset keeps its own curve, which shows that the tick writes to the active
    // entry alone.
    EXPECT_EQ(MixingPresetTable()[1].FadeInPoints, (std::array<int32_t, 5>{35, 15, 0, 0, 0}));
  }
}

// Discard keeps the new time for this run only; OK stores names cut to 32 and the time.
TEST_F(FormMixingTest, DiscardKeepsTheRunAndOkStoresThePresets) {
  auto w = Open(1);
  w->SliderMixing->setPos(6000);
  // setPos moves the slider; the handler is called as well to store the time, as a scroll by the
  // user would.
  w->SliderMixing_Scroll(6000);
  w->Timer1_Timer();
  w->Discard_Click();
  EXPECT_EQ(Settings().FadeOutTime, 6000);
  EXPECT_EQ(MixingPresetTable()[1].MixTimeMs, 6000);
  EXPECT_FALSE(std::filesystem::exists(PresetFile()));

  w = Open(1);
  EXPECT_EQ(w->SliderMixing->Pos(), 6000);
  w->TextPres[1]->setText("A much longer name than thirty-two letters");
  w->OK_save_Click();
  // Emptied so that the values checked below can only have come from the file.
  MixingPresetTable() = {};
  ASSERT_TRUE(LoadMixingPresets(PresetFile()));
  EXPECT_EQ(PresetCaption(MixingPresetTable()[1]), "A much longer name than thirty-t");
  EXPECT_EQ(MixingPresetTable()[1].MixTimeMs, 6000);
  w = Open(1);
  EXPECT_EQ(w->TextPres[1]->text(), "A much longer name than thirty-t");
  EXPECT_EQ(w->TextPres[0]->text(), "MixStd" + QString(26, ' '));
}

}  // namespace
}  // namespace tb
