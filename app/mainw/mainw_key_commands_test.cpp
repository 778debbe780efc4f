// The keys of the performance screen, the locator rows and the quick icons, driven on the
// main window over the song engines on their null backends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QWindow>
#include <QScrollBar>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "sound/piano/combi.h"
#include "sound/styles/style_player.h"
#include "controls/kaw_button.h"
#include "karaoke/view/chord_bar.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/key_table.h"
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"
#include "audio/dj/mixing_presets.h"
#include "remote/view/stems_form.h"
#include "editor/midi_render.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "sampler/pad_playback.h"
#include "sampler/sample_pads.h"
#include "audio/view/record_contol.h"
#include "audio/view/sample_player.h"
#include "karaoke/view/subtitles_panel.h"
#include "midi/view/form_keyboard.h"
#include "app/mainw/song_road_test_support.h"
#include "cmake/reference_image.h"
#include "audio/audio_control_signals.h"
#include "core/named_paths.h"
#include "core/waiting_view.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "testing/temp_folder.h"
#include "midi/engine_interfaces.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/view/channel_detail_interface.h"
#include "midi/seek_chase.h"
#include "platform/audio/capture_test_support.h"
#include "platform/os/special_folders.h"
#include "midi/player_interfaces.h"
#include "settings/companion_files.h"
#include "settings/quick_icons.h"
#include "songs/generic_loader.h"
#include "songdb/booked_song.h"
#include "songdb/song_settings.h"
#include "songdb/database_controls.h"
#include "songdb/song_state.h"
#include "songdb/song_tables.h"
#include "songdb/sync/catalogue_data.h"
#include "songdb/sync/catalogue_refresh.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/channel_mute_toggle.h"
#include "songs/key_level_commands.h"
#include "songs/locator_jumps.h"
#include "songs/view/song_list_number_entry.h"
#include "testing/recording_dialog_box.h"
#include "testing/registrations.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kEsc = 27, kPageUp = 33, kPageDown = 34, kDelete = 46, kF1 = 112, kF10 = 121;
constexpr uint32_t kStartGreen = 2849286, kEndRed = 2171294, kHighlight = 8454143;

// The audio side as the key commands reach it: the levels each player was given.
class LevelAudioSide : public testing::QuietAudioPlayerSide {
 public:
  bool SecondTrackOn() override { return secondTrack; }
  bool MultitrackMode() override { return multitrack; }
  int MultitrackTrackCount() override { return multitrack ? 16 : 0; }
  int MultitrackPlayer(int track) override { return 20 + track; }
  void SetAudioPlayerVolume(int player, int level, int) override { volumes[player] = level; }
  bool secondTrack = false, multitrack = false;
  std::map<int, int> volumes;
};

class KeyCommandTest : public testing::SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    registrations.Add(AudioPlayerSideSlot, &audio);
    registrations.Add(LocatorCommandsSlot, &jumps);
    Settings().DBEsc = false;
    Settings().LOCmode = true;
    Settings().Key10 = 0;
    w->SongList.FrameList->hide();
    Ui().FrameListVisible = false;
    QObject::connect(&midi::Events(), &midi::MidiEvents::VideoSeekRequested, &context,
                     [this](int32_t ms) { videoSeeks.push_back(ms); });
    QObject::connect(&midi::Events(), &midi::MidiEvents::RefreshLocatorButtonsRequested, &context,
                     [this] { ++displayResets; });
    QObject::connect(&midi::Events(), &midi::MidiEvents::SecondTrackSliderSet, &context,
                     [this](int v) { secondTrackSlider.push_back(v); });
  }
  void TearDown() override {
    SongRoadTest::TearDown();
  }
  // The key as the key handler hands it on; the key code as the dispatcher leaves it.
  int Key(int code, int shift = 0) {
    int16_t k = int16_t(code);
    w->Keys.HandleKeyCommand(k, int16_t(shift));
    return k;
  }
  void SetKind(SongKind kind) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kind;
  }
  static bool Muted(int channel) {
    std::lock_guard lock(EngineMutex());
    return Channels().ChannelState[channel].ChannelMute;
  }
  static bool JumpPending() {
    std::lock_guard lock(EngineMutex());
    return Song().LocatorJumpPending;
  }
  QString Notice() const { return w->LyricArea.LabelSave->isHidden() ? QString() : w->LyricArea.LabelSave->text(); }
  void ClearNotice() {
    w->LyricArea.LabelSave->clear();
    w->LyricArea.LabelSave->hide();
  }
  // Locator n at position, with a name.
  static void SetLocator(int n, int32_t position, const char* name = "") {
    SongLocator& l = Locators().Current[n];
    l.Position = position;
    l.Name = name;
  }

  LevelAudioSide audio;
  SongLocatorJumps jumps;
  QObject context;
  std::vector<int32_t> videoSeeks;
  std::vector<int> secondTrackSlider;
  int displayResets = 0;
  tb::testing::Registrations registrations;
};

TEST_F(KeyCommandTest, TheDrummerPanelTakesTheDigitsAndThePianoTheShiftedPageKeys) {
  Ui().DrummerPanelShown = true;
  StylePlayer().Variation = 1;
  Key('3');
  EXPECT_EQ(StylePlayer().Variation, 2);
  Key('1');
  EXPECT_TRUE(StylePlayer().IntroRequest);
  // Page Up and Down step its tempo, the key left of 1 and the backslash key start and stop
  // it, Esc ends its MIDI sync.
  StylePlayer().Bpm = 100;
  Key(kPageUp);
  Key(kPageUp);
  Key(kPageDown);
  EXPECT_EQ(StylePlayer().Bpm, 101);
  Settings().MTTASKMidiEngine = 5;  // no clock: the player runs without ticking
  for (int key : {0xC0, 0xDC}) {
    Key(key);
    EXPECT_TRUE(StylePlayer().Running) << key;
    Key(key);
    EXPECT_FALSE(StylePlayer().Running) << key;
  }
  StylePlayer().MidiSync = true;
  Key(kEsc);
  EXPECT_FALSE(StylePlayer().MidiSync);
  Ui().DrummerPanelShown = false;
  StylePlayer().reset();
  Ui().PianoPanelShown = true;
  for (Combi& c : CombiBank()) ResetCombiLayout(c, 1);
  CurrentCombiNumber() = 4;
  Key(kPageDown, kShift);
  EXPECT_EQ(CurrentCombiNumber(), 5);
  Key(kPageUp, kShift);
  Key(kPageUp, kShift);
  EXPECT_EQ(CurrentCombiNumber(), 3);
  Ui().PianoPanelShown = false;
}

// Ctrl+X switches the visual mixer on and back to the performance layout, and mutes nothing.
TEST_F(KeyCommandTest, CtrlXSwitchesTheVisualMixer) {
  Key('X', kCtrl);
  EXPECT_TRUE(SongEditor().VisualMixerLayoutOn);
  EXPECT_TRUE(w->LowerArea.EditControl->isVisible());
  Key('X', kCtrl);
  EXPECT_FALSE(SongEditor().VisualMixerLayoutOn);
  EXPECT_FALSE(w->LowerArea.EditControl->isVisible());
  for (int c = 1; c <= 16; ++c) EXPECT_FALSE(Muted(c)) << c;
}

