// The mixer panel, the tempo and key buttons and the second track, driven on the null MIDI
// backend and the audio control's null output.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "controls/kaw_button.h"
#include "controls/progress_control.h"
#include "app/mainw/mixer_controls.h"
#include "app/mainw/mixer_label.h"
#include "app/mainw/menu_holder.h"
#include "midi/view/channel_detail_interface.h"
#include "app/mainw/mainw_test_support.h"
#include "app/mainw/song_road_test_support.h"
#include "core/file_dialogs.h"
#include "audio/audio_engine_side.h"
#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "cmake/reference_image.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/sequencer_tick.h"
#include "midi/view/quick_volumes.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "midi/channel_mixing.h"
#include "sound/sound_tables.h"
#include "audio/audio_test_fakes.h"
#include "audio/dj/dj_effects.h"
#include "platform/synth/tse_library.h"
#include "songdb/songdb_events.h"
#include "controls/u_combo_box.h"
#include "platform/audioctl/audio_control.h"
#include "settings/derived_settings.h"
#include "slider/custom_slider.h"
#include "songdb/booked_song.h"
#include "songdb/song_params_link.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/key_level_commands.h"
#include "songs/song_road.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"
#include "sound/view/style_selector.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

// Drives the mixer, tempo, key and second-track controls through their handlers or widget clicks
// and checks the engine, the settings and the labels afterwards. SetUp opens a song folder in
// which row 0 is a MIDI song and row 2 an audio song; a test loads the row it needs and then acts.
// Engine fields are read under EngineMutex in short blocks that close before the next handler is
// called. MixerEffects, further down, extends the fixture with a recording audio control and
// synth, so that calls can be compared as text.
class MixerWindow : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    // With this timer stopped, a tick cannot fall between the drawing steps that a test calls
    // itself and compares.
    w->DisplayTick.TimerLed.stop();
    // Channel 4 is the melody channel here, so its mute is the one the melody button follows in
    // the tests below.
    Settings().defMelTr = 4;
    // The song's stored settings and the audio player as the program has them: the second
    // track and the booked song's values live there.
    registrations.Add(CurrentSongParamsSlot, &songParams);
    registrations.Add(AudioPlayerSideSlot, &audioSide);
    // The slots are filled before the folder opens, so code run by the opening already finds the
    // song settings and the player.
    OpenSongFolder();
  }
  // Locks for the one read and returns a copy, so the comparison itself happens with the engine
  // free.
  static bool Muted(int c) {
    std::lock_guard lock(EngineMutex());
    return Channels().ChannelState[size_t(c)].ChannelMute;
  }
  static double MidiRatio() {
    std::lock_guard lock(EngineMutex());
    return Song().TempoRatio;
  }
  static int MidiKey() {
    std::lock_guard lock(EngineMutex());
    return Song().Transpose;
  }
  // The menu's items as the strips offered them, and the item to choose (1-based, 0 none).
  void FakeMenu(int choice) {
    // Replaces the real popup. The offered texts are kept for checking and the choice is returned
    // at once; choice 4 picks offered[3].
    w->PopUpChoice = [this, choice](const QStringList& items, const std::vector<bool>&) {
      offered = items;
      return choice;
    };
  }
  QStringList offered;
  SongDbLoadParams songParams;
  AudioEngineSide audioSide;
  // Members are destroyed in reverse order, so this one goes before songParams and audioSide, the
  // objects its entries point to. Keep it last.
  tb::testing::Registrations registrations;
};

// A click on the volume label toggles the channel's mute and selects the channel. Fore colour 192
// marks a muted strip and 14737632 a sounding one; for channel 4 the melody button follows as
// well.
TEST_F(MixerWindow, VolumeLabelMutesAndColoursTheStripAndTheMelodyButton) {
  LoadRow(0);
  w->Mixer.ChVol_Click(4);
  EXPECT_TRUE(Muted(4));
  EXPECT_EQ(w->Mixer.PCNG[4]->Fore(), 192u);
  EXPECT_EQ(w->Mixer.ChVol[4]->Fore(), 192u);
  EXPECT_EQ(w->Mixer.vbkMic->Value(), 1);
  EXPECT_EQ(w->Mixer.SelectedChannel, 4);
  w->Mixer.ChVol_Click(4);
  EXPECT_FALSE(Muted(4));
  EXPECT_EQ(w->Mixer.PCNG[4]->Fore(), 14737632u);
  EXPECT_EQ(w->Mixer.vbkMic->Value(), 0);
  // The voice name's toggle leaves the melody button alone.
  w->Mixer.PCNG_Click(4);
  EXPECT_TRUE(Muted(4));
  EXPECT_EQ(w->Mixer.ChVol[4]->Fore(), 192u);
  EXPECT_EQ(w->Mixer.vbkMic->Value(), 0);
  // While the channel panel shows, a voice name only selects.
  Ui().ChannelDetailWidth = 200;
  w->Mixer.PCNG_Click(7);
  EXPECT_FALSE(Muted(7));
  EXPECT_EQ(w->Mixer.SelectedChannel, 7);
  // Back to 0, the width of a closed channel panel.
  Ui().ChannelDetailWidth = 0;
}

// The first button acts on the playing song's channel, the second on a flag of the booked song,
// which is why row 1 is booked before vbkMic2 is clicked.
TEST_F(MixerWindow, MelodyButtonTogglesTheMelodyChannelAndArmsTheNextSong) {
  LoadRow(0);
  w->Mixer.vbkMic_Click();
  EXPECT_TRUE(Muted(4));
  EXPECT_EQ(w->Mixer.vbkMic->Value(), 1);
  Book(1);
  w->Mixer.vbkMic2_Click();
  EXPECT_TRUE(BookedSong().MelodyMuted);
  EXPECT_EQ(w->Mixer.vbkMic2->Value(), 1);
  w->Mixer.vbkMic2_Click();
  EXPECT_FALSE(BookedSong().MelodyMuted);
  EXPECT_EQ(w->Mixer.vbkMic2->Value(), 0);

  // Armed, the booked song starts with its melody muted, and the arming is used up.
  w->Mixer.vbkMic_Click();
  // The playing song's melody must sound again at this point; otherwise the mute found after the
  // change of song could be left over from it instead of coming from the arming.
  ASSERT_FALSE(Muted(4));
  w->Mixer.vbkMic2_Click();
  LoadNextInList();
  EXPECT_EQ(Title(), "B Sing");
  EXPECT_TRUE(Muted(4));
  EXPECT_EQ(w->Mixer.vbkMic->Value(), 1);
  // Starting the song clears the flag, so the arming counts for one song.
  EXPECT_FALSE(BookedSong().MelodyMuted);
}

// Back colour 192 is the pressed look and 3945768 the resting one. Leaving the label with the
// button held ends the look just as a release does.
TEST_F(MixerWindow, PressedVolumeLabelLosesItsLookOutsideAndOnRelease) {
  w->Mixer.ChVol_MouseDown(2);
  EXPECT_EQ(w->Mixer.ChVol[2]->Back(), 192u);
  w->Mixer.ChVol_MouseMove(2, 5, 5);
  EXPECT_EQ(w->Mixer.ChVol[2]->Back(), 192u);
  // Rows run from 0 to height - 1, so a y equal to the height is the first point outside.
  w->Mixer.ChVol_MouseMove(2, 5, w->Mixer.ChVol[2]->height());
  EXPECT_EQ(w->Mixer.ChVol[2]->Back(), 3945768u);
  w->Mixer.ChVol_MouseDown(2);
  w->Mixer.ChVol_MouseUp(2);
  EXPECT_EQ(w->Mixer.ChVol[2]->Back(), 3945768u);
}

// The menu holds "Default" followed by the sixteen channels, 17 items in all, so the fourth item
// is channel 3.
TEST_F(MixerWindow, OutputChannelMenuRoutesTheChannel) {
  LoadRow(0);
  FakeMenu(4);  // "3"
  w->Mixer.ChOut_MouseDown(5);
  ASSERT_EQ(offered.size(), 17);
  EXPECT_EQ(offered[0], QStringLiteral("Default"));
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Channels().ChannelState[5].OutputChannel, 3);
  }
  EXPECT_EQ(w->Mixer.ChOut[5]->text(), QStringLiteral("3"));
  // "Default" sends the channel back to its own number, hence the 5 on strip 5.
  FakeMenu(1);
  w->Mixer.ChOut_MouseDown(5);
  EXPECT_EQ(w->Mixer.ChOut[5]->text(), QStringLiteral("5"));
}

