// The transport row: each button acts on the current song by its kind, and pause_resume is the
// one toggle between pause and play that every caller shares.
#include <QLabel>

#include <cmath>

#include "app/mainw/transport_panel.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "audio/background/backtrack_player.h"
#include "controls/kaw_button.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/audio_song_play.h"
#include "songs/song_road.h"
#include "video/video_song_load.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "video/web_video.h"

namespace tb {
namespace {

constexpr int32_t kPlayerPlaying = 1;
constexpr int32_t kPlayerPaused = 2;

// The row's place on the bottom panel, in pixels.
constexpr int kRowLeft = 400;
constexpr int kRowTop = 26;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 20;
constexpr int kButtonGap = 2;

int CurrentKind() { return PlayingSongKind(); }

bool ExclusiveOutput() { return Settings().AsioDriver || Settings().Wasapi; }

// The song's position in whole milliseconds, for a linked video kept in step.
int32_t MidiPositionMs() {
  const SongSnapshot s = ReadSongSnapshot();
  return static_cast<int32_t>(std::lround(s.position * s.msPerTick));
}

// Four quarter notes in the song's time unit: ticks, or milliseconds at the current tempo.
double FourQuarters(const SongSnapshot& s) {
  const double quarter = s.msTimeBase ? 60000.0 / (s.bpm > 0 ? s.bpm : 120) : s.ppqn;
  return 4 * quarter;
}

// The MIDI song's position four quarters on (forward) or back.
int32_t WindTarget(bool forward) {
  const SongSnapshot s = ReadSongSnapshot();
  return static_cast<int32_t>(std::nearbyint(s.position + (forward ? 1 : -1) * FourQuarters(s)));
}

// A button that works is out of reach until its handler returns.
class BusyButton {
 public:
  explicit BusyButton(KawButton* button) : button_(button) { button_->setEnabled(false); }
  ~BusyButton() { button_->setEnabled(true); }
  BusyButton(const BusyButton&) = delete;
  BusyButton& operator=(const BusyButton&) = delete;

