#include "video/video_transport.h"

#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/ui_wait.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "video/tff_player.h"
#include "video/video_state.h"
#include "video/video_windows.h"

namespace tb::video {
namespace {

using midi::MidiEvents;
using midi::Raise;

constexpr int32_t kLastMarkedSongId = 19999999;

UiWait& StartWait() {
  static UiWait wait;
  return wait;
}

int16_t SoundPlayer() { return VideoState().videoSoundPlayer; }

bool SoundPlaying() { return Viz3od().Status(SoundPlayer()) == audioctl::kPlaying; }

// Exclusive outputs keep a paused player in the playing state.
bool PausedOnExclusiveOutput() {
  const ProgramSettings& o = Settings();
  return (o.AsioDriver || o.Wasapi) && TransportFlags().Paused;
}

bool IsVideoSong() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind == kVideoSong;
}

void StartPicture(bool loop) {
  if (LibraryEngineOn()) {
    if (loop) SetVideoPlayerLoop(true);
    PlayVideoPlayer();
  } else if (VideoEngine* engine = OtherVideoEngine()) {
    engine->Start(loop);
  } else {
    Raise(&MidiEvents::NotificationShown,
          InterfaceTexts().GetOr("video_engine_missing", "This video engine cannot show the picture: the sound plays alone."));
  }
}

// The library is sought ahead of the sound by "Delayed"; the other engines add their own.
void MovePictureTo(int32_t soundMs) {
  if (LibraryEngineOn()) {
    VideoDllSeek(double(soundMs + Settings().Delayed) / 1000.0);
  } else if (VideoEngine* engine = OtherVideoEngine()) {
    engine->Seek(soundMs);
  }
}

void StartSound() {
  if (SoundPlaying()) {
    Viz3od().Seek(SoundPlayer(), 0);
  } else {
    Viz3od().Play(SoundPlayer());
  }
}

void FollowSecondTrack() {
  AudioSongState& a = AudioState();
  if (!a.SecondTrackLoaded) return;
  a.SecondTrackDelayMs = 0;
  Ui().VideoPositionMs = Viz3od().Position(SoundPlayer());
  SeekSecondTrack(Ui().VideoPositionMs);
}

int32_t StartPosition() {
  AudioSongState& a = AudioState();
  if (a.PrelistenStartMs != 0) return a.PrelistenStartMs;
  const int locator = CurrentSongParamsSlot.Get().StartLocator();
  if (locator >= 1 && locator < int(Locators().Current.size())) return Locators().Current[size_t(locator)].Position;
  return 0;
}

// Everything of a start after picture and sound run.
void FinishStart() {
  VideoModuleState& v = VideoState();
  AudioSongState& a = AudioState();
  if (a.SecondTrackLoaded) {
    FollowSecondTrack();
    Viz3od().Play(kSecondTrackPlayer);
  }
  const int32_t id = CurrentSongParamsSlot.Get().SongDatabaseId();
  if (id > 0 && id <= kLastMarkedSongId) PlayedSongLog().PlayedSongIds.insert(id);
  TransportFlags().Paused = false;
  if (!Ui().LoadedByAutoAdvance) Raise(&MidiEvents::HideImageLogoRequested);
  LyricsEngineSlot.Get().ResetLyrics();
  if (v.startPosition > 0) SeekVideo(v.startPosition);
  a.PrelistenStartMs = 0;
  if (!Ui().RoyaltyLogOff) Raise(&MidiEvents::LogPlayedSongRequested, std::string(), std::string(), std::string());
  Raise(&MidiEvents::StartDisplayTimerRequested);
  TransportFlags().Stopped = false;
  // A video behind another song is that song's picture, not a song of its own.
  if (IsVideoSong()) Raise(&MidiEvents::CheckInitSongWebMonitorRequested, 2);
}

}  // namespace

bool LibraryEngineOn() { return Settings().Tbffmode && VideoPlayerReady(); }