TEST_F(KeyCommandTest, CSwitchesTheChordBarAndShiftCTheMonitorsOnlyWhileTheMonitorShows) {
  w->show();
  const bool chords = w->ChordArea.ChordFlex->isVisible();
  Key('C');
  EXPECT_NE(w->ChordArea.ChordFlex->isVisible(), chords);
  Key('C');
  EXPECT_EQ(w->ChordArea.ChordFlex->isVisible(), chords);
  const bool monitorChords = Settings().Mel_mode3;
  Key('C', kShift);  // no monitor: nothing changes
  EXPECT_EQ(Settings().Mel_mode3, monitorChords);
  w->Audience.ToggleKarMonitor();
  ASSERT_TRUE(Ui().KarMonitorOpen);
  Key('C', kShift);
  EXPECT_NE(Settings().Mel_mode3, monitorChords);
  EXPECT_EQ(w->Audience.KarMonitorWindow->ChordFlex->isVisible(), Settings().Mel_mode3);
  w->Audience.ToggleKarMonitor();
}

TEST_F(KeyCommandTest, SOpensTheSamplerWhosePadsThenTakeTheDigits) {
  Key('S');
  ASSERT_TRUE(w->LowerArea.SamplePlayer1->isVisible());
  EXPECT_TRUE(SamplerVisible());
  tb::testing::TempFolder files;
  SamplePads()[10] = {100, files.Write("words.txt", "Sing"), false};
  Key('0');  // pad 10
  EXPECT_TRUE(SamplerDisplayActive());
  Key('S');
  EXPECT_FALSE(w->LowerArea.SamplePlayer1->isVisible());
  EXPECT_FALSE(SamplerVisible());
  EXPECT_FALSE(SamplerDisplayActive());  // hiding stops the pads
}

TEST_F(KeyCommandTest, TheKeyboardLockPassesFunctionAndArrowKeysOnly) {
  ToggleChannelMute(3);
  KeyCommands().KeyboardLocked = true;
  Key('A');  // would unmute every channel
  EXPECT_TRUE(Muted(3));
  EXPECT_EQ(Notice(), "Active key lock - Press a Function or Cursor key to unlock");
  EXPECT_TRUE(KeyCommands().KeyboardLocked);
  Key(37);  // Left arrow: unlocks, nothing more
  EXPECT_FALSE(KeyCommands().KeyboardLocked);
  EXPECT_EQ(Notice(), "Unlocked keyboard");
  EXPECT_TRUE(Muted(3));
  KeyCommands().KeyboardLocked = true;
  Key(kF10);  // unlocks and still opens its list
  EXPECT_FALSE(KeyCommands().KeyboardLocked);
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  ASSERT_TRUE(w->SongList.FrameList->isVisible());
  KeyCommands().KeyboardLocked = true;
  Key('A');  // with the list shown any key unlocks
  EXPECT_FALSE(KeyCommands().KeyboardLocked);
  EXPECT_TRUE(Muted(3));  // A needs the list hidden
}

TEST_F(KeyCommandTest, FunctionKeysOpenTheirLists) {
  struct Case { int key, shift, want; };
  // The other lists come from the song database, which these tests leave alone.
  for (const Case c : {Case{kF10, 0, 10}, Case{kF1, kAlt, 10}, Case{kF1 + 3, kShift | kAlt, 10}}) {
    Key(c.key, c.shift);
    EXPECT_EQ(SongLists().CurrentSlot, c.want) << c.key << " " << c.shift;
  }
}

// Each Esc that reaches the stop step: "DBEsc" off stops every time, on only every second
// time; the third in a row also resets the song display. Another key starts the count again.
TEST_F(KeyCommandTest, EscStopsAndTheThirdResetsTheDisplay) {
  struct Case { bool dbEsc; std::vector<int> keys; std::vector<bool> stops; int resets; };
  const std::vector<Case> cases = {
      {false, {kEsc, kEsc, kEsc}, {true, true, true}, 1},
      {true, {kEsc, kEsc, kEsc}, {false, true, false}, 1},
      {true, {kEsc, 'K', kEsc, kEsc}, {false, false, false, true}, 0},
  };
  for (const Case& c : cases) {
    Settings().DBEsc = c.dbEsc;
    KeyCommands().reset();
    displayResets = 0;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      TransportFlags().JustStopped = false;
      Key(c.keys[i]);
      EXPECT_EQ(bool(TransportFlags().JustStopped), c.stops[i]) << c.dbEsc << " key " << i;
    }
    EXPECT_EQ(displayResets, c.resets) << c.dbEsc;
  }
}

// With the list locked and hidden both Esc stages take the key: the stop step still runs
// once, so the first of two Esc only arms.
TEST_F(KeyCommandTest, OneEscRunsTheStopStepOnceWithTheListLocked) {
  Settings().DBEsc = true;
  Ui().SongListLocked = true;
  TransportFlags().JustStopped = false;
  Key(kEsc);
  EXPECT_FALSE(TransportFlags().JustStopped);
  EXPECT_EQ(KeyCommands().EscPressCount, 1);
  Key(kEsc);
  EXPECT_TRUE(TransportFlags().JustStopped);
}

TEST_F(KeyCommandTest, AKeypadDigitBecomesTheMainDigitOnlyInTheKeyMap) {
  Settings().Key10 = 1;  // digits mute channels
  EXPECT_EQ(Key(101), 53);
  EXPECT_TRUE(Muted(5));
  w->SongList.ctrSlistnum1->show();
  EXPECT_EQ(Key(101), 101);
  EXPECT_TRUE(Muted(5));
  w->SongList.ctrSlistnum1->hide();
}

TEST_F(KeyCommandTest, TheMixerKeysMuteChannels) {
  Key('I');
  EXPECT_TRUE(w->FrameMixer->isVisible());
  EXPECT_TRUE(w->Mixer.LabelUseKey->isVisible());
  EXPECT_EQ(Notice(), "Keys 1..0, Q..Y for mute channels 1..10,11..16");
  Key('3');
  Key(96);  // keypad 0: channel 10
  Key('E');
  Key('Y', kShift);
  EXPECT_TRUE(Muted(3));
  EXPECT_TRUE(Muted(10));
  EXPECT_TRUE(Muted(13));
  EXPECT_TRUE(Muted(16));
  w->SongList.OpenSongList(10);
  Key('Q');  // with the list shown too
  Key('W');  // only with the list hidden
  EXPECT_TRUE(Muted(11));
  EXPECT_FALSE(Muted(12));
  Key(kEsc);
  ASSERT_FALSE(w->SongList.FrameList->isVisible());
  Key('I');
  EXPECT_FALSE(w->FrameMixer->isVisible());
  EXPECT_FALSE(w->Mixer.LabelUseKey->isVisible());
  EXPECT_FALSE(KeyCommands().MixerKeysMode);
  EXPECT_TRUE(w->LyricArea.LabelSave->isHidden());
  Key('3');  // back to the locators: locator 3 has no position
  EXPECT_TRUE(Muted(3));
}

