// What the audio control reports, taken up on the window's thread: the end of a load, the end
// of a song on a main player and the level meters. The handlers only store values; the
// refresh tick draws them.
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "app/mainw/audio_control_events_host.h"
#include "app/mainw/mainw.h"
#include "audio/audio_control_signals.h"
#include "audio/audio_engine_setup.h"
#include "background/backtrack_player.h"
#include "audio/dj/dj_effects.h"
#include "audio/audio_song_state.h"
#include "sampler/pad_playback.h"
#include "sampler/sample_pads.h"
#include "audio/view/sample_player.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "core/waiting_view.h"
#include "editor/midi_render.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"

namespace tb {
namespace {

constexpr int kLevelLimit = 31000;
constexpr double kMeterScale = 0.0016;  // two sides at the limit give 99
constexpr int kPeakScale = 32767;
constexpr int32_t kActivityCap = 127;

int32_t Meter(int left, int right) {
  return static_cast<int32_t>(std::nearbyint((std::min(left, kLevelLimit) + std::min(right, kLevelLimit)) * kMeterScale));
}

// The control reports on a thread of its own: each report is handed to the window's thread,
// and dropped once the window is gone.
class MainwAudioEvents : public audioctl::AudioControlEvents {
 public:
  MainwAudioEvents(Mainw& w, AudioControlEventsHost& host, NoticeTimer& notify) : w_(w), host_(host), notify_(notify) {}
  void PlayerEnded(int player) override {
    QMetaObject::invokeMethod(&w_, [h = &host_, player] { h->Viz3od_PlayerFinished(player); }, Qt::QueuedConnection);
  }
  void LoadEnded(int player) override {
    QMetaObject::invokeMethod(&w_, [h = &host_, player] { h->Viz3od_LoadEnded(player); }, Qt::QueuedConnection);
  }
  void LevelMeter(int player, intptr_t, float left, float right) override {
    const int l = static_cast<int>(std::clamp(left, 0.0f, 1.0f) * kPeakScale);
    const int r = static_cast<int>(std::clamp(right, 0.0f, 1.0f) * kPeakScale);
    QMetaObject::invokeMethod(&w_, [h = &host_, player, l, r] { h->Viz3od_Levels(player, l, r); }, Qt::QueuedConnection);
  }
  void DeviceMessage(const std::string& text) override {
    QMetaObject::invokeMethod(&w_, [n = &notify_, text] { n->ShowNotification(QString::fromStdString(text)); },
                              Qt::QueuedConnection);
  }
  void OutputMissing() override {
    QMetaObject::invokeMethod(&w_, [] { ReportMissingAudioOutput(); }, Qt::QueuedConnection);
  }
  // Signals emitted here reach each receiver queued on its own thread.
  void EndMarkReached(int player) override { emit audio::AudioSignals().EndMarkReached(player); }
  void ReverseRefused(int player, const std::string& text) override {
    emit audio::AudioSignals().ReverseRefused(player, text);
  }
  void AnalysisProgress(int player, int percent) override { emit audio::AudioSignals().AnalysisProgress(player, percent); }
  void AnalysisEnded(int player) override { emit audio::AudioSignals().AnalysisEnded(player); }
  void TempoDetected(int player, float bpm) override { emit audio::AudioSignals().TempoDetected(player, bpm); }
  void ExportStarted(int player) override { emit audio::AudioSignals().ExportStarted(player); }
  void ExportProgress(int player, int percent) override { emit audio::AudioSignals().ExportProgress(player, percent); }
  void ExportFinished(int player) override { emit audio::AudioSignals().ExportFinished(player); }

