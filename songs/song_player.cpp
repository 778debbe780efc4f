// The players of the four kinds that play. Each reads the transport flags and its engine's
// own state; none asks a window.
#include "songs/song_player.h"

#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/channel_mixing.h"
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
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"
#include "songs/audio_song_play.h"
#include "songs/song_road.h"
#include "songs/tempo_ratio.h"
#include "video/video_song_load.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "video/web_video.h"

namespace tb {
namespace {

// With an exclusive output a paused player reads as playing: the pause flag says it is not.
bool ExclusivePause() { return TransportFlags().Paused && (Settings().AsioDriver || Settings().Wasapi); }

int16_t MainAudioPlayer() { return static_cast<int16_t>(AudioState().CurrentMainPlayer); }

// Four quarter notes in the song's time unit: ticks, or milliseconds at the current tempo.
double FourQuarters(const SongModel& m) {
  const double quarter = m.msTimeBase ? 60000.0 / (m.SongBpm > 0 ? m.SongBpm : 120) : m.Ppqn;
  return 4 * quarter;
}

// One tempo step, as a ratio of the song's own tempo.
constexpr double kMidiTempoStep = 0.02;
constexpr float kMediaTempoStep = 0.01f;

void ShowKeyReset() { emit midi::Events().CaptionChanged(midi::Caption::Tonalita, "0"); }

// A key the player reaches by its own steps, each one shown as it goes.
void StepKeyTo(SongPlayer& player, int key) {
  AudioPlayerSide& audio = AudioSide();
  for (int guard = 0; audio.AudioKey() != key && guard < 64; ++guard) {
    const int before = audio.AudioKey();
    player.StepKey(before < key ? 1 : -1);
    if (audio.AudioKey() == before) break;  // at the end of the key range
  }
}

// A linked video is put where the song stands before both play on.
void BringLinkedVideo(bool linked, int32_t positionMs) {
  if (linked && Settings().hvidsync) emit midi::Events().VideoSeekRequested(positionMs);
}

class MidiPlayer final : public SongPlayer {
 public:
  void Play() override {
    if (TransportFlags().Paused) PauseResume();
    // A playing or paused song starts again from its beginning.
    if (!TransportFlags().Paused) PlayMidi(false);
  }

  void PauseResume() override {
    TransportState& t = TransportFlags();
    audioctl::AudioControl& ctl = Viz3od();
    AudioPlayerSide& side = AudioSide();
    if (PlaybackTimerRunning()) {
      if (side.SecondTrackOn()) ctl.Pause(kSecondTrackPlayer);
      StopPlaybackTimer();
      t.Paused = true;
      std::lock_guard lock(EngineMutex());
      AllNotesOff();
    } else {
      BringLinkedVideo(SongFacts().LinkedVideo(), PositionMs());
      StartPlaybackTimer();
      if (side.SecondTrackOn()) ctl.Play(kSecondTrackPlayer);
      t.Paused = false;
    }
  }

  void Seek(bool forward) override {
    int32_t target;
    {
      std::lock_guard lock(EngineMutex());
      const SongModel& m = Song();
      target = static_cast<int32_t>(std::nearbyint(m.SongPosition + (forward ? 1 : -1) * FourQuarters(m)));
    }
    // On it chases what the skipped bars set; back it jumps.
    if (forward) ChaseToTime(target);
    else JumpToTime(target);
  }

  PlayerState State() const override {
    if (PlaybackTimerRunning()) return PlayerState::Playing;
    return TransportFlags().Paused ? PlayerState::Paused : PlayerState::Stopped;
  }

  void StepKey(int step) override { TransposeMidi(step); }

  void ResetKey() override {
    const int key = ReadSongSnapshot().transpose;
    // Any key but the file's own goes back to it, the lowest one too.
    if (key == 0) return;
    midi::MidiEvents& ev = midi::Events();
    Ui().SeekBusy = true;
    ResetSongKey();
    emit ev.ChordListTransposeRequested(-key);
    ShowKeyReset();
    RedrawScoresForKey();
    Ui().SeekBusy = false;
  }

