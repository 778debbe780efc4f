#include "video/video_transport.h"

#include <algorithm>
#include <mutex>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "audio/player_levels.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/chord_transposition.h"
#include "karaoke/side_sync_file.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/ui_wait.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "video/tff_player.h"
#include "video/video_state.h"
#include "video/video_windows.h"
#include "videolib/ffplayer.h"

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

// The lyric strips over the video by "VideoASSt": 0 both, 1 the monitor's, 2 the main
// window's, 3 none. With the overlay window in use the monitor's strip stays hidden.
void ShowLyricStrips() {
  const ProgramSettings& o = Settings();
  const bool main = o.VideoASSt == 0 || o.VideoASSt == 2;
  const bool monitor = o.VideoASSt == 0 || o.VideoASSt == 1;
  Raise(&MidiEvents::LyricStripsShown, main, monitor && !o.hvidsync3);
  // The overlay carries the monitor's line instead, over the picture of any video.
  if (monitor && o.hvidsync3 && Ui().KarMonitorOpen) Raise(&MidiEvents::LoadOverlayFormRequested);
}

// The lyric model empty for the song's own side sync file, which the start reads.
void ResetVideoLyrics() {
  LyricsEngineSlot.Get().ResetLyrics();
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  k.SyllablesTimed = false;
  Chords().HasChords = false;
  std::fill(k.Syllable.begin(), k.Syllable.end(), std::string());
  std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
  std::fill(k.SingStartTimes.begin(), k.SingStartTimes.end(), 0);
}

void PrepareVideoChords() {
  const int32_t stored = CurrentSongParamsSlot.Get().ChordTransposition();
  if (Chords().HasChords && stored != 0) TransposeChordList(stored);
  if (!ApplySongChordNotation(AudioKey())) return;
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  c.CurrentChord = 0;
  c.TrackedLine = 0;
  c.PlayedChordLength = 0;
}

void PrepareVideoLyrics() {
  {
    std::lock_guard lock(EngineMutex());
    if (!Lyrics().SyllablesTimed) return;
    Lyrics().SlotRedraw[0] = true;
  }
  Raise(&MidiEvents::DisplayCountersClearRequested);
  ShowLyricStrips();
  if (Ui().MelodyBarVisible) Raise(&MidiEvents::PrepareMelodyBarRequested);
  if (Ui().SongEditorOpen) Raise(&MidiEvents::SongEditorInitRequested);
}

// Everything of a start after picture and sound run.
void FinishStart() {
  VideoModuleState& v = VideoState();
  AudioSongState& a = AudioState();
  const bool videoSong = IsVideoSong();
  if (a.SecondTrackLoaded) {
    FollowSecondTrack();
    Viz3od().Play(kSecondTrackPlayer);
  }
  if (videoSong && Settings().videoglc) {
    ApplyAudioTranspose();
    KeepKeyStage(a.CurrentMainPlayer, AudioKey());
  }
  const int32_t id = CurrentSongParamsSlot.Get().SongDatabaseId();
  if (id > 0 && id <= kLastMarkedSongId) PlayedSongLog().PlayedSongIds.insert(id);
  TransportFlags().Paused = false;
  TransportFlags().StartedSinceStop = true;
  if (!Ui().LogoHoldFlag) Raise(&MidiEvents::HideImageLogoRequested);
  if (videoSong) {
    ResetVideoLyrics();
    Raise(&MidiEvents::CheckInitSongWebMonitorRequested, 2);
  }
  if (videoSong && v.startPosition > 0) SeekVideo(v.startPosition);
  a.PrelistenStartMs = 0;
  if (videoSong && !Ui().RoyaltyLogOff) Raise(&MidiEvents::LogPlayedSongRequested, std::string(), std::string(), std::string());
  Raise(&MidiEvents::StartDisplayTimerRequested);
  {
    std::lock_guard lock(EngineMutex());
    KaraokeLyrics& k = Lyrics();
    k.CurrentLine = k.AudioCurrentLine = k.SyllableIndex = 0;
  }
  if (videoSong) {
    LoadSideSyncFile(LoadState().CurrentSongPath, "");
    PrepareVideoChords();
    PrepareVideoLyrics();
  }
  Raise(&MidiEvents::DisableRecordButtonRequested);
  if (!Ui().SongListLocked) {
    Raise(&MidiEvents::HideFrameListRequested);
    Raise(&MidiEvents::MoveChordBarRequested);
  }
  TransportFlags().Stopped = false;
}

