/*
 * Runs the real keyboard window with its timer live, against the shared settings and channel state
 * that SetUp resets. Notes are switched on in the engine's table, then the test either waits for a
 * timer tick or calls the tick itself, and reads back the key states.
 */
#include "midi/view/form_keyboard.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {
namespace {

class FormKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDefaultSettings();
    Channels().reset();
    window_ = new FormKeyboard;
    window_->show();
  }
  void TearDown() override {
    // The window deletes itself when closed; the QPointer is then null and this delete does
    // nothing.
    delete window_.data();
    // The flag is global and would otherwise freeze the keys in later tests if one stopped while
    // paused.
    TransportFlags().Paused = false;
  }
  static void Sound(int channel, int note, bool on) {
    std::lock_guard lock(EngineMutex());
    Channels().SetSounding(channel, note, on);
  }
  bool Lit(int note) { return window_->KeyStates()[size_t(note)] == 127; }

  QPointer<FormKeyboard> window_;
};

TEST_F(FormKeyboardTest, TheChosenChannelsLightTheirSoundingKeys) {
  EXPECT_EQ(window_->windowTitle(), "Tamboro Piano");
  EXPECT_EQ(window_->BtrCheck[9]->Value(), 0) << "the drum channel starts off";
  EXPECT_EQ(window_->BtrCheck[0]->Value(), 1);
  Sound(1, 60, true);
  Sound(1, 64, true);
  Sound(2, 64, true);
  Sound(3, 67, true);
  Sound(10, 36, true);
  // The timer can fire only inside this wait, after all five notes are set, so the first tick sees
  // them together. Key 67 is the highest of them and is set last, so once it is lit the others are
  // settled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Keyboard()->Lit(67); }, 5000));
  EXPECT_TRUE(Lit(60));
  EXPECT_TRUE(Lit(64)) << "a note on two channels lights its key once";
  EXPECT_EQ(window_->KeyStates()[64], 127);
  EXPECT_FALSE(Lit(36)) << "drums light nothing while channel 10 is off";
  std::string why;
  EXPECT_TRUE(MatchesReference(window_->grab().toImage(), "midi/view/testdata/keyboard_lit.png", &why)) << why;

  TransportFlags().Paused = true;
  Sound(1, 60, false);
  window_->TimerPiano_Timer();
  EXPECT_TRUE(Lit(60)) << "paused: the keys keep their state";
  TransportFlags().Paused = false;
  window_->TimerPiano_Timer();
  EXPECT_FALSE(Lit(60));
}

TEST_F(FormKeyboardTest, RightClickSolosAndOnTheOnlyOneSwitchesAllOn) {
  window_->BtrCheck_MouseDown(4, 2);
  for (int j = 0; j < 16; ++j) {
    EXPECT_EQ(window_->BtrCheck[size_t(j)]->Value(), j == 4 ? 1 : 0);
    EXPECT_EQ(Settings().keypno[size_t(j)], j == 4);
  }
  window_->BtrCheck_MouseDown(4, 2);
  for (int j = 0; j < 16; ++j) EXPECT_TRUE(Settings().keypno[size_t(j)]) << "all, the drums included";
  // Button index 2 is channel 3, which is why the note sounded on channel 3 below must light
  // nothing.
  window_->BtrCheck[2]->PerformClick();  // left: the channel follows its button
  EXPECT_FALSE(Settings().keypno[2]);
  window_->TimerPiano_Timer();
  Sound(3, 50, true);
  window_->TimerPiano_Timer();
  EXPECT_FALSE(Lit(50));
}

TEST_F(FormKeyboardTest, ClosingStopsTheTimerAndFreesTheKeyboard) {
  EXPECT_TRUE(window_->TimerRunning());
  window_->hide();
  EXPECT_FALSE(window_->TimerRunning());
  window_->show();
  QPointer<PianoKeyboard> keyboard = window_->Keyboard();
  window_->close();
  // Deletion on close is deferred, so the event loop has to run before the pointers become null.
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard.isNull() && window_.isNull(); }, 5000));
}

}  // namespace
}  // namespace tb::testing