TEST_F(KeyCommandTest, DigitsJumpRequestAndMarkLocators) {
  for (int n = 1; n <= 10; ++n) SetLocator(n, 1000 * n, n == 3 ? "Intro" : "");
  SetKind(kMidiSong);
  Key('5');  // "LOCmode" on: waits for the bar
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_TRUE(Song().LocatorJumpPending);
    EXPECT_EQ(Song().LocatorJumpTarget, 5);
  }
  SetKind(kVideoSong);
  Key('5', kShift);
  Settings().LOCmode = false;
  Key('7');
  Key('0');
  EXPECT_EQ(videoSeeks, (std::vector<int32_t>{5000, 7000, 10000}));
  EXPECT_EQ(Locators().ActionPassed, 10);
  Key('5', kAlt);  // the song editor records the play position into locator 5
  EXPECT_EQ(videoSeeks.size(), 3u);
  EXPECT_EQ(Locators().Current[5].Name, "Mkr5");

  w->LocatorRows.RefreshSecondLocatorRow();
  for (int n = 1; n <= 10; ++n) Locators().Next[n].Position = 500 * n;
  Key('3', kCtrl);
  EXPECT_EQ(Locators().NextStartLocator, 3);
  EXPECT_EQ(w->LocatorRows.LabelLocators2->text(), "S3");
  EXPECT_EQ(w->LocatorRows.CmdLoc2[2]->FaceColor(), kStartGreen);
  Key('3', kCtrl);
  EXPECT_EQ(Locators().NextStartLocator, 0);
  EXPECT_EQ(w->LocatorRows.LabelLocators2->text(), "");

  Key('4', kShift | kCtrl);
  EXPECT_EQ(Locators().EndLocator, 4);
  EXPECT_EQ(w->LocatorRows.CmdLoc1[3]->FaceColor(), kEndRed);
  EXPECT_EQ(w->LocatorRows.CmdLoc1[2]->Caption(), "3.Intr");
  Key('0', kShift | kCtrl);
  EXPECT_EQ(Locators().EndLocator, 4);
}

TEST_F(KeyCommandTest, TheSongVolumeSteps) {
  struct Case { SongKind kind; int start; int shift; int key; int want; const char* notice; };
  const std::vector<Case> cases = {
      {kMidiSong, 99, kShift, kPageUp, 100, "Song volume set: 100%"},
      {kMidiSong, 100, kShift, kPageUp, 100, "Song volume set: 100%"},
      {kMidiSong, 1, kShift, kPageDown, 0, "Song volume set: 0%"},
      {kAudioSong, 1, kShift, kPageDown, 0, "Song volume set: 0%"},
      {kVideoSong, 50, kShift, kPageUp, 52, "Song volume set: 52%"},
      {kDocumentSong, 50, kShift, kPageUp, 50, ""},
  };
  for (const Case& c : cases) {
    SetKind(c.kind);
    {
      std::lock_guard lock(EngineMutex());
      Song().MasterMidiVolume = uint8_t(c.start);
    }
    Settings().AudioVol = c.start;
    audio.volumes.clear();
    ClearNotice();
    Key(c.key, c.shift);
    const int got = c.kind == kMidiSong ? int(Song().MasterMidiVolume) : Settings().AudioVol;
    EXPECT_EQ(got, c.want) << int(c.kind) << " " << c.start;
    EXPECT_EQ(Notice(), c.notice) << int(c.kind) << " " << c.start;
    if (c.kind == kAudioSong || c.kind == kVideoSong) {
      EXPECT_EQ(audio.volumes[0], c.want);
    }
  }
}

