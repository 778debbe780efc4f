// The display refresh tick: every display that moves with the song is brought into step with
// playback. The engines play on their own clocks; the tick reads their positions and acts on
// playback only at an end locator, a locator jump and the automatic crossfade.
#include <QDateTime>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "app/audio_lyric_wiring.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/refresh_tick.h"
#include "controls/kaw_button.h"
#include "controls/progress_control.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/ui_state.h"
#include "editor/song_events_fire.h"
#include "karaoke/display_frame.h"
#include "midi/player_interfaces.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_commands.h"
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

QString BarBeat(int32_t bar, int32_t beat) { return QString::number(bar) + QStringLiteral(" : ") + QString::number(beat); }

// An audio or video song ends at its end locator once, on the first tick past it.
void PassEndLocator(int32_t positionMs) {
  LocatorState& loc = Locators();
  if (loc.EndLocator != 0 && size_t(loc.EndLocator) < loc.Current.size() && loc.Current[loc.EndLocator].Position < positionMs) {
    loc.EndLocator = 0;
    Song().SongEndFlag = true;
  }
}

}  // namespace

void RefreshTick::Create() {
  TimerLed.setInterval(100);
  QObject::connect(&TimerLed, &QTimer::timeout, &main_, [this] { TimerLed_Timer(); });
}

void RefreshTick::StartTimerLed() {
  if (const auto interval = LedTimerIntervalFor(Settings().Fps)) TimerLed.setInterval(*interval);
  if (!TimerLed.isActive()) TimerLed.start();
}

void RefreshTick::HoldTimerLed(bool held) {
  if (held) TimerLed.stop();
  else StartTimerLed();
}

void RefreshTick::StopTimerLed() { TimerLed.stop(); }

void RefreshTick::TakeOptionsInterval(bool start) {
  if (start) StartTimerLed();
  else if (const auto interval = LedTimerIntervalFor(Settings().Fps)) TimerLed.setInterval(*interval);
}

void RefreshTick::TimerLed_Timer() {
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
  overlay_.RealignOnceSettled();
  songbook_.FollowSongbookStand();
}

bool RefreshTick::MidiTickStep() {
  const SongSnapshot s = ReadSongSnapshot();
  const double msPerTick = LoadState().MsPerTickAverageTempo;
  timeLine_.ShowMidiBeat(BarBeat(s.bar, s.beat), static_cast<int64_t>(s.bpm));
  timeLine_.ShowTimes(static_cast<int64_t>(std::nearbyint(s.position / 1000 * msPerTick)), AudioPosition, TimerLed.interval());
  const bool hasLocators = CurrentSongParamsSlot.Get().HasLocators();
  if (hasLocators) ApplyLocatorMedia(1);

  // The lyric model follows the events the sequencer played since the last tick (after a
  // seek back it only takes the new place), and the lyrics are drawn.
  KaraokeDisplayTick();
  lyric_.UpdateKaraokeRows();
  performance_.ShowCdgPicture(std::llround(s.position * msPerTick));

  if (!Ui().CrossfadeRunning) mixing_.CheckAutoMix();
  if (s.lastEventTime > 0) timeLine_.FollowPosition(static_cast<int32_t>(std::floor(s.position / s.lastEventTime * 100)));
  timeLine_.ShowSignature(QString::number(s.numerator) + QStringLiteral(" / ") + QString::number(s.denominator));

  // The MIDI level is the sequencer's: it falls here only if the sequencer set no new one
  // meanwhile, so no new level is lost.
  if (main_.FrameMixer->isVisible() && !Settings().novu) {
    const uint8_t peak = MidiPeakLevel();
    int32_t level = std::min<int32_t>(peak, kMidiLevelCap);
    timeLine_.ShowMidiLevel(level, s.masterVolume / 127.0);
    LowerMidiPeakLevel(peak, level);
  }
  mixer_.RemixLightStep();
  return true;
}

