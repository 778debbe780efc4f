// The transport row, the refresh tick, the time slider and the crossfades of the main window,
// driven on the null MIDI backend and the audio control's null output.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "app/apply_options.h"
#include "controls/kaw_button.h"
#include "controls/progress_control.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/mixer_label.h"
#include "audio/view/record_contol.h"
#include "app/mainw/song_road_test_support.h"
#include "audio/audio_song_state.h"
#include "audio/dj/mixing_presets.h"
#include "songdb/booked_song.h"
#include "cmake/reference_image.h"
#include "core/commands.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "platform/os/special_folders.h"
#include "midi/song_loading.h"
#include "settings/derived_settings.h"
#include "slider/custom_slider.h"
#include "songdb/song_state.h"

namespace tb::testing {
namespace {

class TransportWindow : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    w->DisplayTick.TimerLed.stop();
    w->Mixing.SettleMsPerSecond = 1;
    Settings().FadeOutTime = 300;
    Settings().SoundFonts = false;
    DeriveRoutingSettings();
  }
  void TearDown() override {
    Ui().CrossfadeRunning = false;
    w->Mixing.MixingTimer.stop();
    w->Mixing.FadeOutTimer.stop();
    SongRoadTest::TearDown();
  }
  // The song held at a position with the clock stopped, so that a tick reads known values.
  static void HoldMidiAt(double position, int bar, int beat) {
    StopPlaybackTimer();
    std::lock_guard lock(EngineMutex());
    Song().SongPosition = position;
    Song().BarCount = bar;
    Song().BeatInBar = beat;
  }
  static double LastEventTime() {
    std::lock_guard lock(EngineMutex());
    return Song().SongEventList[EventCountInSlots()].EventTime;
  }
  static double Velocity(int channel) {
    std::lock_guard lock(EngineMutex());
    return Channels().ChannelState[channel].VelocityScale;
  }
  int16_t Player() const { return static_cast<int16_t>(AudioState().CurrentMainPlayer); }
  // Full level on a main player: the level at 100 with the audio volume as its base.
  static float FullLevel() { return float(Settings().AudioMVOL) / 100.0f * float(Settings().AudioVol) / 100.0f * 100.0f; }
  void MixToTheEnd() {
    for (int step = 0; step < 100 && (step == 0 || Ui().CrossfadeRunning); ++step) w->Mixing.Manual_MIX();
  }
  QColor CountdownColour() const { return w->TimeLine.LabelCountDown->palette().color(QPalette::WindowText); }
};

// Play starts a MIDI song, Pause toggles it and the pause button mirrors the flag on the next
// tick; Play on a paused song starts it again from its beginning; Stop stops it.
TEST_F(TransportWindow, TheButtonsDriveAMidiSong) {
  OpenSongFolder();
  LoadRow(0);
  ASSERT_FALSE(PlaybackTimerRunning());
  w->Transport.vbkPlay->PerformClick();
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_TRUE(w->Transport.vbkPlay->isEnabled());

  w->Transport.vbkPause->PerformClick();
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_TRUE(TransportFlags().Paused);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->Transport.vbkPause->Value(), 1);
  EXPECT_EQ(w->Transport.vbkPause->PaintedFace(), w->Transport.vbkPause->StateColor()) << "the paused button is lit";

  w->Transport.vbkPause->PerformClick();
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_FALSE(TransportFlags().Paused);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->Transport.vbkPause->Value(), 0);
  EXPECT_EQ(w->Transport.vbkPause->PaintedFace(), w->Transport.vbkPause->ShownColor());

  w->Transport.vbkPause->PerformClick();
  HoldMidiAt(LastEventTime() / 2, 2, 1);
  w->Transport.vbkPlay->PerformClick();
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_FALSE(TransportFlags().Paused);
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_LT(Song().SongPosition, LastEventTime() / 2) << "started again from the beginning";
  }

  w->Transport.vbkSTOP->PerformClick();
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_TRUE(TransportFlags().Stopped);
}

// While the logo covers the screen no song is on show: Pause changes nothing.
TEST_F(TransportWindow, PauseWithTheLogoShownDoesNothing) {
  OpenSongFolder();
  LoadRow(0);
  w->Transport.vbkPlay->PerformClick();
  w->LyricArea.ImageLogo->show();
  w->Transport.vbkPause->PerformClick();
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_FALSE(TransportFlags().Paused);
}

// Next loads the booked song, or stops when "STOP" is booked.
TEST_F(TransportWindow, NextLoadsTheBookedSongOrStops) {
  OpenSongFolder();
  LoadRow(0);
  w->Transport.vbkNext->PerformClick();
  EXPECT_EQ(Title(), "B Sing");
  EXPECT_TRUE(w->Transport.vbkNext->isEnabled());
  LoadRow(5);
  ASSERT_EQ(NextTitle(), "STOP");
  LoadRow(0);
  ClearBookedSong();
  w->Transport.vbkPlay->PerformClick();
  w->Transport.vbkNext->PerformClick();
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_EQ(Title(), "A Night");
}

