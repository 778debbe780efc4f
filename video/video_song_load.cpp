/*
 * Makes a video file the current song: its sound goes to a deck of the audio control, its picture
 * to the video library or another engine. LoadVideoSong turns away what cannot be loaded and stops
 * the song before it, OpenVideo opens the file and applies the song's settings, and AfterDelay
 * starts the play and brings the display up to date. AfterDelay runs at once or at the end of a
 * countdown, which outlives the call, so what it needs is kept in statics and in the shared video
 * state. A new load cancels a countdown still running.
 */
#include "video/video_song_load.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "audio/second_track.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_services.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/notice_events.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "midi/start_countdown.h"
#include "settings/program_settings.h"
#include "songdb/audio_song_params.h"
#include "songdb/booked_song.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "video/tff_player.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "video/video_windows.h"

namespace tb::video {
namespace {

using midi::Caption;
using midi::MidiEvents;
using midi::Notice;
using midi::Raise;

// videoLoading is lowered on every way out.
class LoadingFlag {
 public:
  LoadingFlag() { VideoState().videoLoading = true; }
  ~LoadingFlag() { VideoState().videoLoading = false; }
  LoadingFlag(const LoadingFlag&) = delete;
  LoadingFlag& operator=(const LoadingFlag&) = delete;
};

// autoStart is kept beside the countdown because AfterDelay takes no arguments; it has to be set
// before the countdown starts or AfterDelay is called.
struct StartDelay {
  StartCountdown countdown;
  bool autoStart = false;
};
StartDelay& Delay() {
  static StartDelay delay;
  return delay;
}

// The last part of a load. The vocal remover and the captions are set even when the song is not
// started by itself.
void AfterDelay() {
  VideoState().loadTick = 0;
  if (Delay().autoStart) {
    PlayVideo(0);
    DebugMark(" PlayVideo");
  }
  SetVocalRemover(VideoState().videoSoundPlayer, CurrentSongSettings().VocalRemover);
  Raise(&MidiEvents::RefreshLocatorButtonsRequested);
  const SongSettings& s = CurrentSongSettings();
  midi::ShowCaption(Caption::LabelAuthor, s.Author);
  midi::ShowCaption(Caption::LabelInterpreter, s.Interpreter);
  Raise(&MidiEvents::EnableSaveButtonRequested);
  if (AudioState().HasSongEvents) Raise(&MidiEvents::ShowEventsLabelRequested);
  if (Ui().TracksWindowOpen) Raise(&MidiEvents::InitNewSongRequested);
}

// The second callback is the way out without a play: it clears the tick and stops the song that
// was just loaded.
void WaitStartDelay(int64_t end) {
  Delay().countdown.Run(end, AfterDelay, [] {
    VideoState().loadTick = 0;
    StopSong();
  });
}

std::string TempoLabel(float ratio) {
  if (ratio == 1.0f) return "-";
  return std::to_string(static_cast<int32_t>(std::nearbyint(double(ratio) * 100.0))) + "%";
}

// Puts the MIDI song back to its start with no events, under the engine's lock. It is left out
// while a crossfade runs.
void ResetMidiSide() {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  m.SongPosition = 0;
  m.PlayIndex = 0;
  m.TempoRatio = 1.0;
  m.EventCount = 0;
}

// The steps that can fail: the sound and the picture opened, the settings applied. A picture
// the engine cannot open leaves the song with its sound: false.
bool OpenVideo(const std::string& path, bool keepSongSettings) {
  const ProgramSettings& o = Settings();
  VideoModuleState& v = VideoState();
  AudioSongState& a = AudioState();
  audioctl::AudioControl& ctl = Viz3od();
  const bool library = o.Tbffmode;
  // The new video plays on the other deck, so that a crossfade can run between two songs. A
  // sound that cannot be read leaves the song before it as it was.
  const auto p = int16_t(1 - (a.CurrentMainPlayer & 1));
  Notice(" Loading Video... ");
  if (ctl.Load(p, path) != 0) throw std::runtime_error("The sound of the video cannot be read.");
  DebugMark(" Load");
  {
    // The lock covers this one write and is released before the windows and the event handlers
    // below are called.
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kVideoSong;
  }
  a.CurrentMainPlayer = uint8_t(p);
  v.videoSoundPlayer = uint8_t(p);
  // Comes before the windows are asked for below, as the monitor hands out its picture once it
  // shows.
  VideoWindowsSlot.Get().ShowMonitorPicture();
  v.startPosition = 0;
  v.loadedVideoPath = path;
  a.LinkedVideo = false;
  a.IsZip = a.IsStream = a.IsAgv = a.MultitrackLoaded = false;
  Raise(&MidiEvents::HideCdgPictureRequested);
  // During a crossfade the new deck's volume is not set here either.
  if (!Ui().CrossfadeRunning) {
    ResetMidiSide();
    SetAudioPlayerVolume(p, int16_t(std::clamp(o.AudioVol, 0, 32767)), -1);
  }
  DebugMark(" SetVolume");
  // Stays true for another engine, or for none: only the library reports a picture it could not
  // open.
  bool pictureOpen = true;
  if (library) {
    VideoWindows& w = VideoWindowsSlot.Get();
    pictureOpen = LibraryEngineOn() && LoadVideoPlayerFile(path, w.MainPicture(), w.MonitorPicture(), true);
  } else if (VideoEngine* engine = OtherVideoEngine()) {
    engine->Open(path);
  }
  DebugMark("NO DX_VIDEO_OPEN");
  if (StylePlayerRunning()) Raise(&MidiEvents::StyleSyncStopRequested);
  // Has to come before the second track, the key, the tempo and the equaliser, which all read the
  // settings loaded here.
  if (!keepSongSettings) LoadAudioSongParams(false);
  const SongSettings& s = CurrentSongSettings();
  a.SecondTrackLoaded = false;
  if (s.SecondTrackPresent) {
    if (LoadSecondTrack(0)) {
      a.SecondTrackLoaded = true;
    } else {
      // The mark is taken off the current settings, so that the song goes on as one without a
      // second track.
      CurrentSongSettings().SecondTrackPresent = false;
      Notice(NotFoundNotice(s.SecondTrackFile));
    }
  }
  KeepKeyStage(p, s.BaseTransposition);
  // Played again after a stop, the video keeps the tempo the performer gave it.
  float ratio = keepSongSettings ? a.TempoRatio : s.TempoRatio;
  // A ratio of 0 stands for no tempo given and is played as 1.
  if (ratio == 0.0f) ratio = 1.0f;
  a.TempoRatio = ratio;
  if (library && o.vlctempo) SetVideoTempo(ratio);
  SetAudioTempo(ratio);
  DebugMark(" readAudioVars");
  ApplySongEqSliders();
  DebugMark(" SetAudioEQ");
  Notice("");
  midi::ShowCaption(Caption::LbLtempo2, TempoLabel(ratio));
  {
    std::lock_guard lock(EngineMutex());
    SongTextData().Params.SongKeyText = s.KeyText;
  }
  a.SongLengthMs = ctl.Length(p);
  DebugMark(" VideoPlayer.Duration");
  midi::ShowCaption(Caption::TotMillsc, FormatTimeString(a.SongLengthMs, true, false));
  SongEntry& song = CurrentSongSlot();
  // A song with an Id shows its stored title; with an Id of 0 the title comes from the file's
  // name.
  const std::string title = song.Id != 0 ? song.Title : GetFileNameFromPath(path, false);
  song.File = path;
  LoadState().CurrentSongPath = path;
  midi::ShowCaption(Caption::LabelTitle, title);
  midi::ShowCaption(Caption::LabelCurrent, title + " - " + s.Interpreter);
  Raise(&MidiEvents::ClearChordGridRequested, false);
  // The events of the song before are cleared first, so that a video without an events file does
  // not keep them.
  CurrentSongParamsSlot.Get().ClearSongEvents();
  // The ending is added to the whole name: "a.mp4" has its events in "a.mp4.tevn".
  const std::string events = path + ".tevn";
  a.HasSongEvents = FileExists(events) && SongEventsLoaderSlot.Get().LoadSongEvents(events);
  if (Ui().SongEditorOpen) Raise(&MidiEvents::SongEditorInitRequested);
  return pictureOpen;
}

// For a sound that cannot be read or another exception while opening. The raised videoFailed makes
// LoadVideoSong refuse later loads for as long as it stays up.
void LoadFailed(const std::string& description) {
  VideoModuleState& v = VideoState();
  DialogBox().Query(description, DialogBox().OKOnly(), "", 0);
  v.videoFailed = true;
  Notice("Not supported file");
}

}  // namespace

// True means that the song is loaded, not that it plays: the start may still be waiting, or be
// left to the performer.
bool LoadVideoSong(const std::string& path, bool keepSongSettings, bool noAutoStart) {
  if (RunFlags().MidiRecordingOn) {
    Notice("MIDI IS IN RECORDING. Exit record to load video files");
    return false;
  }
  LoadingFlag loading;
  VideoModuleState& v = VideoState();
  if (!FileExists(path)) {
    Notice(NotFoundNotice(path));
    return false;
  }
  if (v.videoFailed) {
    DialogBox().Query("Restart tamboro to enable VideoPlayer", DialogBox().OKOnly(), "OS-Video service not found!", 0);
    return false;
  }
  // Before anything of the new song is touched, or the old countdown could run out and start it
  // too early.
  Delay().countdown.Cancel();
  // The delay is counted from here, so the loading is part of it: with DelayMS at 3000 and a load
  // of 800 ms, 2200 ms are left to wait.
  v.loadTick = GetTickCount();
  Raise(&MidiEvents::SetDxView1RunningRequested, false);
  LoadState().StopAfterSong = Ui().ListStopsAfterSong || Ui().DjPanelShown;
  LoadState().MelodyOff = Ui().ListMelodyOff;
  // In a crossfade the song before is not stopped; just its pictures and the music stand are
  // hidden.
  if (Ui().CrossfadeRunning) {
    Raise(&MidiEvents::HideMusicStandRequested);
    Raise(&MidiEvents::HidePictureLogVidRequested);
    Raise(&MidiEvents::HideMonitorPictureLogVidRequested);
  } else {
    StopSong();
  }
  DebugMark(" StopAudio");
  v.reloadBeforePlay = false;
  try {
    // A picture that cannot be opened gives a notice and the load goes on with the sound; an
    // exception ends it.
    if (!OpenVideo(path, keepSongSettings)) Notice("Not supported file");
  } catch (const std::exception& error) {
    LoadFailed(error.what());
    return false;
  }
  Delay().autoStart = !noAutoStart && Settings().Autostart == 1;
  // A tick that was cleared during the load skips the wait.
  if (v.loadTick != 0 && Settings().DelayMS > 0) {
    WaitStartDelay(v.loadTick + Settings().DelayMS);
    return true;
  }
  AfterDelay();
  return true;
}

}  // namespace tb::video
