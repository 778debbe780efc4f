/*
 * Loads a song file into the shared engine state and starts it when the settings ask for that.
 * LoadSong admits one load at a time and hands it to a Loader, which tests the file, stops and
 * clears what the song before left, reads the events, and then works out tempo, start and end,
 * companion files, labels, channels and playback, in that order. eventsOnly ends the work after
 * the tempo and chord placement, quiet ends it before the channel setup. Song state is changed
 * under EngineMutex(), while the interface is told through events. An exception inside Load() is
 * caught in Run() and turned into a notice and a false result.
 */
#include "midi/song_loading.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/smf_export.h"
#include "midi/smf_import.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "midi/song_texts.h"
#include "platform/os/special_folders.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Held for the whole of a load, chord detection and playback start included: a second load
// started from inside it would reset the file reader and the song under the first.
std::atomic<bool> gLoadRunning{false};

// Opens the gate again however LoadSong is left, by return or by exception. It may be created only
// by the call that closed the gate; in a refused call its destructor would let a second load in
// beside the running one.
struct LoadRun {
  ~LoadRun() { gLoadRunning = false; }
};

void TransposeChords(int32_t step) { midi::Raise(&midi::MidiEvents::ChordListTransposeRequested, step); }

// Thrown when the reader gives up. Run() catches it as a std::exception, and its text goes to the
// debug mark, while the performer sees the general notice.
struct LoadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string FileNotice(const char* key, const char* english, const std::string& path) {
  return InterfaceTexts().GetOr(key, english) + " -" + path;
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// clamp keeps the value within int32_t, as converting a larger double is undefined.
int32_t RoundEven(double v) {
  return static_cast<int32_t>(std::nearbyint(std::clamp(v, -2e9, 2e9)));
}

// The song's own chords are kept unless there are too few named ones, or the detector
// is always asked.
bool WantsChordDetector() {
  // 0 turns the detector off and 2 asks it for each song; any other value asks it only when the
  // file's chords are missing or too few.
  const uint8_t mode = Settings().achdmode;
  if (mode == 0) return false;
  const ChordList& c = Chords();
  const int32_t count = std::clamp(c.ChordCount, 0, kMaxChords);
  // Chord names start at index 1. With a count of 0 the range is empty and all_of is true, which
  // also asks for the detector.
  const bool allEmpty = std::all_of(c.ChordName.begin() + 1, c.ChordName.begin() + 1 + count,
                                    [](const std::string& name) { return name.empty(); });
  // Three chords are too few; four are enough as long as one of them has a name.
  return mode == 2 || !c.HasChords || count < 4 || allEmpty;
}

// Carries out one load and is then thrown away. The steps share their state through the members,
// so they depend on the order in which Run() and Load() call them.
class Loader {
 public:
  Loader(const std::string& path, bool quiet, bool eventsOnly)
      : path_(path), quiet_(quiet), eventsOnly_(eventsOnly) {}

  bool Run() {
    if (!FileExists(path_)) {
      emit ev_.NotificationShown(NotFoundNotice(path_));
      return false;
    }
    // A file that cannot be read as a MIDI file (a folder, a FIFO, no MIDI header) is told
    // before anything is cleared: the previous song stays loaded.
    if (MidiFileControl probe; probe.FileName = path_, !probe.ReadFile()) {
      emit ev_.NotificationShown(FileNotice("file_unreadable", "The file cannot be read.", path_));
      return false;
    }
    Checks();
    Prepare();
    // Companions() cuts three characters off the path, and on a shorter one that subtraction would
    // wrap around. Checks() has already stopped the display timer, so it is started again before
    // leaving.
    if (path_.size() < 3) {
      emit ev_.StartDisplayTimerRequested();
      return false;
    }
    // From here on, each way out must clear this flag: Load() does so on its normal paths,
    // ErrorPath() after an exception.
    st_.LoadingSong = true;
    DebugMark("Inizio-");
    try {
      Load();
      return true;
    } catch (const std::exception& e) {
      ErrorPath(e.what());
    } catch (...) {
      ErrorPath("Unknown failure");
    }
    return false;
  }