// The door's commands reach the loaded song's player as its buttons do; NEXT and the end of
// the song follow the booking, whatever a label reads.
TEST_F(TransportWindow, TheDoorsCommandsReachThePlayerAndTheBooking) {
  OpenSongFolder();
  LoadRow(0);
  RunCommand(CommandName::PlayOrPause);
  EXPECT_TRUE(PlaybackTimerRunning()) << "a stopped song plays";
  RunCommand(CommandName::PlayOrPause);
  EXPECT_TRUE(TransportFlags().Paused) << "a playing one pauses";
  RunCommand(CommandName::PauseResume);
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_FALSE(TransportFlags().Paused);

  ASSERT_TRUE(NextSongBooked());
  emit midi::Events().CaptionChanged(midi::Caption::TitleNext, "STOP");
  RunCommand(CommandName::Next);
  EXPECT_EQ(Title(), "B Sing") << "the booking, not the label, decides";

  RunCommand(CommandName::StopAfterCurrent);
  EXPECT_FALSE(NextSongBooked());
  EXPECT_EQ(NextTitle(), "STOP");
  RunCommand(CommandName::PlayBooked);
  EXPECT_EQ(Title(), "B Sing");
  RunCommand(CommandName::Play);
  ASSERT_TRUE(PlaybackTimerRunning());
  RunCommand(CommandName::Next);
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_EQ(Title(), "B Sing");
}

// An audio song: Play starts its player, Pause pauses and resumes it; a stopped player stays
// stopped; with an exclusive output and the pause flag set Pause always resumes.
TEST_F(TransportWindow, PauseTogglesAnAudioPlayer) {
  OpenSongFolder();
  LoadRow(2);
  ASSERT_EQ(Kind(), kAudioSong);
  w->Transport.vbkPlay->PerformClick();
  EXPECT_EQ(control.Status(Player()), 1);
  w->Transport.vbkPause->PerformClick();
  EXPECT_EQ(control.Status(Player()), 2);
  EXPECT_TRUE(TransportFlags().Paused);
  w->Transport.vbkPause->PerformClick();
  EXPECT_EQ(control.Status(Player()), 1);
  EXPECT_FALSE(TransportFlags().Paused);

  control.Stop(Player());
  RunCommand(CommandName::PauseResume);
  EXPECT_EQ(control.Status(Player()), 3);
  EXPECT_FALSE(TransportFlags().Paused);

  control.Play(Player());
  Settings().Wasapi = true;
  TransportFlags().Paused = true;
  RunCommand(CommandName::PauseResume);
  EXPECT_EQ(control.Status(Player()), 1);
  EXPECT_FALSE(TransportFlags().Paused);
}

// Each display interval ticks the time, bar, tempo, remaining time and slider of a MIDI song.
TEST_F(TransportWindow, TheTickShowsTheMidiSongAtEveryInterval) {
  OpenSongFolder();
  LoadRow(0);
  const double last = LastEventTime();
  ASSERT_GT(last, 0);
  const double msPerTick = LoadState().MsPerTickAverageTempo;
  w->FrameMixer->show();
  for (auto [fps, interval] : {std::pair{0, 50}, std::pair{1, 100}, std::pair{2, 200}, std::pair{3, 400}}) {
    Settings().Fps = fps;
    w->DisplayTick.StartTimerLed();
    EXPECT_EQ(w->DisplayTick.TimerLed.interval(), interval);
    w->DisplayTick.TimerLed.stop();
    HoldMidiAt(last * 0.5, 3, 2);
    {
      // A note on channel 3 since the last tick, and the song's level.
      std::lock_guard lock(EngineMutex());
      Channels().ChannelState[3].ChannelActivity = true;
      Channels().ChannelState[4].ChannelActivity = false;
      Song().PeakLevel = 100;
      Song().MasterMidiVolume = 127;
    }
    w->DisplayTick.TimerLed_Timer();
    EXPECT_EQ(w->Mixer.LabelEtCh[3]->Back(), 0xC0u) << interval;
    EXPECT_EQ(w->Mixer.LabelEtCh[4]->Back(), 0x40u) << interval;
    EXPECT_EQ(w->TimeLine.ProgressControl2->Position(), 100) << interval;
    EXPECT_EQ(Song().PeakLevel.load(), 90) << interval;
    const auto elapsed = static_cast<int64_t>(std::nearbyint(last * 0.5 / 1000 * msPerTick));
    EXPECT_EQ(w->TimeLine.labelTime->text(), TimeLinePanel::ClockText(elapsed)) << interval;
    EXPECT_EQ(w->TimeLine.LabelTsig[1]->text(), "3 : 2");
    EXPECT_EQ(w->TimeLine.LabelCurrentMidiPos->text(), "3 : 2");
    EXPECT_EQ(w->TimeLine.LabelTsig[0]->text(), "4 / 4");
    EXPECT_EQ(w->TimeLine.LblTempo->text(), "120");
    EXPECT_EQ(w->TimeLine.SliderTime->Pos(), 50);
    const auto left = static_cast<int64_t>(-std::floor(int32_t((last * 0.5 - last) * msPerTick) / 1000.0));
    EXPECT_EQ(w->TimeLine.LabelCountDown->text(), QStringLiteral("-") + TimeLinePanel::ClockText(left));
    EXPECT_EQ(w->TimeLine.RemainingMs, int32_t((last * 0.5 - last) * msPerTick));
  }
  // While the thumb is dragged the tick leaves it alone.
  w->TimeLine.SLIDERTIME_INSCROLL = true;
  HoldMidiAt(last * 0.25, 1, 1);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->TimeLine.SliderTime->Pos(), 50);
}

// A text or a PDF has no time: the slider leaves the place the MIDI song before it reached.
TEST_F(TransportWindow, ADocumentTakesTheTimeSliderBackToItsStart) {
  OpenSongFolder();
  for (const int document : {3, 4}) {
    LoadRow(0);
    HoldMidiAt(LastEventTime() * 0.5, 3, 2);
    w->DisplayTick.TimerLed_Timer();
    ASSERT_EQ(w->TimeLine.SliderTime->Pos(), 50);
    LoadRow(document);
    w->DisplayTick.TimerLed_Timer();
    EXPECT_EQ(w->TimeLine.SliderTime->Pos(), 0) << document;
    EXPECT_EQ(w->TimeLine.labelTime->text(), "00:00") << document;
  }
}