// The channel editor opens from a voice name: its double click, or the right button's channel
// menu, whose details item is the default and names the channel.
TEST_F(MixerWindow, AVoiceNameOpensTheChannelEditorByDoubleClickOrItsMenusDetails) {
  LoadRow(0);
  // isVisible() is true just when the parents show too, so the mixer must be open before the panel
  // is checked.
  if (!w->FrameMixer->isVisible()) w->Mixer.CheckMixer_Click();
  std::vector<std::string> shown;
  QString details;
  // Takes the place of the menu's own showing, which would wait for a user. It emits aboutToShow
  // itself because the details item gets its channel name on opening, then triggers the default
  // action as a click on it would.
  MenuHolder::SetMenuRunner([&](QMenu& menu, const QPoint&) {
    emit menu.aboutToShow();
    shown.push_back(menu.objectName().toStdString());
    ASSERT_NE(menu.defaultAction(), nullptr);
    details = menu.defaultAction()->text();
    menu.defaultAction()->trigger();
  });
  ChannelDetailInterface* panel = &w->Mixer.ChannelDetail();
  struct Case {
    const char* way;
    int channel;
    std::function<void(QWidget*)> act;
    std::vector<std::string> menus;
  };
  const Case cases[] = {
      {"the right button", 5,
       [](QWidget* name) {
         QTest::mousePress(name, Qt::RightButton);
         QTest::mouseRelease(name, Qt::RightButton);
       },
       {"PopVoiceList"}},
      {"a double click", 3,
       [](QWidget* name) {
         QTest::mouseDClick(name, Qt::LeftButton);
         QTest::mouseRelease(name, Qt::LeftButton);  // QTest leaves the button held
       },
       {}},
  };
  for (const Case& c : cases) {
    // Hidden again before each case, so a visible panel is the result of that case's own action.
    panel->hide();
    shown.clear();
    c.act(w->Mixer.PCNG[size_t(c.channel)]);
    EXPECT_EQ(shown, c.menus) << c.way;
    EXPECT_TRUE(panel->isVisible()) << c.way;
    EXPECT_EQ(panel->SelectedChannel, c.channel) << c.way;
  }
  // The open editor follows a quick volume bar's click too.
  emit w->Mixer.QuickVolumesBars().Volume[9]->Click();
  EXPECT_EQ(panel->SelectedChannel, 9);
  // The text was caught in the right-button case on channel 5; the double click opened no menu to
  // replace it.
  EXPECT_EQ(details, QStringLiteral("Channel details 5"));
  EXPECT_FALSE(Muted(5)) << "the menu took the right button's click";
  // While the editor shows, the right button opens no menu.
  shown.clear();
  QTest::mousePress(w->Mixer.PCNG[7], Qt::RightButton);
  QTest::mouseRelease(w->Mixer.PCNG[7], Qt::RightButton);
  EXPECT_TRUE(shown.empty());
  // The runner refers to this test's local variables and must be removed before they go out of
  // scope.
  MenuHolder::SetMenuRunner(nullptr);
}

// A closed padlock gives one message item, and outputs that allow no choice give another. With
// sound fonts and multiple outputs allowed, no menu is opened at all.
TEST_F(MixerWindow, DeviceLabelOffersWhatTheOutputsAllow) {
  struct Case {
    bool padlock, soundFonts, allowMM;
    const char* only;  // the single message item, nullptr for no menu
  };
  const Case cases[] = {{true, true, true, "'Unlock' (open padlock) to modify"},
                        {false, false, false, "Multiple device out not allowed"},
                        {false, true, true, nullptr}};
  for (const Case& c : cases) {
    Ui().CheckLock = c.padlock;
    Settings().SoundFonts = c.soundFonts;
    DeriveRoutingSettings();
    // Set after the derivation, so the value of the case holds whatever the derivation writes.
    Settings().allowMMout = c.allowMM;
    offered.clear();
    FakeMenu(0);
    w->Mixer.DevOut_MouseDown(3);
    if (c.only) {
      ASSERT_EQ(offered.size(), 1);
      EXPECT_EQ(offered[0], QString::fromLatin1(c.only));
    } else {
      // The fake menu fills this list when asked, so an empty list means no menu was requested.
      EXPECT_TRUE(offered.isEmpty());
    }
  }
  Ui().CheckLock = false;
}

// The starting visibility is read first, so the test holds whether the mixer begins open or
// closed. Besides the frame, the stored flag and the channel keys' mode with its label must
// change.
TEST_F(MixerWindow, MixerToggleEndsTheChannelKeysMode) {
  KeyCommands().MixerKeysMode = true;
  w->Mixer.LabelUseKey->show();
  const bool shown = w->FrameMixer->isVisible();
  w->Mixer.CheckMixer_Click();
  EXPECT_NE(w->FrameMixer->isVisible(), shown);
  EXPECT_EQ(bool(Ui().FrameMixerVisible), w->FrameMixer->isVisible());
  EXPECT_FALSE(KeyCommands().MixerKeysMode);
  EXPECT_FALSE(w->Mixer.LabelUseKey->isVisible());
}

TEST_F(MixerWindow, MoveButtonRaisesTheMixerUnderTheStatusBarAndBack) {
  if (!w->FrameMixer->isVisible()) w->Mixer.CheckMixer_Click();
  KawButton* move = w->Mixer.CmdFrameMixerMove;
  // The lower edge of the status bar, where the raised mixer's button has to end up.
  const int statusBottom = w->StatusBar.FrameStatus->y() + w->StatusBar.FrameStatus->height();
  move->PerformClick();
  ASSERT_TRUE(w->Mixer.MixerRaised);
  // Raised, the strips above the button go under the status bar and the button meets it.
  EXPECT_EQ(move->mapTo(w.get(), QPoint()).y(), statusBottom);
  move->PerformClick();
  EXPECT_FALSE(w->Mixer.MixerRaised);
  // Lowered, the mixer starts level with the status bar again and fills the window's whole height.
  EXPECT_EQ(w->FrameMixer->y(), w->StatusBar.FrameStatus->y());
  EXPECT_EQ(w->FrameMixer->height(), w->height());
}

// Walks through the label's forms: numbers before the name, a dash for no voice, a drum kit name
// on channel 10 and a star for a remapped program.
TEST_F(MixerWindow, VoiceLabelShowsBankNumbersAndTheRemapMark) {
  {
    std::lock_guard lock(EngineMutex());
    ChannelEntry& c = Channels().ChannelState[1];
    c.ChannelProgram = 0;
    c.BankMsb = 0;
    c.BankLsb = 0;
    c.ProgramRemapped = false;
    // Program 254 stands for no voice: its label is a dash even with a bank number set.
    Channels().ChannelState[2].ChannelProgram = 254;
    Channels().ChannelState[2].BankMsb = 8;
    Channels().ChannelState[10].ChannelProgram = 0;
  }
  w->Mixer.VoiceBankNumbersShown = true;
  // Counting from 1 shows program 0 as 1, which gives "(1,0,0)" with both bank bytes at 0.
  Settings().PCfrom1 = true;
  int32_t one = 1, two = 2, ten = 10;
  EXPECT_EQ(w->Mixer.AssegnaSuono(one), QString::fromStdString("(1,0,0)" + SoundTables().SoundNameTable[0]));
  EXPECT_EQ(w->Mixer.PCNG[1]->text(), QString::fromStdString("(1,0,0)" + SoundTables().SoundNameTable[0]));
  Settings().PCfrom1 = false;
  w->Mixer.VoiceBankNumbersShown = false;
  EXPECT_EQ(w->Mixer.AssegnaSuono(two), QStringLiteral("-"));
  EXPECT_EQ(w->Mixer.AssegnaSuono(ten), QString::fromStdString(SoundTables().DrumKitNameTable[0]));
  {
    std::lock_guard lock(EngineMutex());
    // Set after the plain name was checked, so the star can be put down to this flag alone.
    Channels().ChannelState[1].ProgramRemapped = true;
  }
  EXPECT_EQ(w->Mixer.AssegnaSuono(one), QString::fromStdString("*" + SoundTables().SoundNameTable[0]));
}

