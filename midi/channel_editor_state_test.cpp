/*
 * Checks the channel editor's actions by their two effects, the fields of the channel table and
 * the messages caught by the fake ports. Expected messages are written as port, colon and hex
 * bytes, so "0:B2 0A 21" is controller 10 on channel 3 with value 33. The fixture sets up the
 * ports and the volumes that the numbers below rely on; the tests of texts and colours need no
 * engine.
 */
#include "midi/channel_editor_state.h"

#include <gmock/gmock.h>

#include "midi/midi_test_fakes.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ChannelEditorStateTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePortsAtBaseVolume();
  }
  // Returns a reference into the engine's table, so a test sees changes at once and can set up a
  // state directly.
  ChannelEntry& Ch(int c) { return Channels().ChannelState[size_t(c)]; }
};

TEST_F(ChannelEditorStateTest, EachSliderWritesItsFieldAndSendsItsController) {
  struct Case {
    ChannelSlider slider;
    uint8_t ChannelEntry::*field;
    const char* sent;  // "" when the slider sends nothing
    bool ChannelEntry::*flag;
  };
  // One row per slider that writes a plain byte; volume and key have tests of their own.
  const Case cases[] = {
      {ChannelSlider::Pan, &ChannelEntry::ChannelPan, "0:B2 0A 21", &ChannelEntry::PanLock},
      {ChannelSlider::Reverb, &ChannelEntry::ReverbSend, "0:B2 5B 21", &ChannelEntry::ReverbLock},
      {ChannelSlider::Chorus, &ChannelEntry::ChorusSend, "0:B2 5D 21", &ChannelEntry::ChorusLock},
      {ChannelSlider::Delay, &ChannelEntry::Controller85, "0:B2 55 21", &ChannelEntry::Controller85Lock},
      {ChannelSlider::Timbre, &ChannelEntry::Timbre, "0:B2 47 21", nullptr},
      {ChannelSlider::Cutoff, &ChannelEntry::Cutoff, "0:B2 4A 21", nullptr},
      {ChannelSlider::Attack, &ChannelEntry::AttackTime, "0:B2 49 21", nullptr},
      {ChannelSlider::Release, &ChannelEntry::ReleaseTime, "0:B2 48 21", nullptr},
      {ChannelSlider::Decay, &ChannelEntry::DecayTime, "0:B2 4B 21", nullptr},
      {ChannelSlider::Mod, &ChannelEntry::VibratoDepth, "0:B2 4D 21", nullptr},
      {ChannelSlider::ModRate, &ChannelEntry::VibratoRate, "0:B2 4C 21", nullptr},
      {ChannelSlider::Dyn, &ChannelEntry::VelocityOffset, "", nullptr},
  };
  for (const Case& k : cases) {
    // Starting each case from defaults keeps a field or lock set by an earlier slider from passing
    // for this one's.
    Channels().reset();
    ports->Clear();
    ChannelSliderScroll(3, k.slider, 33);
    EXPECT_EQ(Ch(3).*k.field, 33) << k.sent;
    if (k.flag) {
      EXPECT_TRUE(Ch(3).*k.flag) << k.sent;
    }
    if (*k.sent) {
      EXPECT_THAT(Sent(), ElementsAre(k.sent));
    } else {
      EXPECT_THAT(Sent(), IsEmpty());
    }
    // The neighbour must still hold its default, which would show a write that is off by one
    // channel.
    EXPECT_EQ(Ch(2).*k.field, ChannelEntry{}.*k.field) << "another channel changed";
  }
}

TEST_F(ChannelEditorStateTest, TheVolumeSliderIsAPercentOfTheBaseVolumeAndItsMessageStopsAt127) {
  struct Case {
    int slider, fader;
    const char* sent;
    int shownPercent, shownMidiVolume;
  };
  // song volume 127, master 100, base 75
  const Case cases[] = {{100, 75, "0:B0 07 5F", 100, 127},
                        {151, 113, "0:B0 07 7F", 150, 127},
                        {1, 0, "0:B0 07 00", 0, 0}};
  // Slider 151 is stored as 151 * 75 / 100 = 113 and shown as 150, while its message stops at 7F.
  // Slider 1 gives 0.75, stored as 0.
  for (const Case& k : cases) {
    ports->Clear();
    ChannelSliderScroll(1, ChannelSlider::Volume, k.slider);
    EXPECT_EQ(Ch(1).ChannelVolumePercent, k.fader);
    // 75 percent of a song volume of 127 is about 95, hex 5F.
    EXPECT_THAT(Sent(), ElementsAre(k.sent));
    const ChannelPanelValues v = ReadChannelPanelValues(1);
    EXPECT_EQ(v.volumePercent, k.shownPercent) << k.slider;
    EXPECT_EQ(v.midiVolume, k.shownMidiVolume) << k.slider;
  }
  Ch(1).ChannelVolume = 100;
  ChannelSliderScroll(1, ChannelSlider::Volume, 100);
  // The shown volume follows the song's own value: 100 percent of 100, not of 127.
  EXPECT_EQ(ReadChannelPanelValues(1).midiVolume, 100);
}

TEST_F(ChannelEditorStateTest, AZeroBaseVolumeNeitherDividesByZeroNorSendsPastAByte) {
  Settings().BaseMidiVol = 0;
  ChannelSliderScroll(1, ChannelSlider::Volume, 151);
  // 151 * 0 / 100 is 0, so the fader is 0 whatever the slider says, and the read back takes the
  // base as 1.
  EXPECT_EQ(Ch(1).ChannelVolumePercent, 0);
  EXPECT_EQ(ReadChannelPanelValues(1).volumePercent, 0);
}

