/*
 * Checks the audio settings window against a control that records the calls made to it and an
 * audio side that counts transposes. A test prepares Settings() first where the values matter,
 * because the window reads them when it is built, then calls handlers and looks at the settings,
 * the widgets and the recorded calls. Device lists are passed in, so the devices of the machine do
 * not matter.
 */
#include "audio/view/tamboro_audio_w.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <map>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_test_fakes.h"
#include "platform/os/special_folders.h"
#include "core/named_paths.h"
#include "settings/test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_settings.h"
#include "testing/registrations.h"

namespace tb {
namespace {

// Volumes come from the map, not from earlier SetVolume calls; a player missing from it is at 0.
class VolumeControl : public testing::RecordingControl {
 public:
  float VolumeOf(int16_t player, int32_t) override { return volume[player]; }
  std::map<int, float> volume;
};

class TransposeCounter : public testing::FakeAudioSide {
 public:
  void ApplyAudioTranspose() override { ++transposes; }
  int transposes = 0;
};

class TamboroAudioWTest : public testing::SettingsTest {
 protected:
  void SetUp() override {
    // Settings() is shared state, so each test starts by putting known values there.
    testing::UseDefaultSettings();
    SetViz3od(&control_);
    registrations.Add(AudioPlayerSideSlot, &side_);
  }
  void TearDown() override {
    // control_ dies with the fixture, so the global pointer to it must be cleared.
    SetViz3od(nullptr);
  }
  VolumeControl control_;
  TransposeCounter side_;
  tb::testing::Registrations registrations;
};

TEST_F(TamboroAudioWTest, ShowsTheSettings) {
  ProgramSettings& o = Settings();
  o.AudioMVOL = 80;
  o.AudioMVOL2 = 60;
  o.AUDIOTUNE = -12;
  o.AudioComp = true;
  o.AudioENH = false;
  o.AudioCGain = 4;
  o.AudioCThold = -30;
  // Shown as 15 on the slider, which counts fifths of the ratio.
  o.CompressorRatio = 3;
  o.AudioEGN = 4;
  o.AudioEFQ = 93;
  o.AudioEAMPL = 12;
  TamboroAudioW w(nullptr, {{"PulseAudio: Built-in Audio", "ALSA: hw:0,0"}, {"PulseAudio: Monitor", "JACK: system"}});
  EXPECT_EQ(w.windowTitle(), "Tamboro Audio Settings");
  ASSERT_EQ(w.ListOutputs->count(), 2);
  EXPECT_EQ(w.ListOutputs->item(1)->text(), "ALSA: hw:0,0");
  EXPECT_EQ(w.ListInputs->item(1)->text(), "JACK: system");
  EXPECT_TRUE(Ui().SideWindowOpenFlag);
  EXPECT_EQ(w.SliderCHGain->Pos(), 80);
  EXPECT_EQ(w.SliderCHGain2nd->Pos(), 60);
  EXPECT_EQ(w.ComboTuning->ListCount(), 201);
  EXPECT_EQ(w.ComboTuning->Text(), "-12");
  EXPECT_FALSE(w.ComboTuning->CanFocus());
  EXPECT_TRUE(w.CheckAudioComp->isChecked());
  EXPECT_FALSE(w.CheckAudioComp->isEnabled());
  EXPECT_FALSE(w.CheckEnhancer->isChecked());
  EXPECT_EQ(w.TSECSl[2]->Pos(), 15);
  EXPECT_EQ(w.LabelTSEC[1]->text(), "-30");
  EXPECT_EQ(w.LabelEnh[1]->text(), "8043");
  EXPECT_EQ(w.Label6[1]->text(), "Engine version TamboroAudio 1.0");
  EXPECT_EQ(side_.transposes, 0) << "filling the list is no choice";
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "audio/view/testdata/tamboro_audio_w.png", &why)) << why;
  // The flag is checked while w still exists, so it is the closing that clears it, not the
  // destructor.
  w.CMDAnnulla_Click();
  EXPECT_FALSE(Ui().SideWindowOpenFlag);
}

