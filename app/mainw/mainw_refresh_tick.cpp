// The display refresh tick: every display that moves with the song is brought into step with
// playback. The engines play on their own clocks; the tick reads their positions and acts on
// playback only at an end locator, a locator jump and the automatic crossfade.
#include <QGuiApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/audio_lyric_wiring.h"
#include "controls/kaw_button.h"
#include "controls/progress_control.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "karaoke/view/melody_bar.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/ui_state.h"
#include "editor/song_events_fire.h"
#include "karaoke/display_frame.h"
#include "midi/player_interfaces.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/companion_files.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/song_state.h"
#include "songs/key_level_commands.h"
#include "songs/locator_jumps.h"
#include "video/tff_player.h"
#include "video/video_state.h"

namespace tb {
namespace {

constexpr int kTickCounterWrap = 99999;
// Ticks without a key before the automatic keyboard lock engages.
constexpr int32_t kIdleTicksBeforeLock = 50;
constexpr int32_t kMidiLevelCap = 127;

// What the MIDI step shows, read in one go under the engine lock so that no value is torn
// between the sequencer's thread and this one.
struct MidiSnapshot {
  double position = 0;
  int32_t playIndex = 0;
  double lastEventTime = 0;
  int32_t bar = 0, beat = 0;
  int numerator = 4, denominator = 4;
  double tempo = 120;
};

MidiSnapshot ReadMidiSnapshot() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  MidiSnapshot s;
  s.position = m.SongPosition;
  s.playIndex = m.PlayIndex;
  s.lastEventTime = m.SongEventList[EventCountInSlots()].EventTime;
  s.bar = m.BarCount;
  s.beat = m.BeatInBar;
  s.numerator = m.BeatsPerBar;
  s.denominator = m.BeatDenominator;
  s.tempo = m.SongBpm;
  return s;
}

QString BarBeat(int32_t bar, int32_t beat) { return QString::number(bar) + QStringLiteral(" : ") + QString::number(beat); }

void SetText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

// An audio or video song ends at its end locator once, on the first tick past it.
void PassEndLocator(int32_t positionMs) {
  LocatorState& loc = Locators();
  if (loc.EndLocator != 0 && size_t(loc.EndLocator) < loc.Current.size() && loc.Current[loc.EndLocator].Position < positionMs) {
    loc.EndLocator = 0;
    Song().SongEndFlag = true;
  }
}

}  // namespace

void Mainw::CreateRefreshDisplays() {
  TimerLed.setInterval(100);
  connect(&TimerLed, &QTimer::timeout, this, &Mainw::TimerLed_Timer);
}

void Mainw::StartTimerLed() {
  if (const auto interval = LedTimerIntervalFor(Settings().Fps)) TimerLed.setInterval(*interval);
  if (!TimerLed.isActive()) TimerLed.start();
}

void Mainw::TimerLed_Timer() {
  if (LedTickCount > kTickCounterWrap) LedTickCount = 0;
  ++LedTickCount;
  AutomaticKeyLockStep();
  bool goOn = true;
  switch (Song().SongKind) {
    case kMidiSong: goOn = MidiTickStep(); break;
    case kAudioSong: goOn = AudioTickStep(); break;
    case kVideoSong: goOn = VideoTickStep(); break;
    default: break;
  }
  // An event whose action fails counts as fired and is passed over: the tick goes on. The
  // MIDI and document loaders keep their events flag, the audio and video loaders theirs.
  if (goOn && (LoadState().SongEventsLoaded || AudioState().HasSongEvents)) CheckSongEvents();
  if (goOn) CommonTickSteps();
  // The overlay's second placement, once the monitor has settled where it went.
  if (Overlay.OverlayRealignPending && QGuiApplication::mouseButtons() == Qt::NoButton) {
    Overlay.OverlayRealignPending = false;
    if (Ui().OverlayLoaded) Overlay.AllignOverlayForm();
  }
  Songbook.FollowSongbookStand();
}

