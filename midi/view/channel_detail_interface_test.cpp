/*
 * Runs the real panel against the engine's test doubles and looks at three things: the MIDI bytes
 * sent, the channel state and the controls. Actions are made by emitting the controls' signals or
 * calling the handlers directly. What the timers should bring is awaited with a running event
 * loop, and the painted pages are compared with stored images. ChannelDetailTest prepares a panel
 * and ChannelPagesTest adds typing and menu recording for the other pages.
 */
#include "midi/view/channel_detail_interface.h"

#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QTest>

#include <mutex>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/os/special_folders.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// The waits end as soon as their condition holds, so the length costs time only in a failing test.
constexpr int kLimitMs = 60000;  // a bound a healthy run never meets

// Googletest builds a new fixture for each test, so the panel's own state, such as solo or the
// last test note, starts fresh. The panel is constructed before SetUp runs and thus without a
// StripName.
class ChannelDetailTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePortsAtBaseVolume();
    // Names a sound by its channel number, so a label shows which channel it was filled for.
    panel_.StripName = [](int c) { return QStringLiteral("Sound %1").arg(c); };
    }
  // The channel is set first because show() already fills the panel through showEvent. The
  // explicit call is for a panel that is visible already, where show() does nothing.
  void ShowChannel(int c) {
    panel_.SelectedChannel = uint8_t(c);
    panel_.show();
    panel_.UserControl_Show();
  }
  // Channels are indexed by their own number, 1 for the first, unlike MultitrackTrack, which
  // starts at 0.
  ChannelEntry& Ch(int c) { return Channels().ChannelState[size_t(c)]; }
  CustomSlider* Slider(ChannelSlider s) { return panel_.Sliders[size_t(s)]; }
  ChannelDetailInterface panel_;
};

// Follows one value all the way round. Slider 151 is stored as 113 and sent as controller 7 with
// 127; 113 reads back as 150, so the refresh moves the thumb from 151 to 150.
TEST_F(ChannelDetailTest, TheVolumeSliderSendsItsMessageAndTheRefreshBringsTheThumbToTheFader) {
  ShowChannel(1);
  ASSERT_TRUE(panel_.CheckTimer->isActive());
  // Drops whatever the opening sent, so that Sent() holds the slider's message alone.
  Clear();
  emit Slider(ChannelSlider::Volume)->Scroll(151);
  EXPECT_EQ(Ch(1).ChannelVolumePercent, 113);
  EXPECT_THAT(Sent(), ElementsAre("0:B0 07 7F"));
  // Emitting Scroll does not move the thumb. It is put where a drag would have left it, so that
  // there is something to correct.
  Slider(ChannelSlider::Volume)->setPos(151);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Slider(ChannelSlider::Volume)->Pos() == 150; }, kLimitMs));
  EXPECT_EQ(panel_.LabelVOLUME->text(), "150%");
  EXPECT_EQ(panel_.LabelMidiVol->text(), "127");
  EXPECT_EQ(panel_.LabelVOLUME->palette().color(QPalette::WindowText), QColor(252, 99, 103));
}

// Changes the channel behind the panel's back, as a playing song does, and expects the controls to
// follow without any message or lock.
TEST_F(ChannelDetailTest, TheRefreshMirrorsWhatTheSongChangedAndSendsNothing) {
  ShowChannel(2);
  Clear();
  {
    // The channel state is shared with the engine, so the fields are changed together under its
    // mutex.
    std::lock_guard lock(EngineMutex());
    Ch(2).ChannelPan = 127, Ch(2).ReverbSend = 40, Ch(2).KeyShift = -3, Ch(2).NoTranspose = true, Ch(2).MfxPreset = 7;
  }
  // Waiting for the pan is enough: a single refresh sets the other controls too, and it has ended
  // when the wait looks again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Slider(ChannelSlider::Pan)->Pos() == 127; }, kLimitMs));
  // The label counts from the middle: 127 - 64 = 63.
  EXPECT_EQ(panel_.LabelPAN->text(), "63");
  EXPECT_EQ(panel_.LabelREVERB->text(), "40");
  EXPECT_EQ(Slider(ChannelSlider::Key)->Pos(), -3);
  EXPECT_TRUE(panel_.CheckNoTranspose->isChecked());
  EXPECT_EQ(panel_.ComboMfx->currentIndex(), 7);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(Ch(2).MfxLock) << "setting the list from the channel is no choice";
}