TEST_F(KeyCommandTest, CommaAndPeriodFlipTheDrumParts) {
  std::vector<int> toggled;
  QObject::connect(&songs::Events(), &songs::SongsEvents::DrumPartButtonToggled, &context,
                   [&](int part) { toggled.push_back(part); });
  Key(188);
  Key(188);
  EXPECT_EQ(Channels().DrumPartSwitch, (std::array<uint8_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
  Key(188);
  Key(190);
  EXPECT_EQ(Channels().DrumPartSwitch, (std::array<uint8_t, 8>{}));
  EXPECT_EQ(toggled, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(KeyCommandTest, ShiftMMutesAndRestoresTheSecondTrack) {
  SetKind(kAudioSong);
  Key('M', kShift);  // no second track: nothing
  EXPECT_TRUE(secondTrackSlider.empty());
  audio.secondTrack = true;
  CurrentSongSettings().SecondTrackVolume = 70;
  Key('M', kShift);
  EXPECT_EQ(audio.volumes[kSecondTrackPlayer], 0);
  EXPECT_EQ(CurrentSongSettings().SecondTrackVolume, 1);
  Key('M');  // M on an audio song with a second track does the same
  EXPECT_EQ(audio.volumes[kSecondTrackPlayer], 70);
  EXPECT_EQ(CurrentSongSettings().SecondTrackVolume, 70);
  EXPECT_EQ(secondTrackSlider, (std::vector<int>{1, 70}));
}

// The MIDI second track's mute lowers the master volume for the time of the mute; the
// stored "MidiVol" keeps the performer's level.
TEST_F(KeyCommandTest, TheMidiSecondTrackMuteLeavesTheStoredVolume) {
  SetKind(kVideoSong);
  songFacts.midiSecondTrack = true;
  Settings().MidiVol = 80;
  CurrentSongSettings().SecondTrackVolume = 60;
  Key('M', kShift);
  EXPECT_EQ(Song().MasterMidiVolume, 1);
  EXPECT_EQ(Settings().MidiVol, 80);
  Key('M', kShift);
  EXPECT_EQ(Song().MasterMidiVolume, 60);
  EXPECT_EQ(Settings().MidiVol, 80);
  EXPECT_EQ(secondTrackSlider, (std::vector<int>{1, 60}));
}

TEST_F(KeyCommandTest, MMutesTheMelodyAndCtrlShiftMTheMetronome) {
  SetKind(kMidiSong);
  Settings().defMelTr = 4;
  Key('M');
  EXPECT_TRUE(Muted(4));
  Key('M', kShift | kCtrl);
  EXPECT_TRUE(Song().MetronomeOn);
  EXPECT_EQ(Ui().MetronomeButton, 1);
  EXPECT_EQ(Notice(), "Metronome ON");
  Key('M', kShift | kCtrl);
  EXPECT_EQ(Notice(), "Metronome OFF");
  EXPECT_EQ(Ui().MetronomeButton, 0);
}

// A multitrack track that was never muted gets the base level back; a stored base below 1
// counts as the default.
TEST_F(KeyCommandTest, AMultitrackTrackComesBackAtTheBaseLevel) {
  audio.multitrack = true;
  SetKind(kAudioSong);
  Settings().Key10 = 1;
  Settings().BaseMtkVol = 0;
  Key('2');
  EXPECT_EQ(audio.volumes[21], 0);
  Key('2');
  EXPECT_EQ(audio.volumes[21], 75);
  Settings().BaseMtkVol = 90;
  Key('2');
  Key('2');
  EXPECT_EQ(audio.volumes[21], 90);
}

// Delete always tells "EXIT LOOP"; the request is kept only while a loop runs.
TEST_F(KeyCommandTest, DeleteLeavesARunningLoopOnly) {
  Key(kDelete);
  EXPECT_EQ(Notice(), "EXIT LOOP");
  EXPECT_FALSE(Locators().ExitLoopRequest);
  Locators().LoopActive = true;
  ClearNotice();
  Key(kDelete);
  EXPECT_EQ(Notice(), "EXIT LOOP");
  EXPECT_TRUE(Locators().ExitLoopRequest);
  EXPECT_FALSE(Locators().LoopActive);
}

// The transport keys on the demo song: Pause/Break and Space pause and resume, "SpaceFN" 1
// restarts a paused song, O plays, Enter takes the next song and Q fades out.
TEST_F(KeyCommandTest, TheTransportKeysDriveThePlayingSong) {
  os::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  Settings().DelayMS = 0;
  Settings().MidiSwait = 0;
  Settings().Autostart = 1;
  w->SongList.OpenSongList(44);
  const std::vector<std::string> titles = testing::ListedTitles();
  const auto kar = std::find(titles.begin(), titles.end(), "Tamboro - Welcome Song");
  ASSERT_NE(kar, titles.end());
  Select(int(kar - titles.begin()));
  w->SongList.MSfilesgrid_DblClick();
  w->SongList.FrameList->hide();
  ASSERT_TRUE(QTest::qWaitFor([] { return PlaybackTimerRunning(); }, 5000));

  Key(19);
  EXPECT_TRUE(TransportFlags().Paused);
  EXPECT_FALSE(PlaybackTimerRunning());
  Key(19);
  EXPECT_FALSE(TransportFlags().Paused);
  EXPECT_TRUE(PlaybackTimerRunning());

  Settings().SpaceFN = 0;
  Key(32);
  EXPECT_TRUE(TransportFlags().Paused);
  Key(32);
  EXPECT_FALSE(TransportFlags().Paused);

  Settings().SpaceFN = 1;
  Key(32);
  ASSERT_TRUE(TransportFlags().Paused);
  SeekSong(960, true, false);
  Key(32);  // paused: the play command starts the song again from its beginning
  EXPECT_FALSE(TransportFlags().Paused);
  EXPECT_TRUE(PlaybackTimerRunning());
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_LT(Song().SongPosition, 960);
  }

  Key('O');
  EXPECT_TRUE(PlaybackTimerRunning());
  Key('Q');
  EXPECT_TRUE(w->Mixing.FadeOutTimer.isActive());
  StopSong();
  w->Mixing.FadeOutTimer.stop();

  // The quick icons Play, Stop and FADE do as O, Esc and Q.
  w->QuickCommands.ExecuteQuickIconCommand(14, "");
  EXPECT_TRUE(PlaybackTimerRunning());
  w->QuickCommands.ExecuteQuickIconCommand(20, "");
  EXPECT_TRUE(w->Mixing.FadeOutTimer.isActive());
  w->Mixing.FadeOutTimer.stop();
  w->QuickCommands.ExecuteQuickIconCommand(15, "");
  EXPECT_FALSE(PlaybackTimerRunning());
}

// The automatic lock engages on the 51st display tick after the last key; a key resets the count.
TEST_F(KeyCommandTest, TheAutomaticKeyLockEngagesAfterFiftyIdleTicks) {
  Companion().AutomaticLock = true;
  for (int i = 0; i < 50; ++i) w->DisplayTick.TimerLed_Timer();
  EXPECT_FALSE(KeyCommands().KeyboardLocked);
  Key(kF1);  // any accepted key starts the count again
  for (int i = 0; i < 50; ++i) w->DisplayTick.TimerLed_Timer();
  EXPECT_FALSE(KeyCommands().KeyboardLocked);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_TRUE(KeyCommands().KeyboardLocked);
  EXPECT_EQ(Notice(), "Active key lock - Press a Function or Cursor key to unlock");
  Companion().AutomaticLock = false;
}

TEST_F(KeyCommandTest, EndLeavesNothingToFollow) {
  w->SongTitles.labelTitleNext->setText("Next one");
  w->SongTitles.LabelInterpreter2->setText("Singer");
  Locators().Next[2].Position = 400;
  Key(35);
  EXPECT_EQ(w->SongTitles.labelTitleNext->text(), "STOP");
  EXPECT_EQ(w->SongTitles.LabelInterpreter2->text(), "");
  EXPECT_EQ(w->SongTitles.LabelType[1]->text(), "-");
  EXPECT_EQ(Locators().Next[2].Position, 0);
  EXPECT_FALSE(w->LocatorRows.CmdLoc2[1]->isEnabled());
}

TEST_F(KeyCommandTest, TheLocatorRowsShowNamesStartEndAndTheLocatorPassed) {
  SetLocator(1, 100, "Intro");
  SetLocator(3, 300, "Verse");
  SetLocator(5, 500);
  SetLocator(7, 700, "Bridge");
  SetLocator(10, 900, "Finale");
  Locators().StartLocator = 3;
  Locators().EndLocator = 5;
  Locators().Next[2].Position = 200;
  Locators().Next[2].Name = "Solo";
  Locators().Next[7].Position = 700;
  Locators().NextStartLocator = 2;
  Locators().NextEndLocator = 7;
  w->LocatorRows.RefreshLocatorButtons();
  w->LocatorRows.RefreshSecondLocatorRow();
  Locators().ActionPassed = 7;
  w->LocatorRows.HighlightCurrentLocator();

  EXPECT_EQ(w->LocatorRows.CmdLoc1[0]->Caption(), "1.Intr");
  EXPECT_EQ(w->LocatorRows.CmdLoc1[0]->toolTip(), "1: Intro");
  EXPECT_EQ(w->LocatorRows.CmdLoc1[1]->Caption(), "2");
  EXPECT_FALSE(w->LocatorRows.CmdLoc1[1]->isEnabled());
  EXPECT_EQ(w->LocatorRows.CmdLoc1[4]->Caption(), "5");
  EXPECT_EQ(w->LocatorRows.CmdLoc1[9]->Caption(), "0.Fina");
  EXPECT_EQ(w->LocatorRows.CmdLoc1[2]->FaceColor(), kStartGreen);
  EXPECT_EQ(w->LocatorRows.CmdLoc1[4]->FaceColor(), kEndRed);
  EXPECT_EQ(w->LocatorRows.CmdLoc1[6]->ShownColor(), kHighlight);
  EXPECT_EQ(w->LocatorRows.CmdLoc1[6]->FaceColor(), w->LocatorRows.ButtonNormalColour);
  EXPECT_EQ(w->LocatorRows.LabelLocators2->text(), "S2E7");
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->FrameBottom->grab(QRect(400, 0, 490, 46)).toImage(),
                                        "app/mainw/testdata/locator_rows.png", &why))
      << why;

  // The highlight moves on; a locator both start and end is a start.
  Locators().ActionPassed = 3;
  w->LocatorRows.HighlightCurrentLocator();
  EXPECT_EQ(w->LocatorRows.CmdLoc1[6]->ShownColor(), w->LocatorRows.ButtonNormalColour);
  EXPECT_EQ(w->LocatorRows.CmdLoc1[2]->ShownColor(), kHighlight);
  Locators().EndLocator = 3;
  w->LocatorRows.RefreshLocatorButtons();
  EXPECT_EQ(w->LocatorRows.CmdLoc1[2]->FaceColor(), kStartGreen);
}

TEST_F(KeyCommandTest, QuickIconsFromTheirRecords) {
  std::filesystem::create_directories(os::ProgramFolder());
  auto& table = QuickIconTable();
  SetDefaultQuickIcons();
  table[0] = {"AB", FixedLengthText("  Louder", 32), 12, 0x00FF00, ""};
  table[1] = {"XYZ", FixedLengthText("Desk", 32), 0, 0x0000FF, ""};
  table[2] = {"N", FixedLengthText("None", 32), 31, 0, ""};
  SaveQuickIcons();
  SetDefaultQuickIcons();
  w->QuickCommands.RefreshQuickIcons();
  EXPECT_EQ(w->QuickIcons.quickIco[0]->Caption(), "AB ");
  EXPECT_EQ(w->QuickIcons.quickIco[0]->Caption(KawButton::kHover), "AB ");
  EXPECT_EQ(w->QuickIcons.quickIco[0]->toolTip(), "Louder");
  EXPECT_EQ(w->QuickIcons.quickIco[0]->FaceColor(), 0x00FF00u);
  // A dark code on a light face, a light one on a dark face; every default face is light.
  EXPECT_EQ(w->QuickIcons.quickIco[0]->CaptionColor(), 0x202020u);
  EXPECT_EQ(w->QuickIcons.quickIco[1]->CaptionColor(), 0xF9FFFFu);
  for (size_t i = 3; i < w->QuickIcons.quickIco.size(); ++i) EXPECT_EQ(w->QuickIcons.quickIco[i]->CaptionColor(), 0x202020u) << i;
  EXPECT_TRUE(w->QuickIcons.quickIco[0]->isEnabled());
  EXPECT_TRUE(w->QuickIcons.quickIco[1]->isEnabled());  // the performance view, from the menus
  EXPECT_FALSE(w->QuickIcons.quickIco[2]->isEnabled());

  SetKind(kDocumentSong);
  Settings().AudioVol = 99;
  w->QuickIcons.quickIco[0]->PerformClick();
  EXPECT_EQ(Settings().AudioVol, 100);
  EXPECT_EQ(Notice(), "Song volume set: 100%");
  w->QuickCommands.ExecuteQuickIconCommand(12, "");
  EXPECT_EQ(Settings().AudioVol, 100);
  Settings().AudioVol = 1;
  w->QuickCommands.ExecuteQuickIconCommand(13, "");
  w->QuickCommands.ExecuteQuickIconCommand(13, "");
  EXPECT_EQ(Settings().AudioVol, 0);
}

TEST_F(KeyCommandTest, EveryDefaultQuickIconHasItsCommand) {
  std::filesystem::create_directories(os::ProgramFolder());
  SetDefaultQuickIcons();
  SaveQuickIcons();
  w->QuickCommands.RefreshQuickIcons();
  for (size_t i = 0; i < w->QuickIcons.quickIco.size(); ++i) {
    EXPECT_TRUE(w->QuickIcons.quickIco[i]->isEnabled()) << QuickIconTable()[i].code;
  }
  // The AI audio processor opens over the main window; the chord bar comes and goes.
  w->QuickCommands.ExecuteQuickIconCommand(25, "");
  ASSERT_TRUE(w->ShellCmds.StemsWindow);
  EXPECT_TRUE(w->ShellCmds.StemsWindow->isVisible());
  const bool chordBar = w->ChordArea.ChordFlex->isVisible();
  w->QuickCommands.ExecuteQuickIconCommand(11, "");
  EXPECT_NE(w->ChordArea.ChordFlex->isVisible(), chordBar);
  w->QuickCommands.ExecuteQuickIconCommand(11, "");
  EXPECT_EQ(w->ChordArea.ChordFlex->isVisible(), chordBar);
  w->ShellCmds.StemsWindow->close();
  // "PNO" opens the keyboard view as the main window's own window, which a window manager
  // keeps above a main window that fills the screen; a second press closes it.
  w->show();
  w->QuickCommands.ExecuteQuickIconCommand(10, "");
  const QList<FormKeyboard*> keyboards = w->findChildren<FormKeyboard*>();
  ASSERT_EQ(keyboards.size(), 1);
  FormKeyboard* keyboard = keyboards[0];
  EXPECT_TRUE(keyboard->isWindow() && keyboard->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(keyboard));
  EXPECT_EQ(keyboard->windowHandle()->transientParent(), w->windowHandle());
  QPointer<FormKeyboard> closed(keyboard);
  w->QuickCommands.ExecuteQuickIconCommand(10, "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }));
}

// H alone with the list hidden and no pre-listen steps through the crossfade presets.
TEST_F(KeyCommandTest, HPicksTheNextCrossfadePreset) {
  ASSERT_TRUE(SelectMixPreset(3));
  Key('H');
  EXPECT_EQ(Settings().mixType, 4);
  Key('H');
  EXPECT_EQ(Settings().mixType, 0) << "after the last the first";
  w->SongList.FrameList->show();
  Key('H');
  EXPECT_EQ(Settings().mixType, 0) << "not while the song list shows";
  w->SongList.FrameList->hide();
}

TEST_F(KeyCommandTest, QuickIconCommandsStartTheFileManagerWithOneArgument) {
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  w->ShellCmds.StartProgram = [&](const std::string& program, const std::vector<std::string>& args) {
    started.emplace_back(program, args);
    return true;
  };
  const std::string home = QDir::homePath().toStdString();
  w->QuickCommands.ExecuteQuickIconCommand(18, "");
  w->QuickCommands.ExecuteQuickIconCommand(18, "/music/My Songs; rm -rf x");
  w->QuickCommands.ExecuteQuickIconCommand(18, "--help");
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].second, std::vector<std::string>{home});
  EXPECT_EQ(started[1].second, std::vector<std::string>{"/music/My Songs; rm -rf x"});
  EXPECT_EQ(started[2].second, std::vector<std::string>{home + "/--help"});
  for (const auto& s : started) EXPECT_EQ(s.first, "xdg-open");

  ClearBookedSong();
  const std::string before = CurrentSongSlot().Title;
  w->QuickCommands.ExecuteQuickIconCommand(21, "");
  w->QuickCommands.ExecuteQuickIconCommand(31, "");
  EXPECT_EQ(CurrentSongSlot().Title, before);
  EXPECT_EQ(started.size(), 3u);
}