// An audio song's tick: its time and slider from the player, the song ended once at its end
// locator; a new display interval from the options is taken at once.
TEST_F(TransportWindow, TheTickFollowsAnAudioSongToItsEndLocator) {
  OpenSongFolder();
  LoadRow(2);
  w->Transport.vbkPlay->PerformClick();
  ASSERT_TRUE(QTest::qWaitFor([this] { return control.Position(Player()) >= 200; }, 10000));
  control.Pause(Player());
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->DisplayTick.AudioPosition, control.Position(Player()));
  EXPECT_EQ(w->TimeLine.labelTime->text(), "00:00");
  EXPECT_EQ(w->TimeLine.SliderTime->Pos(), control.PositionPercent(Player()));
  EXPECT_GT(w->TimeLine.SliderTime->Pos(), 0);
  EXPECT_EQ(w->TimeLine.LabelCountDown->text(), "-00:01");

  Locators().EndLocator = 1;
  Locators().Current[1].Position = w->DisplayTick.AudioPosition + 50;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_FALSE(Song().SongEndFlag);
  Locators().Current[1].Position = w->DisplayTick.AudioPosition - 50;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_TRUE(Song().SongEndFlag);
  EXPECT_EQ(Locators().EndLocator, 0);
  Locators().reset();
  Song().SongEndFlag = false;

  Settings().Fps = 3;
  emit OptionEvents().ClockLabelShown(false);
  EXPECT_EQ(w->DisplayTick.TimerLed.interval(), 400);
}

// Tempo and key of the playing song: the keys change them, the bottom bar shows them with the
// mixer hidden, and the time left follows the tempo played.
TEST_F(TransportWindow, TempoAndKeyShowAndTheTimeLeftFollowsTheTempo) {
  OpenSongFolder();
  LoadRow(0);
  ASSERT_EQ(Song().SongKind, kMidiSong);
  const double last = LastEventTime();
  HoldMidiAt(last * 0.5, 3, 2);
  w->DisplayTick.TimerLed_Timer();
  const int32_t atFileTempo = w->TimeLine.RemainingMs;
  ASSERT_LT(atFileTempo, -500);
  ASSERT_FALSE(w->FrameMixer->isVisible());
  w->SongList.FrameList->hide();  // the keys below act on the song while the list is away
  auto key = [&](int16_t code, int16_t shift = 0) { w->Keys.HandleKeyCommand(code, shift); };
  for (int i = 0; i < 5; ++i) key(33);  // PageUp: five steps of 0.02
  key(107);
  key(107);  // the keypad's plus: two semitones up
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), "132");
  EXPECT_EQ(w->TempoKey.labelTonalita->text(), "2");
  for (QWidget* shown : {static_cast<QWidget*>(w->TempoKey.LbLtempo2), static_cast<QWidget*>(w->TempoKey.labelTonalita),
                         static_cast<QWidget*>(w->TimeLine.LblTempo), static_cast<QWidget*>(w->TempoKey.TempoUp),
                         static_cast<QWidget*>(w->TempoKey.ButtonToneP)}) {
    EXPECT_TRUE(shown->isVisible());
  }
  EXPECT_NEAR(w->TimeLine.RemainingMs, atFileTempo / 1.1, 2);
  // Ctrl with plus and minus: the booked song's key, up to 12.
  BookedSong().Transposition = 11;
  key(187, 2);
  key(107, 2);
  EXPECT_EQ(BookedSong().Transposition, 12);
  EXPECT_EQ(w->TempoKey.Labeltonalita2->text(), "12");
  key(109, 2);
  EXPECT_EQ(BookedSong().Transposition, 11);
  key(84);  // T: the file's tempo again
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->TempoKey.LbLtempo2->text(), "-");
  EXPECT_EQ(w->TimeLine.RemainingMs, atFileTempo);

  LoadRow(2);
  AudioState().SongLengthMs = 10000;
  w->DisplayTick.AudioPosition = 0;
  AudioState().TempoRatio = 1.25f;
  EXPECT_EQ(w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval()), "-00:08");
  AudioState().TempoRatio = 0.5f;
  EXPECT_EQ(w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval()), "-00:20");
}

// The time shows hours once past 59 minutes; the remaining time rounds up to whole seconds.
TEST_F(TransportWindow, TimesPastAnHourShowTheirHours) {
  EXPECT_EQ(TimeLinePanel::ClockText(65), "01:05");
  EXPECT_EQ(TimeLinePanel::ClockText(3599), "59:59");
  EXPECT_EQ(TimeLinePanel::ClockText(3665), "1:01:05");
  EXPECT_EQ(TimeLinePanel::ClockText(36000), "10:00:00");
  OpenSongFolder();
  LoadRow(2);
  AudioState().SongLengthMs = 65400 + 2 * 3600 * 1000;
  w->DisplayTick.AudioPosition = 0;
  EXPECT_EQ(w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval()), "-2:01:06");
}