void PlayVideo(int mode) {
  if (Ui().SeekBusy) return;
  StartWait().Cancel();
  if (!Settings().onlyEXTvideo) VideoWindowsSlot.Get().ShowMainPicture(true);
  Raise(&MidiEvents::HideCdgPictureRequested);
  if (mode == -1) {
    StartPicture(true);
    return;
  }
  VideoState().startPosition = StartPosition();
  const int32_t d = Settings().Delayed;
  if (d > 0) {
    StartPicture(false);
    StartWait().After(d, [] {
      StartSound();
      FinishStart();
    });
  } else if (d < 0) {
    StartSound();
    StartWait().After(-d, [] {
      StartPicture(false);
      FinishStart();
    });
  } else {
    StartPicture(false);
    Viz3od().Play(SoundPlayer());
    FinishStart();
  }
}

void StopVideo(int force) {
  if (force != -1 && Ui().CrossfadeRunning) return;
  StartWait().Cancel();
  if (LibraryEngineOn()) {
    StopVideoPlayer();
  } else if (VideoEngine* engine = OtherVideoEngine()) {
    engine->Stop();
  }
  if (VideoWindowsSlot.Registered()) VideoWindowsSlot.Get().ShowMainPicture(false);
  if (IsVideoSong()) VideoState().reloadBeforePlay = true;
}

void SeekVideo(int32_t positionMs) {
  Ui().SeekBusy = true;
  audioctl::AudioControl& ctl = Viz3od();
  const int16_t p = SoundPlayer();
  if (!SoundPlaying() || PausedOnExclusiveOutput()) {
    ctl.Seek(p, positionMs);
  } else {
    // A playing player is held while it jumps, so that picture and sound meet at the target.
    ctl.Pause(p);
    ctl.Seek(p, positionMs);
    ctl.Resume(p);
  }
  TransportFlags().Paused = false;
  FollowSecondTrack();
  MovePictureTo(positionMs);
  Raise(&MidiEvents::AudioLyricsSeekRequested, positionMs);
  Ui().SeekBusy = false;
}

namespace {

void Wind(bool forward) {
  if (Ui().SeekBusy) return;
  Ui().SeekBusy = true;
  audioctl::AudioControl& ctl = Viz3od();
  const int16_t p = SoundPlayer();
  if (!SoundPlaying() || PausedOnExclusiveOutput()) TransportFlags().Paused = false;
  forward ? ctl.FastForward(p) : ctl.Rewind(p);
  const int32_t sound = ctl.Position(p);
  MovePictureTo(sound);
  FollowSecondTrack();
  Raise(&MidiEvents::AudioLyricsSeekRequested, sound);
  Ui().SeekBusy = false;
}

}  // namespace

void VideoFastForward() { Wind(true); }
void VideoRewind() { Wind(false); }

void PauseResumeVideo() {
  audioctl::AudioControl& ctl = Viz3od();
  const int16_t p = SoundPlayer();
  const bool library = LibraryEngineOn();
  if (SoundPlaying() && !PausedOnExclusiveOutput()) {
    ctl.Pause(p);
    if (library) PauseVideoPlayer();
    if (AudioState().SecondTrackLoaded) ctl.Pause(kSecondTrackPlayer);
    TransportFlags().Paused = true;
  } else if (ctl.Status(p) == audioctl::kPaused || PausedOnExclusiveOutput()) {
    MovePictureTo(ctl.Position(p));
    ctl.Play(p);
    if (library) ResumeVideoPlayer();
    if (AudioState().SecondTrackLoaded) ctl.Play(kSecondTrackPlayer);
    TransportFlags().Paused = false;
  }
}

void SetVideoTempo(float ratio) {
  if (LibraryEngineOn()) VideoDllSetSpeed(ratio > 0.0f ? ratio : 1.0f);
}

}  // namespace tb::video