// F and R wind the song by four quarters; Ctrl keeps them for the favourites and the list
// shown keeps them from the song. V switches channel 16 unless a multitrack song plays.
TEST_F(KeyCommandTest, TheWindKeysAndTheLastChannelsKey) {
  LoadFileGeneric(Midi("Wind.mid"), 0, false);
  ASSERT_EQ(Kind(), kMidiSong);
  StopPlaybackTimer();
  w->LyricArea.ImageLogo->hide();
  const auto position = [] {
    std::lock_guard lock(EngineMutex());
    return Song().SongPosition;
  };
  Key('F');
  const double forward = position();
  EXPECT_GT(forward, 0);
  struct Case { int key, shift; bool listShown, forward; };
  for (const Case c : {Case{'R', 0, false, false}, Case{'F', kShift, false, true}, Case{'R', kCtrl, false, true},
                       Case{'R', 0, true, true}, Case{'R', kShift, false, false}, Case{'F', kCtrl, false, false},
                       Case{'F', 0, true, false}}) {
    w->SongList.FrameList->setVisible(c.listShown);
    Key(c.key, c.shift);
    EXPECT_DOUBLE_EQ(position(), c.forward ? forward : 0) << char(c.key) << " " << c.shift << " " << c.listShown;
  }
  w->SongList.FrameList->hide();
  Key('V');
  EXPECT_TRUE(Muted(16));
  audio.multitrack = true;
  Key('V');
  EXPECT_TRUE(Muted(16));
  audio.multitrack = false;
  Key('V');
  EXPECT_FALSE(Muted(16));
}