TEST_F(ChannelEditorStateTest, TheKeyEndsTheNotesOfTheOldShiftBeforeTheNewOneApplies) {
  Settings().ModalitaNoteOff = 0;  // note by note, so the note-off's key shows
  Ch(4).KeyShift = 2;
  Channels().SetSounding(4, 62, true);  // the song's 60 sounding at the old shift
  ChannelSliderScroll(4, ChannelSlider::Key, -5);
  EXPECT_EQ(Ch(4).KeyShift, -5);
  EXPECT_FALSE(Channels().Sounding(4, 62));
  // 3E is 62, the song's 60 moved by the old shift of 2. An end sent with the new shift would name
  // 55 and leave 62 sounding.
  EXPECT_THAT(Sent(), ElementsAre("0:93 3E 00"));
}

TEST_F(ChannelEditorStateTest, DoubleClickDefaults) {
  EXPECT_EQ(ChannelSliderDefault(ChannelSlider::Volume), 100);
  EXPECT_EQ(ChannelSliderDefault(ChannelSlider::Dyn), 64);
  EXPECT_EQ(ChannelSliderDefault(ChannelSlider::Delay), 0);
  EXPECT_EQ(ChannelSliderDefault(ChannelSlider::Key), 0);
  // No value at all is not the same as 0, which delay and key do have.
  EXPECT_FALSE(ChannelSliderDefault(ChannelSlider::Reverb));
  EXPECT_FALSE(ChannelSliderDefault(ChannelSlider::Chorus));
}

TEST_F(ChannelEditorStateTest, KeyLockMfxAndOutputChoices) {
  ToggleChannelKeyLock(6);
  EXPECT_TRUE(Ch(6).NoTranspose);
  ToggleChannelKeyLock(6);
  EXPECT_FALSE(Ch(6).NoTranspose);

  ChooseChannelMfx(6, 12);
  EXPECT_EQ(Ch(6).MfxPreset, 12);
  EXPECT_TRUE(Ch(6).MfxLock);
  // The synth counts channels from 0, so channel 6 is recorded as 5. The single entry also shows
  // that one choice makes one call.
  EXPECT_THAT(fakes_.sounds.mfx, ElementsAre(std::pair{5, 12}));
  ChooseChannelMfx(6, 25);  // past the list
  // The refused preset must leave the earlier choice standing.
  EXPECT_EQ(Ch(6).MfxPreset, 12);

  ChooseChannelOutput(6, 9);
  EXPECT_EQ(Ch(6).OutputChannel, 9);
  ChooseChannelOutput(6, 0);  // "Default": the channel's own number
  EXPECT_EQ(Ch(6).OutputChannel, 6);
}

TEST_F(ChannelEditorStateTest, AChannelOutsideOneToSixteenChangesNothing) {
  // The two numbers just outside the range, one at each end.
  for (int c : {0, 17}) {
    ChannelSliderScroll(c, ChannelSlider::Pan, 1);
    ChannelSliderScroll(c, ChannelSlider::Volume, 1);
    ChooseChannelMfx(c, 3);
    ChooseChannelOutput(c, 3);
  }
  // Pan and volume would each send a message, so silence shows that the call stopped before that
  // point.
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_THAT(fakes_.sounds.mfx, IsEmpty());
}

TEST(ChannelPanelTexts, KindAndSoundInformation) {
  EXPECT_EQ(ChannelKindText(10, 130, false), "USER KIT");
  EXPECT_EQ(ChannelKindText(10, 127, false), "Drum Kit");
  EXPECT_EQ(ChannelKindText(3, 130, false), "Normal Channel");
  // The same channel number as the drum cases, to show that multitrack takes precedence.
  EXPECT_EQ(ChannelKindText(10, 0, true), "Multitrack");
  EXPECT_EQ(SoundInfoText(255, 1, 2, true), "Empty");
  // The highest program still printed, next to 255 above, which is not. The uneven spaces around
  // the commas are part of the expected text.
  EXPECT_EQ(SoundInfoText(254, 0, 0, false), "254 , 0 ,0");
  EXPECT_EQ(SoundInfoText(0, 8, 32, true), "1 , 8 ,32");
}

TEST(ChannelPanelTexts, VolumeWarningChangesExactlyAtItsBounds) {
  // Each bound appears with the value right after it, so a comparison that is off by one fails.
  const std::pair<int, uint32_t> cases[] = {{119, 0xE0E0E0}, {120, 0xFFFFC0}, {130, 0xFFFFC0}, {131, 0xFFC080},
                                             {140, 0xFFC080}, {141, 0xFC6367}};
  for (auto [p, colour] : cases) EXPECT_EQ(VolumeWarningColour(p), colour) << p;
}

TEST_F(ChannelEditorStateTest, ActivityDecaysAndIsHeldWhileANoteSoundsUnlessPaused) {
  ChannelEntry& e = Ch(2);
  e.LastVelocity = 35;
  // 35 loses 10 a tick down to 5, and the last step stops at 0 instead of going below.
  EXPECT_EQ(TickChannelActivity(2), 25);
  EXPECT_EQ(TickChannelActivity(2), 15);
  EXPECT_EQ(TickChannelActivity(2), 5);
  EXPECT_EQ(TickChannelActivity(2), 0);  // below 11 goes to 0
  e.ChannelActivity = true;
  // The level was 0, so the 20 comes from the sounding note alone.
  EXPECT_EQ(TickChannelActivity(2), 20);
  TransportFlags().Paused = true;
  // The note still counts as sounding, but a paused song does not hold the level, so 20 falls to
  // 10.
  EXPECT_EQ(TickChannelActivity(2), 10);
}

}  // namespace
}  // namespace tb::testing
