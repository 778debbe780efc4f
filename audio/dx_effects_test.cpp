/*
 * Checks the effect routines by the records they fill and by the calls a recording control logs. A
 * logged call names the player, then the effect: 1 compressor, 2 distortion, 3 echo, 7 equaliser,
 * 8 reverb. The log keeps growing within a test, so it is cleared before each new sequence is
 * compared.
 */
#include "audio/dx_effects.h"

#include "audio/audio_test_fixture.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using testing::AudioEngineTest;

TEST(DxEffects, EnhancerCentreFromTheFrequencyStep) {
  struct Case { float f, hz; };
  // Step 53 gives 5.3 x 5.3 x 53 = 1488.77, which is cut to 1488 and not rounded up.
  for (auto c : {Case{20, 80}, Case{24, 138}, Case{30, 270}, Case{53, 1488}, Case{60, 2160}, Case{86, 6360},
                 Case{93, 8043}, Case{110, 13310}})
    EXPECT_EQ(EnhancerCenter(c.f), c.hz) << c.f;
}

TEST_F(AudioEngineTest, RecordsAreFilledForTheControl) {
  SetDxDistortion(4, true, 2400, 0, false);
  // -25 - (0 - 15) = -10.
  EXPECT_EQ(DxRecords().distortion.gain, -10);  // edge 0
  EXPECT_EQ(DxRecords().distortion.postEqBandwidth, 1400);
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"SwitchEffect(4,2,-1)", "SetEffectParams(4,2)"}));
  ctl.log.calls.clear();
  Settings().AudioCGain = 6;
  SetDxCompressor(0, false, true);  // skip: the parameters only
  EXPECT_EQ(ctl.log.calls, std::vector<std::string>{"SetEffectParams(0,1)"});
  // A reference to the shared record, not a copy: the synth compressor call further down changes
  // what it shows.
  const auto& c = DxRecords().compressor;
  EXPECT_EQ(c.gain, 6);
  EXPECT_EQ(c.attack, 3);
  EXPECT_EQ(c.release, 1500);
  EXPECT_EQ(c.threshold, -30);
  SetDxSynthCompressor(13, true, false);
  // The synth settings have replaced the 6 set above, as both compressors fill one record.
  EXPECT_EQ(DxRecords().compressor.gain, 4);
  SetDxEcho(2, true, 40, 30, 100, 200, false);
  EXPECT_EQ(DxRecords().echo.panDelay, 1);
  SetDxFlanger(2, true, 50, 2, 80, -20, false);
  EXPECT_EQ(DxRecords().flanger.frequency, 0.25f);
  EXPECT_EQ(DxRecords().flanger.waveform, 0);
  EXPECT_EQ(DxRecords().flanger.depth, 80);
  SetDxEnhancer(1, true, 53, 4, 12, false);
  EXPECT_EQ(DxRecords().paramEq.center, 1488);
}

TEST_F(AudioEngineTest, ReverbPresets) {
  ApplyDxReverbPreset(0, 3, 40, false);
  EXPECT_EQ(DxRecords().reverb.reverbTime, 1700);
  // Preset 3 takes its time from the third table row, while the mix comes from the amount alone.
  EXPECT_FLOAT_EQ(DxRecords().reverb.reverbMix, 40 / 4.0f - 25.1f);
  // The order matters as well: the chosen reverb goes out first, then the equaliser is switched
  // off.
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"SwitchEffect(0,8,-1)", "SetEffectParams(0,8)", "SwitchEffect(0,7,0)", "SetEffectParams(0,7)"}));
  // Preset 0 only switches the equaliser off; amount 0 still sets the parameters.
  ctl.log.calls.clear();
  ApplyDxReverbPreset(0, 0, 40, false);
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"SwitchEffect(0,7,0)", "SetEffectParams(0,7)"}));
  ctl.log.calls.clear();
  ApplyDxReverbPreset(0, 11, 67, false);
  // 30 is the fixed mix sent along with switching off, not a value taken from amount 67.
  EXPECT_FLOAT_EQ(DxRecords().reverb.reverbMix, 30);  // then the reverb off
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"SwitchEffect(0,7,-1)", "SetEffectParams(0,7)", "SwitchEffect(0,8,0)", "SetEffectParams(0,8)"}));
  ctl.log.calls.clear();
  ApplyDxReverbPreset(0, 2, 0, false);
  // Amount 0 sends the switch as off, although preset 2 is a valid reverb.
  EXPECT_EQ(ctl.log.calls[0], "SwitchEffect(0,8,0)");
  // With the enhancer switch on, a preset never switches the equaliser off.
  Settings().AudioENH = true;
  ctl.log.calls.clear();
  ApplyDxReverbPreset(0, 5, 20, true);
  // skip drops the reverb's switch and AudioENH drops both equaliser calls, which leaves a single
  // call.
  EXPECT_EQ(ctl.log.calls, std::vector<std::string>{"SetEffectParams(0,8)"});
}

TEST_F(AudioEngineTest, EchoPresets) {
  ApplyDxEchoPreset(1, 8, 60, false);
  // The wet share is half the amount, 60 / 2.
  EXPECT_EQ(DxRecords().echo.wetDryMix, 30);
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"SwitchEffect(1,3,-1)", "SetEffectParams(1,3)", "SwitchEffect(1,7,0)", "SetEffectParams(1,7)",
                                                     "SwitchEffect(1,2,0)", "SetEffectParams(1,2)"}));
  ctl.log.calls.clear();
  ApplyDxEchoPreset(1, 16, 67, false);  // equaliser cut, then echo and distortion off
  EXPECT_EQ(ctl.log.calls, (std::vector<std::string>{"SwitchEffect(1,7,-1)", "SetEffectParams(1,7)", "SwitchEffect(1,3,0)", "SetEffectParams(1,3)",
                                                     "SwitchEffect(1,2,0)", "SetEffectParams(1,2)"}));
  ctl.log.calls.clear();
  ApplyDxEchoPreset(1, 19, 67, false);
  // The distortion is the chosen effect here, so its switch comes before the equaliser and the
  // echo are turned off.
  EXPECT_EQ(ctl.log.calls[0], "SwitchEffect(1,2,-1)");
  EXPECT_FLOAT_EQ(DxRecords().echo.wetDryMix, 30);  // the echo switched off last
  ctl.log.calls.clear();
  ApplyDxEchoPreset(1, 21, 67, false);
  // 21 is past the last preset, and unlike the reverb routine this one then switches nothing off.
  EXPECT_TRUE(ctl.log.calls.empty());
}

}  // namespace
}  // namespace tb