 private:
  void Checks() {
    st_.StopAfterSong = ui_.ListStopsAfterSong || ui_.DjPanelShown;
    st_.MelodyOff = ui_.ListMelodyOff || TakeMelodyOffRequest();
    emit ev_.StopDisplayTimerRequested();
    emit ev_.HideLoadNoticesRequested();
    // While a crossfade runs, StopSong() is not called, so the song before is not cut off here.
    // Reading events only leaves playback alone as well.
    if (Ui().CrossfadeRunning) {
      HideVideoLogos(o_.hvidsync2);
    } else if (!eventsOnly_) {
      StopSong();
    }
    {
      std::lock_guard lock(EngineMutex());
      Song().LoopSong = false;
    }
    emit ev_.ClearSongFlagsRequested();
  }

  // Reading the request also clears it, so it holds for one load.
  bool TakeMelodyOffRequest() {
    const bool requested = ui_.MelodyOffRequested;
    ui_.MelodyOffRequested = false;
    return requested;
  }

  void Prepare() {
    TransportFlags().StartLoadTick = GetTickCount();
    st_.CdgFound = false;
    emit ev_.HideCdgPictureRequested();
    if (Ui().DebugMode) emit ev_.ClearDebugBoxRequested();
    DebugMark("init-");
    if (song_.StyleAccompaniment()) midi::Raise(&midi::MidiEvents::StyleSyncStopRequested);
    if (!quiet_) song_.LoadMidiSongParams();
    DebugMark("lettura Database-");
    {
      std::lock_guard lock(EngineMutex());
      // Cleared before the file is read, because Load() and WantsChordDetector() later take
      // HasChords as a fact about the new file. A value left from the song before could keep the
      // detector from running.
      Chords().HasChords = false;
      Chords().ChordsFromExtractor = false;
    }
    if (!ui_.SamplePadPicture) {
      emit ev_.HideMusicStandRequested();
      if (ui_.KarMonitorOpen) emit ev_.HideMonitorMusicStandRequested();
    }
  }

  void Load() {
    DebugMark("Clear-");
    DebugMark("MsPertic-");
    // The second track of the song before (an MP3+'s own) must not play along with this one.
    if (!eventsOnly_) AudioSide().CloseSecondTrack();
    if (!eventsOnly_ && song_.SecondTrack() && !AudioSide().LoadSecondTrack(-1)) {
      // The path is copied first, since the notice needs it after the second track has been
      // cleared.
      const std::string second = song_.SecondTrackPath();
      song_.ClearSecondTrack();
      emit ev_.NotificationShown(NotFoundNotice(second));
    }
    // The old events go before ReadFile() fills the table. If the read then fails, they do not
    // come back.
    ClearMidiEvents();
    // The fixed volumes a save of the song before set are that song's: this one's exports
    // follow its own volume events, as it plays.
    if (!eventsOnly_) ExportVolumes().reset();
    k_.ResetLyrics();
    if (ui_.CrossfadeState == 1) emit ev_.StopMixingTimerRequested();
    DebugMark("Tmidifile startopen-");
    ReadFile();
    DebugMark("Aperto-");
    TempoValues();
    // Must follow the read and come before StartAndEnd(), which takes the loop start from the
    // locators.
    if (!quiet_) song_.TakeStoredLocatorPositions();
    DebugMark("Assegnazioni-");
    // The condition is read under the lock and the event sent after its release, so this function
    // does not hold the engine while the handlers run.
    bool placeChords = false;
    {
      std::lock_guard lock(EngineMutex());
      placeChords = Song().MultiTrackFile && SongTextData().OwnSyncLyrics && Chords().HasChords;
    }
    if (placeChords) emit ev_.MapChordsToLyricLinesRequested();
    // Events only: position, song kind, labels and companion files are not set by this load. The
    // loading flag still has to be cleared on this path.
    if (eventsOnly_) {
      st_.LoadingSong = false;
      return;
    }
    DebugMark("Convertito-");
    StartAndEnd();
    Companions();
    DebugMark("testo-");
    Labels();
    // Cleared before Start(), so playback does not begin with the song still marked as loading.
    st_.LoadingSong = false;
    Cover();
    if (quiet_) return;
    ChannelSetup();
    emit ev_.CheckInitSongWebMonitorRequested(0);
    Start();
    Finish();
  }