// Dyn returns to 64 without a message, Reverb keeps its 50, and Delay is the one that sends:
// controller 85, hex 55, with 0 on channel 3.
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

// With PCfrom1 the program is shown one higher, 130 as 131. The empty program 255 is then set
// together with a new StripName, so a label that was refilled by mistake would read "other".
TEST_F(ChannelDetailTest, KindAndSoundLabels) {
  Settings().PCfrom1 = true;
  Ch(10).ChannelProgram = 130;
  ShowChannel(10);
  EXPECT_EQ(panel_.LabelTipo->text(), "USER KIT");
  EXPECT_EQ(panel_.lblPc->text(), "131 , 0 ,32");
  EXPECT_EQ(panel_.LabelInstrName[0]->text(), "Sound 10");
  panel_.StripName = [](int) { return QStringLiteral("other"); };
  Ch(10).ChannelProgram = 255;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.lblPc->text(), "Empty");
  EXPECT_EQ(panel_.LabelInstrName[0]->text(), "Sound 10") << "an empty channel keeps the last name";
  Ch(4).ChannelProgram = 0;
  panel_.SelectedChannel = 4;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.LabelTipo->text(), "Normal Channel");
  EXPECT_EQ(panel_.LabelTrack[0]->text(), "4");
}

// Tries both ways of closing: the button, which takes effect at once, and a hidden mixer, which
// the panel notices at its next tick.
TEST_F(ChannelDetailTest, ClosingStopsTheRefreshAndTheHiddenMixerClosesThePanel) {
  QWidget mixer;
  // The mixer must be visible before the panel opens, or the first tick would close it.
  mixer.show();
  panel_.MixerFrame = &mixer;
  std::vector<int> shown;
  QObject::connect(&panel_, &ChannelDetailInterface::ChannelShown, &panel_, [&](int c) { shown.push_back(c); });
  ShowChannel(5);
  EXPECT_EQ(Ui().ChannelDetailWidth, panel_.width());
  panel_.CmdClose_Click();
  EXPECT_FALSE(panel_.CheckTimer->isActive());
  EXPECT_EQ(Ui().ChannelDetailWidth, 0);
  // The last announcement is 0, which tells the mixer that no channel is shown.
  EXPECT_EQ(shown.back(), 0);
  ShowChannel(5);
  mixer.hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel_.isHidden(); }, kLimitMs));
  EXPECT_FALSE(panel_.CheckTimer->isActive());
}

// The second click comes with channel 7 shown and still sends false, because the flag is not kept
// per channel.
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

// With no multi-effects on offer, choosing entry 4 stores 0. The recorded calls count channels
// from 0, so channel 6 appears as 5.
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

// Each label offers its own present value: the first the channel shown, 8, the second its output,
// 3. The answers then go back through ChannelChosen, as the host would send them.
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

// No note was played, so the release ends note 0, the starting value. It also shows that a key
// other than Ctrl does this.
TEST_F(ChannelDetailTest, AKeyReleaseEndsTheLastTestNote) {
  ShowChannel(1);
  Clear();
  QTest::keyRelease(&panel_, Qt::Key_A);
  EXPECT_THAT(Sent(), ElementsAre("0:90 00 00"));
}

// One panel is used for both pictures, so the second also covers the change from a melodic channel
// to the drum channel, with the new captions and the warning colour.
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