bool RefreshTick::AudioTickStep() {
  audioctl::AudioControl& ctl = Viz3od();
  const auto player = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  AudioPosition = AudioSongPositionMs();
  timeLine_.ShowTimes(AudioPosition / 1000, AudioPosition, TimerLed.interval());
  const bool hasLocators = CurrentSongParamsSlot.Get().HasLocators();
  if (hasLocators) ApplyLocatorMedia(2);
  if (!Ui().CrossfadeRunning && hasLocators) {
    const bool jumped = TrackCurrentLocator(2);
    // The next tick shows the new place.
    if (jumped) return false;
  }
  if (!Ui().CrossfadeRunning) mixing_.CheckAutoMix();
  {
    const SongSnapshot s = ReadSongSnapshot();
    timeLine_.ShowBarBeat(BarBeat(s.bar, s.beat));
  }
  timeLine_.FollowPosition(static_cast<int16_t>(ctl.PositionPercent(player)));

  PassEndLocator(AudioPosition);
  performance_.ShowCdgPicture(AudioPosition);
  FollowAudioSongLyrics(AudioPosition);
  lyric_.UpdateKaraokeRows();
  if (main_.FrameMixer->isVisible() && !Settings().novu) timeLine_.ShowAudioLevel();
  return true;
}

bool RefreshTick::VideoTickStep() {
  audioctl::AudioControl& ctl = Viz3od();
  const auto player = static_cast<int16_t>(video::VideoState().videoSoundPlayer);
  const int32_t position = ctl.Position(player);
  Ui().VideoPositionMs = position;
  timeLine_.ShowTimes(position / 1000, AudioPosition, TimerLed.interval());
  {
    const SongSnapshot s = ReadSongSnapshot();
    timeLine_.ShowBarBeat(BarBeat(s.bar, s.beat));
  }
  timeLine_.FollowPosition(static_cast<int16_t>(ctl.PositionPercent(player)));
  PassEndLocator(position);
  if (main_.FrameMixer->isVisible() && !Settings().novu) timeLine_.ShowAudioLevel();
  // The song's timed lyrics and chords, on the strip over the picture.
  KaraokeDisplayTick();
  // Every 5 s at the default tick; a library that was never made ready draws nothing.
  if (Settings().Tbffmode && LedTickCount % 50 == 0 && video::VideoPlayerReady()) video::SyncVideoPlayerToAudio();
  return true;
}

void RefreshTick::CommonTickSteps() {
  transport_.ShowPaused(TransportFlags().Paused);
  // The notice also shows over the views that cover the notice line.
  lyric_.MirrorNotice(Ui().DxViewVisible || Ui().PianoPanelShown);
  if (Settings().Watch) status_.ShowClock(QTime::currentTime());

  if (CurrentSongParamsSlot.Get().HasLocators()) locators_.HighlightCurrentLocator();
  if (melody_.AnyMelodyBarShown()) melody_.ScrollMelodyBar();
  mixer_.DRAW_MIDI_LED_INFO();
  mixer_.MixerUpkeepStep();
  if (lyric_.SecondTrackShown() && !Settings().novu) timeLine_.ShowSecondTrackLevel();
  // No second MIDI recording while one runs.
  transport_.EnableMidiRecorder(!RunFlags().MidiRecordingOn && BrowseWMenus().HasCommand("PopMidiRecorder"));
}

void RefreshTick::AutomaticKeyLockStep() {
  KeyCommandState& k = KeyCommands();
  if (!Companion().AutomaticLock || k.KeyboardLocked) return;
  if (k.KeyIdleTicks < kIdleTicksBeforeLock) {
    ++k.KeyIdleTicks;
    return;
  }
  k.KeyboardLocked = true;
  k.KeyIdleTicks = 0;
  keyRows_.ShowKeyText("active_key_lock_press_a_function", "Active key lock - Press a Function or Cursor key to unlock");
}

}  // namespace tb
