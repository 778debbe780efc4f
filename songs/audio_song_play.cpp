/*
 * Starts a loaded audio song together with its second track, multitrack players, linked video and
 * linked MIDI, and stops it again. PlayAudioSong settles the start position, then either calls
 * StartPlayers directly or leaves that to a count-in, so it can return before StartPlayers has
 * run. StartPlayers ends with the screens, which read the position kept in AudioState. Both waits
 * live in one shared AudioStart, and a new start or a stop cancels them first.
 */
#include "songs/audio_song_play.h"

#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/start_countdown.h"
#include "midi/ui_wait.h"
#include "core/named_paths.h"
#include "settings/program_settings.h"
#include "songdb/locator_blocks.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "core/text_helpers.h"
#include "songs/document_songs.h"
#include "songs/music_stand.h"

namespace tb {
namespace {

using midi::MidiEvents;
using midi::Raise;

constexpr int32_t kLastMarkedSongId = 19999999;
constexpr int32_t kShortestSecondTrackDelay = 15;

struct AudioStart {
  StartCountdown countIn;
  UiWait secondTrack;
};
AudioStart& Start() {
  static AudioStart start;
  return start;
}

// The first source that applies wins: the pre-listen, then the start locator, then the end of the
// leading silence. A locator below 1 or beyond the list is ignored, and one at position 0 still
// lets the silence search run.
int32_t StartPosition() {
  AudioSongState& a = AudioState();
  if (a.PrelistenStartMs != 0) return a.PrelistenStartMs;
  int32_t start = 0;
  const int locator = CurrentSongParamsSlot.Get().StartLocator();
  if (locator >= 1 && locator < int(Locators().Current.size())) start = Locators().Current[size_t(locator)].Position;
  if (Settings().AudioSil && start == 0 && !a.IsAgv && !a.MultitrackLoaded) {
    int32_t ignored = 0;
    Viz3od().FindLeadingSilence(a.CurrentMainPlayer, 800, 0, &start, &ignored);
  }
  return start;
}

void GiveTracksTheirChannels() {
  const ProgramSettings& o = Settings();
  if (!o.AsioDriver) return;
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  for (size_t t = 0; t < 16; ++t) {
    // TrackOutput is clamped to 0 to 3 and moved up by one, so 2 picks Asout[3] and 7 picks
    // Asout[4]. Without a multitrack, each player takes Asout[1].
    const int output = AudioState().MultitrackLoaded ? std::clamp<int>(MultitrackTrack()[t].TrackOutput, 0, 3) + 1 : 1;
    Viz3od().Devices().SetPlayerChannel(map.Players[t], o.Asout[size_t(output)]);
  }
}

void StartSecondTrack() {
  // The status check keeps a second track that already plays from being started again.
  if (Viz3od().Status(kSecondTrackPlayer) != audioctl::kPlaying) Viz3od().Play(kSecondTrackPlayer);
}

void ShowScreens() {
  {
    std::lock_guard lock(EngineMutex());
    KaraokeLyrics& k = Lyrics();
    k.SyllableIndex = 0;
    k.AudioCurrentLine = 0;
    k.CurrentLine = 0;
    Chords().CurrentChord = 0;
  }
  ShowStartBackground([] {
    midi::MidiEvents& ev = midi::Events();
    // The request is read and cleared together, so it causes one refit only.
    const bool refit = Ui().RefitRequested;
    Ui().RefitRequested = false;
    if (refit || (AudioState().LinkedVideo && Settings().onlyEXTvideo)) emit ev.RefitMainBackgroundRequested();
    if (Ui().MelodyBarVisible) emit ev.PrepareMelodyBarRequested();
    emit ev.AudioLyricsSeekRequested(AudioState().StartPositionMs);
    {
      std::lock_guard lock(EngineMutex());
      Lyrics().SlotRedraw.fill(true);
    }
    if (!Ui().RoyaltyLogOff) emit ev.LogPlayedSongRequested("", "", "");
    if (!Ui().SongListLocked) {
      emit ev.HideFrameListRequested();
      emit ev.MoveChordBarRequested();
    }
  });
}

// Everything after the count-in.
void StartPlayers() {
  const ProgramSettings& o = Settings();
  AudioSongState& a = AudioState();
  audioctl::AudioControl& ctl = Viz3od();
  midi::MidiEvents& ev = midi::Events();
  {
    std::lock_guard lock(EngineMutex());
    Chords().CurrentChord = 1;
  }
  // The pre-listen counts for one start; its value is already in StartPositionMs.
  a.PrelistenStartMs = 0;
  if (a.LinkedVideo) {
    emit ev.LoadSongVideoRequested(CurrentSongParamsSlot.Get().MediaPath(), o.hvidsync);
    if (o.hvidsync) {
      emit ev.VideoSeekRequested(a.StartPositionMs);
      emit ev.PlayVideoRequested(o.AssLoopVid);
    }
  }
  const int16_t p = a.CurrentMainPlayer;
  // A player already started by PlayAudioSong for the exclusive output is left running.
  if (ctl.Status(p) != audioctl::kPlaying) a.IsAgv ? ctl.PlayLooped(p) : ctl.Play(p);
  if (a.SecondTrackLoaded && !RunFlags().VideoCaptureRunning.load()) {
    if (a.SecondTrackDelayMs > kShortestSecondTrackDelay) {
      const int32_t delay = a.SecondTrackDelayMs;
      // The delay is used up here, so a later start does not wait again unless a new one is set. A
      // delay of 16 ms waits on the timer, while 15 ms or less starts the track at once.
      a.SecondTrackDelayMs = 0;
      Start().secondTrack.After(delay, StartSecondTrack);
    } else {
      StartSecondTrack();
    }
  }
  if (a.LinkedMidi) StartPlaybackTimer();
  if (a.MultitrackLoaded) {
    const MultitrackPlayerMapState& map = MultitrackPlayerMap();
    // Begins at 1 because track 0 is the main player, started above.
    for (int t = 1; t < std::min<int>(map.TrackCount, 16); ++t) ctl.Play(map.Players[size_t(t)]);
  }
  TransportFlags().Paused = false;
  TransportFlags().StartedSinceStop = true;
  const int32_t id = CurrentSongParamsSlot.Get().SongDatabaseId();
  if (id > 0 && id <= kLastMarkedSongId) PlayedSongLog().PlayedSongIds.insert(id);
  if (!Ui().LogoHoldFlag) emit ev.HideImageLogoRequested();
  if (a.HasCdg) {
    emit ev.CdgFileCloseRequested();
    const std::string& file = a.AudioFilePath;
    // A ZIP's graphics are read from the temp folder; otherwise the last three characters are
    // swapped, so song.mp3 gives song.cdg.
    emit ev.CdgFileOpenRequested(a.IsZip ? Paths().TempFolderPath + "/temp_cdg.cdg"
                                         : file.substr(0, file.size() - 3) + "cdg");
    emit ev.ShowImageCdgRequested();
    emit ev.MoveCircleTextRequested(-40, -40);
  }
  LyricsEngineSlot.Get().ResetLyrics();
  {
    std::lock_guard lock(EngineMutex());
    Lyrics().SyllablesTimed = false;
  }
  emit ev.ClearDxViewLyricsRequested();
  a.PlayLengthMs = a.SongLengthMs != 0 ? a.SongLengthMs : ctl.Length(p);
  if (!a.IsStream) {
    if (!(Ui().CrossfadeRunning && o.Frameskip && !Ui().SongbookMode))
      emit ev.AudioLyricsLoadRequested(a.AudioFilePath, false);
    SongSettings& song = CurrentSongSettings();
    // Read only when no locators are loaded, so stored ones are not overwritten; a failed read is
    // tried again at the next start.
    if (!song.LocatorsLoaded) song.LocatorsLoaded = ReadLocatorBlockFromFile(a.AudioFilePath, false);
    emit ev.CheckInitSongWebMonitorRequested(1);
  }
  if (Ui().SongbookMode && !a.HasCdg) emit ev.SetSongbookModeRequested();
  if (o.Autostart == 1) {
    CurrentSongParams& song = CurrentSongParamsSlot.Get();
    if (!FileExists(song.SongTextFile()))
      song.ForgetSongTextFile();
    else
      emit ev.ShowSongTextFileRequested();
  }
  // Comes after the lyrics load request, because it asks the lyrics to seek to the start position.
  ShowScreens();
}

void CancelAudioStart() {
  AudioStart& s = Start();
  s.countIn.Cancel();
  s.secondTrack.Cancel();
}

}  // namespace

void PlayAudioSong() {
  // Without this, a second call during a count-in would leave the earlier start waiting.
  CancelAudioStart();
  AudioSongState& a = AudioState();
  const ProgramSettings& o = Settings();
  Raise(&MidiEvents::ClearCurrentLocatorRequested);
  // A monitor recording records the whole song from its start, and starts it at once.
  const bool recording = RunFlags().VideoCaptureRunning.load();
  a.StartPositionMs = recording ? 0 : StartPosition();
  GiveTracksTheirChannels();
  if (!recording) {
    if (a.StartPositionMs != 0 && ExclusiveOutputInUse()) Viz3od().Play(a.CurrentMainPlayer);
    SeekAudioSong(a.StartPositionMs, true);
  }
  // Until the display reads the player again, the song stands where it starts, not where the
  // last play left it: a tap of the sync at this moment takes the start's time.
  a.SongPositionMs = a.StartPositionMs;
  if (a.LoadTick != 0 && o.DelayMS != 0) {
    // The wait is measured from the load, not from this call: with a delay of 2500 ms and a start
    // 400 ms after loading, 2100 ms remain.
    Start().countIn.Run(
        a.LoadTick + o.DelayMS,
        [] {
          // Cleared so that starting the same song again has no count-in.
          AudioState().LoadTick = 0;
          StartPlayers();
        },
        StopSong);
    return;
  }
  a.LoadTick = 0;
  StartPlayers();
}

void ShowSongTextFile() {
  const std::string path = CurrentSongParamsSlot.Get().SongTextFile();
  // A path under three characters gives an empty type, which matches neither branch and shows
  // nothing.
  const std::string type = AsciiUpper(path.size() >= 3 ? path.substr(path.size() - 3) : std::string());
  if (type == "TXT" && Settings().ltxtNote) {
    ShowTextInNotepad(path);
  } else if (type == "TXT" || type == "RTF") {
    ShowLeggioText(path);
  }
}

void StopAudioSongPlayers() {
  // The waits go first, so no timer can start a player after the stop.
  CancelAudioStart();
  StopAudioPlayers();
}

}  // namespace tb
