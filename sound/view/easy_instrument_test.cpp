/*
 * Drives the instrument chooser with a fake sound menu and checks the MIDI messages, channel state
 * and visibility that follow. The fake runs a chosen handler while the menu is notionally open, so
 * Family_Click sees the same order as with a real menu: choice first, then lock, focus and hide.
 * Open sets the channel and captions before showing the chooser, and each test varies the shared
 * state around it, such as the piano flag, the remapping window or the extra pack.
 */
#include "sound/view/easy_instrument.h"

#include <gtest/gtest.h>

#include <QTest>

#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "cmake/reference_image.h"
#include "midi/midi_test_fakes.h"
#include "sound/sound_tables.h"

namespace tb::testing {
namespace {

class RecordingMenu : public SoundMenuView {
 public:
  void ShowFamilyMenu(const FamilyMenu& menu, QWidget* owner, const QPoint& at) override {
    shown.push_back(menu);
    owners.push_back(owner);
    points.push_back(at);
    // Runs before the call returns, as the chooser expects of a menu; left empty, it plays a menu
    // closed without a choice.
    if (choose) choose();
  }
  std::vector<FamilyMenu> shown;
  std::vector<QWidget*> owners;
  std::vector<QPoint> points;
  std::function<void()> choose;
};

class EasyInstrumentTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    host.resize(800, 400);
    // The host must be shown, since isVisible on the chooser is false while its parent is hidden.
    host.show();
  }
  void TearDown() override {
    // The flag is global, so it is reset for the tests that follow.
    AudioRun().ExtraPackInstalled = false;
    MidiEngineTest::TearDown();
  }
  QWidget host;
  RecordingMenu menu;
  int focused = 0, hidden = 0;
  // Declared after the host, menu and counters it refers to, and so destroyed before them; it also
  // leaves the host's children before the host goes.
  EasyInstrument chooser{&host, menu, [this] { ++focused; }, [this] { ++hidden; }};
  void Open(int channel) {
    SoundChoice().SelectedChannel = channel;
    // Channel 10 takes the drum kit captions, the others the instruments.
    chooser.INIT(channel == 10 ? 1 : 0);
    chooser.move(20, 10);
    chooser.show();
  }
};

TEST_F(EasyInstrumentTest, TheChannelChoosesInstrumentOrKitFamilies) {
  Open(3);
  EXPECT_EQ(chooser.LabelCH->text(), "3");
  EXPECT_EQ(chooser.Family[0]->Caption(), "Piano");
  EXPECT_EQ(chooser.Family[15]->Caption(), "Pure Efx");
  EXPECT_EQ(chooser.Family[27]->Caption(), "USER 12");
  Open(10);
  EXPECT_EQ(chooser.Family[0]->Caption(), "Std. Kit");
  EXPECT_EQ(chooser.Family[12]->Caption(), "-");
  EXPECT_EQ(chooser.Family[16]->Caption(), "USER 1");
  struct Case { bool installed; const char* version; const char *a, *b; };
  Settings().SoundFonts = true;
  // Version 1.09 names one kit and 1.10 two; without the pack the version does not matter and both
  // captions are dashes.
  for (const Case c : {Case{true, "1.09", "NIMBUS Kit", "-"}, Case{true, "1.10", "NIMBUS Kit 1", "NIMBUS Kit 2"},
                       Case{false, "1.10", "-", "-"}}) {
    AudioRun().ExtraPackInstalled = c.installed;
    SynthEngine().ExtraPackVersion = c.version;
    chooser.INIT(1);
    EXPECT_EQ(chooser.Family[12]->Caption(), c.a) << c.version;
    EXPECT_EQ(chooser.Family[13]->Caption(), c.b) << c.version;
  }
  chooser.SetFamilyCaptions(7);  // no such kind: the captions stay
  EXPECT_EQ(chooser.Family[12]->Caption(), "-");
}