// While a recording runs only Esc gets through to the keys.
TEST_F(KeyCommandTest, ARecordingTakesOnlyEsc) {
  class Host : public RecordPanelHost {
   public:
    void ClearNextSong() override {}
    void PlayFromBeginning() override {}
    void StopSong() override {}
    void EnableBottomControls() override {}
  } host;
  audio::testing::SignalCapture capture;
  auto* recorder = new RecordContol(w.get(), host, capture);
  w->Transport.RecordContol1 = recorder;
  recorder->RECORD_FILENAME(dir.Path("take.wav"));
  recorder->show();
  recorder->CmdDO_Click();
  ASSERT_TRUE(recorder->IS_IN_RECORDIND());
  ToggleChannelMute(3);
  Key('A');
  Key(kF10);
  EXPECT_TRUE(Muted(3));
  EXPECT_FALSE(w->SongList.FrameList->isVisible());
  Key(kEsc);
  EXPECT_EQ(KeyCommands().EscPressCount, 1);
  w->Transport.RecordContol1 = nullptr;
  delete recorder;
}

// Ctrl+Alt runs the menu host's window items once they have their commands, an item hidden in
// the language too; a key without a command or a row does nothing, not even its own row
// without modifiers.
TEST_F(KeyCommandTest, CtrlAltKeysRunTheMenuWindowCommands) {
  Settings().KaraokeFontStep = 1;
  Key('W', kCtrl | kAlt);  // W alone steps the karaoke font
  EXPECT_EQ(Settings().KaraokeFontStep, 1);
  struct Case { int key; const char* item; int index; };
  const Case cases[] = {{'B', "popVudurUziduzu", -1}, {'D', "ApriDB", -1},      {'E', "PopEditView", -1},
                        {'J', "popWdjCtrl", -1},      {'M', "PopExplorer", -1}, {'P', "PopPerformanceView", -1},
                        {'S', "popCatalogue", -1},    {'T', "popTracksView", -1}, {'V', "popVisEvents", -1},
                        {'W', "popTamboroDP", -1}};
  std::vector<std::string> ran;
  BrowseW& b = w->Browse();
  for (const Case& c : cases) {
    b.OnClick(c.item, [&ran, c](int index) { ran.push_back(std::string(c.item) + "/" + std::to_string(index)); });
  }
  b.Item("popCatalogue")->setVisible(false);  // as the English menus have it
  for (const Case& c : cases) {
    ran.clear();
    Key(c.key, kCtrl | kAlt);
    EXPECT_EQ(ran, std::vector<std::string>{std::string(c.item) + "/" + std::to_string(c.index)}) << char(c.key);
  }
  // R opens the remote control window, through its item.
  Key('R', kCtrl | kAlt);
  ASSERT_NE(w->Remote->Window(), nullptr);
  EXPECT_TRUE(w->Remote->Window()->isVisible());
  // Ctrl with J, H and N runs its window item, the song list shown or not.
  w->SongList.FrameList->show();
  for (const Case& c : {Case{'J', "PopCloneMonitor", -1}, Case{'H', "PopPianoKey", -1}, Case{'N', "popNotePad", -1}}) {
    b.OnClick(c.item, [&ran, c](int index) { ran.push_back(std::string(c.item) + "/" + std::to_string(index)); });
    ran.clear();
    Key(c.key, kCtrl);
    EXPECT_EQ(ran, std::vector<std::string>{std::string(c.item) + "/-1"}) << char(c.key);
  }
  w->SongList.FrameList->hide();
  ran.clear();
  SetKind(kMidiSong);
  ToggleChannelMute(3);
  Key('A', kCtrl | kAlt);
  Key('5', kCtrl | kAlt);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(Muted(3));
  EXPECT_FALSE(JumpPending());
}

// While the subtitle text has the keyboard, letters and digits are typed, not commands.
TEST_F(KeyCommandTest, TheSubtitleTextTakesTheKeys) {
  SetKind(kMidiSong);
  ToggleChannelMute(3);
  ASSERT_NE(w->Audience.ctrSottotitoli1, nullptr);
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  QCoreApplication::sendEvent(w->Audience.ctrSottotitoli1->Text1, &in);
  Key('A');
  Key('5');
  EXPECT_TRUE(Muted(3));
  EXPECT_FALSE(JumpPending());
  QCoreApplication::sendEvent(w->Audience.ctrSottotitoli1->Text1, &out);
  Key('A');
  EXPECT_FALSE(Muted(3));
}

// The subtitles icon switches the audience window's bar over; MIX of a document says it cannot.
// With the sound editor in front Esc closes the channel panel and leaves the song playing;
// the next Esc, the panel closed, stops it.
// While the catalogue shows, the keys are its own: Esc stops through it and the key map rests.
// The wheel scrolls its grid, Backspace held brings its folded grid back with the title box's
// focus, and a click on the window leaves the panel the keys.
TEST_F(KeyCommandTest, TheCatalogueTakesTheKeysTheWheelAndTheFocus) {
  std::string text;
  for (int n = 0; n < 40; ++n)
    text += "1|Artist|1|ua|" + std::to_string(100 + n) + "|Song " + std::to_string(n) + "|" + std::to_string(n) +
            "|us|f.avi,KAR,1,,\r\n";
  RebuildCatalogue(CatalogueDatabasePath(), *ParseCatalogueFile(text));
  Ui().MainWindowLoaded = true;
  w->Browse().popCatalogue_Click();
  CtrCatalogue& c = *w->SongList.ctrCatalogue;
  ASSERT_TRUE(Ui().CatalogueShown);
  ASSERT_EQ(c.Model->rowCount(), 40);

  Settings().DBEsc = false;
  TransportFlags().JustStopped = false;
  Key(kEsc);
  EXPECT_TRUE(TransportFlags().JustStopped);
  ASSERT_NE(SongLists().CurrentSlot, 10);
  const uint8_t slot = SongLists().CurrentSlot;
  Key(kF10);
  EXPECT_EQ(SongLists().CurrentSlot, slot) << "the key map rests";

  QScrollBar* bar = c.GridCat->verticalScrollBar();
  ASSERT_TRUE(testing::WaitUntil([&] {
    QCoreApplication::processEvents();
    return bar->maximum() >= 10;
  }));
  w->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(bar->value(), 5 * bar->singleStep());

  forms::InstallKeyStateTracker();
  c.Control_Hide();
  QTest::keyPress(w.get(), Qt::Key_Backspace);
  w->KeyTick.TimerKey_Timer();
  QTest::keyRelease(w.get(), Qt::Key_Backspace);
  EXPECT_FALSE(c.IS_HIDDEN());
  EXPECT_EQ(w->focusWidget(), c.TextSong);

  c.GridCat->setFocus();
  w->Input.Form_Click();
  EXPECT_EQ(w->focusWidget(), c.GridCat);
  w->Browse().PopPerformanceView_Click();
}

TEST_F(KeyCommandTest, EscOverTheSoundEditorClosesThePanel) {
  SetKind(kMidiSong);
  if (!w->FrameMixer->isVisible()) w->Mixer.CheckMixer_Click();
  ChannelDetailInterface* panel = &w->Mixer.ChannelDetail();
  w->Mixer.SelectedChannel = 2;
  w->Mixer.OpenChannelDetail();
  panel->CmdGoUser_Click();
  ASSERT_TRUE(QTest::qWaitFor([] { return SoundEditorOnShow(); }, 60000));  // the panel's own check timer
  TransportFlags().JustStopped = false;
  Key(kEsc);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(SoundEditorOnShow());
  EXPECT_FALSE(TransportFlags().JustStopped);
  EXPECT_EQ(KeyCommands().EscPressCount, 0);
  Key(kEsc);
  EXPECT_TRUE(TransportFlags().JustStopped);
}