// The sound choice, the sound editor and drum editing pages, the multitrack layout.
namespace tb::testing {
namespace {

// Adds helpers for the panel's other pages and its sound menus.
class ChannelPagesTest : public ChannelDetailTest {
 protected:
  // QLineEdit sends textEdited for typing but not for setText, so the signal is emitted by hand to
  // let the panel check the text.
  void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
  }
  void ShowMenus() {
    // Records the menu and its place and returns at once, which the panel takes as a menu closed
    // without a choice.
    panel_.ShowSoundMenu = [this](const FamilyMenu& menu, const QPoint& at) {
      menus.push_back(menu);
      places.push_back(at);
    };
  }
  std::vector<FamilyMenu> menus;
  std::vector<QPoint> places;
};

// Types values at, beyond and outside the range. What is held depends on PCfrom1, 1..128 or
// 0..127, while the program byte sent is 0..127 in both cases: 200 is held as 128 and sent as 7F.
TEST_F(ChannelPagesTest, TheEntryHoldsItsRangeAndOkSendsBankThenProgram) {
  struct Case {
    bool from1;
    const char* typed;
    const char* held;
    const char* program;
  };
  for (const Case c : {Case{true, "0", "1", "00"}, Case{true, "200", "128", "7F"}, Case{false, "0", "0", "00"},
                       Case{false, "abc", "0", "00"}, Case{false, "127", "127", "7F"}}) {
    Settings().PCfrom1 = c.from1;
    ShowChannel(3);
    panel_.EditPc_Click();
    EXPECT_TRUE(panel_.FrameBank->isVisibleTo(&panel_));
    Type(panel_.E_PC, QString::fromLatin1(c.typed));
    // Both bank boxes are held to 0..127, so 300 becomes 127 and -4 becomes 0.
    Type(panel_.E_MSB, QStringLiteral("300"));
    Type(panel_.E_LSB, QStringLiteral("-4"));
    EXPECT_EQ(panel_.E_PC->text(), c.held) << c.typed;
    Clear();
    panel_.cmdOK_Click();
    // The bank bytes have to come before the program change, because a synth applies the chosen
    // bank when the program arrives.
    EXPECT_THAT(Sent(), ElementsAre("0:B2 00 7F", "0:B2 20 00", "0:C2 " + std::string(c.program))) << c.typed;
    EXPECT_EQ(panel_.lblPc->text(), QString::fromLatin1(c.held) + " , 127 ,0");
    EXPECT_TRUE(Ch(3).ProgramLock);
    EXPECT_EQ(Ch(3).BankMsb, 127);
    EXPECT_FALSE(panel_.FrameBank->isVisibleTo(&panel_));
    // OK locks the program; the lock is lifted so that the next case starts from the same state.
    Ch(3).ProgramLock = false;
  }
}

// Button 0 tries the typed sound: 20 counted from 1 is program 19, hex 13, sent before the note.
// Button 1 plays the channel as it is, with the note alone.
TEST_F(ChannelPagesTest, TestNotesSoundWhileHeldTheEntryOnesWithoutStoring) {
  Settings().PCfrom1 = true;
  Ch(2).ChannelProgram = 5;
  ShowChannel(2);
  panel_.EditPc_Click();
  Type(panel_.E_PC, QStringLiteral("20"));
  Clear();
  panel_.PCTEST_MouseDown(0);
  panel_.PCTEST_MouseUp(0);
  panel_.PCTEST_MouseDown(1);
  panel_.PCTEST_MouseUp(1);
  EXPECT_THAT(Sent(), ElementsAre("0:B1 00 00", "0:B1 20 20", "0:C1 13", "0:91 42 78", "0:91 42 00", "0:91 42 78",
                                  "0:91 42 00"));
  // The typed sound went to the output only; the channel still has its program and no lock.
  EXPECT_EQ(Ch(2).ChannelProgram, 5);
  EXPECT_FALSE(Ch(2).ProgramLock);
}

// Families hold eight sounds, so program 26 is item 2 of family 3 (3 * 8 + 2). The same sound
// leaves family 4 unmarked, which is -1.
TEST_F(ChannelPagesTest, AFamilyMenuMarksTheChannelsSoundAndLocksItChosenOrNot) {
  ShowMenus();
  Ch(4).ChannelProgram = 26, Ch(4).BankMsb = 0, Ch(4).BankLsb = 0;
  ShowChannel(4);
  EXPECT_EQ(panel_.Family[3]->Caption(), "Guitar");
  panel_.Family_Click(3);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].Captions[2], SoundTables().SoundNameTable[26]);
  EXPECT_EQ(menus[0].DefaultItem, 2);
  // The expected point is the button's right edge, 12 pixels below its top, in the coordinates of
  // the panel's window.
  const QPoint right = panel_.Family[3]->mapTo(panel_.window(), QPoint(panel_.Family[3]->width(), 12));
  EXPECT_EQ(places[0], right);
  EXPECT_TRUE(Ch(4).ProgramLock) << "a menu closed without a choice locks too";
  panel_.Family_Click(4);
  EXPECT_EQ(menus[1].DefaultItem, -1) << "another family";
  panel_.Family_Click(17);
  // User sound n has its name at 127 + n, so sound 9 is found at 136.
  EXPECT_EQ(menus[2].Captions[0], SoundTables().SoundNameTable[136]) << "USER 2: user sounds 9..16";
  EXPECT_TRUE(menus[2].ExtraVoices.empty() || !menus[2].ExtraVoices[0].Visible);
  EXPECT_EQ(panel_.lblPc->text(), "27 , 0 ,0");
  EXPECT_EQ(panel_.LabelInstrName[0]->text().toStdString(), SoundTables().SoundNameTable[26]);
  panel_.SelectedChannel = 10;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.Family[0]->Caption(), "Std. Kit");
  EXPECT_EQ(panel_.EditFam[0]->Caption(), "USER 1");
}

