/*
 * Checks the organ arithmetic on its own, then the controls with recorded MIDI output. The first
 * tests need no engine; the fixture's tests start from the organ layout, move a control and
 * compare the COMBI, the channel state and the messages sent.
 */
#include "sound/piano/organ.h"

#include <gmock/gmock.h>

#include "midi/midi_test_fakes.h"

namespace tb::testing {
namespace {

TEST(Organ, ReverbSpreadOverTheDrawbars) {
  struct Case { int reverb, spread; std::array<int, 10> want; };
  for (const Case& k : {Case{100, 0, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
                        Case{100, 15, {0, 25, 50, 75, 100, 125, 127, 127, 127, 100}},
                        Case{64, 10, {10, 24, 37, 51, 64, 77, 91, 104, 118, 64}},
                        Case{127, -15, {127, 127, 127, 127, 127, 95, 64, 32, 0, 127}}}) {
    std::array<int, 10> got{};
    for (int p = 0; p < 10; ++p) got[p] = OrganPartReverb(p, k.reverb, k.spread);
    EXPECT_EQ(got, k.want) << k.reverb << " " << k.spread;
  }
}

TEST(Organ, PercussionTypesAndDrawbarPositions) {
  Combi c;
  ResetCombiLayout(c, 2);
  for (int t = 0; t < 4; ++t) {
    SetPercussionType(c, t);
    EXPECT_EQ(PercussionType(c), t);
  }
  EXPECT_EQ(c.BankMsb[9], 3);
  EXPECT_EQ(c.Transpose[9], 52);
  // MSB 3 with 60 is none of the four pairs, so no type is reported rather than the nearest one.
  c.Transpose[9] = 60;
  EXPECT_EQ(PercussionType(c), std::nullopt);
  // The division drops the remainder: 33 / 5 is 6, although position 6 itself gives volume 30.
  EXPECT_EQ(DrawbarPosition(33), 6);
  EXPECT_EQ(FillOrganRegistrations().size(), 43u);
  EXPECT_EQ(FillOrganRegistrations()[14].Name, "French Horn");
}

class OrganControlsTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    ResetCombi(2);
    Song().MasterMidiVolume = 100;
  }
};

TEST_F(OrganControlsTest, ARegistrationSetsTheNineDrawbarsAndLeavesThePercussion) {
  CurrentCombi().Volume[9] = 64;
  ApplyOrganRegistration(15);  // "French Horn"
  std::array<int, 10> volumes{};
  for (int p = 0; p < 10; ++p) volumes[p] = CurrentCombi().Volume[p];
  EXPECT_EQ(volumes, (std::array<int, 10>{0, 0, 35, 30, 25, 20, 15, 10, 5, 64}));
  EXPECT_EQ(Channels().ChannelState[3].ChannelVolume, 35);
  // CC 7 on the nine drawbar channels, scaled by CombiVolume 100.
  EXPECT_THAT(Sent(), ::testing::Contains("0:B2 07 23"));
  // Drawbars at position 0 are sent as well, or a drawbar pushed in would go on sounding at its
  // old volume.
  EXPECT_EQ(Sent().size(), 9u);
  SetDrawbarSlider(9, 36);
  EXPECT_EQ(CurrentCombi().Volume[9], 64);
}

TEST_F(OrganControlsTest, AttackGoesToTheDrawbarsOnlyAndReverbIsHeldInRange) {
  SetOrganAttack(64);
  const auto sent = Sent();
  EXPECT_EQ(sent.size(), 9u);
  // Status BA is channel 11, 49 is controller 73 and 40 the value 64, all in hexadecimal.
  EXPECT_THAT(sent, ::testing::Not(::testing::Contains("0:BA 49 40")));  // the percussion's channel 11
  Clear();
  SetOrganReverb(100, 15);
  EXPECT_EQ(CurrentCombi().Reverb[0], 0);
  EXPECT_EQ(CurrentCombi().Reverb[8], 127);
  EXPECT_EQ(CurrentCombi().Reverb[9], 100);
  // The channel state is indexed by channel, not by part: part 9 is found under 11.
  EXPECT_EQ(Channels().ChannelState[11].ReverbSend, 100);
}

}  // namespace
}  // namespace tb::testing