// A stopped picture stays on show this long, so that its last frame does not flash away.
constexpr int kStopHideMs = 200;

UiWait& StopWait() {
  static UiWait wait;
  return wait;
}

}  // namespace

bool LibraryEngineOn() { return Settings().Tbffmode && StartWantedVideoPlayer(); }

void GiveMonitorThePicture() {
  if (!LibraryEngineOn()) return;
  const int32_t state = GetVideoPlayerState();
  if (state != FFPLAYER_PLAYING && state != FFPLAYER_PAUSED) return;
  VideoWindows& w = VideoWindowsSlot.Get();
  // Shown first: a picture box takes its size when it shows, and a paused video sends no
  // frame but the one drawn now.
  w.ShowMonitorPicture();
  SetVideoPlayerMonitorWindow(w.MonitorPicture());
}

void PlayVideo(int mode) {
  if (Ui().SeekBusy) return;
  StartWait().Cancel();
  StopWait().Cancel();
  if (!Settings().onlyEXTvideo) {
    VideoWindowsSlot.Get().ShowMainPicture(true);
    if (Settings().TabletPosMode != 2) Raise(&MidiEvents::ShowCommandTabletRequested);
  }
  Raise(&MidiEvents::HideCdgPictureRequested);
  // Behind another song the picture starts alone: that song's sound plays on its own player.
  const bool videoSong = IsVideoSong();
  if (mode == -1 || (mode == 0 && !videoSong)) {
    ShowLyricStrips();
    StartPicture(mode == -1);
    return;
  }
  if (videoSong) VideoState().startPosition = AudioPanels().RecordPanelShown ? 0 : StartPosition();
  if (mode != 0) {
    FinishStart();
    return;
  }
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
  // A library not started yet has played nothing, and no other engine played in its place:
  // a stop does not start it, which would map FFmpeg at every song's stop.
  const bool libraryUnused = Settings().Tbffmode && VideoState().VideoPlayerWanted;
  if (!libraryUnused) {
    if (LibraryEngineOn()) {
      StopVideoPlayer();
    } else if (VideoEngine* engine = OtherVideoEngine()) {
      engine->Stop();
    }
  }
  if (IsVideoSong()) VideoState().reloadBeforePlay = true;
  StopWait().After(kStopHideMs, [] {
    if (VideoWindowsSlot.Registered()) VideoWindowsSlot.Get().ShowMainPicture(false);
    if (Settings().TabletPosMode != 2) Raise(&MidiEvents::HideCommandTabletRequested);
  });
}

void SeekVideo(int32_t positionMs) {
  // Behind another song the picture follows that song's own sound, which is not ours to move.
  if (!IsVideoSong()) {
    MovePictureTo(positionMs);
    return;
  }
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
  // A playing sound stays unpaused: on an exclusive output a raised flag would make the next
  // pause resume it.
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
  VideoEngine* engine = library ? nullptr : OtherVideoEngine();
  if (SoundPlaying() && !PausedOnExclusiveOutput()) {
    ctl.Pause(p);
    if (library) PauseVideoPlayer();
    if (engine) engine->Pause();
    if (AudioState().SecondTrackLoaded) ctl.Pause(kSecondTrackPlayer);
    TransportFlags().Paused = true;
  } else if (ctl.Status(p) == audioctl::kPaused || PausedOnExclusiveOutput()) {
    MovePictureTo(ctl.Position(p));
    ctl.Play(p);
    if (library) ResumeVideoPlayer();
    if (engine) engine->Resume();
    if (AudioState().SecondTrackLoaded) ctl.Play(kSecondTrackPlayer);
    TransportFlags().Paused = false;
  }
}

void SetVideoTempo(float ratio) {
  const float rate = ratio > 0.0f ? ratio : 1.0f;
  if (LibraryEngineOn()) {
    VideoDllSetSpeed(rate);
  } else if (VideoEngine* engine = OtherVideoEngine()) {
    engine->SetRate(rate);
  }
}

}  // namespace tb::video