// In the last ten seconds the remaining time blinks yellow and light red at every interval;
// at ten seconds or more it does not.
TEST_F(TransportWindow, TheLastTenSecondsBlinkAtEveryInterval) {
  OpenSongFolder();
  LoadRow(2);
  Settings().flashcw = true;
  const QColor yellow(255, 255, 0), lightRed(255, 128, 128);
  for (int interval : {50, 100, 200, 400}) {
    w->DisplayTick.TimerLed.setInterval(interval);
    w->TimeLine.CountdownPhase = 0;
    AudioState().SongLengthMs = 9500;
    w->DisplayTick.AudioPosition = 0;
    std::vector<QColor> seen;
    for (int tick = 0; tick < 1600 / interval; ++tick) {
      EXPECT_EQ(w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval()), "-00:10");
      seen.push_back(CountdownColour());
    }
    EXPECT_EQ(seen.front(), lightRed) << interval;
    EXPECT_NE(std::find(seen.begin(), seen.end(), yellow), seen.end()) << interval;
    // The colour changes every 200 ms, or every tick when the ticks are further apart.
    const size_t per = size_t(std::max(1, 200 / interval));
    EXPECT_EQ(seen[per], yellow) << interval;
    EXPECT_EQ(seen[2 * per], lightRed) << interval;
  }
  w->TimeLine.CountdownPhase = 0;
  AudioState().SongLengthMs = 10000;
  const QColor before = CountdownColour();
  w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval());
  w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval());
  w->TimeLine.RemainingTimeText(w->DisplayTick.AudioPosition, w->DisplayTick.TimerLed.interval());
  EXPECT_EQ(CountdownColour(), before);
}

// A drag of the thumb makes no jump while the button is held and exactly one on release; the
// double-click jumps at once; with the logo shown nothing jumps.
TEST_F(TransportWindow, TheTimeSliderJumpsOnceOnRelease) {
  OpenSongFolder();
  LoadRow(0);
  w->Transport.vbkPlay->PerformClick();
  const double last = LastEventTime();
  auto position = [] {
    std::lock_guard lock(EngineMutex());
    return Song().SongPosition;
  };
  w->TimeLine.SliderTime->setFocus();
  QTest::mousePress(w->TimeLine.SliderTime, Qt::LeftButton, {}, {w->TimeLine.SliderTime->width() / 2, 8});
  QTest::mouseMove(w->TimeLine.SliderTime, {w->TimeLine.SliderTime->width() - 2, 8});
  ASSERT_TRUE(w->TimeLine.SLIDERTIME_INSCROLL);
  ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
  StopPlaybackTimer();
  w->TimeLine.TimerGestures_Timer();
  EXPECT_LT(position(), last * 0.5) << "no jump while held";
  QTest::mouseRelease(w->TimeLine.SliderTime, Qt::LeftButton, {}, {w->TimeLine.SliderTime->width() - 2, 8});
  const int32_t pos = w->TimeLine.SliderTime->Pos();
  ASSERT_GT(pos, 90);
  w->TimeLine.TimerGestures_Timer();
  EXPECT_DOUBLE_EQ(position(), std::floor(pos / 100.0 * last));
  EXPECT_FALSE(w->TimeLine.SLIDERTIME_INSCROLL);
  HoldMidiAt(0, 1, 1);
  w->TimeLine.TimerGestures_Timer();
  EXPECT_EQ(position(), 0) << "one release, one jump";

  w->TimeLine.SliderTime->setPos(100);
  w->TimeLine.SliderTime_DblClick();
  EXPECT_DOUBLE_EQ(position(), last);
  w->LyricArea.ImageLogo->show();
  w->TimeLine.SliderTime->setPos(0);
  w->TimeLine.SliderTime_DblClick();
  EXPECT_DOUBLE_EQ(position(), last);
}

// A crossfade between each pair of media kinds ends with the booked song current at its full
// level and the first one stopped.
TEST_F(TransportWindow, ACrossfadeBetweenEachPairOfKindsEndsOnTheBookedSong) {
  OpenSongFolder();
  Mp3("songs/C2 Tone.mp3");
  w->SongList.OpenSongList(41);  // A Night, B Sing, C Tone, C2 Tone, D Words, ...
  Settings().Autostart = 1;
  Settings().VideoOnDx = true;
  struct Case {
    int from, to;
    bool videoFrom;
    uint8_t kind;
  };
  for (const Case& c : {Case{0, 1, false, 1}, Case{0, 2, false, 2}, Case{2, 3, false, 3}, Case{2, 0, false, 4},
                        Case{2, 0, true, 5}, Case{3, 2, true, 6}}) {
    StopSong();
    LoadRow(c.from);
    if (Kind() == kMidiSong) w->Transport.vbkPlay->PerformClick();
    const int16_t outgoing = Player();
    if (Kind() == kAudioSong) control.Play(outgoing);
    if (c.videoFrom) Song().SongKind = kVideoSong;  // the video's sound plays on the main player
    Book(c.to);
    const std::string booked = NextSongSlot().Title;
    MixToTheEnd();
    EXPECT_FALSE(Ui().CrossfadeRunning);
    EXPECT_EQ(w->Mixing.Crossfade.Kind, c.kind);
    EXPECT_EQ(Title(), booked) << int(c.kind);
    EXPECT_EQ(w->LyricArea.LabelSave->text(), "Mixed!");
    if (c.to == 0 || c.to == 1) {
      EXPECT_EQ(Kind(), kMidiSong);
      EXPECT_TRUE(QTest::qWaitFor([] { return PlaybackTimerRunning(); })) << int(c.kind);
      for (int ch : {1, 10, 16}) EXPECT_DOUBLE_EQ(Velocity(ch), 1.0) << int(c.kind);
    } else {
      EXPECT_EQ(Kind(), kAudioSong);
      EXPECT_EQ(control.Status(Player()), 1) << int(c.kind);
      EXPECT_FLOAT_EQ(control.VolumeOf(Player(), 0), FullLevel()) << int(c.kind);
    }
    // The first song stopped: the MIDI clock now runs the booked song alone, or a player.
    if (c.kind == 2) {
      EXPECT_TRUE(TransportFlags().Stopped);
    } else if (c.kind != 1) {
      EXPECT_NE(control.Status(outgoing), 1) << int(c.kind);
    }
  }
}

