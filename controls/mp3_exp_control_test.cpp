/*
 * Checks that the MP3 quality control shows the stored setting, matches its reference picture and
 * keeps a choice between showings. The setting is shared by the whole process, so the tests depend
 * on their order.
 */
#include "controls/mp3_exp_control.h"

#include <gtest/gtest.h>

#include <QTest>

#include "audio/audio_panel_values.h"
#include "cmake/reference_image.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

class MP3ExpControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this flag showEvent would leave the combo box empty.
    Ui().MainWindowLoaded = true;
    host_.resize(400, 100);
    host_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
  }
  QWidget host_;
};

TEST_F(MP3ExpControlTest, AFreshRunShowsTheMiddleQuality) {
  // Needs the setting untouched, so it must run before the next test, which leaves it at 1.
  EXPECT_EQ(AudioPanels().Mp3ExportQuality, 6);
  MP3ExpControl c(&host_);
  c.show();
  ASSERT_EQ(c.ComboQuality->ListCount(), 9);
  EXPECT_EQ(c.ComboQuality->ListIndex(), 5);
  EXPECT_EQ(c.ComboQuality->Text(), "Media - (stereo) 128Kbs");
  EXPECT_EQ(c.width(), forms::Twips(MP3ExpControl::kShownWidthTwips));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(c.grab().toImage(), "controls/testdata/mp3_exp_control.png", &why)) << why;
}

TEST_F(MP3ExpControlTest, TheChoiceStaysForTheNextShowing) {
  MP3ExpControl c(&host_);
  c.show();
  c.ComboQuality->setListIndex(0);
  c.Discard_Click();
  EXPECT_EQ(AudioPanels().Mp3ExportQuality, 1);
  EXPECT_EQ(c.width(), 0);
  c.hide();
  // Emptying the list proves that the second showing fills it again and takes the selection from
  // the stored setting.
  c.ComboQuality->CLEAR();
  c.resize(forms::Twips(MP3ExpControl::kShownWidthTwips), c.height());
  c.show();
  EXPECT_EQ(c.ComboQuality->ListIndex(), 0);
  EXPECT_EQ(c.ComboQuality->Text(), "Minimum - (mono) 16Kbs");
}

}  // namespace
}  // namespace tb
