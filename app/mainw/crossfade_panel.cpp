// Crossfade and fade-out: from the playing song to the booked one, either both at once along
// the mixing preset's curves, or the playing one faded out before the booked one loads.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "app/mainw/crossfade_panel.h"
#include "app/mainw/time_line_panel.h"
#include "background/backtrack_player.h"
#include "audio/view/form_mixing.h"
#include "audio/audio_song_state.h"
#include "audio/dj/dj_events.h"
#include "audio/dj/mixing_presets.h"
#include "audio/player_levels.h"
#include "core/remote_display_flags.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/channel_mixing.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"
#include "songs/song_labels.h"
#include "songs/song_road.h"

namespace tb {
namespace {

// Moves sound from the current song to the booked one in timed steps. Mix_now checks and
// classifies the pair, loads the booked song unless both are MIDI, and starts MixingTimer; its
// steps count Crossfade.RemainingMs down, set both levels from the curves, and finish through
// CrossfadeEnd and CrossfadeOver. Manual_MIX drives the same step by hand. Fade_now instead runs
// FadeOutTimer, which lowers one song and then loads the next or stops. Both ways share
// RemainingMs, and the flags in Ui() keep a new crossfade or fade from starting during a
// crossfade.
const char* const kCannotMix = "Cannot mix this file now! Check media or file format";
constexpr uint32_t kMixBlink = 0x0000FF;       // red, BGR
constexpr uint32_t kMixNormal = 0x383838;      // the song-list button's face

// The pair of media kinds of a crossfade, 0 when no pair covers them.
uint8_t CrossfadeKindOf(int current, int booked) {
  // Rows are the current song, columns the booked one, both in the order MIDI, audio, video. Audio
  // playing with MIDI booked reads kPairs[1][0] = 4. The switches in CrossfadeLevels and
  // CrossfadeEnd depend on these numbers.
  static constexpr uint8_t kPairs[3][3] = {{1, 2, 9}, {4, 3, 7}, {5, 6, 8}};
  if (current < kMidiSong || current > kVideoSong || booked < kMidiSong || booked > kVideoSong) return 0;
  return kPairs[current - 1][booked - 1];
}

// The kinds of the table's middle column, where the booked song is audio.
bool IncomingAudio(uint8_t kind) { return kind == 2 || kind == 3 || kind == 6; }

// The MIDI channels at a level in percent: through the velocities, or on the synth engine's
// own path through its volume fade.
void SetMidiLevel(double level) {
  const ProgramSettings& o = Settings();
  const bool byVelocity = !o.SoundFonts || o.midiTse;
  // One of the two paths carries the level and the other stays neutral, so they never multiply:
  // level 50 gives velocity scale 0.5, or scale 1.0 with a volume fade of 50.
  SetVelocityScales(byVelocity ? level / 100 : 1.0);
  if (!byVelocity) ApplyVolumeFade(static_cast<int32_t>(std::nearbyint(level)));
}

// At least 1, because the steps divide by it and FadeOutTime may be 0.
int32_t MixTime() { return std::max<int32_t>(Settings().FadeOutTime, 1); }

void SetBack(QLabel* label, uint32_t bgr) {
  QPalette p = label->palette();
  p.setColor(QPalette::Window, forms::Bgr(bgr));
  label->setPalette(p);
  // Without this a QLabel does not paint its Window colour as a background.
  label->setAutoFillBackground(true);
}

// The reverse of SetBack, red in the lowest byte: pure red reads back as 0x0000FF and equals
// kMixBlink, which the blinking relies on.
uint32_t BackOf(const QLabel* label) {
  const QColor c = label->palette().color(QPalette::Window);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

}  // namespace

void CrossfadePanel::Create(QWidget* bottom, QWidget* window, TimeLinePanel* timeLine) {
  window_ = window;
  timeLine_ = timeLine;
  labelmixt = new QLabel(bottom);
  labelmixt->setGeometry(336, 26, 60, 16);
  labelmixt->setAlignment(Qt::AlignCenter);
  QPalette p = labelmixt->palette();
  p.setColor(QPalette::WindowText, QColor(230, 230, 230));
  labelmixt->setPalette(p);
  SetBack(labelmixt, kMixNormal);
  labelmixt->installEventFilter(this);
  // The interval is also the amount a step takes off RemainingMs, so changing it changes the step
  // size and keeps the length.
  MixingTimer.setInterval(100);
  FadeOutTimer.setInterval(100);
  connect(&MixingTimer, &QTimer::timeout, this, &CrossfadePanel::MixingTimer_Timer);
  connect(&FadeOutTimer, &QTimer::timeout, this, &CrossfadePanel::FadeOutTimer_Timer);
  connect(&dj::Events(), &dj::DjEvents::MixPresetSelected, this, [this](const std::string& caption) {
    labelmixt->setText(QString::fromStdString(caption));
    // This is the counter a running crossfade uses, so choosing a preset in the middle gives it
    // the full time again.
    Crossfade.RemainingMs = Settings().FadeOutTime;
  });
  connect(&dj::Events(), &dj::DjEvents::MixTimeSet, this, [this](int32_t ms) { Crossfade.RemainingMs = ms; });
}

bool CrossfadePanel::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseButtonRelease || watched != labelmixt) return QObject::eventFilter(watched, e);
  const auto* m = static_cast<QMouseEvent*>(e);
  labelmixt_MouseUp(m->button(), m->modifiers().testFlag(Qt::ControlModifier));
  // The release is used up here; other events, and those of other objects, go on to the base
  // class.
  return true;
}