// Next pressed while a crossfade between two MIDI songs runs: the booked song loads at full
// level, the crossfade is over, and the booked song's end goes on to the next of the list.
TEST_F(TransportWindow, NextDuringAMidiCrossfadeEndsItAndTheRoadGoesOn) {
  OpenSongFolder();
  Settings().FadeOutTime = 3000;
  Settings().Autostart = 1;
  for (const bool manual : {false, true}) {
    StopSong();
    LoadRow(0);
    w->Transport.vbkPlay->PerformClick();
    Book(1);
    ASSERT_EQ(NextTitle(), "B Sing");
    if (manual) {
      w->Mixing.Manual_MIX();
    } else {
      bool byTimer = false;
      w->Mixing.Mix_now(byTimer);
      ASSERT_TRUE(w->Mixing.MixingTimer.isActive());
    }
    ASSERT_TRUE(Ui().CrossfadeRunning);
    w->Notify.TimerNotify.stop();
    w->Transport.vbkNext_Click();
    EXPECT_EQ(Title(), "B Sing") << manual;
    EXPECT_FALSE(Ui().CrossfadeRunning) << manual;
    EXPECT_FALSE(w->Mixing.MixingTimer.isActive()) << manual;
    EXPECT_EQ(Ui().CrossfadeState, 0) << manual;
    EXPECT_TRUE(w->Notify.TimerNotify.isActive()) << "the mixing notice goes" << manual;
    ASSERT_TRUE(QTest::qWaitFor([] { return PlaybackTimerRunning(); })) << manual;
    for (int ch : {1, 10, 16}) EXPECT_DOUBLE_EQ(Velocity(ch), 1.0) << manual;
    Song().SongEndFlag = true;
    w->KeyTick.TimerKey_Timer();
    EXPECT_EQ(Title(), "C Tone") << manual;
  }
}

// The first step of a 3000 ms crossfade shows 3 %; a manual crossfade takes 30 steps and the
// calls during its settle wait change nothing.
TEST_F(TransportWindow, AManualCrossfadeStepsByTheTimerInterval) {
  OpenSongFolder();
  Settings().FadeOutTime = 3000;
  LoadRow(0);
  w->Transport.vbkPlay->PerformClick();
  ASSERT_EQ(NextTitle(), "B Sing");
  w->Mixing.Manual_MIX();
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Mixing ... 3%");
  EXPECT_TRUE(Ui().CrossfadeRunning);
  EXPECT_NEAR(Velocity(1), FadeOutCurveValue(3) / 100.0, 1e-9);
  int calls = 1;
  while (Ui().CrossfadeRunning && calls < 100) {
    w->Mixing.Manual_MIX();
    ++calls;
  }
  EXPECT_EQ(calls, 30);
  EXPECT_EQ(Title(), "B Sing");
}

// Nothing booked, a paused song or no song: Mix changes nothing at all; a document on either
// side is refused with the notice.
TEST_F(TransportWindow, AMixThatCannotRunChangesNothing) {
  OpenSongFolder();
  LoadRow(0);
  w->Transport.vbkPlay->PerformClick();
  ClearBookedSong();
  w->LyricArea.LabelSave->hide();
  w->Transport.vbkMix->PerformClick();
  EXPECT_FALSE(w->Mixing.MixingTimer.isActive());
  EXPECT_FALSE(Ui().CrossfadeRunning);
  EXPECT_FALSE(w->LyricArea.LabelSave->isVisible());
  EXPECT_TRUE(PlaybackTimerRunning());

  LoadRow(0);
  w->Transport.vbkPlay->PerformClick();
  w->Transport.vbkPause->PerformClick();
  w->Transport.vbkMix->PerformClick();
  EXPECT_FALSE(w->Mixing.MixingTimer.isActive());
  EXPECT_FALSE(Ui().CrossfadeRunning);

  StopSong();
  LoadRow(3);  // a text song, the next one booked
  ASSERT_EQ(Kind(), kDocumentSong);
  w->Transport.vbkMix->PerformClick();
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Cannot mix this file now! Check media or file format");
  EXPECT_FALSE(w->Mixing.MixingTimer.isActive());

  Song().SongKind = kNoSong;
  w->LyricArea.LabelSave->hide();
  w->Transport.vbkMix->PerformClick();
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Cannot mix this file now! Check media or file format");
  EXPECT_TRUE(w->LyricArea.LabelSave->isVisible());
  EXPECT_FALSE(w->Mixing.MixingTimer.isActive());
}

// The fade-out lowers the song to silence in steps, then loads the booked song; with "STOP"
// booked it ends with the song stopped at full level again.
TEST_F(TransportWindow, AFadeOutEndsOnTheBookedSongOrStops) {
  OpenSongFolder();
  LoadRow(2);
  w->Transport.vbkPlay->PerformClick();
  const int16_t player = Player();
  w->Transport.vbkFade->PerformClick();
  ASSERT_TRUE(w->Mixing.FadeOutTimer.isActive());
  w->Mixing.FadeOutTimer_Timer();
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Fading out... 33%");
  EXPECT_FLOAT_EQ(control.VolumeOf(player, 0), FullLevel() * 67 / 100);
  w->Mixing.FadeOutTimer_Timer();
  w->Mixing.FadeOutTimer_Timer();
  EXPECT_FALSE(w->Mixing.FadeOutTimer.isActive());
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Faded!");
  EXPECT_EQ(Title(), "D Words");

  LoadRow(5);
  LoadRow(0);
  ClearBookedSong();
  w->Transport.vbkPlay->PerformClick();
  w->Mixing.Fade_now();
  for (int i = 0; i < 3; ++i) w->Mixing.FadeOutTimer_Timer();
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_DOUBLE_EQ(Velocity(5), 1.0);
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "Faded!");
}