TEST_F(TamboroAudioWTest, MasterGainKeepsEachPlayersLevel) {
  Settings().AudioMVOL = 100;
  // Under a master of 100 these volumes are also the players' levels; half the master must then
  // halve each one: 40, 50 and 0.
  control_.volume = {{0, 80}, {1, 100}, {2, 0}};
  TamboroAudioW w(nullptr, {});
  w.SliderCHGain_Scroll(50);
  EXPECT_EQ(Settings().AudioMVOL, 50);
  EXPECT_TRUE(control_.log.Has("SetVolume(0,40,0)"));
  EXPECT_TRUE(control_.log.Has("SetVolume(1,50,0)"));
  EXPECT_TRUE(control_.log.Has("SetVolume(2,0,0)"));

  CurrentSongSettings().SecondTrackVolume = 81;  // a volume of 80, kept plus one
  w.SliderCHGain2nd_Scroll(50);
  EXPECT_EQ(Settings().AudioMVOL2, 50);
  EXPECT_TRUE(control_.log.Has("SetVolume(17,40,0)"));
}

TEST_F(TamboroAudioWTest, TuningPresets) {
  TamboroAudioW w(nullptr, {});
  // Picks entry 68. The count of one shows that a preset applies the tuning a single time.
  w.ButtonTunePreset_Click(1);
  EXPECT_EQ(Settings().AUDIOTUNE, -32);
  EXPECT_EQ(side_.transposes, 1);
  w.ButtonTunePreset_Click(0);
  EXPECT_EQ(Settings().AUDIOTUNE, 0);
  EXPECT_EQ(side_.transposes, 2);
}

TEST_F(TamboroAudioWTest, EffectSlidersSendOnlyWhileTheEffectIsOn) {
  Settings().AudioComp = false;
  Settings().AudioENH = false;
  TamboroAudioW w(nullptr, {});
  // Drops whatever was recorded while the window was built, so the empty log below speaks for the
  // sliders alone.
  control_.log.calls.clear();
  w.TSECSl_Scroll(0, 7);
  w.TSEENSl_Scroll(1, 50);
  EXPECT_EQ(Settings().AudioCGain, 7);
  EXPECT_EQ(w.LabelTSEC[0]->text(), "7");
  EXPECT_EQ(Settings().AudioEFQ, 50);
  EXPECT_EQ(w.LabelEnh[1]->text(), "1250");
  EXPECT_TRUE(control_.log.calls.empty());

  Settings().AudioComp = true;
  Settings().AudioENH = true;
  // Puts 20 back, a ratio of 20 / 5 = 4. One call for each player shows that moving the slider
  // does not raise Scroll on top of the handler's own run.
  w.TSECSl_DblClick(2);
  EXPECT_EQ(Settings().CompressorRatio, 4) << "the double click's ratio, not a fresh file's";
  EXPECT_EQ(w.TSECSl[2]->Pos(), 20);
  EXPECT_EQ(control_.log.CountPrefix("SetEffectParams(0,"), 1);
  EXPECT_EQ(control_.log.CountPrefix("SetEffectParams(1,"), 1);
  w.TSEENSl_DblClick(1);
  EXPECT_EQ(Settings().AudioEFQ, 93);
  EXPECT_EQ(w.LabelEnh[1]->text(), "8043");
  // Two from the compressor and two from the enhancer.
  EXPECT_EQ(control_.log.CountPrefix("SetEffectParams("), 4);
}

TEST_F(TamboroAudioWTest, OkWritesTheOptionsCancelDoesNot) {
  const std::string file = Paths().OptionsFilePath;
  ASSERT_FALSE(file.empty());
  std::filesystem::remove(file);
  {
    // The inner scope destroys this window before the next is built, and the gain of 33 outlives
    // it.
    TamboroAudioW w(nullptr, {});
    w.SliderCHGain2nd_Scroll(33);
    w.CMDAnnulla_Click();
  }
  EXPECT_EQ(Settings().AudioMVOL2, 33) << "the change stays in force";
  EXPECT_FALSE(std::filesystem::exists(file));
  TamboroAudioW w(nullptr, {});
  w.cmdOK_Click();
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tb