// Thirty steps down reach the lower limit of 0.4, and one more changes nothing. With a song tempo
// of 120 the label reads 120 x 0.4 = 48, and at the upper limit 120 x 2 = 240.
TEST_F(MixerWindow, MidiTempoStepsBetweenItsLimitsAndResets) {
  LoadRow(0);
  w->TimeLine.LblTempo->setText(QStringLiteral("120"));
  for (int i = 0; i < 30; ++i) w->TempoKey.TempoDown_Click();
  EXPECT_NEAR(MidiRatio(), 0.4, 1e-9);
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("48"));
  w->TempoKey.TempoDown_Click();
  EXPECT_NEAR(MidiRatio(), 0.4, 1e-9);
  {
    std::lock_guard lock(EngineMutex());
    // The engine's step length must follow the ratio, or the label would change without the song's
    // speed changing.
    EXPECT_NEAR(Song().StepMs, ClockPeriodMs() * 0.4, 1e-9);
  }
  w->TempoKey.ResetTempo();
  // Compared exactly because the reset gives the ratio the plain value 1; the stepped ratios carry
  // rounding from repeated sums and need a tolerance.
  EXPECT_EQ(MidiRatio(), 1.0);
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("-"));
  for (int i = 0; i < 60; ++i) w->TempoKey.TempoUp_Click();
  EXPECT_NEAR(MidiRatio(), 2.0, 1e-9);
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("240"));
}

// An audio song steps by one percent: five clicks give 95%. Eighty more would lead to 15%, but the
// tempo stops at 39%, and on the way up at 181% instead of 200%.
TEST_F(MixerWindow, AudioTempoShowsPercentAndStopsPastItsLimits) {
  LoadRow(2);
  for (int i = 0; i < 5; ++i) w->TempoKey.TempoDown_Click();
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("95%"));
  for (int i = 0; i < 80; ++i) w->TempoKey.TempoDown_Click();
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("39%"));
  w->TempoKey.ResetTempo();
  EXPECT_EQ(AudioState().TempoRatio, 1.0f);
  for (int i = 0; i < 100; ++i) w->TempoKey.TempoUp_Click();
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("181%"));
}

TEST_F(MixerWindow, BookedTempoAndKeyApplyWhenTheBookedSongStarts) {
  LoadRow(2);
  Book(1);
  // The checks at the end read the engine's MIDI song, so the booked song has to be one.
  ASSERT_EQ(SongRoad().BookedKind, kMidiSong);
  const double before = DjDecks().NextTempoRatio;
  w->TempoKey.TempoDown2_Click();
  EXPECT_NEAR(DjDecks().NextTempoRatio, before - 0.01, 1e-9);
  w->TempoKey.TempoUp2_Click();
  w->TempoKey.TempoUp2_Click();
  // The steps differ in size: one down takes 0.01 and two up add 0.02 each, so -0.01 + 0.04 leaves
  // 0.03 above the start.
  EXPECT_NEAR(DjDecks().NextTempoRatio, before + 0.03, 1e-9);
  w->TempoKey.StepBookedKey(1);
  w->TempoKey.StepBookedKey(1);
  EXPECT_EQ(w->TempoKey.Labeltonalita2->text(), QStringLiteral("2"));
  // Starting the booked song hands its prepared ratio and key to the engine. The song playing
  // until now is an audio one, so the values can't be its own.
  w->Transport.vbkNext_Click();
  ASSERT_EQ(Title(), "B Sing");
  EXPECT_NEAR(MidiRatio(), before + 0.03, 1e-9);
  EXPECT_EQ(MidiKey(), 2);
}

// Fourteen steps up stop at 12. From there -12 is 24 steps away, so the 27 steps down include
// three that must change nothing.
TEST_F(MixerWindow, BookedKeyStopsAtTwelveEitherWay) {
  LoadRow(2);
  Book(1);
  for (int i = 0; i < 14; ++i) w->TempoKey.StepBookedKey(1);
  EXPECT_EQ(BookedSong().Transposition, 12);
  EXPECT_EQ(w->TempoKey.Labeltonalita2->text(), QStringLiteral("12"));
  for (int i = 0; i < 27; ++i) w->TempoKey.StepBookedKey(-1);
  EXPECT_EQ(BookedSong().Transposition, -12);
  EXPECT_EQ(w->TempoKey.Labeltonalita2->text(), QStringLiteral("-12"));
}

TEST_F(MixerWindow, ResetToneBringsEveryKeyBackToTheFilesOwn) {
  LoadRow(0);
  std::vector<int> chordSteps;
  // Serves as the connection's receiver. It is declared after chordSteps and so destroyed before
  // it, which ends the connection while the vector still exists.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::ChordListTransposeRequested, &context,
                   [&](int step) { chordSteps.push_back(step); });
  for (int key : {-3, -12}) {
    {
      std::lock_guard lock(EngineMutex());
      Song().Transpose = key;
    }
    // The key was written straight into the engine, which leaves the label alone, so the test sets
    // the text to match.
    w->TempoKey.labelTonalita->setText(QString::number(key));
    w->TempoKey.ResetTone();
    EXPECT_EQ(MidiKey(), 0);
    EXPECT_EQ(w->TempoKey.labelTonalita->text(), QStringLiteral("0"));
    EXPECT_FALSE(Ui().SeekBusy);
  }
  // The chord list is asked to move by the opposite of each key: 3 for -3 and 12 for -12.
  EXPECT_EQ(chordSteps, (std::vector<int>{3, 12}));
  w->TempoKey.ButtonToneP_Click();
  EXPECT_EQ(MidiKey(), 1);
  w->TempoKey.ButtonToneM_Click();
  EXPECT_EQ(MidiKey(), 0);
}

// The range runs from -6 to 5, twelve values. Seven steps down from 0 include one spare at the
// lower end, and twelve up from -6 one spare at the upper end.
TEST_F(MixerWindow, MasterTranspositionKeepsItsTwelveValues) {
  Ui().MasterTransposition = 0;
  w->TempoKey.ExtendedIntf_Show();
  for (int i = 0; i < 7; ++i) w->TempoKey.MasterToneM_Click();
  EXPECT_EQ(int(Ui().MasterTransposition), -6);
  for (int i = 0; i < 12; ++i) w->TempoKey.MasterToneP_Click();
  EXPECT_EQ(int(Ui().MasterTransposition), 5);
  EXPECT_EQ(w->TempoKey.labelMasterTonalita->text(), QStringLiteral("5"));
  // Leaving the panel removes the transposition, announces it in the lyric area and hides the
  // panel.
  w->TempoKey.MasterToneExit_Click();
  EXPECT_EQ(int(Ui().MasterTransposition), 0);
  EXPECT_EQ(w->LyricArea.LabelSave->text(), QStringLiteral("MasterTranspose Removed"));
  EXPECT_TRUE(w->LyricArea.LabelSave->isVisible());
  EXPECT_FALSE(w->TempoKey.ExtendedIntf1->isVisible());
}

// Each slider value must reach both its engine and the stored settings, so that what sounds and
// what is saved agree.
TEST_F(MixerWindow, MasterVolumesReachTheEnginesAndTheSettings) {
  LoadRow(0);
  w->Mixer.SliderMidiVol_Scroll(60);
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Song().MasterMidiVolume, 60);
  }
  EXPECT_EQ(Settings().MidiVol, 60);
  w->Mixer.SliderAudioVol_Scroll(70);
  EXPECT_EQ(Settings().AudioVol, 70);
  // setPos moves just the handle. The double click then has to bring back the handle and the
  // stored gain, both to 100.
  w->Mixer.SliderCHGain->setPos(150);
  w->Mixer.SliderCHGain_DblClick();
  EXPECT_EQ(w->Mixer.SliderCHGain->Pos(), 100);
  EXPECT_EQ(CurrentSongSettings().Gain, 100);
}