// "Auto-Mix" 1 mixes two audio songs when less than the mix time is left, never an audio song
// into a MIDI one.
TEST_F(TransportWindow, AutoMixStartsNearTheEndOfAnAudioSong) {
  OpenSongFolder();
  Settings().AutoMix = 1;
  Settings().FadeOutTime = 3000;
  Mp3("songs/C2 Tone.mp3");
  w->SongList.OpenSongList(41);
  LoadRow(2);
  Book(0);
  w->TimeLine.RemainingMs = -2000;
  w->Mixing.CheckAutoMix();
  EXPECT_FALSE(Ui().CrossfadeRunning);
  Book(3);
  w->TimeLine.RemainingMs = -3500;
  w->Mixing.CheckAutoMix();
  EXPECT_FALSE(Ui().CrossfadeRunning);
  w->TimeLine.RemainingMs = -2900;
  w->Mixing.CheckAutoMix();
  EXPECT_TRUE(Ui().CrossfadeRunning);
  EXPECT_TRUE(w->Mixing.MixingTimer.isActive());
}

// The audio control's ends and levels: the cue player never ends a song, a main player does;
// a Stop's quiet time and a crossfade ignore them; levels are clamped and scaled to 0..99.
TEST_F(TransportWindow, TheAudioControlsEndsAndLevels) {
  OpenSongFolder();
  LoadRow(2);
  w->AudioEvents.Viz3od_PlayerFinished(kCuePlayer);
  EXPECT_FALSE(Song().SongEndFlag);
  TransportFlags().JustStopped = false;
  w->AudioEvents.Viz3od_PlayerFinished(Player());
  EXPECT_TRUE(Song().SongEndFlag);
  Song().SongEndFlag = false;
  TransportFlags().JustStopped = true;
  w->AudioEvents.Viz3od_PlayerFinished(Player());
  EXPECT_FALSE(Song().SongEndFlag);

  w->AudioEvents.Viz3od_Levels(Player(), 31000, 31000);
  EXPECT_EQ(w->TimeLine.AudioLevel, 99);
  w->AudioEvents.Viz3od_Levels(Player(), 40000, 32000);
  EXPECT_EQ(w->TimeLine.AudioLevel, 99);
  w->AudioEvents.Viz3od_Levels(Player(), 5000, 1250);
  EXPECT_EQ(w->TimeLine.AudioLevel, 10);
  Ui().CrossfadeRunning = true;
  w->AudioEvents.Viz3od_Levels(Player(), 31000, 31000);
  EXPECT_EQ(w->TimeLine.AudioLevel, 10);
  Ui().CrossfadeRunning = false;
}

// The level bars fall by ten a tick and show nothing below eleven.
TEST_F(TransportWindow, TheLevelBarsFallEachTick) {
  OpenSongFolder();
  LoadRow(2);
  w->FrameMixer->show();
  w->TimeLine.AudioLevel = 11;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->TimeLine.ProgressControl1->Position(), 11);
  EXPECT_EQ(w->TimeLine.AudioLevel, 1);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->TimeLine.ProgressControl1->Position(), 0);
  EXPECT_EQ(w->TimeLine.AudioLevel, 1);

  LoadRow(0);
  {
    std::lock_guard lock(EngineMutex());
    Song().PeakLevel = 200;
    Song().MasterMidiVolume = 127;
  }
  HoldMidiAt(0, 1, 1);
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(w->TimeLine.ProgressControl2->Position(), 127);
  EXPECT_EQ(Song().PeakLevel.load(), 117);
  Settings().novu = true;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_EQ(Song().PeakLevel.load(), 117);
}

// The MIDI-record button opens the menu host's MIDI recorder; the tick enables it while no
// MIDI recording runs.
TEST_F(TransportWindow, TheMidiRecordButtonRestsWhileARecordingRuns) {
  int opened = 0;
  BrowseW& b = w->Browse();
  b.OnClick("PopMidiRecorder", [&opened](int) { ++opened; });
  w->DisplayTick.TimerLed_Timer();
  ASSERT_TRUE(w->Transport.VbkMidiRec->isEnabled());
  w->Transport.VbkMidiRec->PerformClick();
  EXPECT_EQ(opened, 1);
  RunFlags().MidiRecordingOn = true;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_FALSE(w->Transport.VbkMidiRec->isEnabled());
  RunFlags().MidiRecordingOn = false;
  w->DisplayTick.TimerLed_Timer();
  EXPECT_TRUE(w->Transport.VbkMidiRec->isEnabled());
}

// Winding a MIDI song moves it by four quarters; rewinding near the start returns to it; with
// the logo shown nothing moves.
TEST_F(TransportWindow, TheWindButtonsMoveAMidiSongByFourQuarters) {
  OpenSongFolder();
  LoadRow(0);
  auto position = [] {
    std::lock_guard lock(EngineMutex());
    return Song().SongPosition;
  };
  HoldMidiAt(0, 1, 1);
  w->LyricArea.ImageLogo->hide();
  w->Transport.vbkFF->PerformClick();
  EXPECT_DOUBLE_EQ(position(), std::min(4.0 * 480, LastEventTime()));
  w->Transport.vbkRw->PerformClick();
  EXPECT_DOUBLE_EQ(position(), 0);
  w->LyricArea.ImageLogo->show();
  w->Transport.vbkFF->PerformClick();
  EXPECT_DOUBLE_EQ(position(), 0);
}