 private:
  Mainw& w_;
  AudioControlEventsHost& host_;
  NoticeTimer& notify_;
};

}  // namespace

AudioControlEventsHost::AudioControlEventsHost(Mainw& main, TimeLinePanel& timeLine, LowerAreaPanels& lower,
                                               LyricAreaPanel& lyric, NoticeTimer& notify)
    : main_(main), timeLine_(timeLine), lower_(lower), lyric_(lyric), notify_(notify) {}

AudioControlEventsHost::~AudioControlEventsHost() = default;

void AudioControlEventsHost::Connect() {
  events_ = std::make_unique<MainwAudioEvents>(main_, *this, notify_);
  Viz3od().SetEvents(events_.get());
  audio::AudioControlSignals& relay = audio::AudioSignals();
  // A refused reverse says why on the notice line.
  QObject::connect(&relay, &audio::AudioControlSignals::ReverseRefused, &main_,
                   [this](int, const std::string& text) { notify_.ShowNotification(QString::fromStdString(text)); });
  QObject::connect(&relay, &audio::AudioControlSignals::ExportStarted, &main_, [this](int player) { Viz3od_RenderStarted(player); });
  QObject::connect(&relay, &audio::AudioControlSignals::ExportProgress, &main_,
                   [this](int player, int percent) { Viz3od_RenderProgress(player, percent); });
  QObject::connect(&relay, &audio::AudioControlSignals::ExportFinished, &main_, [this](int player) { Viz3od_RenderFinished(player); });
}

void AudioControlEventsHost::Disconnect() {
  if (events_) Viz3od().SetEvents(nullptr);
}

void AudioControlEventsHost::Viz3od_PlayerFinished(int player) {
  if (player == kBackgroundPlayer) return BacktrackOnPlayerEnded();
  if (player >= PadPlayer(1) && player <= PadPlayer(kSamplePads)) lower_.PadEnded(player - PadPlayer(0));
  const bool linkedVideo = AudioState().LinkedVideo;
  const bool mainPlayer = player == kSongPlayerA || player == kSongPlayerB;
  // A Stop's quiet time ignores the end of what it stopped, not that of the song started
  // since, which may end early (its sound ended by a fault) on the player that plays it.
  const int songPlayer = linkedVideo ? int{kSongPlayerB} : int{AudioState().CurrentMainPlayer};
  const bool ownEnd = TransportFlags().StartedSinceStop && player == songPlayer &&
                      Viz3od().Status(int16_t(player)) != audioctl::kPlaying;
  // The crossfade decides what follows its own songs.
  if (Ui().CrossfadeRunning || (mainPlayer && TransportFlags().JustStopped && !ownEnd)) return;
  // A song with a linked video plays its sound on player 1: only that end counts then.
  if ((mainPlayer && !linkedVideo) || (player == kSongPlayerB && linkedVideo)) Song().SongEndFlag = true;
}

void AudioControlEventsHost::Viz3od_LoadEnded(int player) {
  // The tracks of a multitrack song and the background player load without the notice.
  if (!AudioState().MultitrackLoaded && player != kBackgroundPlayer) lyric_.HideNotice();
  AudioState().PreloadPending = false;
  // The DJ panel takes up a deck's new song at its next refresh.
  if (Ui().DjPanelShown && (player == kSongPlayerA || player == kSongPlayerB)) DjDecks().DeckNewSong[size_t(player)] = true;
}

void AudioControlEventsHost::Viz3od_Levels(int player, int left, int right) {
  if (Ui().CrossfadeRunning) return;
  if (player == AudioState().CurrentMainPlayer) timeLine_.TakeAudioLevel(Meter(left, right));
  if (player == kSecondTrackPlayer) timeLine_.TakeSecondTrackLevel(Meter(left, right));
  AudioPlayerSide& side = AudioSide();
  if (!side.MultitrackMode()) return;
  for (int track = 0; track < side.MultitrackTrackCount() && track < 16; ++track) {
    if (side.MultitrackPlayer(track) != player) continue;
    const int32_t e = Meter(left, right);
    const int32_t level = std::min(2 * e, kActivityCap);
    ChannelEntry& channel = Channels().ChannelState[size_t(track) + 1];
    channel.LastVelocity = static_cast<uint8_t>(level);
    channel.ChannelActivity = level >= 2;
    timeLine_.RaiseAudioLevel(e);
  }
}

namespace {
std::string RenderWaitingTitle() {
  return InterfaceTexts().GetOr("converting_the_file_to_wave", "Converting the file to Wave .. please wait");
}
}  // namespace

// A split or batch render waits in the save window itself; a single one shows the waiting
// window until its export ends.
void AudioControlEventsHost::Viz3od_RenderStarted(int player) {
  if (player == kSynthStreamB && !MidiRender().ExportBusy) ShowWaiting(RenderWaitingTitle(), "..initialize Export..", 0, false);
}

void AudioControlEventsHost::Viz3od_RenderProgress(int player, int percent) {
  if (player != kSynthStreamB || MidiRender().ExportBusy || percent > 100) return;
  ShowWaiting(RenderWaitingTitle(),
              InterfaceTexts().GetOr("percentage_of_completion", "Percentage of completion ..") + " " +
                  std::to_string(percent) + " %",
              0, false);
}

// The render closes the player and tells the result once the file is whole.
void AudioControlEventsHost::Viz3od_RenderFinished(int player) {
  if (player == kSynthStreamB && !MidiRender().ExportBusy) ShowWaiting("", "", -1, false);
}

}  // namespace tb