bool Mainw::MidiTickStep() {
  const MidiSnapshot s = ReadMidiSnapshot();
  const double msPerTick = LoadState().MsPerTickAverageTempo;
  TimeLine.labelTime->setText(TimeLinePanel::ClockText(static_cast<int64_t>(std::nearbyint(s.position / 1000 * msPerTick))));
  TimeLine.LabelTsig[1]->setText(BarBeat(s.bar, s.beat));
  TimeLine.LabelCurrentMidiPos->setText(TimeLine.LabelTsig[1]->text());
  TimeLine.LabelSignature->setText(TimeLine.LabelTsig[0]->text());
  TimeLine.LblTempo->setText(QString::number(static_cast<int64_t>(s.tempo)));
  TimeLine.LabelCountDown->setText(TimeLine.RemainingTimeText(AudioPosition, TimerLed.interval()));
  const bool hasLocators = CurrentSongParamsSlot.Get().HasLocators();
  if (hasLocators) ApplyLocatorMedia(1);

  // The lyric model follows the events the sequencer played since the last tick (after a
  // seek back it only takes the new place), and the lyrics are drawn.
  KaraokeDisplayTick();
  LyricArea.UpdateKaraokeRows();
  ShowCdgPicture(std::llround(s.position * msPerTick));

  if (!Ui().CrossfadeRunning) Mixing.CheckAutoMix();
  if (s.lastEventTime > 0 && !TimeLine.SLIDERTIME_INSCROLL) {
    TimeLine.SetTimeSlider(static_cast<int32_t>(std::floor(s.position / s.lastEventTime * 100)));
  }
  TimeLine.LabelTsig[0]->setText(QString::number(s.numerator) + QStringLiteral(" / ") + QString::number(s.denominator));

  // The MIDI level is the sequencer's: it falls here under the engine lock, between two of
  // the sequencer's passes, so no new level is lost.
  if (FrameMixer->isVisible() && !Settings().novu) {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    int32_t level = std::min<int32_t>(m.PeakLevel, kMidiLevelCap);
    TimeLine.ShowLevel(TimeLine.ProgressControl2, level, m.MasterMidiVolume / 127.0);
    m.PeakLevel = static_cast<uint8_t>(level);
  }
  Mixer.RemixLightStep();
  return true;
}

bool Mainw::AudioTickStep() {
  audioctl::AudioControl& ctl = Viz3od();
  const auto player = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  AudioPosition = AudioSongPositionMs();
  TimeLine.labelTime->setText(TimeLinePanel::ClockText(AudioPosition / 1000));
  TimeLine.LabelCountDown->setText(TimeLine.RemainingTimeText(AudioPosition, TimerLed.interval()));
  const bool hasLocators = CurrentSongParamsSlot.Get().HasLocators();
  if (hasLocators) ApplyLocatorMedia(2);
  if (!Ui().CrossfadeRunning && hasLocators) {
    bool jumped = false;
    {
      std::lock_guard lock(EngineMutex());
      jumped = TrackCurrentLocator(2);
    }
    // The next tick shows the new place.
    if (jumped) return false;
  }
  if (!Ui().CrossfadeRunning) Mixing.CheckAutoMix();
  {
    std::lock_guard lock(EngineMutex());
    TimeLine.LabelTsig[1]->setText(BarBeat(Song().BarCount, Song().BeatInBar));
  }
  if (!TimeLine.SLIDERTIME_INSCROLL) TimeLine.SetTimeSlider(static_cast<int16_t>(ctl.PositionPercent(player)));

  PassEndLocator(AudioPosition);
  ShowCdgPicture(AudioPosition);
  FollowAudioSongLyrics(AudioPosition);
  LyricArea.UpdateKaraokeRows();
  if (FrameMixer->isVisible() && !Settings().novu) TimeLine.ShowLevel(TimeLine.ProgressControl1, TimeLine.AudioLevel, 1.0);
  return true;
}