void CrossfadePanel::labelmixt_MouseUp(Qt::MouseButton button, bool ctrl) {
  if (button == Qt::RightButton || ctrl) {
    (new FormMixing(window_))->exec();  // it unloads itself
    return;
  }
  if (button == Qt::LeftButton) SelectMixPreset(-1);
}

void CrossfadePanel::CheckAutoMix() {
  const int current = Song().SongKind;
  const int booked = SongRoad().BookedKind;
  auto within = [current, booked](int low, int high) {
    return current >= low && current <= high && booked >= low && booked <= high;
  };
  bool wanted = false;
  // 1 mixes audio into audio, 2 also takes in MIDI on either side, 3 also video; other values
  // never start a crossfade.
  switch (Settings().AutoMix) {
    case 1: wanted = within(kAudioSong, kAudioSong); break;
    case 2: wanted = within(kMidiSong, kAudioSong); break;
    case 3: wanted = within(kMidiSong, kVideoSong); break;
    default: break;
  }
  // The time line's RemainingMs is negated: -4000 against a FadeOutTime of 5000 gives 4000 < 5000
  // and mixes, -6000 does not yet.
  if (wanted && window_->isVisible() && -timeLine_->RemainingMs < Settings().FadeOutTime) {
    bool manual = false;
    Mix_now(manual);
  }
}

