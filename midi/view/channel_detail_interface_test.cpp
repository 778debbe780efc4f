#include "midi/view/channel_detail_interface.h"

#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QTest>

#include "audio/synth_engine.h"
#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

constexpr int kLimitMs = 60000;  // a bound a healthy run never meets

class ChannelDetailTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePortsAtBaseVolume();
    panel_.StripName = [](int c) { return QStringLiteral("Sound %1").arg(c); };
    panel_.StripDevice = [](int) { return QStringLiteral("Null out 1"); };
  }
  void ShowChannel(int c) {
    panel_.SelectedChannel = uint8_t(c);
    panel_.show();
    panel_.UserControl_Show();
  }
  ChannelEntry& Ch(int c) { return Channels().ChannelState[size_t(c)]; }
  CustomSlider* Slider(ChannelSlider s) { return panel_.Sliders[size_t(s)]; }
  ChannelDetailInterface panel_;
};

TEST_F(ChannelDetailTest, TheVolumeSliderSendsItsMessageAndTheRefreshBringsTheThumbToTheFader) {
  ShowChannel(1);
  ASSERT_TRUE(panel_.CheckTimer->isActive());
  Clear();
  emit Slider(ChannelSlider::Volume)->Scroll(151);
  EXPECT_EQ(Ch(1).ChannelVolumePercent, 113);
  EXPECT_THAT(Sent(), ElementsAre("0:B0 07 7F"));
  Slider(ChannelSlider::Volume)->setPos(151);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Slider(ChannelSlider::Volume)->Pos() == 150; }, kLimitMs));
  EXPECT_EQ(panel_.LabelVOLUME->text(), "150%");
  EXPECT_EQ(panel_.LabelMidiVol->text(), "127");
  EXPECT_EQ(panel_.LabelVOLUME->palette().color(QPalette::WindowText), QColor(252, 99, 103));
}

TEST_F(ChannelDetailTest, TheRefreshMirrorsWhatTheSongChangedAndSendsNothing) {
  ShowChannel(2);
  Clear();
  {
    std::lock_guard lock(EngineMutex());
    Ch(2).ChannelPan = 127, Ch(2).ReverbSend = 40, Ch(2).KeyShift = -3, Ch(2).NoTranspose = true, Ch(2).MfxPreset = 7;
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Slider(ChannelSlider::Pan)->Pos() == 127; }, kLimitMs));
  EXPECT_EQ(panel_.LabelPAN->text(), "63");
  EXPECT_EQ(panel_.LabelREVERB->text(), "40");
  EXPECT_EQ(Slider(ChannelSlider::Key)->Pos(), -3);
  EXPECT_TRUE(panel_.CheckNoTranspose->isChecked());
  EXPECT_EQ(panel_.ComboMfx->currentIndex(), 7);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(Ch(2).MfxLock) << "setting the list from the channel is no choice";
}

TEST_F(ChannelDetailTest, DoubleClicksSetTheDefaultsButReverbAndChorusHaveNone) {
  ShowChannel(3);
  Ch(3).VelocityOffset = 10, Ch(3).ReverbSend = 50, Ch(3).Controller85 = 90;
  Clear();
  emit Slider(ChannelSlider::Dyn)->DblClick();
  emit Slider(ChannelSlider::Reverb)->DblClick();
  emit Slider(ChannelSlider::Delay)->DblClick();
  EXPECT_EQ(Ch(3).VelocityOffset, 64);
  EXPECT_EQ(Ch(3).ReverbSend, 50);
  EXPECT_EQ(Ch(3).Controller85, 0);
  EXPECT_THAT(Sent(), ElementsAre("0:B2 55 00"));
}

TEST_F(ChannelDetailTest, KindAndSoundLabels) {
  Settings().PCfrom1 = true;
  Ch(10).ChannelProgram = 130;
  ShowChannel(10);
  EXPECT_EQ(panel_.LabelTipo->text(), "USER KIT");
  EXPECT_EQ(panel_.lblPc->text(), "131 , 0 ,32");
  EXPECT_EQ(panel_.LabelInstrName->text(), "Sound 10");
  panel_.StripName = [](int) { return QStringLiteral("other"); };
  Ch(10).ChannelProgram = 255;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.lblPc->text(), "Empty");
  EXPECT_EQ(panel_.LabelInstrName->text(), "Sound 10") << "an empty channel keeps the last name";
  Ch(4).ChannelProgram = 0;
  panel_.SelectedChannel = 4;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.LabelTipo->text(), "Normal Channel");
  EXPECT_EQ(panel_.LabelTrack[0]->text(), "4");
}