// Checks either side of the limit on the drum channel: 127 is a drum kit and 128 a user kit. The
// first part does the same for a user sound on a melodic channel, where Cutoff and Mod go away.
TEST_F(ChannelPagesTest, TheSoundKindFollowsTheProgramAndTheOutput) {
  Ch(5).ChannelProgram = 130;
  ShowChannel(5);
  EXPECT_EQ(panel_.LabelTipo->text(), "USER SOUND");
  // isVisibleTo asks whether the control would show with the panel, so the answer does not depend
  // on the window itself.
  EXPECT_FALSE(Slider(ChannelSlider::Cutoff)->isVisibleTo(&panel_));
  EXPECT_FALSE(Slider(ChannelSlider::Mod)->isVisibleTo(&panel_));
  Ch(10).ChannelProgram = 127;
  panel_.SelectedChannel = 10;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.LabelTipo->text(), "Drum Kit");
  EXPECT_TRUE(Slider(ChannelSlider::Cutoff)->isVisibleTo(&panel_));
  EXPECT_TRUE(panel_.LabelDevice->isEnabled()) << "MIDI ports";
  Settings().SoundFonts = true;
  Settings().midiTse = true;
  Ch(10).ChannelProgram = 128;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.LabelTipo->text(), "USER KIT");
  EXPECT_EQ(panel_.LabelDevice->text(), "TSE+MIDI");
  EXPECT_FALSE(panel_.LabelDevice->isEnabled());
  EXPECT_FALSE(Slider(ChannelSlider::Mod)->isVisibleTo(&panel_));
  EXPECT_TRUE(Slider(ChannelSlider::Dyn)->isVisibleTo(&panel_));
}

// User sounds count from 1 in families of eight: family 2, button 4 is 2 * 8 + 4 + 1 = 21. Program
// numbers equal to the index make a wrong selection show up at once.
TEST_F(ChannelPagesTest, TheSoundEditorSelectsLoadsAndTestsOnChannelOne) {
  for (int n = 1; n <= kUserSoundCount; ++n) UserSounds().Sounds[size_t(n)].Program = uint8_t(n);
  UserSounds().Sounds[21].Controllers = {10, 20, 30, 40, 50, 60, 70, 80};
  ShowChannel(6);
  panel_.CmdGoUser_Click();
  EXPECT_EQ(panel_.Frame3->x(), 0);
  // The page not in front is parked at x 600, beyond the panel's edge.
  EXPECT_EQ(panel_.Frame1->x(), 600);
  EXPECT_EQ(panel_.TEXTPCG->text(), "1");
  panel_.SelectUserFamily(2);
  panel_.USERPROG_Click(4);
  EXPECT_EQ(panel_.TEXTPCG->text(), "21");
  EXPECT_EQ(panel_.USERPROG[4]->FaceColor(), 192u);
  EXPECT_EQ(panel_.EditFam[2]->FaceColor(), 192u);
  EXPECT_NE(panel_.EditFam[0]->FaceColor(), 192u);
  Clear();
  panel_.PictureTest_MouseDown(0, 0);
  panel_.PictureTest_MouseUp();
  // Seven of the eight values are sent: the seventh, 70, belongs to the slider that is not shown.
  // Bank, program and note follow, and the corner 0, 0 of the picture gives note 40 with velocity
  // 30.
  EXPECT_THAT(Sent(), ElementsAre("0:B0 47 0A", "0:B0 4A 14", "0:B0 49 1E", "0:B0 48 28", "0:B0 4B 32", "0:B0 4D 3C",
                                  "0:B0 4C 50", "0:B0 00 00", "0:B0 20 00", "0:C0 15", "0:90 28 1E", "0:90 28 00"));
  emit panel_.EditorSliders[1]->DblClick();
  EXPECT_EQ(panel_.EditorSliders[1]->Pos(), 64);
  Type(panel_.TEXTMSB, QStringLiteral("300"));
  EXPECT_EQ(panel_.TEXTMSB->text(), "127");
  // The button stays chosen when the family changes, so family 0 with button 4 gives 0 * 8 + 4 + 1
  // = 5.
  panel_.SelectUserFamily(0);
  EXPECT_EQ(panel_.TEXTPCG->text(), "5") << "family 1, program 5";
  EXPECT_EQ(panel_.TEXTMSB->text(), "0") << "another selection drops the edit";
}