// Starts a crossfade, or refuses it, or hands over to Fade_now. The result is read from
// Ui().CrossfadeRunning, not returned; manual is only read, and when true the timer stays off and
// the caller makes the steps.
void CrossfadePanel::Mix_now(bool& manual) {
  const ProgramSettings& o = Settings();
  UiState& ui = Ui();
  const int current = Song().SongKind;
  const int booked = SongRoad().BookedKind;
  const bool linkedVideo = AudioState().LinkedVideo;
  if (ui.CrossfadeRunning || current == kDocumentSong || current == kWebVideoSong || booked == kDocumentSong ||
      booked == kWebVideoSong || linkedVideo) {
    emit NoticeRequested(QString::fromLatin1(kCannotMix));
    return;
  }
  // Nothing booked, or a paused song: nothing changes at all.
  if (!NextSongBooked() || TransportFlags().Paused) return;
  BacktrackOnTransportStart();
  RemoteDisplay().ClearPictureAndPage();
  const uint8_t kind = CrossfadeKindOf(current, booked);
  if (kind == 0) {
    emit NoticeRequested(QString::fromLatin1(kCannotMix));
    return;
  }
  const bool videoEngine = o.VideoOnDx || o.video_vlcmode || o.Tbffmode;
  // Without one of the three video engines a video cannot overlap another song, so the current one
  // is faded out instead. The multitrack cases below go the same way.
  if (!videoEngine && (current == kVideoSong || booked == kVideoSong)) return Fade_now();
  AudioPlayerSide& side = AudioSide();
  if (NextSongSlot().Type == "TMT" || NextSongSlot().Type == "tmt" || side.MultitrackMode()) return Fade_now();

  if (o.ModalitaKaraoke == kScrollingKaraokeMode) emit TextLineShown();
  audioctl::AudioControl& ctl = Viz3od();
  if (side.SecondTrackOn()) ctl.Stop(kSecondTrackPlayer);
  // A MIDI linked to the audio has its clock stopped first and then its notes released, so that
  // none hangs on and no new one follows.
  if (AudioState().LinkedMidi) {
    StopPlaybackTimer();
    AllNotesOff();
  }
  // The cue player stops and the pre-listen panel closes.
  emit CueStopRequested();
  // The outgoing song's volume, kept apart before the load; CrossfadeLevels uses it for the
  // outgoing player and the current AudioVol for the incoming one.
  Crossfade.BaseVolume = static_cast<int16_t>(o.AudioVol);
  Crossfade.Kind = kind;
  ui.CrossfadeState = kind;
  ui.CrossfadeRunning = true;
  Crossfade.RemainingMs = o.FadeOutTime;
  // MIDI into MIDI has one set of channels for both songs, so nothing overlaps: the current song
  // fades first and CrossfadeEnd loads the booked one.
  if (kind != 1) {
    if (kind != 4 && kind != 5) {
      // The two main players are 0 and 1. The idle one is set to the fade-in curve's start before
      // the load, so the song does not come in at its old level. Kinds 4 and 5 bring in MIDI and
      // leave the players as they are.
      const auto idle = static_cast<int16_t>(1 - AudioState().CurrentMainPlayer);
      SetAudioPlayerVolume(idle, static_cast<int16_t>(std::lround(FadeInCurveValue(0))), -1);
    }
    // The booked song becomes the current one and the one after it is booked.
    LoadNextInList();
    // An audio song loads ready to play: the crossfade starts it.
    if (IncomingAudio(kind) && o.Autostart == 1) {
      ctl.Play(static_cast<int16_t>(AudioState().CurrentMainPlayer));
      if (side.SecondTrackOn()) ctl.Play(kSecondTrackPlayer);
      emit midi::Events().CheckInitSongWebMonitorRequested(1);
    }
    if (kind >= 5) emit TextLineShown();
  }
  // Held until CrossfadeOver lets the display tick go again.
  if (o.Frameskip) emit DisplayTickHeld(true);
  if (!manual) MixingTimer.start();
  SetSongTypeLabel(CurrentSongSlot().File);
}

void CrossfadePanel::Manual_MIX() {
  // SettleWait keeps the event loop running, so a call can arrive while a crossfade is finishing;
  // it must not step or start another.
  if (Crossfade.Settling) return;
  Crossfade.ManualRunning = true;
  if (!Ui().CrossfadeRunning) {
    bool manual = true;
    Mix_now(manual);
    // A refused crossfade has nothing to step.
    if (!Ui().CrossfadeRunning) {
      Crossfade.ManualRunning = false;
      return;
    }
  }
  // One call is one step of the timer's interval: with 5000 ms to go and 100 ms a step, the
  // fiftieth call ends the crossfade.
  MixingTimer_Timer();
}

void CrossfadePanel::CrossfadeLevels(int32_t in, int32_t out) {
  const ProgramSettings& o = Settings();
  // After an audio or video song came in, the current player is the incoming one and the other the
  // outgoing. With MIDI coming in (4 and 5) the current player is still the outgoing one. For kind
  // 3 at in 30 and out 70, current gets 30 and other gets 70.
  const auto current = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  const auto other = static_cast<int16_t>(1 - current);
  switch (Crossfade.Kind) {
    case 1: SetMidiLevel(out); break;
    case 2:
    case 9:
      SetMidiLevel(out);
      SetAudioPlayerVolume(current, static_cast<int16_t>(in), static_cast<int16_t>(o.AudioVol));
      break;
    case 4:
    case 5:
      SetMidiLevel(in);
      SetAudioPlayerVolume(current, static_cast<int16_t>(out), Crossfade.BaseVolume);
      break;
    case 3:
    case 6:
    case 7:
    case 8:
      SetAudioPlayerVolume(current, static_cast<int16_t>(in), static_cast<int16_t>(o.AudioVol));
      SetAudioPlayerVolume(other, static_cast<int16_t>(out), Crossfade.BaseVolume);
      break;
    default: break;
  }
}