// The recorder panel takes a title that names no safe file as one file in MEDIA AND TEXT.
TEST_F(TransportWindow, TheRecordButtonNamesOneFileInsideMediaAndText) {
  OpenSongFolder();
  Paths().MediaAndTextPath = dir.Path("media");
  LoadRow(0);
  CurrentSongSlot().Title = "../../etc/passwd";
  w->Transport.VbkRec->PerformClick();
  ASSERT_NE(w->Transport.RecordContol1, nullptr);
  EXPECT_TRUE(w->Transport.RecordContol1->isVisible());
  EXPECT_FALSE(w->FrameBottom->isEnabled());
  const std::filesystem::path file = w->Transport.RecordContol1->txtFile->text().toStdString();
  EXPECT_EQ(file.parent_path(), std::filesystem::path(dir.Path("media")));
  EXPECT_EQ(file.extension(), ".wav");
  EXPECT_NE(file.filename().string().substr(0, 1), ".");
  EXPECT_FALSE(PlaybackTimerRunning());
}

// The demo karaoke song double-clicked in the grid plays with the window's own timers: the
// display tick moves the time and the slider; Pause holds it, Pause again resumes, Stop ends it.
TEST_F(TransportWindow, TheDemoSongPlaysPausesResumesAndStopsFromTheButtons) {
  os::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  Settings().DelayMS = 0;
  Settings().MidiSwait = 0;
  Settings().Autostart = 1;
  w->SongList.OpenSongList(44);
  const std::vector<std::string> titles = ListedTitles();
  const auto kar = std::find(titles.begin(), titles.end(), "Tamboro - Welcome Song");
  ASSERT_NE(kar, titles.end());
  Select(int(kar - titles.begin()));
  w->SongList.MSfilesgrid_DblClick();
  ASSERT_EQ(Kind(), kMidiSong);
  ASSERT_TRUE(QTest::qWaitFor([] { return PlaybackTimerRunning(); }, 5000));
  EXPECT_TRUE(w->DisplayTick.TimerLed.isActive()) << "the load starts the display tick";
  auto position = [] {
    std::lock_guard lock(EngineMutex());
    return Song().SongPosition;
  };
  // Far enough into the song that the slider and the time have moved.
  SeekSong(static_cast<int32_t>(LastEventTime() / 3), true, false);
  ASSERT_TRUE(QTest::qWaitFor([this] { return w->TimeLine.SliderTime->Pos() >= 30; }, 10000));
  EXPECT_NE(w->TimeLine.labelTime->text(), "00:00");

  w->Transport.vbkPause->PerformClick();
  const double held = position();
  // A paused song holds its place while the display tick shows it a few times.
  QSignalSpy shown(&w->DisplayTick.TimerLed, &QTimer::timeout);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }, 10000));
  EXPECT_EQ(position(), held);
  EXPECT_EQ(w->Transport.vbkPause->Value(), 1);
  w->Transport.vbkPause->PerformClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return position() > held; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([this] { return w->Transport.vbkPause->Value() == 0; }, 10000));

  w->Transport.vbkSTOP->PerformClick();
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_EQ(position(), 0);
}

// Pre-listen plays the booked audio song on the cue player, only with the list frame hidden
// and a second audio device set.
TEST_F(TransportWindow, PreListenPlaysTheBookedSongOnTheCuePlayer) {
  OpenSongFolder();
  LoadRow(0);
  Book(2);
  Settings().AudioDeviceSec1ForNoUse = 0;
  ASSERT_TRUE(w->SongList.FrameList->isVisible());
  w->Transport.vbkPrea->PerformClick();
  EXPECT_EQ(w->Transport.PreListen, nullptr);
  EXPECT_NE(control.Status(kCuePlayer), 1);

  w->SongList.FrameList->hide();
  Settings().AudioDeviceSec1ForNoUse = -1;
  w->Transport.vbkPrea->PerformClick();
  EXPECT_EQ(w->Transport.PreListen, nullptr);

  Settings().AudioDeviceSec1ForNoUse = 0;
  w->Transport.vbkPrea->PerformClick();
  ASSERT_NE(w->Transport.PreListen, nullptr);
  EXPECT_TRUE(w->PreAscolto1->isVisible());
  EXPECT_EQ(control.Status(kCuePlayer), 1);
  EXPECT_TRUE(w->Transport.vbkPrea->isEnabled());
}

// The transport row at rest, while a song plays and while it is paused.
TEST_F(TransportWindow, TheTransportRowAtRestPlayingAndPaused) {
  auto row = [this] {
    QImage image(w->FrameBottom->size(), QImage::Format_RGB32);
    w->FrameBottom->render(&image);
    return image.copy(330, 0, 490, 48);
  };
  std::string why;
  EXPECT_TRUE(MatchesReference(row(), "app/mainw/testdata/transport_row_rest.png", &why)) << why;
  OpenSongFolder();
  LoadRow(0);
  w->Transport.vbkPlay->PerformClick();
  HoldMidiAt(LastEventTime() / 2, 2, 3);
  StartPlaybackTimer();
  // The clock runs on while the tick reads it: its own moment is not drawn, nor the beat it
  // has reached on a loaded machine.
  auto pinTimes = [this] {
    w->TimeLine.labelTime->setText("00:01");
    w->TimeLine.LabelTsig[1]->setText("2 : 3");
    w->TimeLine.LabelCountDown->setText("-00:59");
    w->TimeLine.SliderTime->setPos(50);
  };
  w->DisplayTick.TimerLed_Timer();
  pinTimes();
  EXPECT_TRUE(MatchesReference(row(), "app/mainw/testdata/transport_row_playing.png", &why)) << why;
  w->Transport.vbkPause->PerformClick();
  w->DisplayTick.TimerLed_Timer();
  pinTimes();
  EXPECT_TRUE(MatchesReference(row(), "app/mainw/testdata/transport_row_paused.png", &why)) << why;
}