// Presses Ctrl first on the Channel Manager page, where no note starts, and then on the sound
// editor page.
TEST_F(ChannelPagesTest, CtrlHoldsTheEditorsTestNoteOnlyOnItsPage) {
  ShowChannel(7);
  Clear();
  QTest::keyPress(&panel_, Qt::Key_Control);
  QTest::keyRelease(&panel_, Qt::Key_Control);
  EXPECT_THAT(Sent(), ElementsAre("0:90 00 00")) << "the Channel Manager page sends only the note-off";
  panel_.CmdGoUser_Click();
  Clear();
  QTest::keyPress(&panel_, Qt::Key_Control);
  // A second press before any release; ctrlHeld has to swallow it, or the count below would be
  // higher.
  QTest::keyPress(&panel_, Qt::Key_Control, Qt::NoModifier, -1);
  QTest::keyRelease(&panel_, Qt::Key_A);
  const std::vector<std::string> sent = Sent();
  // Ten messages set up the sound (seven controllers, two bank bytes, one program), then come
  // note-on and note-off.
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_EQ(sent[10], "0:90 40 6E");
  EXPECT_EQ(sent[11], "0:90 40 00");
  EXPECT_FALSE(panel_.State.ctrlHeld);
}

// Family 1, button 2 is user sound 1 * 8 + 2 + 1 = 11. The button shows the trimmed name, while
// the name box holds it at its full length of 32.
TEST_F(ChannelPagesTest, SavingAnEditedSoundRenamesItsButton) {
  TempFolder folder;
  const std::string saved = os::ProgramFolder();
  // Saving writes to the program folder, so it is pointed at a temporary one for that step and set
  // back right after.
  os::SetProgramFolder(folder.path());
  ShowChannel(1);
  panel_.CmdGoUser_Click();
  panel_.SelectUserFamily(1);
  panel_.USERPROG_Click(2);
  panel_.TextName->setText(QStringLiteral("  Warm pad"));
  Type(panel_.TEXTPCG, QStringLiteral("89"));
  panel_.CmdSaveSound_Click();
  os::SetProgramFolder(saved);
  EXPECT_EQ(UserSounds().Sounds[11].Program, 89);
  EXPECT_EQ(panel_.USERPROG[2]->Caption(), "Warm pad");
  EXPECT_EQ(panel_.TextName->text().size(), 32);
}