TEST_F(MixerWindow, SecondTrackLoadsPlaysMutesAndRestoresItsLevel) {
  LoadRow(2);
  CurrentSongSettings().SecondTrackFile = Mp3("second.mp3");
  // File and level are set before loading because LoadSecondTrack takes them from the song's
  // settings.
  CurrentSongSettings().SecondTrackVolume = 80;
  ASSERT_TRUE(AudioSide().LoadSecondTrack(0));
  // The loader is called directly here, so the test raises the loaded flag itself.
  AudioState().SecondTrackLoaded = true;
  audioctl::AudioControl& ctl = Viz3od();
  ctl.Play(kSecondTrackPlayer);
  EXPECT_TRUE(AudioSide().PlayerPlaying(kSecondTrackPlayer));
  const float full = ctl.VolumeOf(kSecondTrackPlayer, 0);
  EXPECT_GT(full, 0.0f);

  // The slider sets the player one below its value; its twin follows without a Scroll.
  w->Mixer.Slider2ndTrk[0]->setPos(50);
  w->Mixer.Slider2ndTrk_DblClick(0);
  // The handler ran for slider 0, so 50 on slider 1 was copied there.
  EXPECT_EQ(w->Mixer.Slider2ndTrk[1]->Pos(), 50);
  EXPECT_EQ(CurrentSongSettings().SecondTrackVolume, 50);
  const float at50 = ctl.VolumeOf(kSecondTrackPlayer, 0);
  // Setting 49 directly gives the volume to compare with, so the test needs no knowledge of how a
  // level maps to a volume.
  SetAudioPlayerVolume(kSecondTrackPlayer, 49, -1);
  EXPECT_FLOAT_EQ(at50, ctl.VolumeOf(kSecondTrackPlayer, 0));
  // At 0 the player is silent, not below it.
  w->Mixer.Slider2ndTrk[1]->setPos(0);
  w->Mixer.Slider2ndTrk_DblClick(1);
  EXPECT_EQ(ctl.VolumeOf(kSecondTrackPlayer, 0), 0.0f);

  w->Mixer.Slider2ndTrk[0]->setPos(80);
  w->Mixer.Slider2ndTrk_DblClick(0);
  ToggleSecondTrackMute();
  EXPECT_EQ(ctl.VolumeOf(kSecondTrackPlayer, 0), 0.0f);
  // Muting puts the slider at 1, which is level 0 for the player. The second toggle brings back
  // the 80 that was set before.
  EXPECT_EQ(w->Mixer.Slider2ndTrk[0]->Pos(), 1);
  ToggleSecondTrackMute();
  EXPECT_GT(ctl.VolumeOf(kSecondTrackPlayer, 0), 0.0f);
  EXPECT_EQ(w->Mixer.Slider2ndTrk[1]->Pos(), 80);
}

// Loading goes through the same reduction by one as the slider, so a stored 0 must be held at 0
// rather than passed on as -1.
TEST_F(MixerWindow, SecondTrackStoredAtZeroIsSilentNotNegative) {
  LoadRow(2);
  CurrentSongSettings().SecondTrackFile = Mp3("second.mp3");
  CurrentSongSettings().SecondTrackVolume = 0;
  ASSERT_TRUE(AudioSide().LoadSecondTrack(0));
  EXPECT_EQ(Viz3od().VolumeOf(kSecondTrackPlayer, 0), 0.0f);
}

TEST_F(MixerWindow, SecondTrackPanelShowsOffsetAndFile) {
  LoadRow(2);
  CurrentSongSettings().SecondTrackOffset = -375;
  CurrentSongSettings().SecondTrackFile = "/songs/a very long folder name/the second track file.mp3";
  w->Mixer.ButtonSecondTrack_Click();
  EXPECT_TRUE(w->LyricArea.Frame2ndTrack->isVisible());
  // Its level bar shows on it.
  EXPECT_TRUE(w->LyricArea.Frame2ndTrack->isAncestorOf(w->TimeLine.ProgressControl3));
  EXPECT_TRUE(w->TimeLine.ProgressControl3->isVisible());
  // -375 ms is -37.5 steps and the handle takes whole ones, so it stands at -38 while the label
  // keeps the exact value.
  EXPECT_EQ(w->Mixer.Slider2ndOffset->Pos(), -38);
  EXPECT_EQ(w->Mixer.Label8[14]->text(), QStringLiteral("-375"));
  // A long path is shown by its last 32 characters behind two dots, which keeps the file name
  // readable.
  EXPECT_EQ(w->Mixer.Label8[15]->text(), QStringLiteral("..r name/the second track file.mp3"));
  w->Mixer.Slider2ndOffset_Scroll(-37);
  // After a scroll the offset is a whole number of steps again: -37 x 10 = -370.
  EXPECT_EQ(w->Mixer.SecondTrackOffsetMs, -370);
  EXPECT_EQ(w->Mixer.Label8[14]->text(), QStringLiteral("-370"));
  w->Mixer.Slider2ndOffset_DblClick();
  EXPECT_EQ(w->Mixer.SecondTrackOffsetMs, 0);
  w->Mixer.CmdClose_Click();
  EXPECT_FALSE(w->LyricArea.Frame2ndTrack->isVisible());
}

TEST_F(MixerWindow, OffsetClickRealignsAPlayingMidiSongWhereItWas) {
  LoadRow(0);
  // The waits around the seek run for real, so they are cut to 1 ms here.
  w->Mixer.RealignPauseMs = 1;
  w->Transport.vbkPLAY_Click();
  ASSERT_FALSE(TransportFlags().Paused);
  double before = 0;
  // Waits until the song has moved on from 0; otherwise a click that threw it back to the
  // beginning would go unnoticed. The wait runs the event loop and fails the test on timeout.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    std::lock_guard lock(EngineMutex());
    before = Song().SongPosition;
    return before > 0;
  }));
  w->Mixer.Slider2ndOffset_Scroll(20);
  w->Mixer.Slider2ndOffset_Click();
  EXPECT_FALSE(TransportFlags().Paused);
  {
    std::lock_guard lock(EngineMutex());
    // The click rounds the position to a whole number, which may lie just below the one read: 10.4
    // becomes 10. Rounding down here allows for that.
    EXPECT_GE(Song().SongPosition, std::floor(before));
  }
  // Twenty slider steps of 10 ms each.
  EXPECT_EQ(AudioState().SecondTrackOffsetMs, 200);
}

TEST_F(MixerWindow, DrumPartsQuantizeAndMetronomeSetTheEngine) {
  LoadRow(0);
  w->Mixer.CheckDrum[7]->PerformClick();
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Channels().DrumPartSwitch[7], 0);
    // Part 0 is read as well, to show that button 7 switches its own part and no other one checked
    // here.
    EXPECT_EQ(Channels().DrumPartSwitch[0], 1);
  }
  std::vector<int32_t> original;
  {
    std::lock_guard lock(EngineMutex());
    // The times are saved before the first quantize, for the exact comparison after "Original".
    // The loop includes the slot numbered EventCountInSlots().
    for (int s = 0; s <= EventCountInSlots(); ++s) original.push_back(Song().SongEventList[size_t(s)].EventTime);
  }
  w->Mixer.ButtonQuantize[1]->PerformClick();  // Swing
  EXPECT_EQ(QuantizeDivision(), 3);
  w->Mixer.ButtonQuantize[3]->PerformClick();  // Pop 8, from the unquantized times
  EXPECT_EQ(w->Mixer.ButtonQuantize[1]->Value(), 0);
  EXPECT_EQ(w->Mixer.ButtonQuantize[3]->Value(), 1);
  {
    std::lock_guard lock(EngineMutex());
    // Half a quarter note, the length of an eighth: with 480 ticks to the quarter, times must be
    // multiples of 240.
    const int32_t grid = Song().Ppqn / 2;
    for (int s = 0; s <= EventCountInSlots(); ++s) EXPECT_EQ(Song().SongEventList[size_t(s)].EventTime % grid, 0);
  }
  w->Mixer.ButtonQuantize[0]->PerformClick();  // Original
  {
    std::lock_guard lock(EngineMutex());
    // Every time must match exactly, so the unquantized times have to survive both quantize
    // choices.
    for (int s = 0; s <= EventCountInSlots(); ++s) EXPECT_EQ(Song().SongEventList[size_t(s)].EventTime, original[size_t(s)]);
  }
  w->Mixer.ChkMetromomo->PerformClick();
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_TRUE(Song().MetronomeOn);
  }
  EXPECT_EQ(int(Ui().MetronomeButton), 1);
  SetMetronomeOn(false);  // as a key or a song event switches it
  // The button has to follow a change that did not come from its own click.
  EXPECT_EQ(w->Mixer.ChkMetromomo->Value(), 0);
}