  void SetKey(int key) override {
    std::lock_guard lock(EngineMutex());
    ReleaseAllNotes();
    // The change is kept for the chords, which follow it once its locator has passed.
    Locators().PendingKeyChange = key - Song().Transpose;
    Song().Transpose = key;
  }

  std::optional<double> StepTempo(int step) override {
    double ratio = ReadSongSnapshot().tempoRatio;
    if (step < 0 ? ratio <= kMinTempoRatio : ratio >= kMaxMidiTempoRatio) return std::nullopt;
    ratio += kMidiTempoStep * step;
    ApplyMidiTempoRatio(ratio);
    return ratio;
  }

  std::optional<int32_t> Position() const override { return static_cast<int32_t>(ReadSongSnapshot().playIndexTime); }
  int32_t Length() const override { return static_cast<int32_t>(ReadSongSnapshot().lastEventTime); }

  void SetPosition(int32_t position) override { SeekSong(position, true, false); }

 private:
  static int32_t PositionMs() {
    std::lock_guard lock(EngineMutex());
    return static_cast<int32_t>(std::lround(Song().SongPosition * LoadState().MsPerTickAverageTempo));
  }
};

// What an audio song and a video song share: the sound's key, tempo and length on the audio
// control's players.
class MediaPlayer : public SongPlayer {
 public:
  void StepKey(int step) override { TransposeAudio(step, true); }

  void ResetKey() override {
    AudioPlayerSide& a = AudioSide();
    const int key = a.AudioKey();
    if (key == 0) return;
    emit midi::Events().ChordListTransposeRequested(-key);
    a.SetAudioKey(0);
    ShowKeyReset();
    ApplyKey();
  }

  void SetKey(int key) override { StepKeyTo(*this, key); }

  std::optional<double> StepTempo(int step) override {
    float ratio = AudioState().TempoRatio;
    if (step < 0 ? ratio <= float(kMinTempoRatio) : ratio >= kMaxMediaTempoRatio) return std::nullopt;
    ratio += kMediaTempoStep * float(step);
    ApplyMediaTempoRatio(ratio);
    return ratio;
  }

  int32_t Length() const override { return AudioState().SongLengthMs; }

 protected:
  // The player's pitch follows the key set.
  virtual void ApplyKey() { AudioSide().ApplyAudioTranspose(); }
};

class AudioPlayer final : public MediaPlayer {
 public:
  void Play() override { PlayAudioSong(); }

  void PauseResume() override {
    switch (State()) {
      case PlayerState::Playing: Pause(); break;
      case PlayerState::Paused: Resume(); break;
      default: break;
    }
  }

  void Seek(bool forward) override {
    if (forward) ForwardAudioSong();
    else RewindAudioSong();
  }

  std::optional<int32_t> Position() const override { return AudioState().SongPositionMs; }
  void SetPosition(int32_t position) override { SeekAudioSong(position, false); }

  PlayerState State() const override {
    if (ExclusivePause()) return PlayerState::Paused;
    switch (Viz3od().Status(MainAudioPlayer())) {
      case audioctl::kPlaying: return PlayerState::Playing;
      case audioctl::kPaused: return PlayerState::Paused;
      default: return PlayerState::Stopped;
    }
  }

 private:
  // The song's player and every player that sounds with it: the second track, the
  // multitrack's other tracks, a linked MIDI song.
  static void Pause() {
    audioctl::AudioControl& ctl = Viz3od();
    AudioPlayerSide& side = AudioSide();
    ctl.Pause(MainAudioPlayer());
    TransportFlags().Paused = true;
    if (side.SecondTrackOn()) ctl.Pause(kSecondTrackPlayer);
    if (AudioState().LinkedMidi) {
      StopPlaybackTimer();
      std::lock_guard lock(EngineMutex());
      AllNotesOff();
    }
    ForEachOtherTrack([&ctl](int16_t player) { ctl.Pause(player); });
  }