TEST_F(KeyCommandTest, QuickIconsSwitchTheSubtitlesAndRefuseAMixOfADocument) {
  Settings().scroen = false;
  w->QuickCommands.ExecuteQuickIconCommand(28, "");
  EXPECT_TRUE(Settings().scroen);
  w->QuickCommands.ExecuteQuickIconCommand(28, "");
  EXPECT_FALSE(Settings().scroen);

  SetKind(kDocumentSong);
  w->SongTitles.labelTitleNext->setText("Next one");
  w->QuickCommands.ExecuteQuickIconCommand(19, "");
  EXPECT_EQ(Notice(), "Cannot mix this file now! Check media or file format");
  EXPECT_FALSE(Ui().CrossfadeRunning);
  w->QuickCommands.ExecuteQuickIconCommand(20, "");
  EXPECT_FALSE(w->Mixing.FadeOutTimer.isActive());
}

// An icon of a menu host's command is offered only where a command stands behind its item, and
// runs it as the item's click does.
TEST_F(KeyCommandTest, QuickIconsRunTheMenuHostsCommands) {
  std::filesystem::create_directories(os::ProgramFolder());
  SetDefaultQuickIcons();
  QuickIconTable()[0] = {"CDP", FixedLengthText("CD player", 32), 4, 0, ""};
  QuickIconTable()[1] = {"WEB", FixedLengthText("Web monitor", 32), 30, 0, ""};
  QuickIconTable()[2] = {"KMN", FixedLengthText("Karaoke monitor", 32), 6, 0, ""};
  SaveQuickIcons();
  w->QuickCommands.RefreshQuickIcons();
  EXPECT_FALSE(w->QuickIcons.quickIco[0]->isEnabled());
  EXPECT_TRUE(w->QuickIcons.quickIco[1]->isEnabled());  // the remote control window's item is served
  ASSERT_TRUE(w->QuickIcons.quickIco[2]->isEnabled());
  std::vector<int> ran;
  w->Browse().OnClick("KaraMon", [&ran](int) { ran.push_back(6); });
  w->QuickIcons.quickIco[2]->PerformClick();
  EXPECT_EQ(ran, std::vector<int>{6});
  w->QuickIcons.quickIco[1]->PerformClick();
  ASSERT_NE(w->Remote->Window(), nullptr);
  EXPECT_TRUE(w->Remote->Window()->isVisible());
}

// Talk-over drops both master volumes while P is held; the stored volumes stay, and the levels
// come back on the release or when another window takes the focus.
TEST_F(KeyCommandTest, TalkOverIsTemporaryAndEndsWithTheFocus) {
  Settings().TkoVol = 25;
  Settings().AudioVol = 80;
  Settings().MidiVol = 90;
  Song().MasterMidiVolume = 90;
  w->TalkOver.Picture1_TalkOver(true);
  w->TalkOver.Picture1_TalkOver(true);  // the key's repeat
  EXPECT_EQ(audio.volumes[0], 25);
  EXPECT_EQ(Song().MasterMidiVolume, 25);
  EXPECT_EQ(Settings().AudioVol, 80);
  EXPECT_EQ(Settings().MidiVol, 90);
  EXPECT_EQ(Notice(), "* TALK OVER *");
  w->TalkOver.Picture1_TalkOver(false);
  EXPECT_EQ(audio.volumes[0], 80);
  EXPECT_EQ(Song().MasterMidiVolume, 90);
  EXPECT_TRUE(w->LyricArea.LabelSave->isHidden());

  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->TalkOver.Picture1_TalkOver(true);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(w->TalkOver.TalkOverActive);
  EXPECT_EQ(audio.volumes[0], 80);
  EXPECT_EQ(Song().MasterMidiVolume, 90);
}

// A MIDI song plays on the clock thread through its locators, loops and jumps, while the
// window's display tick follows it and keys request jumps and change levels.
TEST_F(KeyCommandTest, APlayingSongJumpsWhileTheTickRunsAndKeysArrive) {
  LoadFileGeneric(Midi("Loop.mid"), 0, false);
  ASSERT_EQ(Kind(), kMidiSong);
  {
    std::lock_guard lock(EngineMutex());
    SetLocator(1, 100, "Start");
    SetLocator(2, 500, "Loop");
    SetLocator(3, 900, "Back");
    Locators().Current[3].Flag2 = "2";  // back to locator 2, until asked to leave
    Locators().Current[3].Flag3 = "0";
    Song().TrackLocators = true;
  }
  Settings().MTTASKMidiEngine = 1;
  Settings().DelayMS = 0;
  Settings().MidiSwait = 0;
  bool loopSeen = false;
  int ticks = 0;
  QTimer display;
  display.setInterval(5);
  QObject::connect(&display, &QTimer::timeout, &context, [&] {
    w->LocatorRows.HighlightCurrentLocator();
    ApplyLocatorMedia(1);
    loopSeen |= bool(Locators().LoopActive);
    ++ticks;
  });
  display.start();
  PlayMidi(false);
  ASSERT_TRUE(QTest::qWaitFor([] { return !TransportFlags().Stopped; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return loopSeen; }, 5000));
  for (int i = 0; i < 40; ++i) {
    Key(i % 2 ? '1' : '2');
    Key(188);
    Key(kPageUp, kShift);
    // The next keys after the display has run again: the loop plays on between presses.
    const int before = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > before + 5; }, 5000));
  }
  // Over a second later the loop still holds the song before its third locator.
  double position = 0;
  {
    std::lock_guard lock(EngineMutex());
    position = Song().SongPosition;
  }
  EXPECT_LT(position, 1000);
  EXPECT_FALSE(TransportFlags().Stopped);
  Key(kDelete);
  EXPECT_TRUE(Locators().ExitLoopRequest);
  // The next pass of the third locator takes the request and jumps no more.
  EXPECT_TRUE(QTest::qWaitFor([] { return !Locators().ExitLoopRequest; }, 10000));
  StopSong();
  display.stop();
}

// The schema of the song database, from the program folder of the build.
const std::string kSchema = os::ProgramFolder() + "/res/db/schema.sql";