// The bars are made when the mixer first shows, not with the window, so the pointer is null until
// then. Afterwards the mxrmod setting decides: at 0 the upkeep step leaves them hidden, at 1 it
// shows them again.
TEST_F(MixerWindow, TheQuickVolumesComeBackWhileTheMixerModeAsksForThem) {
  ASSERT_EQ(Settings().mxrmod, 1);
  w->show();
  EXPECT_EQ(w->Mixer.QuickVolumes1, nullptr) << "made with the mixer's first showing";
  w->FrameMixer->show();
  ASSERT_NE(w->Mixer.QuickVolumes1, nullptr);
  EXPECT_TRUE(w->Mixer.QuickVolumes1->isVisible());
  w->Mixer.QuickVolumes1->Label2_Click();  // the output labels again
  EXPECT_EQ(Settings().mxrmod, 0);
  w->Mixer.MixerUpkeepStep();
  EXPECT_FALSE(w->Mixer.QuickVolumes1->isVisible());
  emit w->Mixer.LabelQuickVolumes->Click();
  EXPECT_EQ(Settings().mxrmod, 1);
  EXPECT_TRUE(w->Mixer.QuickVolumes1->isVisible());
  w->Mixer.QuickVolumes1->hide();  // as the mode asks, the next tick shows it again
  Settings().mxrmod = 1;
  w->Mixer.MixerUpkeepStep();
  EXPECT_TRUE(w->Mixer.QuickVolumes1->isVisible());
  // The bars' own timer must run again too, or they would be visible without being refreshed.
  EXPECT_TRUE(w->Mixer.QuickVolumes1->Timer1->isActive());
}

// Each bar covers its own channel's output labels: none lies over another row's, and no
// row's outputs stay uncovered.
TEST_F(MixerWindow, EachQuickVolumeBarLiesOverItsOwnChannelsOutputs) {
  QuickVolumes& bars = w->Mixer.QuickVolumesBars();
  for (int i = 1; i <= 16; ++i) {
    // The bar sits inside the bars' panel, so its corner is mapped to the mixer frame, in whose
    // coordinates the labels are placed.
    const QRect bar(bars.Volume[size_t(i)]->mapTo(w->FrameMixer, QPoint(0, 0)), bars.Volume[size_t(i)]->size());
    // The rectangle around both output labels of the row, which the bar has to match from top to
    // bottom.
    const QRect outputs = w->Mixer.ChOut[i]->geometry().united(w->Mixer.DevOut[i]->geometry());
    EXPECT_EQ(bar.top(), outputs.top()) << i;
    EXPECT_EQ(bar.bottom(), outputs.bottom()) << i;
    // The right edge is taken in by two pixels, so the labels may stick out of the panel by that
    // much on the right.
    EXPECT_TRUE(QRect(bars.geometry()).contains(outputs.adjusted(0, 0, -2, 0))) << i;
  }
}

TEST_F(MixerWindow, PadlockWritesAndDeletesTheDevicesFile) {
  // Points at the test's own folder, because the padlock writes and deletes a real file.
  Paths().ChannelDevicesPath = dir.Path("mdevices.ini");
  const std::string file = Paths().ChannelDevicesPath;
  w->Mixer.LockButtons[MixerPanel::kPadlock]->PerformClick();
  EXPECT_TRUE(Ui().CheckLock);
  EXPECT_TRUE(std::filesystem::exists(file));
  w->Mixer.LockButtons[MixerPanel::kPadlock]->PerformClick();
  EXPECT_FALSE(Ui().CheckLock);
  // Opening the padlock removes the file, so its presence mirrors the lock.
  EXPECT_FALSE(std::filesystem::exists(file));
  w->Mixer.LockButtons[MixerPanel::kLockVol]->PerformClick();
  EXPECT_TRUE(Ui().CheckLockVol);
  w->Mixer.LockButtons[MixerPanel::kLockVol]->PerformClick();
  EXPECT_FALSE(Ui().CheckLockVol);
}

TEST_F(MixerWindow, RemovingTheSecondTrackAsksAndClosesIt) {
  LoadRow(2);
  CurrentSongSettings().SecondTrackFile = Mp3("second.mp3");
  CurrentSongSettings().SecondTrackVolume = 80;
  ASSERT_TRUE(AudioSide().LoadSecondTrack(0));
  AudioState().SecondTrackLoaded = true;
  int asked = 0;
  bool answer = false;
  // Answers in place of the question box and counts the calls; answer is captured by reference, so
  // changing it below changes the next reply.
  w->Mixer.AskDeleteSecondTrack = [&](const QString&) {
    ++asked;
    return answer;
  };
  w->Mixer.ButtonSecondTrack->show();
  w->Mixer.CmdDelete2ndTr_Click();
  EXPECT_EQ(asked, 1);
  // isHidden() looks at the button's own state, so the check holds even while the mixer around it
  // is closed.
  EXPECT_FALSE(w->Mixer.ButtonSecondTrack->isHidden());
  answer = true;
  w->Mixer.CmdDelete2ndTr_Click();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(w->Mixer.ButtonSecondTrack->isHidden());
  // A confirmed removal clears the song's own record as well as the player; otherwise the song
  // would still claim to have a second track.
  EXPECT_FALSE(CurrentSongSettings().SecondTrackPresent);
  EXPECT_FALSE(AudioSide().SecondTrackOn());
  // Nothing is left to remove: no question.
  w->Mixer.CmdDelete2ndTr_Click();
  EXPECT_EQ(asked, 2);
}

TEST_F(MixerWindow, ActivityLightsFollowTheChannelsAndTheDrumChannelLightsOnce) {
  LoadRow(0);
  // Sets the engine's flag by hand, as a sounding note would, so no playback is needed.
  auto activity = [](int c, bool on) {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[size_t(c)].ChannelActivity = on;
  };
  activity(5, true);
  activity(10, true);
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_EQ(w->Mixer.LabelEtCh[5]->Back(), 0xC0u);
  EXPECT_EQ(w->Mixer.LabelEtCh[10]->Back(), 0xC0u);
  EXPECT_EQ(w->Mixer.LabelEtCh[1]->Back(), 0x40u);
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_EQ(w->Mixer.LabelEtCh[5]->Back(), 0xC0u);  // a held note stays lit
  // Channel 10's light goes out at the second drawing without its flag being cleared here, while
  // channel 5 stays lit until its own is.
  EXPECT_EQ(w->Mixer.LabelEtCh[10]->Back(), 0x40u);
  // The texts follow the channels; a caption reading the same number stays as it is.
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[3].ChannelVolume = 90;
    Channels().ChannelState[3].OutputChannel = 7;
  }
  // "04" reads as 4, the channel's current output, so the drawing step has nothing to replace.
  // Channel 3 did change and gets its new text.
  w->Mixer.ChOut[4]->setText(QStringLiteral("04"));
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_EQ(w->Mixer.ChVol[3]->text(), QStringLiteral("90"));
  EXPECT_EQ(w->Mixer.ChOut[3]->text(), QStringLiteral("7"));
  EXPECT_EQ(w->Mixer.ChOut[4]->text(), QStringLiteral("04"));
  // A locked channel shows its mute in the locked colours.
  Ui().ChannelLocked[6] = true;
  w->Mixer.PCNG_Click(6);
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_EQ(w->Mixer.PCNG[6]->Fore(), 0x35316Cu);
  // Unlocked again, so the remaining steps run with ordinary colours.
  Ui().ChannelLocked[6] = false;

  // "noled": every light dark, the loop label still shown but not blinking.
  Settings().noled = true;
  Locators().LoopActive = true;
  activity(5, true);
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_EQ(w->Mixer.LabelEtCh[5]->Back(), 0x40u);
  EXPECT_TRUE(w->Mixer.LabelExitLoop->isVisibleTo(w.get()));
  // Blinking shows as a difference between two drawings in a row. Equal colours mean the label
  // stands still, unequal ones below mean it blinks.
  const uint32_t still = w->Mixer.LabelExitLoop->Back();
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_EQ(w->Mixer.LabelExitLoop->Back(), still);
  Settings().noled = false;
  w->Mixer.DRAW_MIDI_LED_INFO();
  const uint32_t first = w->Mixer.LabelExitLoop->Back();
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_NE(w->Mixer.LabelExitLoop->Back(), first);
  w->Mixer.LabelExitLoop_Click();
  // The click leaves a request for the engine, and the label disappears at the next drawing
  // without waiting for the loop to end.
  EXPECT_TRUE(Locators().ExitLoopRequest);
  w->Mixer.DRAW_MIDI_LED_INFO();
  EXPECT_FALSE(w->Mixer.LabelExitLoop->isVisibleTo(w.get()));
  Locators().ExitLoopRequest = false;
}

TEST_F(MixerWindow, SecondTrackButtonLightsWhileTheTrackIsMuted) {
  LoadRow(2);
  if (!w->FrameMixer->isVisible()) w->Mixer.CheckMixer_Click();
  w->Mixer.ButtonSecondTrack->show();
  // Level 1 is the muted state, since the player gets one less than the slider. The button then
  // takes its state colour, and its normal one at 80.
  CurrentSongSettings().SecondTrackVolume = 1;
  w->Mixer.MixerUpkeepStep();
  EXPECT_EQ(w->Mixer.ButtonSecondTrack->FaceColor(), w->Mixer.ButtonSecondTrack->StateColor());
  CurrentSongSettings().SecondTrackVolume = 80;
  w->Mixer.MixerUpkeepStep();
  EXPECT_EQ(w->Mixer.ButtonSecondTrack->FaceColor(), w->LocatorRows.ButtonNormalColour);
}