  // Holds the lock for the whole read, so the clock thread cannot step a half-filled song. When
  // the read fails, unwinding releases the lock before ErrorPath() runs.
  void ReadFile() {
    std::lock_guard lock(EngineMutex());
    KaraokeLyrics& lyrics = Lyrics();
    lyrics.LyricsFromTextEvents = true;
    // Off during the import; the last line of this function sets it from what the import found.
    lyrics.ControllerSync = false;
    if (!ReadSongFile(Midifile1(), path_)) throw LoadFailure("The file cannot be read: " + path_);
    // What a damaged file still holds plays; the performer is told.
    if (Midifile1().Damaged()) {
      emit ev_.NotificationShown(FileNotice("file_damaged", "The file is damaged.", path_));
    }
    // A song past the event table plays up to there; the performer is told why it ends.
    if (Song().EventsCut) {
      emit ev_.NotificationShown(FileNotice("too_many_events", "Too many events: the song ends early.", path_));
    }
    // The karaoke engine's name for the import's decision on the own sync format.
    lyrics.ControllerSync = SongTextData().OwnSyncLyrics;
  }

  void TempoValues() {
    // The average is fetched before this function takes the lock for the remaining values.
    const float average = AverageTempo();
    std::lock_guard lock(EngineMutex());
    const SongModel& m = Song();
    // Event times are already in milliseconds here, so one tick counts as one millisecond.
    if (m.msTimeBase) {
      st_.MsPerTickFirstTempo = st_.MsPerTickAverageTempo = 1.0f;
      return;
    }
    // Milliseconds in a minute, divided by ticks per quarter and by quarters per minute: 480 ticks
    // at 120 give about 1.04 ms per tick.
    st_.MsPerTickFirstTempo = static_cast<float>(60000.0 / m.Ppqn / m.SongBpm);
    // An average of 0 or less gives no usable length, so the first tempo stands in and the
    // division by zero is avoided.
    st_.MsPerTickAverageTempo =
        average > 0 ? static_cast<float>(60000.0 / m.Ppqn / average) : st_.MsPerTickFirstTempo;
  }

  // Where playback starts and loops back to, and where the song ends.
  void StartAndEnd() {
    const int locator = song_.StartLocator();
    // Locators 1 to 10 count; any other number becomes 0, meaning that no start locator is chosen.
    startLocator_ = locator >= 1 && locator <= 10 ? locator : 0;
    const int32_t firstNote = FirstNoteTime();
    const int32_t lastNote = LastNoteIndex();
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    // The first note is used only if the setting asks for it and no locator is chosen. Otherwise
    // the locator's position counts, which for no locator is that of entry 0.
    if (o_.StartPrimaNota == 1 && startLocator_ == 0) {
      m.LoopStart = firstNote;
    } else {
      m.LoopStart = SongTextData().Params.SongLocator[startLocator_].position;
    }
    // Comes last because it overrides both choices above: with the recording panel shown, the loop
    // starts at 0.
    if (ui_.RecordingPanelShown) m.LoopStart = 0;
    // No note among the slots looked at says nothing of where the song ends: it keeps them all.
    if (o_.LastNote && lastNote > 0) m.EventCount = lastNote;
  }

  void Companions() {
    k_.PrepareMidiLyrics();
    // 0 leaves the letters as the file has them; 2 passes true and any other value false.
    if (const int16_t lettercase = Settings().ulcaseKar; lettercase != 0) k_.SetLyricsCase(lettercase == 2);
    emit ev_.DetectItalianChordNotationRequested();
    emit ev_.NormalizeChordNotationRequested(true);
    // Cutting three characters keeps the dot: song.mid becomes the base song. to go with cdg. The
    // lookup for the events file below passes the whole path and has the dot in its suffix.
    st_.CdgFound = FindCompanionFile(path_.substr(0, path_.size() - 3), "cdg").has_value();
    // Cleared too: a CD+G song played before would keep the screens from drawing the words.
    Ui().HasCdg = st_.CdgFound;
    song_.ClearSongEvents();
    const auto events = FindCompanionFile(path_, ".tevn");
    // The loader is asked only when a file was found; the flag is true only if it also succeeded.
    st_.SongEventsLoaded = events && SongEventsLoaderSlot.Get().LoadSongEvents(*events);
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    m.SongPosition = 0;
    m.SongKind = kMidiSong;
    // Checks() switched LoopSong off at the start of this load, so here it comes back on for this
    // one ending.
    if (UpperLastThree(path_) == "MGV") m.LoopSong = m.LoopEnabled = true;
  }