  static void Resume() {
    audioctl::AudioControl& ctl = Viz3od();
    AudioPlayerSide& side = AudioSide();
    BringLinkedVideo(AudioState().LinkedVideo, AudioSongPositionMs());
    ctl.Play(MainAudioPlayer());
    TransportFlags().Paused = false;
    if (side.SecondTrackOn()) ctl.Play(kSecondTrackPlayer);
    if (AudioState().LinkedMidi) StartPlaybackTimer();
    ForEachOtherTrack([&ctl](int16_t player) { ctl.Play(player); });
  }

  template <typename Step>
  static void ForEachOtherTrack(Step step) {
    AudioPlayerSide& side = AudioSide();
    for (int track = 1; side.MultitrackMode() && track < side.MultitrackTrackCount(); ++track) {
      step(static_cast<int16_t>(side.MultitrackPlayer(track)));
    }
  }
};

class VideoPlayer final : public MediaPlayer {
 public:
  void Play() override {
    video::VideoModuleState& v = video::VideoState();
    // A stopped video is loaded again before it plays.
    if (v.reloadBeforePlay) video::LoadVideoSong(v.loadedVideoPath, true, true);
    if (CurrentPlayer() == this) video::PlayVideo(0);
  }
  void PauseResume() override { video::PauseResumeVideo(); }
  void Seek(bool forward) override {
    if (forward) video::VideoFastForward();
    else video::VideoRewind();
  }
  // The video's sound player stands for the picture.
  PlayerState State() const override {
    switch (Viz3od().Status(MainAudioPlayer())) {
      case audioctl::kNoFile:
      case audioctl::kStopped: return PlayerState::Stopped;
      case audioctl::kPaused: return PlayerState::Paused;
      default: return PlayerState::Playing;
    }
  }

  std::optional<int32_t> Position() const override { return int32_t{Ui().VideoPositionMs}; }
  void SetPosition(int32_t position) override { video::SeekVideo(position); }

 private:
  // The picture pauses around its new key and plays on.
  void ApplyKey() override {
    PauseResume();
    MediaPlayer::ApplyKey();
    PauseResume();
  }
};

class WebVideoPlayer final : public SongPlayer {
 public:
  void Play() override {
    const SongEntry& song = CurrentSongSlot();
    video::PlayYoutubeSong(song.File, song.Title, "", true, true);
  }
  void PauseResume() override { video::PauseResumeYoutube(); }
  void Seek(bool forward) override {
    if (forward) video::ForwardYoutube();
    else video::RewindYoutube();
  }
  PlayerState State() const override { return PlayerState::Unknown; }

  // The page's pitch follows the key once the page has its player.
  void StepKey(int step) override {
    if (Ui().WebVideoReady) TransposeAudio(step, false);
  }

  void ResetKey() override {
    if (!Ui().WebVideoReady) return;
    AudioSide().SetAudioKey(0);
    ShowKeyReset();
    emit midi::Events().YoutubePitchRequested();
  }

  void SetKey(int key) override { StepKeyTo(*this, key); }

  // The page plays at its own tempo, from the place its own controls give.
  std::optional<double> StepTempo(int) override { return std::nullopt; }
  std::optional<int32_t> Position() const override { return std::nullopt; }
  int32_t Length() const override { return 0; }
  void SetPosition(int32_t) override {}
};

}  // namespace

SongPlayer* CurrentPlayer() {
  static MidiPlayer midi;
  static AudioPlayer audio;
  static VideoPlayer video;
  static WebVideoPlayer web;
  SongKind kind;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  switch (kind) {
    case kMidiSong: return &midi;
    case kAudioSong: return &audio;
    case kVideoSong: return &video;
    case kWebVideoSong: return &web;
    default: return nullptr;
  }
}

void TransposeUp() {
  if (SongPlayer* player = CurrentPlayer()) player->StepKey(1);
}

void TransposeDown() {
  if (SongPlayer* player = CurrentPlayer()) player->StepKey(-1);
}

void PlayNextOrStop() {
  if (NextSongBooked()) LoadNextInList();
  else StopSong();
}

}  // namespace tb