TEST_F(MixerWindow, RemixButtonShowsTheStyleChooserForAMidiSongAndNamesTheSongsStyle) {
  if (!w->FrameMixer->isVisible()) w->Mixer.CheckMixer_Click();
  const auto setKind = [](SongKind kind) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kind;
  };
  setKind(kAudioSong);
  // With an audio song the click must leave the chooser closed; for a MIDI song the same click
  // opens it and the next one closes it.
  w->Mixer.ButtonRemixStyle_Click();
  EXPECT_FALSE(w->Mixer.StyleSelector1->isVisible());
  setKind(kMidiSong);
  w->Mixer.ButtonRemixStyle_Click();
  EXPECT_TRUE(w->Mixer.StyleSelector1->isVisible());
  // The chooser opens at the mixer's left edge, level with the button.
  EXPECT_EQ(w->Mixer.StyleSelector1->pos(), QPoint(0, w->Mixer.ButtonRemixStyle->y()));
  w->Mixer.ButtonRemixStyle_Click();
  EXPECT_FALSE(w->Mixer.StyleSelector1->isVisible());

  ASSERT_TRUE(LoadStyleTable());
  SongSettings& song = CurrentSongSettings();
  // The first two bytes index the style table, so {1, 0, 0} names the entry at [1][0].
  song.StyleBytes = {1, 0, 0};
  song.StyleFlag = true;
  w->Mixer.MixerUpkeepStep();
  EXPECT_EQ(w->Mixer.ButtonRemixStyle->Caption().toStdString(), StyleTable()[1][0].Name);
  // Without this check two empty texts would compare as equal and the caption test would prove
  // nothing.
  EXPECT_FALSE(StyleTable()[1][0].Name.empty());
  song.StyleFlag = false;
  w->Mixer.MixerUpkeepStep();
  EXPECT_EQ(w->Mixer.ButtonRemixStyle->Caption(), QStringLiteral("Original style"));
}

TEST_F(MixerWindow, TempoGainAndSecondTrackKeys) {
  LoadRow(2);
  auto key = [&](int16_t code, int16_t shift) { w->Keys.HandleKeyCommand(code, shift); };
  // Key 27 closes the song list when it is open, so that the keys below act on the playing song.
  if (w->SongList.FrameList->isVisible()) key(27, 0);
  ASSERT_FALSE(w->SongList.FrameList->isVisible());
  key(34, 0);  // PageDown: the tempo down
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("99%"));
  key('T', 0);
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), QStringLiteral("-"));
  Settings().canGain = true;
  CurrentSongSettings().Gain = 199;
  key(33, 4);  // Alt+PageUp
  // One key press is one percent: 199 goes to 200 here, and 3 to 2 further down.
  EXPECT_EQ(CurrentSongSettings().Gain, 200);
  EXPECT_EQ(w->LyricArea.LabelSave->text(), QStringLiteral("Song Gain set: 200%"));
  CurrentSongSettings().Gain = 3;
  key(34, 4);
  EXPECT_EQ(CurrentSongSettings().Gain, 2);
  w->Mixer.Slider2ndTrk[0]->setPos(40);
  key(33, 3);  // Shift+Ctrl+PageUp
  // This key moves the level by two, 40 to 42, and both twins must show it.
  EXPECT_EQ(w->Mixer.Slider2ndTrk[0]->Pos(), 42);
  EXPECT_EQ(w->Mixer.Slider2ndTrk[1]->Pos(), 42);
  EXPECT_EQ(w->LyricArea.LabelSave->text(), QStringLiteral("2nd track volume set: 42%"));
  AudioSide().SetAudioKey(-2);
  key(222, 0);
  // Key 222 takes the audio key from -2 back to the song's own.
  EXPECT_EQ(AudioSide().AudioKey(), 0);
}

// The mixer painted in a few states beside the window's left edge.
TEST_F(MixerWindow, MixerPanelPictures) {
  LoadRow(0);
  if (!w->FrameMixer->isVisible()) w->Mixer.CheckMixer_Click();
  {
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) {
      // Fixed programs and banks make the voice names the same on each run, whatever the loaded
      // file sets: channel 1 gets program 0, channel 16 program 15 and channel 10 the first drum
      // kit.
      Channels().ChannelState[size_t(c)].ChannelProgram = c == 10 ? 0 : c - 1;
      Channels().ChannelState[size_t(c)].BankMsb = 0;
      Channels().ChannelState[size_t(c)].BankLsb = 0;
      Channels().ChannelState[size_t(c)].ProgramRemapped = false;
    }
  }
  w->Mixer.DRAW_MIDI_LED_INFO();
  w->TimeLine.LblTempo->setText(QStringLiteral("120"));
  struct Shot {
    const char* picture;
    std::function<void()> step;
    QWidget* shown;
    QRect area;  // empty: all of it
  };
  // The playing song's key and tempo stand on the bottom bar beside the transport.
  const QRect tempoAndKey(820, 26, 166, 20);
  // The steps build on each other and their order matters: the solo picture starts with channels 4
  // and 10 muted, and the tempo picture still has the key raised by two.
  const Shot shots[] = {
      {"app/mainw/testdata/mixer_muted.png", [&] { w->Mixer.ChVol_Click(4); w->Mixer.ChVol_Click(10); }, w->FrameMixer, {}},
      {"app/mainw/testdata/mixer_solo.png",
       [&] {
         // Clicks just those strips whose mute differs from the wanted one. Channel 4 is freed,
         // channel 10 stays as it is and the others are muted.
         for (int c = 1; c <= 16; ++c)
           if (Muted(c) != (c != 4)) w->Mixer.ChVol_Click(int16_t(c));
       },
       w->FrameMixer, {}},
      {"app/mainw/testdata/bottom_bar_transposed.png", [&] { w->TempoKey.ButtonToneP_Click(); w->TempoKey.ButtonToneP_Click(); },
       w->FrameBottom, tempoAndKey},
      {"app/mainw/testdata/bottom_bar_tempo.png", [&] { for (int i = 0; i < 5; ++i) w->TempoKey.TempoDown_Click(); },
       w->FrameBottom, tempoAndKey},
  };
  for (const Shot& s : shots) {
    s.step();
    std::string why;
    // An empty area grabs the whole widget; the bottom bar is cut to the key and tempo, so the
    // rest of it cannot affect the comparison.
    const QImage got = (s.area.isEmpty() ? s.shown->grab() : s.shown->grab(s.area)).toImage();
    EXPECT_TRUE(MatchesReference(got, s.picture, &why)) << why;
  }
}

// The main file of a folder loads with the folder's other tracks, outside the database and
// with nothing booked after it; any other choice changes nothing.
TEST_F(MixerWindow, MultitrackFolderLoadsFromItsMainFile) {
  Settings().cpuarch = 1;
  Viz3od().Initialise(21, 0, 0, 0, -1, 0);
  std::filesystem::create_directories(dir.Path("Band"));
  const std::string main = Mp3("Band/lead.mp3");
  Mp3("Band/bass.mp3");
  Mp3("Band/drums.mp3");
  ChosenFileDialog files;
  // Keeps the fake dialog in place for the test; it replies with whatever files.chosen holds at
  // that moment.
  const auto filesRegistration = FileDialogSlot.Register(&files);
  LoadRow(0);
  Book(1);
  ASSERT_EQ(NextTitle(), "B Sing");
  const std::string title = Title();

  // Two choices that load nothing: a cancelled dialog, and a MIDI file from outside such a folder.
  // The playing song and the booked one must both stay.
  for (std::optional<std::string> other : {std::optional<std::string>{}, std::optional(dir.Path("songs/A Night.mid"))}) {
    files.chosen = other;
    dialogs.shown.clear();
    w->OpenFile.cmdLOADMULTIRACK_click();
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(NextTitle(), "B Sing");
    EXPECT_FALSE(AudioState().MultitrackLoaded);
  }
  // The list is emptied at each pass, so this single message belongs to the MIDI file, the last
  // case.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].substr(0, 22), "Load Audio Multitrack|");
  EXPECT_EQ(files.filter, "Audio MultitrackMain (*.mp3;*.wav)|*.mp3;*.wav");

  files.chosen = main;
  w->OpenFile.cmdLOADMULTIRACK_click();
  EXPECT_TRUE(AudioState().MultitrackLoaded);
  // The chosen lead track counts with its two neighbours in the folder, bass and drums.
  EXPECT_EQ(MultitrackPlayerMap().TrackCount, 3);
  EXPECT_EQ(CurrentSongSlot().Type, "TMT");
  // Id 0 marks a song from outside the database; its title is the folder's name.
  EXPECT_EQ(CurrentSongSlot().Id, 0);
  EXPECT_EQ(Title(), "Band");
  // "STOP" is the text for nothing booked, so loading the folder dropped the earlier booking.
  EXPECT_EQ(NextTitle(), "STOP");
  EXPECT_EQ(w->SongTitles.LabelInterpreter2->text(), "");
}