// The levels of both songs through a crossfade, one 100 ms mixing step at a time (the step's
// own render, between the timer's calls), each against the outgoing song's full level.
class CrossfadeRender : public TransportWindow {
 protected:
  struct Step { double in, out; };
  std::vector<Step> Render(int preset) {
    std::filesystem::create_directories(dir.Path("mix"));
    EXPECT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path("mix/A Low.mp3"), kLow, kSeconds));
    EXPECT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path("mix/B High.mp3"), kHigh, kSeconds));
    Settings().DefaultFolder = dir.Path("mix");
    Settings().Autostart = 1;
    w->SongList.OpenSongList(41);
    EXPECT_TRUE(SelectMixPreset(preset));
    LoadRow(0);
    Book(1);
    const std::string chunk = dir.Path("step.wav");
    auto levels = [&] {
      audio::WavData d;
      EXPECT_TRUE(audio::ReadWavFile(chunk, &d));
      const std::vector<float> x = audioctl::testing::Left(d, 0.03, 0.09);
      return Step{audio::ToneLevel(x, kHigh, d.sampleRate), audio::ToneLevel(x, kLow, d.sampleRate)};
    };
    EXPECT_TRUE(control.RenderToFile(chunk, 200, [&] { control.Play(Player()); }));
    const double full = levels().out;
    std::vector<Step> steps;
    do {
      EXPECT_TRUE(control.RenderToFile(chunk, 100, [&] { w->Mixing.Manual_MIX(); }));
      const Step s = levels();
      steps.push_back({s.in / full, s.out / full});
    } while (Ui().CrossfadeRunning && steps.size() < 100);
    return steps;
  }
  // ffmpeg's crossfade of the same two songs, its levels at each step's time.
  std::vector<Step> Ffmpeg(const char* curves, size_t count, int32_t ms) {
    const std::string out = dir.Path("ffmpeg.wav");
    const double d = ms / 1000.0;
    const std::string cmd = "ffmpeg -hide_banner -loglevel error -i '" + dir.Path("mix/A Low.mp3") + "' -i '" +
                            dir.Path("mix/B High.mp3") + "' -filter_complex acrossfade=d=" + std::to_string(d) +
                            ":" + curves + " -y '" + out + "' </dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    audio::WavData w;
    EXPECT_TRUE(audio::ReadWavFile(out, &w));
    const double start = double(w.samples.size() / 2) / w.sampleRate - kSeconds;  // the second song's start
    const double full = audio::ToneLevel(audioctl::testing::Left(w, 1.0, 1.06), kLow, w.sampleRate);
    std::vector<Step> steps;
    for (size_t k = 0; k < count; ++k) {
      const double t = start + 0.1 * double(k + 1);
      const std::vector<float> x = audioctl::testing::Left(w, t - 0.02, t + 0.02);
      steps.push_back({audio::ToneLevel(x, kHigh, w.sampleRate) / full, audio::ToneLevel(x, kLow, w.sampleRate) / full});
    }
    return steps;
  }
  static constexpr double kLow = 440, kHigh = 1000;
  // Long enough that the outgoing song still plays at the end however slowly the steps come.
  static constexpr double kSeconds = 12;
};

// The straight presets sound as ffmpeg's triangular crossfade on the same songs (the steps
// lie at most 0.03 from its continuous curve).
TEST_F(CrossfadeRender, TheStraightPresetsMatchFfmpegsTriangularCrossfade) {
  for (int preset : {0, 2}) {
    const std::vector<Step> got = Render(preset);
    const int32_t ms = MixingPresetTable()[size_t(preset)].MixTimeMs;
    ASSERT_EQ(got.size(), size_t(ms / 100)) << preset;
    const std::vector<Step> want = Ffmpeg("c1=tri:c2=tri", got.size() - 1, ms);
    for (size_t k = 0; k + 1 < got.size(); ++k) {
      EXPECT_NEAR(got[k].in, want[k].in, 0.04) << preset << " step " << k;
      EXPECT_NEAR(got[k].out, want[k].out, 0.04) << preset << " step " << k;
    }
    StopSong();
  }
}

// The shaped presets follow their own five points, straight between them (within 0.022 as
// measured, the whole-percent levels included).
TEST_F(CrossfadeRender, TheShapedPresetsFollowTheirPoints) {
  auto along = [](const std::array<int32_t, 5>& points, double percent) {
    const double at = std::min(percent, 100.0) / 25;
    const size_t i = std::min<size_t>(size_t(at), 3);
    return (100 - (points[i] + (points[i + 1] - points[i]) * (at - double(i)))) / 100;
  };
  for (int preset : {1, 3, 4}) {
    const MixingPreset p = MixingPresetTable()[size_t(preset)];
    const std::vector<Step> got = Render(preset);
    ASSERT_EQ(got.size(), size_t(p.MixTimeMs / 100)) << preset;
    for (size_t k = 0; k + 1 < got.size(); ++k) {
      const double percent = std::floor(100.0 * double(k + 1) * 100 / p.MixTimeMs);
      EXPECT_NEAR(got[k].in, along(p.FadeInPoints, percent), 0.03) << preset << " step " << k;
      EXPECT_NEAR(got[k].out, along(p.FadeOutPoints, percent), 0.03) << preset << " step " << k;
    }
    StopSong();
  }
}

}  // namespace
}  // namespace tb::testing
