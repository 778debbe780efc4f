/*
 * Loads an audio song into one of the two main players and brings the rest of the program in line
 * with it. LoadAudioSong first settles what the path is (stream, zip, multitrack or plain file),
 * then stops the old song unless a crossfade runs, reads the stored settings, loads the player and
 * second tracks, and last updates captions and windows. The steps share AudioState, and several
 * depend on flags set by earlier ones, so their order matters. MIDI and lyric data are changed
 * under EngineMutex.
 */
#include "songs/audio_song_load.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

#include "audio/audio_engine_setup.h"
#include "audio/audio_song_state.h"
#include "audio/multitrack.h"
#include "audio/player_levels.h"
#include "audio/second_track.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_services.h"
#include "midi/channel_mixing.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/notice_events.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"
#include "songdb/audio_song_params.h"
#include "songdb/booked_song.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/audio_song_play.h"
#include "songs/embedded_second_track.h"
#include "songs/generic_loader.h"

namespace tb {
namespace {

using midi::Caption;
using midi::MidiEvents;
using midi::Notice;
using midi::Raise;
using midi::ShowCaption;

// From the switch-off of the display timer on, every way out of the load runs it again.
class DisplayTimerOff {
 public:
  DisplayTimerOff() { Raise(&MidiEvents::StopDisplayTimerRequested); }
  ~DisplayTimerOff() {
    Raise(&MidiEvents::StartDisplayTimerRequested);
    // The flag falls together with the timer's restart, so the returns below the guard's creation
    // need not clear it.
    AudioState().AudioLoading = false;
  }
  // A copy would restart the timer a second time and clear the flag too early.
  DisplayTimerOff(const DisplayTimerOff&) = delete;
  DisplayTimerOff& operator=(const DisplayTimerOff&) = delete;
};

// The song's stored settings as the players and the transport read them.
void TakeSongSettings() {
  // Called after the parameters are loaded and after MultitrackLoaded is settled, as the track
  // values are taken over only for a multitrack song.
  AudioSongState& a = AudioState();
  const SongSettings& s = CurrentSongSettings();
  a.TempoRatio = s.TempoRatio;
  a.LinkedVideo = s.VideoPlays;
  a.LinkedMidi = s.SecondTrackMidi;
  a.SecondTrackLoaded = s.SecondTrackPresent;
  a.SecondTrackEmbedded = s.SecondTrackEmbedded;
  a.SecondTrackOffsetMs = s.SecondTrackOffset;
  {
    // The chord list's key moves with the chords of an audio song as of a MIDI one.
    std::lock_guard lock(EngineMutex());
    SongTextData().Params.SongKeyText = s.KeyText;
  }
  if (!a.MultitrackLoaded) return;
  const MultitrackSongState& m = MultitrackSong();
  auto& tracks = MultitrackTrack();
  for (size_t t = 0; t < 16; ++t) {
    // The clamp comes before the narrowing: a stored 300 becomes 255, where a bare cast would wrap
    // it to 44.
    tracks[t].TrackVolume = uint8_t(std::clamp(m.TrackVolume[t], 0, 255));
    tracks[t].TrackPan = uint8_t(std::clamp(m.TrackPan[t], 0, 127));
    tracks[t].TrackOutput = uint8_t(std::clamp(m.TrackOutput[t], 0, 3));
    tracks[t].TrackNoTranspose = m.TrackNoTranspose[t];
  }
  MultitrackScale() = int16_t(std::clamp(m.VolumeScale, 0, 1000));
}

int32_t LoadIntoPlayer(int16_t p, const std::string& path) {
  const AudioSongState& a = AudioState();
  const ProgramSettings& o = Settings();
  audioctl::AudioControl& ctl = Viz3od();
  // The order of these cases decides: a stream is never looked up as a file, and a preloaded song
  // is not loaded again even if it is a zip. As in the caller, 0 means success.
  if (a.IsStream) return ctl.OpenStream(p, path);
  // The file should already sit in player p, so only its presence is checked; an empty player is
  // reported as a failure.
  if (a.Preloaded && a.PreloadedPath == path) return ctl.Status(p) == audioctl::kNoFile ? 1 : 0;
  if (a.IsZip)
    return o.AudioFastLoad ? ctl.LoadZipEntryFast(p, path, "", a.ZipAudioEntry, 0)
                           : ctl.LoadZipEntry(p, path, "", a.ZipAudioEntry, 0);
  if (a.SongRouted) return ctl.LoadRouted(p, path, o.AudioFastLoad ? 1 : 0);
  return o.AudioFastLoad ? ctl.LoadFast(p, path) : ctl.Load(p, path);
}

// The MIDI file that plays beside the audio, timed in milliseconds.
bool LoadLinkedMidiTrack(const std::string& path) {
  // On false the caller drops the link and names the missing file.
  if (!FileExists(path)) return false;
  LoadSong(path, true, true);
  return true;
}

void LoadSecondTracks(const std::string& path) {
  AudioSongState& a = AudioState();
  const std::string second = CurrentSongSettings().SecondTrackFile;
  // Without a separate second track an MP3+ song may carry its own.
  if (!a.SecondTrackLoaded) a.SecondTrackLoaded = a.SecondTrackEmbedded = LoadEmbeddedSecondTrack(path, false);
  // A separate or embedded audio track takes precedence; the linked MIDI file is tried only
  // without one. A failure here costs the song its second track but does not fail the load.
  if (a.SecondTrackLoaded) {
    if (!LoadSecondTrack(0)) {
      a.SecondTrackLoaded = false;
      Notice(NotFoundNotice(second));
    }
  } else if (a.LinkedMidi) {
    // The setting is switched off for the linked MIDI, and MticksSuspended records that this was
    // done here.
    if (Settings().mticks) {
      Settings().mticks = false;
      AudioRun().MticksSuspended = true;
    }
    if (!LoadLinkedMidiTrack(second)) {
      a.LinkedMidi = false;
      Notice(NotFoundNotice(second));
    }
  }
}

void ResetMidiSide(bool keepEvents) {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  m.SongPosition = 0;
  m.PlayIndex = 0;
  m.TempoRatio = 1.0;
  // The events are kept when a linked MIDI file has just been loaded, since they are its notes.
  if (!keepEvents) m.EventCount = 0;
}

std::string TempoLabel(float ratio) {
  // The untouched tempo shows as a dash; a ratio of 1.25 shows as "125%".
  if (ratio == 1.0f) return "-";
  return std::to_string(static_cast<int32_t>(std::nearbyint(double(ratio) * 100.0))) + "%";
}

// Steps of the multitrack load; false when nothing could be loaded.
bool PrepareMultitrack(std::string& path) {
  AudioSongState& a = AudioState();
  if (Settings().cpuarch == 0) {
    DialogBox().Query(
        "Playback of multitrack files on ARM processors (m1 m2 etc..) is limited. If your Mac has an Intel "
        "processor you can set it in the Mac options to enable multitrack files.",
        DialogBox().OKOnly(), "", 0);
    a.MultitrackLoading = false;
    return false;
  }
  // Overrides the alternation between the players made just before this call: a multitrack song
  // starts from player A.
  a.CurrentMainPlayer = kSongPlayerA;
  Notice("Multitrack Audio Loading...");
  const std::string main = LoadMultitrack(path, a.MultitrackFile);
  if (a.MultitrackFile) {
    // Only a multitrack file must yield a main track. Its path then replaces the caller's, so that
    // the player opens the track and not the container.
    if (main.empty()) return false;
    path = a.AudioFilePath = main;
  }
  SetTrackEqBands(false);
  ResetTrackMeters(false);
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  // With a TrackCount of 10 the meters go to entries 2 to 8; 15 is the upper limit for larger
  // counts.
  for (int t = 2; t <= std::min<int>(map.TrackCount - 2, 15); ++t)
    Viz3od().Meters().Attach(map.Players[size_t(t)], AudiometerWindowHandle());
  return true;
}

}  // namespace

bool IsStreamAddress(const std::string& path) {
  const std::string head = AsciiLower(path.substr(0, 8));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

int32_t PlayingLengthMs(int32_t fileMs, float tempoRatio) {
  // Written as a negation so that NaN is caught along with zero and negative ratios, which would
  // give no usable length.
  if (!(tempoRatio > 0.0f)) return fileMs;
  // A file of 200000 ms at a ratio of 1.25 plays for 160000 ms.
  return static_cast<int32_t>(std::nearbyint(double(fileMs) / double(tempoRatio)));
}

// Returns true once the song is loaded. The path is passed by reference because it may change on
// the way, to the zip beside a missing CDG song or to the main track of a multitrack file.
bool LoadAudioSong(std::string& path) {
  AudioSongState& a = AudioState();
  const ProgramSettings& o = Settings();
  const std::string typeCode = AsciiUpper(CurrentSongSlot().Type);
  // Until the timer guard exists further down, each early return has to clear this flag itself.
  a.AudioLoading = true;
  a.IsStream = IsStreamAddress(path);
  if (RunFlags().MidiRecordingOn) {
    Notice("MIDI IS IN RECORDING. Exit record to load audio files");
    a.AudioLoading = false;
    return false;
  }
  if (!a.IsStream && !FileExists(path)) {
    // The last three characters are swapped: "song.cdg" is looked for as "song.zip". The current
    // song takes over the new path as well.
    const std::string zip = path.size() > 3 ? path.substr(0, path.size() - 3) + "zip" : std::string();
    if (typeCode == "CDG" && FileExists(zip)) {
      path = CurrentSongSlot().File = zip;
    } else {
      Notice(NotFoundNotice(path));
      a.AudioLoading = false;
      return false;
    }
  }
  const std::string type = UpperLastThree(path);
  a.IsZip = !a.IsStream && type == "ZIP";
  if (a.IsZip) {
    // The names of an earlier zip must not survive a failed read.
    a.ZipAudioEntry.clear();
    a.ZipCdgEntry.clear();
    try {
      LoadCdgZip(path, a.ZipAudioEntry, a.ZipCdgEntry);
    } catch (const std::exception&) {
      // The read may have filled in a name before it threw; clearing it leads both kinds of
      // failure to the check below.
      a.ZipAudioEntry.clear();
    }
    if (a.ZipAudioEntry.empty()) {
      Notice(InterfaceTexts().GetOr("file_unreadable", "The file cannot be read.") + " -" + path);
      a.AudioLoading = false;
      return false;
    }
  }
  LoadState().StopAfterSong = Ui().ListStopsAfterSong || Ui().DjPanelShown;
  LoadState().MelodyOff = Ui().ListMelodyOff;
  a.StartPositionMs = 0;
  Raise(&MidiEvents::HideLoadNoticesRequested);
  a.AudioFilePath = path;
  a.IsAgv = false;
  a.MultitrackLoaded = false;
  // From here on the guard restarts the timer and clears AudioLoading on whichever way out is
  // taken.
  DisplayTimerOff timerOff;
  a.LoadTick = GetTickCount();
  // The companion search below cuts three characters off the path, and with fewer that subtraction
  // would wrap around.
  if (path.size() <= 2) return false;

  Raise(&MidiEvents::HideMonitorPictureLogVidRequested);
  // In a crossfade the old song is still sounding, so it is not stopped. The volume and MIDI
  // resets further down are skipped for the same reason.
  if (Ui().CrossfadeRunning) {
    if (o.hvidsync3) {
      Raise(&MidiEvents::UnloadOverlayFormRequested);
      Raise(&MidiEvents::HidePictureLogVidRequested);
    } else {
      HideVideoLogos(false);
    }
  } else {
    StopSong();
  }
  Raise(&MidiEvents::HideCdgPictureRequested);
  CurrentSongParamsSlot.Get().ClearSongEvents();
  a.HasCdg = FindCompanionFile(a.AudioFilePath.substr(0, a.AudioFilePath.size() - 3), "cdg").has_value() ||
             (a.IsZip && a.ZipCdgEntry.size() > 3);
  Ui().HasCdg = a.HasCdg;
  a.IsWav = type == "WAV" || (a.IsZip && UpperLastThree(a.ZipAudioEntry) == "WAV");
  const std::string events = a.AudioFilePath + ".tevn";
  // The loader is asked only if the file exists, and the song counts as having events only if
  // loading them worked.
  a.HasSongEvents = FileExists(events) && SongEventsLoaderSlot.Get().LoadSongEvents(events);
  a.MultitrackFile = type == "TMT";
  if (a.MultitrackFile) {
    a.MultitrackLoaded = true;
    CurrentSongSlot().File = path;
  }
  // The stored type alone also makes a song multitrack, whatever its path ends in; MultitrackFile
  // then stays false and the path is kept.
  if (typeCode == "TMT" || a.MultitrackFile) {
    a.MultitrackLoaded = true;
    a.MultitrackLoading = true;
  }
  // The players take turns, so the new song does not land in the one still playing during a
  // crossfade.
  a.CurrentMainPlayer = a.CurrentMainPlayer == kSongPlayerA ? kSongPlayerB : kSongPlayerA;
  if (a.MultitrackLoaded) {
    if (!PrepareMultitrack(path)) {
      // The flags were raised before the attempt and are taken back, so nothing shows a multitrack
      // song as open.
      a.MultitrackLoaded = a.MultitrackLoading = false;
      a.AudioFilePath.clear();
      return false;
    }
  } else {
    SetTrackEqBands(true);
  }
  Ui().MultitrackOpen = a.MultitrackLoaded;

  LoadAudioSongParams(false);
  // Copies the settings into AudioState before LinkedVideo and the outputs are used below.
  TakeSongSettings();
  if (a.MultitrackLoaded) ApplyAudioTranspose();
  if (a.LinkedVideo && !a.MultitrackLoaded) {
    // A song with a linked video uses player B, whatever the alternation chose.
    a.CurrentMainPlayer = kSongPlayerB;
    ApplyAudioTranspose();
  }
  if (a.MultitrackLoaded) {
    Raise(&MidiEvents::DeviceOutLabelsRefreshRequested);
    ApplyTrackOutputs(false);
  } else {
    ApplyTrackOutputs(true);
  }
  // Read only now, because the multitrack and video steps above may still have changed the player.
  const int16_t p = a.CurrentMainPlayer;
  if (LoadIntoPlayer(p, path) != 0) {
    // A file that does not decode is no song: nothing shows it as loaded.
    Notice(InterfaceTexts().GetOr("file_unreadable", "The file cannot be read.") + " -" + path);
    a.AudioFilePath.clear();
    a.MultitrackLoaded = a.MultitrackLoading = false;
    a.Preloaded = false;
    Ui().MultitrackOpen = false;
    return false;
  }
  LoadSecondTracks(path);
  if (!Ui().CrossfadeRunning) {
    if (!a.MultitrackLoaded) SetAudioPlayerVolume(p, int16_t(std::clamp(o.AudioVol, 0, 32767)), -1);
    // Comes after the second tracks: a failed MIDI link has cleared LinkedMidi by now, and then
    // the old events are dropped.
    ResetMidiSide(a.LinkedMidi);
  }
  // A preloaded file serves one load only.
  a.Preloaded = false;
  if (AudioRun().SafeMode) a.SamplingRate = Viz3od().SampleRate(p);
  SetAudioTempo(a.TempoRatio);
  SetVocalRemover(uint8_t(p), CurrentSongSettings().VocalRemover);
  ApplySongEqSliders();
  ShowCaption(Caption::LbLtempo2, TempoLabel(a.TempoRatio));
  // Captions show the time the song takes at its tempo, not the length of the file.
  a.SongLengthMs = PlayingLengthMs(Viz3od().Length(p), a.TempoRatio);
  ShowCaption(Caption::TotMillsc, FormatTimeString(a.SongLengthMs, true, false));

  SongEntry& song = CurrentSongSlot();
  std::string title = song.Title;
  // A song without a database id takes its title from the file name, unless it is a multitrack
  // file.
  if (song.Id == 0 && !a.MultitrackFile) {
    title = GetFileNameFromPath(path, false);
    song.File = path;
  }
  ShowCaption(Caption::LabelTitle, title);
  Raise(&MidiEvents::ClearChordGridRequested, false);
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
  }
  a.IsAgv = typeCode == "AGV" || type == "AGV";
  const SongSettings& s = CurrentSongSettings();
  ShowCaption(Caption::LabelInterpreter, s.Interpreter);
  ShowCaption(Caption::LabelAuthor, s.Author);
  ShowCaption(Caption::LabelCurrent, s.Interpreter + " - " + title);
  if (o.Autostart == 1) {
    PlayAudioSong();
  } else {
    LyricsEngineSlot.Get().ResetLyrics();
    {
      std::lock_guard lock(EngineMutex());
      Lyrics().SyllablesTimed = false;
    }
    Raise(&MidiEvents::SetMainBackgroundRequested, true);
    CurrentSongParams& params = CurrentSongParamsSlot.Get();
    // A text file that no longer exists is forgotten, so the song is not left pointing at it.
    if (!FileExists(params.SongTextFile()))
      params.ForgetSongTextFile();
    else
      Raise(&MidiEvents::ShowSongTextFileRequested);
  }
  // The windows that follow the song.
  if (Ui().SongEditorOpen) Raise(&MidiEvents::SongEditorInitRequested);
  InitShownMusicSheets();
  if (a.HasSongEvents) Raise(&MidiEvents::ShowEventsLabelRequested);
  Raise(&MidiEvents::HideChannelDetailRequested);
  Raise(&MidiEvents::RefreshLocatorButtonsRequested);
  Raise(&MidiEvents::EnableSaveButtonRequested);
  if (a.MultitrackLoaded) {
    // Set only after everything is loaded; until then MultitrackLoading is what holds.
    a.MultitrackReady = true;
    a.MultitrackLoading = false;
    // Clears the loading notice put up by PrepareMultitrack.
    Notice("");
  } else {
    a.MultitrackReady = false;
  }
  if (Ui().TracksWindowOpen) Raise(&MidiEvents::InitNewSongRequested);
  return true;
}

}  // namespace tb