// The audio control as the effect controls address it: every call written down.
class EffectRecordingControl : public RecordingControl {
 public:
  // The last two arguments are left out of the log, so an entry is compared by player and level
  // alone.
  void VocalRemoverOn(int16_t p, float level, int32_t, int32_t) override { log.Add("VocalRemoverOn", p, level); }
  void VocalRemoverOff(int16_t p) override { log.Add("VocalRemoverOff", p); }
};

// Puts recording objects behind the audio control and the synth library. A call becomes a line
// such as AddEqBand(0,1500,24,6), which the tests look for, and clearing the log starts a new
// observation.
class MixerEffects : public MixerWindow {
 protected:
  void SetUp() override {
    MixerWindow::SetUp();
    // Comes after the base SetUp, so the calls made while the window is built and the folder
    // opened stay out of this log.
    SetViz3od(&ctl);
    synth::SetTseLibrary(&tse);
    // Leaves the first output unrouted, the state in which the balance slider reaches the player.
    Settings().Rout[1] = 0;
  }
  void TearDown() override {
    // The library pointer refers to a member of this fixture, so it is cleared before the window
    // and the fixture go.
    synth::SetTseLibrary(nullptr);
    MixerWindow::TearDown();
  }
  EffectRecordingControl ctl;
  RecordingTse tse;
};

TEST_F(MixerEffects, EqualiserBandsReachBothPlayersAndReturnToZero) {
  w->Mixer.SliderEq_Scroll(1, 6);
  // Both main players get the band, so the sound stays the same whichever of them plays. The last
  // number is the slider's value.
  EXPECT_TRUE(ctl.log.Has("AddEqBand(0,1500,24,6)"));
  EXPECT_TRUE(ctl.log.Has("AddEqBand(1,1500,24,6)"));
  EXPECT_EQ(CurrentSongSettings().Eq[1], 6);
  w->Mixer.SliderEq[1]->setPos(6);
  w->Mixer.SliderEq_DblClick(1);
  EXPECT_EQ(w->Mixer.SliderEq[1]->Pos(), 0);
  // The double click must send the 0 as well as move the handle, or the players would keep the old
  // boost.
  EXPECT_TRUE(ctl.log.Has("AddEqBand(0,1500,24,0)"));
  EXPECT_TRUE(ctl.log.Has("AddEqBand(1,1500,24,0)"));
  // A band outside the three reaches no player.
  ctl.log.calls.clear();
  w->Mixer.SliderEq_Scroll(3, 5);
  EXPECT_EQ(ctl.log.CountPrefix("AddEqBand("), 0);
}

TEST_F(MixerEffects, EffectPresetsWaitForTheirAmountAndTheLoadersGuard) {
  const int main = AudioSide().CurrentMainPlayer();
  const std::string reverbOn = "SwitchEffect(" + std::to_string(main) + ",8,-1)";
  // "Large reverb" at amount 0 applies nothing; the slider then applies preset 4.
  w->Mixer.ComboefxB->setListIndex(3);
  EXPECT_EQ(ctl.log.CountPrefix("SwitchEffect("), 0);
  w->Mixer.SliderEFXMaster[1]->setPos(40);
  w->Mixer.SliderEFXMaster_Scroll(1);
  // In the log a last argument of -1 switches the effect on and 0 switches it off.
  EXPECT_TRUE(ctl.log.Has(reverbOn));
  EXPECT_EQ(CurrentSongSettings().EffectPreset[1], 4);
  EXPECT_EQ(CurrentSongSettings().EffectAmount[1], 40);
  // The second track's echo goes to its own player; a preset chosen above 0 applies at once.
  w->Mixer.SliderEFXSecond[0]->setPos(30);
  w->Mixer.SliderEFXSecond_Scroll(0);
  EXPECT_TRUE(ctl.log.Has("SwitchEffect(17,3,-1)"));
  ctl.log.calls.clear();
  w->Mixer.Comboefxc->setListIndex(2);
  EXPECT_TRUE(ctl.log.Has("SwitchEffect(17,3,-1)"));
  // Index 2 of the list is stored as preset 3, here in the third effect slot.
  EXPECT_EQ(CurrentSongSettings().EffectPreset[2], 3);
  // While a song loader sets the lists their choices change nothing.
  ctl.log.calls.clear();
  // The guard is raised before the list is changed and lowered after it. List 3 shows entry 5, yet
  // no player call appears.
  emit songdb::Events().EffectChangeGuardSet(true);
  emit songdb::Events().EffectListIndexSet(3, 5);
  EXPECT_EQ(w->Mixer.Comboefxd->ListIndex(), 5);
  EXPECT_TRUE(ctl.log.calls.empty());
  emit songdb::Events().EffectChangeGuardSet(false);
  // Amount 0 switches the effect off.
  w->Mixer.SliderEFXSecond[0]->setPos(0);
  w->Mixer.SliderEFXSecond_Scroll(0);
  EXPECT_TRUE(ctl.log.Has("SwitchEffect(17,3,0)"));
}

// The buttons give modes 1 and 2, and 0 when neither is pressed. Pressing one releases the other,
// pressing the active one again switches the mode off, and the slider shows just while a mode is
// on.
TEST_F(MixerEffects, MpxButtonsAreExclusiveAndShowTheirSlider) {
  w->Mixer.MpxButton[0]->PerformClick();
  EXPECT_FALSE(w->Mixer.SliderMpx->isHidden());
  EXPECT_EQ(LastMpx().Mode, 1);
  EXPECT_EQ(LastMpx().Level, 80);
  w->Mixer.MpxButton[1]->PerformClick();
  EXPECT_EQ(w->Mixer.MpxButton[0]->Value(), 0);
  EXPECT_FALSE(w->Mixer.SliderMpx->isHidden());
  EXPECT_EQ(LastMpx().Mode, 2);
  w->Mixer.SliderMpx_Scroll(30);
  EXPECT_EQ(LastMpx().Level, 30);
  w->Mixer.SliderMpx_DblClick();
  // The double click returns to 80, the level the first press started with, both on the handle and
  // in the last values sent.
  EXPECT_EQ(w->Mixer.SliderMpx->Pos(), 80);
  EXPECT_EQ(LastMpx().Level, 80);
  w->Mixer.MpxButton[1]->PerformClick();
  EXPECT_TRUE(w->Mixer.SliderMpx->isHidden());
  EXPECT_EQ(LastMpx().Mode, 0);
  EXPECT_EQ(CurrentSongSettings().MpxMode, 0);
}