// Walks through the drum page in one go; each step builds on the rows left by the one before. The
// song uses notes 36, 38 and 42 on channel 10, which become rows 1 to 3.
TEST_F(ChannelPagesTest, DrumRowsComeFromTheSongAndApplyOnlyWhileThePageIsInFront) {
  InitDrumNoteMap();
  SetEvents({Ev(0, 0x99, 36, 100), Ev(0, 0x99, 38, 100), Ev(0, 0x99, 42, 100)});
  ShowChannel(10);
  panel_.CmdDrumEdit_Click();
  EXPECT_EQ(panel_.width(), panel_.Frame2->width());
  EXPECT_EQ(panel_.DMKeyTo[0]->count(), 128);
  panel_.ResetNote_Click();
  EXPECT_EQ(panel_.DmKey[1]->text().toStdString(), Drums().Names[38]);
  EXPECT_EQ(Drums().EditRows[4].Source, 1);
  // Row 1 stands for note 36, so its replacement is entered at DrumMap[36].
  panel_.DMKeyTo_Click(1, 40);
  EXPECT_EQ(Channels().DrumMap[36], 40);
  EXPECT_EQ(panel_.DMKeyTo[0]->currentIndex(), 40);
  emit panel_.DMDyn[1]->Scroll(150);
  panel_.DMDyn[1]->setPos(150);
  panel_.DMDyn_Scroll(2, 150);
  EXPECT_EQ(Channels().DrumNoteVolume[38], 150);
  EXPECT_EQ(panel_.DMDyn[1]->toolTip(), "150 %");
  Clear();
  panel_.PrWOld_Click(1);
  panel_.PrWNew_Click(1);
  // Old and new note are played one after the other: 36 is hex 24 and its replacement 40 is hex
  // 28, both with velocity 100.
  EXPECT_THAT(Sent(), ElementsAre("0:99 24 64", "0:99 24 00", "0:99 28 64", "0:99 28 00"));
  panel_.DmKey_Click(2);
  EXPECT_TRUE(panel_.DMfromSelector->isVisibleTo(&panel_));
  EXPECT_EQ(panel_.DMfromSelector->pos(), panel_.DmKey[1]->pos());
  // Row 2 takes over note 36. A note may be named by one row only, so row 1 is emptied and the
  // earlier replacement is undone.
  panel_.DMfromSelector_Click(36);
  EXPECT_FALSE(panel_.DMfromSelector->isVisibleTo(&panel_));
  EXPECT_EQ(Drums().EditRows[1].Source, 0) << "row 1 named 36 before";
  EXPECT_EQ(Channels().DrumMap[36], 36);
  panel_.CmdPrev_Click();
  // With the Channel Manager in front again, the same handler must leave the drum map as it is.
  panel_.DMKeyTo_Click(2, 50);
  EXPECT_EQ(Channels().DrumMap[36], 36) << "the page is not in front";
  {
    // Changes row 3 in the shared state without telling the panel; the slider at index 2 has to
    // pick it up once the page is open.
    std::lock_guard lock(EngineMutex());
    Drums().EditRows[3].Dynamics = 180;  // a song load
  }
  panel_.CmdDrumEdit_Click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel_.DMDyn[2]->Pos() == 180; }, kLimitMs));
}

// Track 2 on an output that plays the right side only. The layout narrows to 241 pixels, volume
// and pan reach the audio player instead of MIDI, and leaving the mode brings back the full panel.
TEST_F(ChannelPagesTest, TheMultitrackLayoutKeepsTheTrackPartAndActsOnTheTrack) {
  struct TrackSide : FakeAudioSide {
    // The player number differs from the track's on purpose: track index 1 gives player 4, so
    // mixing the two up would fail.
    int MultitrackPlayer(int track) override { return track + 3; }
    void SetAudioPlayerVolume(int player, int level, int) override { volumes.push_back({player, level}); }
    void SetAudioPlayerBalance(int player, int32_t b) override { balances.push_back({player, int(b)}); }
    std::vector<std::pair<int, int>> volumes, balances;
  } side;
  side.multitrack = true;
  // Puts the fake in place until the end of the scope. It is declared after side and so removed
  // before side is destroyed.
  InterfaceSlot<AudioPlayerSide>::Scoped slot(AudioPlayerSideSlot, &side);
  Settings().BaseMtkVol = 80;
  Settings().Rout = {0, 0, 2, 0, 0};
  AudioOutputNames()[2] = "Speakers";
  MultitrackTrack()[1].TrackOutput = 1;  // out 2, right side only
  ShowChannel(2);
  EXPECT_EQ(panel_.width(), 241);
  EXPECT_EQ(panel_.LabelTipo->text(), "Multitrack");
  EXPECT_EQ(panel_.LabelDevice->text(), "OUT :2 Speakers");
  EXPECT_EQ(panel_.CheckNoTranspose->x(), 8);
  EXPECT_FALSE(Slider(ChannelSlider::Reverb)->isVisibleTo(&panel_));
  EXPECT_FALSE(panel_.cmdRestore->isVisibleTo(&panel_));
  EXPECT_FALSE(Slider(ChannelSlider::Pan)->isVisibleTo(&panel_)) << "one side only";
  EXPECT_TRUE(panel_.LabelInstrName[1]->isVisibleTo(&panel_));
  emit Slider(ChannelSlider::Volume)->Scroll(50);
  // Half of the base level 80.
  EXPECT_EQ(MultitrackTrack()[1].TrackVolume, 40);
  EXPECT_THAT(side.volumes, ElementsAre(std::pair{4, 40}));
  emit Slider(ChannelSlider::Pan)->Scroll(127);
  EXPECT_EQ(MultitrackTrack()[1].TrackPan, 127);
  EXPECT_THAT(side.balances, ElementsAre(std::pair{4, 63}));
  // The player got 63, but the label stops at 50, the limit for a track's balance.
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel_.LabelPAN->text() == "50"; }, kLimitMs));
  EXPECT_TRUE(Sent().empty()) << "a track sends no MIDI";
  side.balances.clear();
  panel_.RestoreChannel(2);
  ASSERT_FALSE(side.balances.empty());
  // The restore first centres the pan and then sends the balance for the right side; the last one
  // counts.
  EXPECT_EQ(side.balances.back(), (std::pair{4, 50}));
  side.multitrack = false;
  panel_.UserControl_Show();
  EXPECT_EQ(panel_.width(), panel_.Frame1->width());
  EXPECT_EQ(panel_.CheckNoTranspose->x(), 232);
  EXPECT_TRUE(panel_.cmdRestore->isVisibleTo(&panel_));
}