TEST_F(EasyInstrumentTest, AFamilyOpensItsSoundsAndTheChoiceLocksTheChannel) {
  // Table family 0 holds the drum kits, so the guitars are family 4 here but button 3 below.
  SoundTables().ExtraSounds[4][1] = {"Nylon Var", 24, 8, 0};
  Open(2);
  menu.choose = [] { ChooseBankSound(1); };
  chooser.Family_Click(3);  // guitars
  ASSERT_EQ(menu.shown.size(), 1u);
  EXPECT_EQ(menu.shown[0].Captions[1], Fixed24("STEEL GUITAR"));
  EXPECT_TRUE(menu.shown[0].ExtraVoices[0].Visible);
  EXPECT_EQ(menu.owners[0], &host);
  // The chooser stands at (20, 10), and the final 1 is the 12 twips offset in pixels.
  EXPECT_EQ(menu.points[0], QPoint(20, 10 + chooser.Family[3]->y() + 1));
  // B1 and C1 address channel 2. Bank MSB and LSB go first, then program 0x19 = 25, the guitars'
  // first program 24 plus 1, and last seven controllers at 0x40.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B1 00 00", "0:B1 20 00", "0:C1 19", "0:B1 47 40", "0:B1 4A 40",
                                              "0:B1 49 40", "0:B1 48 40", "0:B1 4B 40", "0:B1 4D 40", "0:B1 4C 40"}));
  EXPECT_EQ(Channels().ChannelState[2].ChannelProgram, 25);
  EXPECT_TRUE(Channels().ChannelState[2].ProgramLock);
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(focused, 1);
  // A lower bound, as the test does not depend on how many times the hidden callback runs.
  EXPECT_GE(hidden, 1);
  // Closing the menu without a choice locks the channel too; an extra voice brings its bank.
  Open(5);
  Clear();
  menu.choose = nullptr;
  chooser.Family_Click(16);  // a user family shows no extra voices
  for (const auto& item : menu.shown.back().ExtraVoices) EXPECT_FALSE(item.Visible);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Channels().ChannelState[5].ProgramLock);
  Open(6);
  menu.choose = [] { ChooseExtraVoice(1); };
  chooser.Family_Click(3);
  // The extra voice comes from bank 8, so the first message to channel 6 is controller 0 with the
  // value 8.
  EXPECT_EQ(Sent()[0], "0:B5 00 08");
  EXPECT_EQ(Channels().ChannelState[6].BankMsb, 8);
}

// Opened by the digital piano for a part, the chooser sends only the bank and program to the
// part's channel; once it hides, a choice is the sound menus' own again.
TEST_F(EasyInstrumentTest, ForThePianoTheSoundGoesStraightToThePartsChannel) {
  Open(4);
  // Set after Open and before the click: the flag lasts until the chooser hides.
  SoundChoice().PianoSoundChoice = true;
  Clear();
  menu.choose = [] { ChooseBankSound(1); };
  chooser.Family_Click(3);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B3 00 00", "0:B3 20 00", "0:C3 19"}));
  EXPECT_EQ(Channels().ChannelState[4].ChannelProgram, 25);
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_FALSE(SoundChoice().PianoSoundChoice);
  // The same choice again, with the flag now cleared by the first hide: seven controllers join the
  // three bank and program messages.
  Open(4);
  Clear();
  chooser.Family_Click(3);
  EXPECT_EQ(Sent().size(), 10u);  // with the channel's stored controllers
}

TEST_F(EasyInstrumentTest, InsideTheRemappingWindowAChoiceIsOnlyPicked) {
  SoundChoice().RemapWindowOpen = true;
  Open(10);
  menu.choose = [] { ChooseBankSound(3); };
  chooser.Family_Click(4);  // jazz kits: 32..39
  // Family 4 starts at program 4 * 8 = 32, and item 3 makes it 35.
  EXPECT_EQ(SoundChoice().PickedProgram, 35);
  EXPECT_EQ(SoundChoice().PickedBankMsb, 0);
  EXPECT_TRUE(Sent().empty());
  // Asks whether the chooser itself is still set to show, relative to the host.
  EXPECT_TRUE(chooser.isVisibleTo(&host));
  EXPECT_FALSE(Channels().ChannelState[10].ProgramLock);
  chooser.ButtonExit_Click();
  // In the remapping window even the Close button leaves the main window's focus alone.
  EXPECT_EQ(focused, 0);
}

TEST_F(EasyInstrumentTest, TheExtraPacksKitsAreMarkedByTheirNames) {
  Settings().SoundFonts = true;
  AudioRun().ExtraPackInstalled = true;
  // Family 12 starts at 12 * 8 = 96, so entries 97 and 98 are items 1 and 2 of its menu. Only the
  // named pack kit gets the mark.
  SoundTables().DrumKitNameTable[97] = Fixed24("Unknown kit");
  SoundTables().DrumKitNameTable[98] = Fixed24("Pack Rock");
  Open(10);
  chooser.Family_Click(12);
  const FamilyMenu& m = menu.shown.back();
  EXPECT_FALSE(m.Checked[1]);
  EXPECT_TRUE(m.Checked[2]);
  EXPECT_FALSE(m.Checked[0]);  // "* UNKNOWN KIT"
  Open(10);
  // Family 11 covers 88 to 95, below the pack's kits, so none of its items may be marked.
  chooser.Family_Click(11);
  for (bool checked : menu.shown.back().Checked) EXPECT_FALSE(checked);
}

TEST_F(EasyInstrumentTest, TheChooserLooksAsItShouldForChannelsOneAndTen) {
  for (const auto& [channel, image] : {std::pair{1, "sound/view/testdata/easy_instrument_ch1.png"},
                                       std::pair{10, "sound/view/testdata/easy_instrument_ch10.png"}}) {
    Open(channel);
    std::string why;
    EXPECT_TRUE(MatchesReference(chooser.grab().toImage(), image, &why)) << why;
  }
}

}  // namespace
}  // namespace tb::testing