TEST_F(MixerEffects, BalanceVocalRemoverAndSynthSends) {
  const int16_t main = int16_t(AudioSide().CurrentMainPlayer());
  w->Mixer.SliderPan_Scroll(-20);
  EXPECT_EQ(ctl.BalanceOf(main), -20.0f);
  EXPECT_EQ(CurrentSongSettings().Balance, -20);
  // A routed first output leaves the balance alone; the double click still resets the slider.
  Settings().Rout[1] = 2;
  w->Mixer.SliderPan->setPos(15);
  w->Mixer.SliderPan_DblClick();
  EXPECT_EQ(w->Mixer.SliderPan->Pos(), 0);
  // The balance is still -20 from the first scroll: with the output routed, the reset moved the
  // handle without reaching the player.
  EXPECT_EQ(ctl.BalanceOf(main), -20.0f);

  w->Mixer.SliderVocalRemover_Scroll(60);
  EXPECT_TRUE(ctl.log.Has("VocalRemoverOn(" + std::to_string(main) + ",60)"));
  w->Mixer.SliderVocalRemover_Scroll(0);
  // Level 0 turns the remover off instead of running it at no strength.
  EXPECT_TRUE(ctl.log.Has("VocalRemoverOff(" + std::to_string(main) + ")"));

  Settings().SoundFonts = false;
  DeriveRoutingSettings();
  Settings().cholev = 150;
  w->Mixer.SoundFrev_Scroll(200);
  EXPECT_EQ(Settings().revlev, 200);
  // Without sound fonts the value is stored but not sent, which is why the next call can still
  // carry it.
  EXPECT_EQ(tse.log.CountPrefix("RevSend("), 0);
  Settings().SoundFonts = true;
  DeriveRoutingSettings();
  w->Mixer.SoundFCho_Scroll(90);
  // One call takes both levels, so moving the chorus slider also sends the 200 stored earlier.
  EXPECT_TRUE(tse.log.Has("RevSend(200,90)"));
  w->Mixer.SoundFrev_DblClick();
  EXPECT_EQ(w->Mixer.SoundFrev->Pos(), 150);
  // The double click returns the reverb to 150 and sends it with the chorus level of 90.
  EXPECT_TRUE(tse.log.Has("RevSend(150,90)"));
}

TEST_F(MixerEffects, CoverChoiceAppliesTheStyleButTheLoadersShowingDoesNot) {
  FillCoverList();
  ASSERT_EQ(w->Mixer.ComboCover->ListCount(), 11);
  w->Mixer.ComboCover->setListIndex(2);
  EXPECT_EQ(w->Mixer.ComboCover->Text(), QStringLiteral("Jazz"));
  EXPECT_EQ(int(Ui().CoverSet), 2);
  {
    std::lock_guard lock(EngineMutex());
    // The program lock shows that the chosen style was applied to the channels, not just named in
    // the list.
    EXPECT_TRUE(Channels().ChannelState[1].ProgramLock);
  }
  emit midi::Events().CoverSetRequested(0);
  EXPECT_EQ(w->Mixer.ComboCover->ListIndex(), 0);
  // The loader's signal moves the list to entry 0 while the applied cover stays 2. Applying it
  // here would undo the choice made before.
  EXPECT_EQ(int(Ui().CoverSet), 2);
  // Held to the end of the test, which is fine as no further handler is called.
  std::lock_guard lock(EngineMutex());
  EXPECT_TRUE(Channels().ChannelState[1].ProgramLock);
}

// Each remix button runs its style command, and the song's style byte keeps the intro,
// variation and percussion the style player has after it.
TEST_F(MixerWindow, RemixButtonsCommandTheStyleAndTheSongKeepsItsState) {
  struct Step {
    int button;
    uint8_t flags;
  };
  // The style player and its buttons are shared state, so the sequence starts from a known reset.
  StylePlayer().reset();
  StyleButtons().reset();
  // The order matters, as each value builds on the last: button 0 gives 3, button 2 adds 4 to make
  // 7, button 3 adds 8 to make 15, and button 1 takes the 4 away for 11. Buttons 5 and 4 leave 11
  // alone, and button 0 again removes 2, leaving 9.
  const Step steps[] = {{0, 1 | 2}, {2, 1 | 2 | 4}, {3, 1 | 2 | 4 | 8}, {1, 1 | 2 | 8}, {5, 1 | 2 | 8}, {4, 1 | 2 | 8}, {0, 1 | 8}};
  for (const Step& s : steps) {
    w->Mixer.RemixControl[size_t(s.button)]->PerformClick();
    EXPECT_EQ(CurrentSongSettings().StyleBytes[2], s.flags) << "button " << s.button;
  }
  EXPECT_EQ(StylePlayer().Section.load(), 9);  // the fill of the standard pattern
  EXPECT_TRUE(StylePlayer().EndingRequest.load());
}

// The intro, variation and percussion buttons follow the style player while the song plays
// with a style; a variation other than 1 or 2 leaves both variation buttons as they were.
TEST_F(MixerWindow, RemixButtonsAreLitFromTheStylePlayer) {
  struct Case {
    bool intro;
    uint8_t variation;
    bool perc;
    std::array<bool, 4> lit;
  };
  // The cases run in order on the same buttons. The third has variation 0 and expects the
  // variation lights of the second, with button 2 still lit, while intro and percussion follow
  // their own flags.
  const Case cases[] = {{true, 1, false, {true, true, false, false}},
                        {false, 2, true, {false, false, true, true}},
                        {false, 0, false, {false, false, true, false}},
                        {true, 1, true, {true, true, false, true}}};
  // Lit and unlit must be different colours, or the comparison below could not tell them apart.
  ASSERT_NE(w->Mixer.RemixControl[0]->StateColor(), w->LocatorRows.ButtonNormalColour);
  StylePlayerState& s = StylePlayer();
  s.reset();
  const auto lit = [&] {
    std::array<bool, 4> on{};
    for (size_t i = 0; i < 4; ++i) on[i] = w->Mixer.RemixControl[i]->FaceColor() == w->Mixer.RemixControl[i]->StateColor();
    return on;
  };
  CurrentSongSettings().StyleFlag = true;
  for (const Case& c : cases) {
    s.IntroRequest = c.intro;
    s.Variation = c.variation;
    s.PercOn = c.perc;
    w->Mixer.RemixLightStep();
    EXPECT_EQ(lit(), c.lit) << "intro " << c.intro << " variation " << int(c.variation) << " perc " << c.perc;
  }
  // Without the song's style the buttons stay as they are.
  CurrentSongSettings().StyleFlag = false;
  s.IntroRequest = false;
  s.PercOn = false;
  w->Mixer.RemixLightStep();
  // Intro and percussion were both switched off, yet the lights of the last case remain: without a
  // style the step leaves the buttons alone.
  EXPECT_EQ(lit(), cases[3].lit);
  s.reset();
}

TEST_F(MixerWindow, TabletButtonOpensThePanelThatHidesAgainAfterItsNotice) {
  EXPECT_TRUE(w->TabletButton.CommandTablet->isEnabled());
  Settings().hideT = true;
  // Stopped first, so that finding the timer active after the click shows that the click started
  // it.
  w->Notify.TimerNotify.stop();
  w->Tablet.FrameTablet->hide();
  w->TabletButton.CommandTablet->click();
  EXPECT_FALSE(w->Tablet.FrameTablet->isHidden());
  EXPECT_TRUE(w->Notify.TimerNotify.isActive());
  // Calls the timer's handler directly instead of waiting for it; with hideT set, this is what
  // hides the panel again.
  w->Notify.TimerNotify_Timer();
  EXPECT_TRUE(w->Tablet.FrameTablet->isHidden());
  Settings().hideT = false;
}

TEST_F(MixerWindow, VoiceLabelsOfOtherBanksNameTheBanksSounds) {
  SoundTables().reset();
  // Gives bank 1 one sound of its own for program 0, so known and unknown banks can be told apart.
  SoundTables().ExtraSounds[1][1] = {"Piano Var", 0, 1, 0};
  auto set = [](int c, int program, uint8_t msb, uint8_t lsb) {
    std::lock_guard lock(EngineMutex());
    ChannelEntry& e = Channels().ChannelState[size_t(c)];
    e.ChannelProgram = program;
    e.BankMsb = msb;
    e.BankLsb = lsb;
    e.ProgramRemapped = false;
  };
  struct Case {
    int channel, program;
    uint8_t msb, lsb;
    std::string text;
  } cases[] = {
      {1, 0, 1, 0, "Piano Var" + std::string(15, ' ')},
      {1, 0, 5, 0, "@_GRAND PIANO             "},
      // The LSB a channel reset leaves names no bank.
      {1, 0, 0, 32, "GRAND PIANO             "},
      {1, 0, 1, 32, "Piano Var" + std::string(15, ' ')},
      {10, 0, 1, 0, "@_STANDARD KIT 1          "},
      {2, 200, 1, 0, "-"},
      {3, 254, 2, 0, "-"},
  };
  // A sound found in its bank is shown by that bank's name. A bank without one keeps the standard
  // name behind "@_", also on the drum channel, and programs 200 and 254 give a dash whatever the
  // bank. Names are filled with spaces to 24 characters: "Piano Var" has 9 and gets 15.
  for (const Case& k : cases) {
    set(k.channel, k.program, k.msb, k.lsb);
    int32_t c = k.channel;
    EXPECT_EQ(w->Mixer.AssegnaSuono(c).toStdString(), k.text) << k.channel << " " << k.program;
  }
}

}  // namespace
}  // namespace tb::testing