bool Mainw::VideoTickStep() {
  audioctl::AudioControl& ctl = Viz3od();
  const auto player = static_cast<int16_t>(video::VideoState().videoSoundPlayer);
  const int32_t position = ctl.Position(player);
  Ui().VideoPositionMs = position;
  TimeLine.labelTime->setText(TimeLinePanel::ClockText(position / 1000));
  TimeLine.LabelCountDown->setText(TimeLine.RemainingTimeText(AudioPosition, TimerLed.interval()));
  {
    std::lock_guard lock(EngineMutex());
    TimeLine.LabelTsig[1]->setText(BarBeat(Song().BarCount, Song().BeatInBar));
  }
  if (!TimeLine.SLIDERTIME_INSCROLL) TimeLine.SetTimeSlider(static_cast<int16_t>(ctl.PositionPercent(player)));
  PassEndLocator(position);
  if (FrameMixer->isVisible() && !Settings().novu) TimeLine.ShowLevel(TimeLine.ProgressControl1, TimeLine.AudioLevel, 1.0);
  // The song's timed lyrics and chords, on the strip over the picture.
  KaraokeDisplayTick();
  // Every 5 s at the default tick; a library that was never made ready draws nothing.
  if (Settings().Tbffmode && LedTickCount % 50 == 0 && video::VideoPlayerReady()) video::SyncVideoPlayerToAudio();
  return true;
}

void Mainw::CommonTickSteps() {
  const int32_t paused = TransportFlags().Paused ? 1 : 0;
  if (Transport.vbkPause->Value() != paused && (Transport.vbkPause->Value() == 0 || Transport.vbkPause->Value() == 1)) Transport.vbkPause->setValue(paused);

  // The notice also shows over the views that cover the notice line.
  if (LyricArea.LabelSave->isVisible() && (Ui().DxViewVisible || Ui().PianoPanelShown)) {
    LyricArea.textsave->setText(LyricArea.LabelSave->text());
    LyricArea.textsave->show();
  } else if (LyricArea.textsave->isVisible()) {
    LyricArea.textsave->hide();
  }

  if (Settings().Watch) {
    const QTime now = QTime::currentTime();
    SetText(StatusBar.LabelWatch, QString::number(now.hour()) + QLatin1Char('.') + QStringLiteral("%1").arg(now.minute(), 2, 10, QLatin1Char('0')));
  }

  if (CurrentSongParamsSlot.Get().HasLocators()) LocatorRows.HighlightCurrentLocator();
  if (MelodyArea.MelodyBarPICALL->isVisible() || (MelodyArea.MonitorMelodyBarShown() && KarMonitorWindow->MelodyBarPICALL->isVisible())) {
    MelodyArea.ScrollMelodyBar();
  }
  Mixer.DRAW_MIDI_LED_INFO();
  Mixer.MixerUpkeepStep();
  if (LyricArea.Frame2ndTrack->isVisible() && !Settings().novu) TimeLine.ShowLevel(TimeLine.ProgressControl3, TimeLine.SecondTrackLevel, 1.0);
  // No second MIDI recording while one runs.
  const bool midiRecorder = !RunFlags().MidiRecordingOn && BrowseCommandAvailable("PopMidiRecorder");
  if (Transport.VbkMidiRec->isEnabled() != midiRecorder) Transport.VbkMidiRec->setEnabled(midiRecorder);
}

void Mainw::AutomaticKeyLockStep() {
  KeyCommandState& k = KeyCommands();
  if (!Companion().AutomaticLock || k.KeyboardLocked) return;
  if (k.KeyIdleTicks < kIdleTicksBeforeLock) {
    ++k.KeyIdleTicks;
    return;
  }
  k.KeyboardLocked = true;
  k.KeyIdleTicks = 0;
  KeyRows.ShowKeyText("active_key_lock_press_a_function", "Active key lock - Press a Function or Cursor key to unlock");
}

}  // namespace tb