 private:
  KawButton* button_;
};

}  // namespace

void TransportPanel::Create(QWidget* bottom, QWidget* window, QWidget* preListen, const QWidget* list,
                            const QLabel* nextTitle, const int32_t* audioPositionMs,
                            std::function<bool()> logoShown) {
  window_ = window;
  preListenPlace_ = preListen;
  list_ = list;
  nextTitle_ = nextTitle;
  audioPositionMs_ = audioPositionMs;
  logoShown_ = std::move(logoShown);
  struct Place {
    KawButton** button;
    const char* caption;
  };
  const Place row[] = {{&vbkRw, "<<"},    {&vbkPlay, "PLAY"}, {&vbkPause, "PAUSE"}, {&vbkSTOP, "STOP"},
                       {&vbkFF, ">>"},    {&vbkNext, "NEXT"}, {&vbkMix, "MIX"},     {&vbkFade, "FADE"},
                       {&vbkPrea, "PRE"}, {&VbkRec, "REC"},     {&VbkMidiRec, "MIDI"}};
  int x = kRowLeft;
  for (const Place& p : row) {
    auto* b = new KawButton(QString::fromLatin1(p.caption), bottom);
    b->setGeometry(x, kRowTop, kButtonWidth, kButtonHeight);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(7);
    f.setBold(true);
    b->setFont(f);
    b->setFocusPolicy(Qt::NoFocus);
    *p.button = b;
    x += kButtonWidth + kButtonGap;
  }
  // Its value mirrors the pause: the refresh tick keeps it so.
  vbkPause->setToggle(true);
  // The refresh tick enables it once the MIDI recorder's command stands behind it.
  VbkMidiRec->setEnabled(false);
  connect(VbkMidiRec, &KawButton::Click, this, &TransportPanel::MidiRecorderRequested);

  connect(vbkPlay, &KawButton::Click, this, &TransportPanel::vbkPLAY_Click);
  connect(vbkPause, &KawButton::Click, this, &TransportPanel::vbkPause_Click);
  connect(vbkSTOP, &KawButton::Click, this, &TransportPanel::vbkSTOP_Click);
  connect(vbkNext, &KawButton::Click, this, &TransportPanel::vbkNext_Click);
  connect(vbkMix, &KawButton::Click, this, &TransportPanel::vbkMix_Click);
  connect(vbkPrea, &KawButton::Click, this, &TransportPanel::vbkPrea_Click);
  connect(vbkFF, &KawButton::Click, this, &TransportPanel::vbkFF_Click);
  connect(vbkRw, &KawButton::Click, this, &TransportPanel::vbkRw_Click);
  connect(vbkFade, &KawButton::Click, this, &TransportPanel::vbkFade_Click);
  connect(VbkRec, &KawButton::Click, this, &TransportPanel::VbkRec_Click);
}

void TransportPanel::vbkPLAY_Click() {
  BacktrackOnTransportStart();
  {
    BusyButton busy(vbkPlay);
    switch (CurrentKind()) {
      case kMidiSong:
        if (TransportFlags().Paused) pause_resume();
        // A playing or paused song starts again from its beginning.
        if (!TransportFlags().Paused) PlayMidi(false);
        break;
      case kAudioSong: PlayAudioSong(); break;
      case kVideoSong: {
        video::VideoModuleState& v = video::VideoState();
        // A stopped video is loaded again before it plays.
        if (v.reloadBeforePlay) video::LoadVideoSong(v.loadedVideoPath, true, true);
        if (CurrentKind() == kVideoSong) video::PlayVideo(0);
        break;
      }
      case kWebVideoSong: {
        const SongEntry& song = CurrentSongSlot();
        video::PlayYoutubeSong(song.File, song.Title, "", true, true);
        break;
      }
      default: break;
    }
  }
  emit KeyboardReturned();
}

void TransportPanel::vbkPause_Click() {
  pause_resume();
  emit KeyboardReturned();
}

void TransportPanel::vbkSTOP_Click() { tb::StopSong(); }

void TransportPanel::vbkNext_Click() {
  BusyButton busy(vbkNext);
  if (nextTitle_->text() != QStringLiteral("STOP")) {
    LoadNextInList();
  } else {
    tb::StopSong();
  }
}

void TransportPanel::vbkPrea_Click() {
  if (!list_->isVisible() && Settings().AudioDeviceSec1ForNoUse >= 0) {
    BusyButton busy(vbkPrea);
    if (!PreListen) {
      PreListen = new PreAscolto(preListenPlace_, *this);
      preListenPlace_->resize(PreListen->size());
    }
    preListenPlace_->show();
    preListenPlace_->raise();
    PreListen->show();
    PreListen->PLAY();
  }
  emit KeyboardReturned();
}

void TransportPanel::ClosePreListen() {
  if (!PreListen || !preListenPlace_->isVisible()) return;
  PreListen->PLAY();
  PreListen->PAUSEPLAY();
  PreListen->FINISHED();
  preListenPlace_->hide();
}

void TransportPanel::FocusMainWindow() { window_->setFocus(); }

void TransportPanel::FocusDisplayPicture() { emit KeyboardReturned(); }

void TransportPanel::vbkMix_Click() { emit MixRequested(); }

void TransportPanel::pause_resume() {
  TransportState& t = TransportFlags();
  audioctl::AudioControl& ctl = Viz3od();
  AudioPlayerSide& side = AudioSide();
  const auto player = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  switch (CurrentKind()) {
    case kMidiSong:
      if (logoShown_()) break;
      if (PlaybackTimerRunning()) {
        if (side.SecondTrackOn()) ctl.Pause(kSecondTrackPlayer);
        StopPlaybackTimer();
        t.Paused = true;
        AllNotesOff();
      } else {
        if (SongFacts().LinkedVideo() && Settings().hvidsync) emit midi::Events().VideoSeekRequested(MidiPositionMs());
        StartPlaybackTimer();
        if (side.SecondTrackOn()) ctl.Play(kSecondTrackPlayer);
        t.Paused = false;
      }
      break;
    case kAudioSong: {
      const bool exclusivePause = t.Paused && ExclusiveOutput();
      if (ctl.Status(player) != kPlayerPlaying || exclusivePause) {
        // A stopped player stays stopped: only a paused one resumes.
        if (ctl.Status(player) != kPlayerPaused && !exclusivePause) break;
        if (AudioState().LinkedVideo && Settings().hvidsync) emit midi::Events().VideoSeekRequested(*audioPositionMs_);
        ctl.Play(player);
        t.Paused = false;
        if (side.SecondTrackOn()) ctl.Play(kSecondTrackPlayer);
        if (AudioState().LinkedMidi) StartPlaybackTimer();
        for (int track = 1; side.MultitrackMode() && track < side.MultitrackTrackCount(); ++track) {
          ctl.Play(static_cast<int16_t>(side.MultitrackPlayer(track)));
        }
      } else {
        ctl.Pause(player);
        t.Paused = true;
        if (side.SecondTrackOn()) ctl.Pause(kSecondTrackPlayer);
        if (AudioState().LinkedMidi) {
          StopPlaybackTimer();
          AllNotesOff();
        }
        for (int track = 1; side.MultitrackMode() && track < side.MultitrackTrackCount(); ++track) {
          ctl.Pause(static_cast<int16_t>(side.MultitrackPlayer(track)));
        }
      }
      break;
    }
    case kVideoSong: video::PauseResumeVideo(); break;
    case kWebVideoSong: video::PauseResumeYoutube(); break;
    default: break;
  }
}

void TransportPanel::vbkFF_Click() {
  if (!logoShown_()) {
    if (Song().SongKind == kMidiSong) ChaseToTime(WindTarget(true));
    if (Song().SongKind == kAudioSong) ForwardAudioSong();
    if (Song().SongKind == kVideoSong) video::VideoFastForward();
    if (Song().SongKind == kWebVideoSong) video::ForwardYoutube();
  }
  emit KeyboardReturned();
}

void TransportPanel::vbkRw_Click() {
  if (!logoShown_()) {
    if (Song().SongKind == kMidiSong) JumpToTime(WindTarget(false));
    if (Song().SongKind == kAudioSong) RewindAudioSong();
    if (Song().SongKind == kVideoSong) video::VideoRewind();
    if (Song().SongKind == kWebVideoSong) video::RewindYoutube();
  }
  emit KeyboardReturned();
}

void TransportPanel::vbkFade_Click() { emit FadeRequested(); }

void TransportPanel::VbkRec_Click() {
  if (!RecordContol1) {
    RecordContol1 = new RecordContol(window_, *this);
    emit RecorderCreated();
  }
  RecordContol1->show();
  RecordContol1->raise();
  emit RecorderOpened();
  // The title names one file inside the folder, whatever characters it holds.
  RecordContol1->RECORD_FILENAME(RecordingFilePath(Paths().MediaAndTextPath, CurrentSongSlot().Title));
  tb::StopSong();
}

void TransportPanel::ClearNextSong() {
  emit midi::Events().CaptionChanged(midi::Caption::TitleNext, "STOP");
  emit midi::Events().CaptionChanged(midi::Caption::Interpreter2, "");
  emit midi::Events().CaptionChanged(midi::Caption::Author2, "");
}

void TransportPanel::PlayFromBeginning() {
  AudioState().StartPositionMs = 1;
  vbkPLAY_Click();
}

void TransportPanel::StopSong() { tb::StopSong(); }

void TransportPanel::EnableBottomControls() { emit RecorderDone(); }

}  // namespace tb