void CrossfadePanel::SettleWait(int seconds) {
  QElapsedTimer waited;
  waited.start();
  // Waits without freezing the window: events are handled in slices of up to 20 ms. Timers and
  // clicks run inside this loop, so the caller's state must be ready for them.
  while (waited.elapsed() < int64_t(seconds) * SettleMsPerSecond) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

void CrossfadePanel::StopCheck() {
  if (NextSongBooked()) {
    Crossfade.RemainingMs = MixTime();
  } else {
    StopSong();
  }
}

void CrossfadePanel::CrossfadeEnd() {
  audioctl::AudioControl& ctl = Viz3od();
  const auto current = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  const auto other = static_cast<int16_t>(1 - current);
  // Stopped before the waiting below, whose event loop would otherwise deliver further steps.
  MixingTimer.stop();
  int settle = 3;
  switch (Crossfade.Kind) {
    case 1:
      StopPlaybackTimer();
      if (NextSongBooked()) {
        // Marks the load as the crossfade's own, so that MidiSongLoadsDuringCrossfade does not
        // take it for a foreign one and end the crossfade.
        Crossfade.BringingIn = true;
        LoadNextInList();
        Crossfade.BringingIn = false;
      } else {
        StopSong();
        SetMidiLevel(100);
      }
      Crossfade.Settling = true;
      Crossfade.RemainingMs = MixTime();
      // The fade left the channels at the curve's end; the song just loaded needs the full level.
      SetMidiLevel(100);
      settle = 2;
      break;
    case 2:
    case 9:
      ResetPlayer();
      // Raised only after ResetPlayer, as the outgoing song was on these channels.
      SetMidiLevel(100);
      Crossfade.Settling = true;
      StopCheck();
      break;
    case 3:
    case 6:
    case 7:
    case 8:
      Crossfade.Settling = true;
      StopCheck();
      // The load moved the current song to the other player, so other is the one faded out.
      ctl.Stop(other);
      break;
    case 4:
      // The incoming MIDI took no audio player, so here the faded song is on current itself.
      ctl.Stop(current);
      StopCheck();
      Crossfade.Settling = true;
      break;
    case 5:
      // The video's sound was the outgoing side; the crossfade is over at once.
      Ui().CrossfadeRunning = false;
      ctl.Stop(current);
      if (Settings().v_a_mode) ctl.ClosePlayer(current);
      StopCheck();
      return;
    default: break;
  }
  SettleWait(settle);
  // Cleared only after the wait: until then Mix_now and Fade_now refuse to start.
  Ui().CrossfadeRunning = false;
}

void CrossfadePanel::MixingTimer_Timer() {
  const int32_t mixTime = MixTime();
  Crossfade.RemainingMs -= MixingTimer.interval();
  // The percentage done: with nothing left it is 100. The next line keeps it at 1 or more, so the
  // curves are not asked for 0 here.
  int32_t p = static_cast<int32_t>(std::floor(100 - Crossfade.RemainingMs / mixTime * 100));
  if (p < 1) p = 1;
  const auto in = static_cast<int32_t>(std::lround(FadeInCurveValue(static_cast<float>(p))));
  const auto out = static_cast<int32_t>(std::lround(FadeOutCurveValue(static_cast<float>(p))));
  const QString notice = QStringLiteral("Mixing ... ") + QString::number(p) + QLatin1Char('%');
  emit ProgressShown(notice, true);
  SetBack(labelmixt, BackOf(labelmixt) == kMixBlink ? kMixNormal : kMixBlink);
  CrossfadeLevels(in, out);
  if (Crossfade.RemainingMs <= 0) CrossfadeEnd();
  // Still set while steps remain. CrossfadeEnd clears it, and then the closing work below runs in
  // the same call.
  if (Ui().CrossfadeRunning) return;

  emit NoticeRequested(QStringLiteral("Mixed!"));
  CrossfadeOver();
}

// Puts back the marks and display state of a crossfade, for its last step and for one broken off
// by a MIDI load. The caller clears Ui().CrossfadeRunning itself, and the levels are not touched
// here.
void CrossfadePanel::CrossfadeOver() {
  Ui().CrossfadeState = 0;
  Crossfade.ManualRunning = false;
  Crossfade.Settling = false;
  timeLine_->ResetCountDownColour();
  SetBack(labelmixt, kMixNormal);
  if (Settings().Frameskip) emit DisplayTickHeld(false);
  SetSongTypeLabel("");
}

void CrossfadePanel::MidiSongLoadsDuringCrossfade() {
  // Stops the steps even when the load is the crossfade's own or none is running; the test comes
  // after.
  MixingTimer.stop();
  if (Crossfade.BringingIn || !Ui().CrossfadeRunning) return;
  // No step would ever end this crossfade: left running, it would hold every later song's end
  // and let the songs end without the next one. The new song loads as without a crossfade,
  // at full level.
  Ui().CrossfadeRunning = false;
  Crossfade.RemainingMs = MixTime();
  SetMidiLevel(100);
  // The last "Mixing ..." notice goes at the notice timer's next tick.
  emit NoticeTimerRequested();
  CrossfadeOver();
}

// Refuses without a notice. Called again during a fade-out, it starts the count afresh from the
// full time.
void CrossfadePanel::Fade_now() {
  const int kind = Song().SongKind;
  if (Ui().CrossfadeRunning || kind == kDocumentSong || kind == kWebVideoSong || AudioState().LinkedVideo) return;
  Crossfade.RemainingMs = MixTime();
  FadeOutTimer.start();
}

void CrossfadePanel::FadeOutTimer_Timer() {
  const ProgramSettings& o = Settings();
  // Set at the first step, not in Fade_now, so the flag comes up one interval after the request.
  Ui().FadeOutRunning = true;
  const int32_t length = MixTime();
  Crossfade.RemainingMs -= FadeOutTimer.interval();
  // A late step may push the value outside the range; the clamp keeps 100 - p between 0 and 99.
  const int32_t p = std::clamp(static_cast<int32_t>(std::floor(100 - Crossfade.RemainingMs / length * 100)), 1, 100);
  emit ProgressShown(QStringLiteral("Fading out... ") + QString::number(p) + QLatin1Char('%'), false);
  const int kind = Song().SongKind;
  const auto player = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  switch (kind) {
    // A straight line, without the mixing curves: at p = 30 the level is 70.
    case kMidiSong: SetMidiLevel(100 - p); break;
    case kAudioSong:
    case kVideoSong: {
      AudioPlayerSide& side = AudioSide();
      if (!side.MultitrackMode()) {
        SetAudioPlayerVolume(player, static_cast<int16_t>(100 - p), static_cast<int16_t>(o.AudioVol));
        break;
      }
      // Each track falls from its own level.
      for (int track = 0; track < side.MultitrackTrackCount(); ++track) {
        // Track 0 plays on the main player; the others have players of their own.
        const auto trackPlayer = static_cast<int16_t>(track == 0 ? player : side.MultitrackPlayer(track));
        SetAudioPlayerVolume(trackPlayer, static_cast<int16_t>(100 - p), static_cast<int16_t>(side.TrackVolume(track)));
      }
      break;
    }
    default:
      // The song became one that has no level to fade, so the fade-out is dropped and its counter
      // refilled.
      FadeOutTimer.stop();
      Crossfade.RemainingMs = length;
      Ui().FadeOutRunning = false;
      return;
  }
  if (p < 100) return;
  FadeOutTimer.stop();
  if (NextSongBooked()) {
    LoadNextInList();
  } else {
    // player was read before any load or stop, so this restores the one that was faded. Audio and
    // video get their volume back before the stop, MIDI its level after it.
    if (kind != kMidiSong) SetAudioPlayerVolume(player, static_cast<int16_t>(o.AudioVol), -1);
    StopSong();
    if (kind == kMidiSong) SetMidiLevel(100);
  }
  Crossfade.RemainingMs = length;
  emit NoticeRequested(QStringLiteral("Faded!"));
  // Cleared last, so the load or stop above still runs with the fade-out marked as running.
  Ui().FadeOutRunning = false;
}

QString CrossfadePanel::MixCaption() const { return labelmixt->text(); }

// Ends the steps and the flag only; the levels and RemainingMs stay where the last step left them.
void CrossfadePanel::StopFadeOut() {
  FadeOutTimer.stop();
  Ui().FadeOutRunning = false;
}

// True from the call of Manual_MIX until CrossfadeOver, or until Mix_now has refused.
bool CrossfadePanel::ManualMixRunning() const { return Crossfade.ManualRunning; }

}  // namespace tb