  void Labels() {
    using L = midi::Caption;
    // The file the song's lyric, chord and marker saves rewrite, whatever title it shows.
    st_.CurrentSongPath = path_;
    std::string title = song_.GivenTitle();
    // Without a stored title the file's name is shown.
    if (title.empty()) title = GetFileNameFromPath(path_, false);
    const std::string interpreter = song_.Interpreter();
    emit ev_.CaptionChanged(L::LabelTitle, title);
    emit ev_.CaptionChanged(L::LabelAuthor, song_.Author());
    emit ev_.CaptionChanged(L::LabelInterpreter, interpreter);
    DebugMark("-before uptimeToMS");
    int32_t seconds = 0;
    {
      std::lock_guard lock(EngineMutex());
      SongModel& m = Song();
      const double last = m.SongEventList[EventCountInSlots()].EventTime;
      // One rounding: a low resolution would otherwise put the length seconds off.
      seconds = RoundEven(last * st_.MsPerTickAverageTempo / 1000.0);
      m.SongBpm = m.TempoBpm[0];
    }
    emit ev_.CaptionChanged(L::TotMillsc, k_.FormatTimeString(seconds, false, false));
    DebugMark("after uptimeToMS-");
    emit ev_.CaptionChanged(L::LabelCurrent, interpreter + " - " + title);
  }

  void Cover() {
    // Set 0 is asked for unless the cover is locked; then the locked set is kept and its default
    // sounds are sent as well.
    int set = 0;
    if (ui_.CoverLocked) {
      set = ui_.CoverSet;
      Sounds().SendDefaultChannelSounds(set);
    }
    emit ev_.CoverSetRequested(set);
  }

  void ChannelSetup() {
    // The reset comes before SendChannelSetup(); the other way round it could undo the controllers
    // just sent.
    ResetChannelControllers();
    {
      std::lock_guard lock(EngineMutex());
      const SongParamsState& params = SongTextData().Params;
      Song().TrackLocators = params.StoredLocatorsInUse || params.SongLocator[1].position > 0;
    }
    SendChannelSetup();
    if (StyleBarLinesSlot.Get().MidiSync()) {
      bool show = true;
      ApplyTempoRatio(show);
      // Under style sync this replaces the loop start from StartAndEnd(): it becomes the start of
      // the bar before the chosen locator, plus one clock period.
      const int32_t barStart = GetBarStartBefore(SongTextData().Params.SongLocator[startLocator_]);
      std::lock_guard lock(EngineMutex());
      Song().LoopStart = barStart + ClockPeriodMs();
    }
    // A division of 0 means no quantizing.
    if (int32_t division = QuantizeDivision(); division != 0) QuantizeEvents(division);
  }

  // The drummer panel starts the song prepared, its clock left to the style player.
  void PlayIfAsked(bool autostart) {
    // Start() can come here twice in one load; the flag lets playback begin once.
    if (started_) return;
    const bool drummer = Ui().DrummerPanelShown;
    if (drummer || autostart) {
      started_ = true;
      PlayMidi(drummer);
    }
  }

  void Start() {
    const bool karaoke = ui_.KaraokeMode;
    const bool autostart = o_.Autostart == 1;
    // In karaoke mode this first call passes false, so only the drummer panel starts the song now.
    // Autostart then waits for the second call, after chord detection and transposition. In the
    // other modes the song starts before the detector runs.
    PlayIfAsked(autostart && !karaoke);
    // The background and the song's text file are handled only if playback has not begun. A text
    // file that no longer exists is forgotten, so it is not looked for again.
    if (!started_) {
      emit ev_.SetMainBackgroundRequested(false);
      if (const std::string text = song_.SongTextFile(); !text.empty()) {
        if (FileExists(text)) {
          emit ev_.ShowSongTextFileRequested();
        } else {
          song_.ForgetSongTextFile();
        }
      }
    }
    if (WantsChordDetector()) {
      // An extractor that returns no count leaves the song's chords as they were.
      if (const auto count = k_.RunChordExtractor(ChordDetectorArguments(path_))) TakeDetectedChords(*count);
    }
    if (karaoke) {
      // Karaoke mode shifts the chords here, before playback; the other modes do it in Finish().
      // Doing both would shift them twice.
      TransposeChords(Song().Transpose);
      PlayIfAsked(autostart);
    }
    DebugMark("Play");
  }