// Ctrl+Q and Ctrl+S keep the song's settings in its row; without a row they say why not.
// An empty working database of the program's own schema.
std::shared_ptr<dao::Database> FreshSongDatabase() {
  std::filesystem::create_directories(os::ProgramFolder() + "/res/db");
  std::filesystem::copy_file(kSchema, os::ProgramFolder() + "/res/db/schema.sql",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string path = GetDatabasePath(true);
  std::filesystem::remove(path);
  CreateSongDatabase(path);
  ReleaseWorkingCopy();  // the window's control opened the file that was there before
  return dao::Database::Open(path);
}

TEST_F(KeyCommandTest, CtrlQAndCtrlSSaveTheSongsSettingsInItsRow) {
  auto db = FreshSongDatabase();
  db->Execute("INSERT INTO Songs (Title, File, Type, Tempo) VALUES ('a', '/a.mid', 'MID', 120)");
  const int32_t id = static_cast<int32_t>(db->Scalar("SELECT max(ID) FROM Songs").AsLong());
  auto stored = [&] { return db->Scalar("SELECT Transpose FROM Songs WHERE ID = ?1", {dao::Value(id)}); };
  SetKind(kMidiSong);
  CurrentSongSettings().StoredTempo = 120;
  {
    std::lock_guard lock(EngineMutex());
    Song().TempoRatio = 1.0;
  }
  Settings().ColoreKaraoke[0] = 0x0000FF;  // red
  KeyCommands().SongSettingsSaving = true;

  // Without a row the song's import is offered; Yes runs it (here for no file, which it refuses).
  CurrentSongSlot().Id = 0;
  const std::string file = CurrentSongSlot().File;
  CurrentSongSlot().File.clear();
  {
    testing::RecordingDialogBox box;
    box.answer = 2;
    Key('Q', kCtrl);
    box.answer = 1;
    Key('S', kCtrl);
    ASSERT_EQ(box.calls.size(), 3u);
    for (size_t i : {0u, 1u}) {
      EXPECT_EQ(box.calls[i].text,
                "To save the settings it is necessary to import the song into a songlist\r\nImport this song in database?");
      EXPECT_EQ(box.calls[i].title, "Info");
      EXPECT_EQ(box.calls[i].owner, w.get());
    }
    EXPECT_EQ(box.calls[2].text, "Select at least one song.");
  }
  CurrentSongSlot().File = file;

  CurrentSongSlot().Id = id;
  ToggleChannelMute(2);
  auto transpose = [](int32_t t) {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = t;
    Song().MasterMidiVolume = 90;
  };
  transpose(3);
  ClearNotice();
  Key('Q', kCtrl);
  EXPECT_EQ(Notice(), "Virtually saved!  (Choff :2  Tempo :120  Key Transpose :3 Volume :90)");
  EXPECT_EQ(w->LyricArea.LabelSave->palette().color(QPalette::WindowText), forms::Bgr(0x0000FF));
  EXPECT_EQ(stored().AsLong(), 3);

  // Before the options were read, Ctrl+S locks the keyboard instead.
  KeyCommands().SongSettingsSaving = false;
  transpose(5);
  Key('S', kCtrl);
  EXPECT_TRUE(KeyCommands().KeyboardLocked);
  EXPECT_EQ(Notice(), "Active key lock - Press a Function or Cursor key to unlock");
  EXPECT_EQ(stored().AsLong(), 3);
  KeyCommands().KeyboardLocked = false;
  KeyCommands().SongSettingsSaving = true;
  Key('S', kCtrl);
  EXPECT_EQ(stored().AsLong(), 5);

  // With the list shown only Ctrl+Q saves.
  w->SongList.FrameList->show();
  Ui().FrameListVisible = true;
  transpose(6);
  Key('S', kCtrl);
  EXPECT_EQ(stored().AsLong(), 5);
  Key('Q', kCtrl);
  EXPECT_EQ(stored().AsLong(), 6);
  // The next test finds no song of this database loaded.
  CurrentSongSlot().Id = 0;
}

TEST_F(KeyCommandTest, CtrlFAndCtrlRMarkTheLoadedSongAsAFavouriteAndClearIt) {
  auto db = FreshSongDatabase();
  db->Execute("INSERT INTO Songs (Title, File, Type, Karaoke) VALUES ('Karaoke song', '/a.kar', 'KAR', 'K')");
  const int32_t id = static_cast<int32_t>(db->Scalar("SELECT max(ID) FROM Songs").AsLong());
  auto marks = [&] { return db->Scalar("SELECT Karaoke FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsText(); };
  SongEntry& song = CurrentSongSlot();
  song = SongEntry{};
  song.Title = "Karaoke song";
  song.Id = id;
  song.ListNumber = ListSlot(1);
  Key('F', kCtrl);
  EXPECT_EQ(marks(), "K,F");
  EXPECT_EQ(Notice(), "Karaoke song -> Added to favorite");
  ClearNotice();
  Key('R', kCtrl);
  EXPECT_EQ(marks(), "K");
  EXPECT_EQ(Notice(), "Karaoke song removed from favorite");
  // The booking list's songs are left alone.
  ClearNotice();
  CurrentSongSlot().ListNumber = ListSlot(10);
  Key('F', kCtrl);
  EXPECT_EQ(marks(), "K");
  EXPECT_TRUE(Notice().isEmpty());
}

// E and the melody-bar icon step the melody area; the mixer keys take plain E for channel 13.
TEST_F(KeyCommandTest, EAndTheMelodyBarIconCycleTheMelodyArea) {
  Settings().MelodyBarMON = 0;
  Settings().Mel_mode = 0;
  Key('E');
  EXPECT_EQ(Settings().Mel_mode, 1);
  Key('E', kShift);
  EXPECT_EQ(Settings().Mel_mode, 2);
  EXPECT_TRUE(w->MelodyArea.MelodyBarPICALL->isVisible());
  EXPECT_TRUE(w->QuickCommands.QuickCommandAvailable(9));
  w->QuickCommands.ExecuteQuickIconCommand(9, "");
  EXPECT_EQ(Settings().Mel_mode, 0);
  EXPECT_FALSE(w->MelodyArea.MelodyBarPICALL->isVisible());

  KeyCommands().MixerKeysMode = true;
  Key('E');
  EXPECT_TRUE(Muted(13));
  EXPECT_EQ(Settings().Mel_mode, 0);
  Key('E', kCtrl);
  EXPECT_EQ(Settings().Mel_mode, 1);
  w->SongList.FrameList->show();
  Ui().FrameListVisible = true;
  Key('E', kShift);
  EXPECT_EQ(Settings().Mel_mode, 1);
}

// What the audio control reports of a render, as the waiting window shows it.
class RecordingWaiting : public WaitingView {
 public:
  void ShowWaiting(const std::string& title, const std::string& description, int mode, bool showClose) override {
    shown = mode == 0;
    calls.push_back(title + "|" + description + "|" + std::to_string(mode) + (showClose ? "|close" : ""));
  }
  bool IsWaitingShown() const override { return shown; }
  std::vector<std::string> calls;
  bool shown = false;
};

// A single render shows the waiting window with each percentage until its end; a render the
// save window waits for itself, and other players, show nothing.
TEST_F(KeyCommandTest, ASingleRenderShowsTheWaitingWindowWithItsPercentages) {
  RecordingWaiting waiting;
  SetWaitingView(&waiting);
  audio::AudioControlSignals& events = audio::AudioSignals();
  MidiRender().ExportBusy = false;
  emit events.ExportStarted(kSynthStreamB);
  emit events.ExportProgress(kSynthStreamB, 37);
  emit events.ExportProgress(kSynthStreamB, 101);
  emit events.ExportProgress(kSongPlayerA, 50);
  EXPECT_TRUE(waiting.shown);
  emit events.ExportFinished(kSynthStreamB);
  const std::string title = "Converting the file to Wave .. please wait";
  EXPECT_THAT(waiting.calls, ::testing::ElementsAre(title + "|..initialize Export..|0",
                                                    title + "|Percentage of completion .. 37 %|0", "||-1"));

  waiting.calls.clear();
  MidiRender().ExportBusy = true;
  emit events.ExportStarted(kSynthStreamB);
  emit events.ExportProgress(kSynthStreamB, 37);
  emit events.ExportFinished(kSynthStreamB);
  EXPECT_TRUE(waiting.calls.empty());
  MidiRender().ExportBusy = false;
  SetWaitingView(nullptr);
}

}  // namespace
}  // namespace tb