TEST_F(ChannelDetailTest, ClosingStopsTheRefreshAndTheHiddenMixerClosesThePanel) {
  QWidget mixer;
  mixer.show();
  panel_.MixerFrame = &mixer;
  std::vector<int> shown;
  QObject::connect(&panel_, &ChannelDetailInterface::ChannelShown, &panel_, [&](int c) { shown.push_back(c); });
  ShowChannel(5);
  EXPECT_EQ(Ui().ChannelDetailWidth, panel_.width());
  panel_.CmdClose_Click();
  EXPECT_FALSE(panel_.CheckTimer->isActive());
  EXPECT_EQ(Ui().ChannelDetailWidth, 0);
  EXPECT_EQ(shown.back(), 0);
  ShowChannel(5);
  mixer.hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel_.isHidden(); }, kLimitMs));
  EXPECT_FALSE(panel_.CheckTimer->isActive());
}

TEST_F(ChannelDetailTest, SoloBelongsToThePanelNotToTheChannel) {
  std::vector<bool> solos;
  QObject::connect(&panel_, &ChannelDetailInterface::SoloClicked, &panel_, [&](bool on) { solos.push_back(on); });
  ShowChannel(2);
  panel_.CmdSolo_Click();
  panel_.SelectedChannel = 7;
  panel_.UserControl_Show();
  panel_.CmdSolo_Click();  // another channel shown: everything unmuted
  EXPECT_THAT(solos, ElementsAre(true, false));
}

TEST_F(ChannelDetailTest, TheMfxChoiceIsLockedAndNoneWhileTheSynthOffersNone) {
  ShowChannel(6);
  SynthEngine().MfxAvailable = true;
  panel_.ComboMfx_Click(9);
  EXPECT_EQ(Ch(6).MfxPreset, 9);
  EXPECT_TRUE(Ch(6).MfxLock);
  SynthEngine().MfxAvailable = false;
  panel_.ComboMfx_Click(4);
  EXPECT_EQ(Ch(6).MfxPreset, 0);
  EXPECT_THAT(sounds.mfx, ElementsAre(std::pair{5, 9}, std::pair{5, 0}));
}

TEST_F(ChannelDetailTest, TheChannelAndOutputMenusDefaults) {
  std::vector<std::pair<int, int>> asked;
  QObject::connect(&panel_, &ChannelDetailInterface::ChannelMenuRequested, &panel_,
                   [&](int label, int entry) { asked.push_back({label, entry}); });
  Ch(8).OutputChannel = 3;
  ShowChannel(8);
  panel_.LabelTrack_Click(0);
  panel_.LabelTrack_Click(1);
  EXPECT_THAT(asked, ElementsAre(std::pair{0, 8}, std::pair{1, 3}));
  panel_.ChannelChosen(0, 0);  // "Default" keeps the shown channel
  EXPECT_EQ(panel_.SelectedChannel, 8);
  panel_.ChannelChosen(1, 0);  // "Default" routes the channel to its own number
  EXPECT_EQ(Ch(8).OutputChannel, 8);
  panel_.ChannelChosen(0, 12);
  EXPECT_EQ(panel_.LabelTrack[0]->text(), "12");
}

TEST_F(ChannelDetailTest, AKeyReleaseEndsTheLastTestNote) {
  ShowChannel(1);
  Clear();
  QTest::keyRelease(&panel_, Qt::Key_A);
  EXPECT_THAT(Sent(), ElementsAre("0:90 00 00"));
}

TEST_F(ChannelDetailTest, PaintedForAMidiChannelAndTheDrumChannel) {
  Ch(3).ChannelProgram = 24, Ch(3).BankMsb = 8, Ch(3).ChannelPan = 40, Ch(3).ReverbSend = 60;
  ShowChannel(3);
  std::string why;
  EXPECT_TRUE(MatchesReference(panel_.grab().toImage(), "midi/view/testdata/channel_detail_midi.png", &why)) << why;
  Ch(10).ChannelProgram = 0;
  Ch(10).ChannelVolumePercent = 105;  // 140 %: the warning colour
  panel_.SelectedChannel = 10;
  panel_.UserControl_Show();
  EXPECT_TRUE(MatchesReference(panel_.grab().toImage(), "midi/view/testdata/channel_detail_drums.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