// Restores the drum channel while channel 4 is shown: the lock on 10 goes, the LEDs are asked for
// once, and 4 stays selected.
TEST_F(ChannelPagesTest, ARestoreAsksForTheLedsAndTheStyleRestoresTheDrums) {
  int leds = 0;
  QObject::connect(&panel_, &ChannelDetailInterface::MidiLedsRefreshRequested, &panel_, [&] { ++leds; });
  Ch(10).ProgramLock = true;
  ShowChannel(4);
  panel_.RestoreDrum();
  EXPECT_EQ(leds, 1);
  EXPECT_FALSE(Ch(10).ProgramLock);
  EXPECT_EQ(panel_.SelectedChannel, 4);
}

TEST_F(ChannelPagesTest, PaintedPages) {
  InitDrumNoteMap();
  SetEvents({Ev(0, 0x99, 36, 100), Ev(0, 0x99, 38, 100), Ev(0, 0x99, 42, 100), Ev(0, 0x99, 46, 100)});
  for (int n = 9; n <= 16; ++n) UserSounds().Sounds[size_t(n)].Name = "Sound " + std::to_string(n);
  // The table's entries 136 to 143 belong to user sounds 9 to 16, the ones family 1 of the editor
  // shows.
  for (int n = 9; n <= 16; ++n) SoundTables().SoundNameTable[size_t(127 + n)] = Fixed24("Sound " + std::to_string(n));
  ShowChannel(10);
  panel_.CmdGoUser_Click();
  panel_.SelectUserFamily(1);
  std::string why;
  EXPECT_TRUE(MatchesReference(panel_.grab().toImage(), "midi/view/testdata/channel_detail_sound_editor.png", &why))
      << why;
  panel_.CmdDrumEdit_Click();
  panel_.ResetNote_Click();
  panel_.DMKeyTo_Click(1, 35);
  Channels().DrumHit[42] = 255;
  // Called directly so that the drum hit is in the picture without waiting for the timer.
  panel_.CheckTimer2_Timer();
  EXPECT_TRUE(MatchesReference(panel_.grab().toImage(), "midi/view/testdata/channel_detail_drum_editing.png", &why))
      << why;
  FakeAudioSide side;
  side.multitrack = true;
  InterfaceSlot<AudioPlayerSide>::Scoped slot(AudioPlayerSideSlot, &side);
  // A level equal to the base reads as 100 percent, whatever the base is.
  MultitrackTrack()[2].TrackVolume = uint8_t(BaseMultitrackLevel());
  AudioOutputNames()[1] = "Speakers";
  // The drum page is still in front, and the narrow multitrack width applies to the first page
  // only, so that page is brought back first.
  panel_.UserControl_FirstPage();
  ShowChannel(3);
  EXPECT_TRUE(MatchesReference(panel_.grab().toImage(), "midi/view/testdata/channel_detail_multitrack.png", &why))
      << why;
}

}  // namespace
}  // namespace tb::testing
