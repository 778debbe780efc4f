// The transport row of the main window: each button acts on the current song by its kind, and
// pause_resume is the one toggle between pause and play that every caller shares.
#include <QFrame>
#include <QLabel>

#include <cmath>
#include <mutex>

#include "controls/kaw_button.h"
#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "audio/background/backtrack_player.h"
#include "audio/view/pre_ascolto.h"
#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/playback_clock.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"
#include "songs/audio_song_play.h"
#include "songs/song_road.h"
#include "songs/songs_events.h"
#include "video/video_song_load.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "video/web_video.h"

namespace tb {
namespace {

constexpr int32_t kPlayerPlaying = 1;
constexpr int32_t kPlayerPaused = 2;

// The transport row's place on the bottom panel, in pixels.
constexpr int kRowLeft = 400;
constexpr int kRowTop = 26;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 20;
constexpr int kButtonGap = 2;

int CurrentKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

bool ExclusiveOutput() { return Settings().AsioDriver || Settings().Wasapi; }

// The song's position in whole milliseconds, for a linked video kept in step.
int32_t MidiPositionMs() {
  std::lock_guard lock(EngineMutex());
  return static_cast<int32_t>(std::lround(Song().SongPosition * LoadState().MsPerTickAverageTempo));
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

// Where the pre-listen panel hands the keyboard back.
class MainwPreListenHost : public PreListenHost {
 public:
  explicit MainwPreListenHost(QWidget& window, QWidget& picture) : window_(window), picture_(picture) {}
  void FocusMainWindow() override { window_.setFocus(); }
  void FocusDisplayPicture() override {
    if (window_.isVisible()) picture_.setFocus();
  }

 private:
  QWidget& window_;
  QWidget& picture_;
};

}  // namespace

void Mainw::CreateTransportRow() {
  struct Place {
    KawButton** button;
    const char* caption;
  };
  const Place row[] = {{&vbkRw, "<<"},    {&vbkPlay, "PLAY"}, {&vbkPause, "PAUSE"}, {&vbkSTOP, "STOP"},
                       {&vbkFF, ">>"},    {&vbkNext, "NEXT"}, {&vbkMix, "MIX"},     {&vbkFade, "FADE"},
                       {&vbkPrea, "PRE"}, {&VbkRec, "REC"},     {&VbkMidiRec, "MIDI"}};
  int x = kRowLeft;
  for (const Place& p : row) {
    auto* b = new KawButton(QString::fromLatin1(p.caption), FrameBottom);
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
  connect(VbkMidiRec, &KawButton::Click, this, [this] { RunBrowseCommand("PopMidiRecorder"); });

  connect(vbkPlay, &KawButton::Click, this, &Mainw::vbkPLAY_Click);
  connect(vbkPause, &KawButton::Click, this, &Mainw::vbkPause_Click);
  connect(vbkSTOP, &KawButton::Click, this, &Mainw::vbkSTOP_Click);
  connect(vbkNext, &KawButton::Click, this, &Mainw::vbkNext_Click);
  connect(vbkMix, &KawButton::Click, this, &Mainw::vbkMix_Click);
  connect(vbkPrea, &KawButton::Click, this, &Mainw::vbkPrea_Click);
  connect(vbkFF, &KawButton::Click, this, &Mainw::vbkFF_Click);
  connect(vbkRw, &KawButton::Click, this, &Mainw::vbkRw_Click);
  connect(vbkFade, &KawButton::Click, this, &Mainw::vbkFade_Click);
  connect(VbkRec, &KawButton::Click, this, &Mainw::VbkRec_Click);
}

void Mainw::ConnectTransport() {
  midi::MidiEvents& mev = midi::Events();
  connect(&mev, &midi::MidiEvents::StartDisplayTimerRequested, this, &Mainw::StartTimerLed);
  connect(&mev, &midi::MidiEvents::StopDisplayTimerRequested, this, [this] { TimerLed.stop(); });
  connect(&mev, &midi::MidiEvents::StopMixingTimerRequested, this, &Mainw::MidiSongLoadsDuringCrossfade);
  connect(&mev, &midi::MidiEvents::DisableFadeOutTimerRequested, this, [this] {
    FadeOutTimer.stop();
    Ui().FadeOutRunning = false;
  });
  connect(&songs::Events(), &songs::SongsEvents::CaptionChanged, this,
          [this](songs::Caption caption, const std::string& text) {
            if (caption == songs::Caption::labelTime) TimeLine.labelTime->setText(QString::fromStdString(text));
            if (caption == songs::Caption::LabelCountDown) TimeLine.LabelCountDown->setText(QString::fromStdString(text));
          });
  // Every application of the options passes here: a new display interval is taken at once.
  connect(&OptionEvents(), &OptionsEvents::ClockLabelShown, this, [this](bool shown) {
    StatusBar.LabelWatch->setVisible(shown);
    if (const auto interval = LedTimerIntervalFor(Settings().Fps)) TimerLed.setInterval(*interval);
    if (shown) StartTimerLed();
  });
  ConnectAudioControl();
  ConnectBacktrack();
}

bool Mainw::LogoShown() const { return !ImageLogo->isHidden(); }

void Mainw::vbkPLAY_Click() {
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
  FocusPicture1();
}

void Mainw::vbkPause_Click() {
  pause_resume();
  FocusPicture1();
}

void Mainw::vbkSTOP_Click() { StopSong(); }

void Mainw::vbkNext_Click() {
  BusyButton busy(vbkNext);
  if (SongTitles.labelTitleNext->text() != QStringLiteral("STOP")) {
    LoadNextInList();
  } else {
    StopSong();
  }
}

void Mainw::vbkPrea_Click() {
  if (!SongList.FrameList->isVisible() && Settings().AudioDeviceSec1ForNoUse >= 0) {
    BusyButton busy(vbkPrea);
    if (!PreListen) {
      PreListenWindow = std::make_unique<MainwPreListenHost>(*this, *Picture1);
      PreListen = new PreAscolto(PreAscolto1, *PreListenWindow);
      PreAscolto1->resize(PreListen->size());
    }
    PreAscolto1->show();
    PreAscolto1->raise();
    PreListen->show();
    PreListen->PLAY();
  }
  FocusPicture1();
}

void Mainw::vbkMix_Click() {
  bool manual = false;
  Mix_now(manual);
}

void Mainw::pause_resume() {
  TransportState& t = TransportFlags();
  audioctl::AudioControl& ctl = Viz3od();
  AudioPlayerSide& side = AudioSide();
  const auto player = static_cast<int16_t>(AudioState().CurrentMainPlayer);
  switch (CurrentKind()) {
    case kMidiSong:
      if (LogoShown()) break;
      if (PlaybackTimerRunning()) {
        if (side.SecondTrackOn()) ctl.Pause(kSecondTrackPlayer);
        StopPlaybackTimer();
        t.Paused = true;
        std::lock_guard lock(EngineMutex());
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
        if (AudioState().LinkedVideo && Settings().hvidsync) emit midi::Events().VideoSeekRequested(AudioPosition);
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
          std::lock_guard lock(EngineMutex());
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

}  // namespace tb