  void Finish() {
    const bool karaoke = ui_.KaraokeMode;
    // This is the chords' own shift, sent in addition to the one for the song's transposition.
    if (const int32_t shift = song_.ChordTransposition(); shift != 0) TransposeChords(shift);
    emit ev_.RefreshLocatorButtonsRequested();
    emit ev_.ShowQuantizeModeRequested();
    emit ev_.HideChannelDetailRequested();
    emit ev_.EnableSaveButtonRequested();
    if (st_.SongEventsLoaded) emit ev_.ShowEventsLabelRequested();
    if (!karaoke) TransposeChords(Song().Transpose);
    emit ev_.ClearChordGridRequested(false);
    if (Ui().SongEditorOpen) midi::Raise(&midi::MidiEvents::SongEditorInitRequested);
    InitShownMusicSheets();
    emit ev_.StartDisplayTimerRequested();
    if (ui_.LinkedMediaFlag) emit ev_.ShowZoomPictureRequested();
    if (ui_.TracksWindowOpen) emit ev_.InitNewSongRequested();
  }

  // The song keeps what the load had reached; the reader starts afresh.
  void ErrorPath(const std::string& description) {
    emit ev_.NotificationShown(FileNotice("file_unreadable", "The file cannot be read.", path_));
    ReloadMidiFileHost();
    DebugMark("ERROR-" + description);
    // Checks() stopped the display timer, and the step of Finish() that starts it again may not
    // have been reached.
    emit ev_.StartDisplayTimerRequested();
    st_.LoadingSong = false;
  }

  const std::string path_;
  const bool quiet_, eventsOnly_;
  // These references are bound once, when the Loader is built, and used for the whole load.
  const ProgramSettings& o_ = Settings();
  SongLoadState& st_ = LoadState();
  UiState& ui_ = Ui();
  midi::MidiEvents& ev_ = midi::Events();
  CurrentSongParams& song_ = CurrentSongParamsSlot.Get();
  LyricsEngine& k_ = LyricsEngineSlot.Get();
  // Set by StartAndEnd() and read again by ChannelSetup(), so the two must run in that order; 0
  // stands for no locator.
  int startLocator_ = 0;
  bool started_ = false;
};

}  // namespace

void SongLoadState::reset() {
  LoadingSong = false;
  StopAfterSong = MelodyOff = CdgFound = SongEventsLoaded = false;
  // A factor of 1.0 leaves times unchanged when multiplied, until a load sets real values.
  MsPerTickFirstTempo = MsPerTickAverageTempo = 1.0f;
  CurrentSongPath.clear();
}

SongLoadState& LoadState() {
  // Created at the first call, so code that runs during static initialization can already use it.
  static SongLoadState state;
  return state;
}
const ProgramStateReset kLoadStateReset("LoadState", [] { LoadState().reset(); });

bool LoadSong(const std::string& path, bool quiet, bool eventsOnly) {
  // exchange sets the flag and reads its old value in one step, so two threads cannot both find it
  // free. A refused call returns false without a notice and must not touch the flag.
  if (gLoadRunning.exchange(true)) return false;
  midi::Raise(&midi::MidiEvents::SoftwareSynthesisNeeded);
  LoadRun run;
  return Loader(path, quiet, eventsOnly).Run();
}

std::string NotFoundNotice(const std::string& path) { return FileNotice("not_found", "Not found.", path); }

// The two settings add their switches ahead of the fixed arguments; the song's path comes last,
// directly after -o, as an element of its own.
std::vector<std::string> ChordDetectorArguments(const std::string& path) {
  const ProgramSettings& o = Settings();
  std::vector<std::string> args{os::ProgramFolder() + "/TBC", "-h"};
  if (o.achdsmiple) args.push_back("-s");
  if (o.mticks) args.push_back("-t");
  args.insert(args.end(), {"-qz514", "-o", path});
  return args;
}

// The count is stored before the mapping event, so its handlers find the new number of chords. The
// chords are marked as the extractor's only after the mapping, and the lock is let go around each
// event.
void TakeDetectedChords(int32_t count) {
  midi::MidiEvents& ev = midi::Events();
  {
    std::lock_guard lock(EngineMutex());
    Chords().ChordCount = count;
  }
  emit ev.MapChordsToLyricLinesRequested();
  {
    std::lock_guard lock(EngineMutex());
    Chords().ChordsFromExtractor = true;
  }
  emit ev.NormalizeChordNotationRequested(true);
}

}  // namespace tb
