/*
 * Carries one MIDI song through start, stop and reset. PlayMidi rewinds the song and then goes
 * through the start delay, PrepareSong, the count-in, StartClock and the background picture to
 * FinishStart, which clears Stopped. A step that has to wait hands its continuation on and
 * returns, so a start can outlive the PlayMidi call; CancelStart is what drops it. StopSong ends
 * the waiting start and the players, and leaves clock and notes to ResetPlayer. Windows, video and
 * audio are mostly reached through MidiEvents, while most song, channel and lyric state shared
 * with the clock is touched under EngineMutex.
 */
#include "midi/play_stop.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/remote_display_flags.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/beats_bars.h"
#include "midi/channel_resets.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/midi_input.h"
#include "midi/midi_recorder.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/playback_clock.h"
#include "midi/second_drum_sysex.h"
#include "midi/seek_chase.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/ui_wait.h"
#include "settings/derived_settings.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using midi::MidiEvents;
using midi::Raise;

// Null selects the steady clock in GetTickCount. Atomic, so the source can be swapped while
// another thread asks for the time.
std::atomic<int64_t (*)()> gTickSource{nullptr};

// Longest pause between two passes of the start delay, which bounds how late a held Escape is
// noticed.
constexpr int kStartDelayPollMs = 10;
// Songs with a higher ID, or a negative one, play normally but leave no mark in PlayedSongIds.
constexpr int32_t kLastMarkedSongId = 19999999;

// The start that waits on the UI thread's timer, with what runs when the wait ends.
struct PendingStart {
  // Kept here because StartClock runs as a continuation without arguments, possibly after PlayMidi
  // has returned.
  bool noClockStart = false;
  UiWait wait;
  // The start delay: when it ends and what its box shows.
  int64_t delayEnd = 0;
  // The last text raised; a pass that computes the same text raises nothing.
  std::string delayText;
  bool delayShown = false;
};
PendingStart gStart;

void After(int64_t ms, std::function<void()> next) { gStart.wait.After(ms, std::move(next)); }

// A wait of no time runs on at once, without the event loop.
void Then(int64_t ms, std::function<void()> next) {
  // With a zero wait the next step runs inside the caller, so a start without any waits is
  // complete when PlayMidi returns.
  if (ms > 0) {
    After(ms, std::move(next));
  } else {
    next();
  }
}

void HideDelayBox() {
  // CancelStart comes through here on starts and stops alike; the flag keeps WaitTextHidden from
  // being raised for a box that was not shown.
  if (!gStart.delayShown) return;
  gStart.delayShown = false;
  // Without this, a new delay whose first text equals the last one shown would not bring the box
  // up again.
  gStart.delayText.clear();
  Raise(&MidiEvents::WaitTextHidden, true);
}

// A start may be parked in the timed wait or in the count-in, so both are cancelled without asking
// which one is active.
void CancelStart() {
  gStart.wait.Cancel();
  CancelCountIn();
  HideDelayBox();
}

// The negative position puts the ball outside the view. The suspension lasts until
// MarkPlayedAndShow lifts it.
void HideBouncingBall() {
  Ui().SingMarkerSuspended = true;
  emit midi::Events().MoveCircleTextRequested(-40, -40);
}

// Keeps empty pieces: "a| b" gives "a" and "b", "a||b" has an empty item in the middle, and an
// empty list gives one empty item. Callers must cope with those.
std::vector<std::string> SplitItems(const std::string& list) {
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    const size_t bar = list.find('|', start);
    // For the last piece bar is npos, and the very large count makes substr run to the end of the
    // list.
    items.emplace_back(TrimSpaces(list.substr(start, bar - start), " \t"));
    if (bar == std::string::npos) return items;
    start = bar + 1;
  }
}

void SetSecondDrumChannel(uint8_t channel) {
  {
    std::lock_guard lock(EngineMutex());
    Song().SecondDrumChannel = channel;
  }
  Synth().SetSynthDrumChannel(channel, 1);
}

// The output decides what is sent: the synth gets a setting instead of bytes, mode 0 serves the
// one selected port, mode 1 serves each port in turn, and another mode sends nothing.
void SendSongStartSysEx() {
  const ProgramSettings& o = Settings();
  if (!o.SysexDtail) return;
  const std::vector<std::string> items = SplitItems(o.SysExlist);
  if (o.SoundFonts) {
    // The synth takes only the two second-drum-channel messages, as its own setting.
    for (const std::string& item : items) {
      // Zero means the item names no second drum channel. If several items name one, the last
      // wins.
      if (const uint8_t channel = SecondDrumChannelOfText(item)) SetSecondDrumChannel(channel);
    }
    return;
  }
  const auto sendTo = [&](int32_t port) {
    for (const std::string& item : items) {
      if (item.empty()) continue;
      SendSysExText(port, item);
      // The pause follows each item on each port and blocks the calling thread: two items to three
      // ports at 50 ms take 300 ms.
      if (o.SysExSleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.SysExSleep));
    }
  };
  if (o.SysexMode == 0) {
    sendTo(o.MidiDevice0ForFirstDefaultWindow);
  } else if (o.SysexMode == 1) {
    for (int port = 0; port < MidiOutPortCount(); ++port) sendTo(port);
  }
}

int BackgroundCrop() { return BackgroundCropPercent(); }

int BackgroundMargin() { return Ui().FrameMixerVisible ? 251 : 0; }

bool IsPictureFile(const std::string& path) {
  const std::string type = UpperLastThree(path);
  return type == "GIF" || type == "BMP" || type == "JPG";
}

// The steps of a start after its background picture, up to the end of the start.
void FinishStart() {
  const ProgramSettings& o = Settings();
  UiState& ui = Ui();
  midi::MidiEvents& ev = midi::Events();
  CurrentSongParams& song = CurrentSongParamsSlot.Get();
  // Read and cleared together, so one request leads to a refit in one start only.
  const bool refit = ui.RefitRequested;
  ui.RefitRequested = false;
  if (refit || (SongFacts().LinkedVideo() && o.onlyEXTvideo)) emit ev.RefitMainBackgroundRequested();
  {
    // StartClock comes before the background step, so the clock may already be running while the
    // table is rebuilt.
    std::lock_guard lock(EngineMutex());
    BuildBeatTable(-1);
  }
  if (ui.MelodyBarVisible) emit ev.PrepareMelodyBarRequested();
  Raise(&MidiEvents::DeviceOutLabelsRefreshRequested);
  if (o.Autostart == 1) {
    // A text file that has gone is forgotten by the song instead of being shown.
    if (!FileExists(song.SongTextFile())) {
      song.ForgetSongTextFile();
    } else {
      emit ev.ShowSongTextFileRequested();
    }
  }
  if (!ui.RoyaltyLogOff) emit ev.LogPlayedSongRequested("", "", "");
  if (!ui.SongListLocked) {
    emit ev.HideFrameListRequested();
    emit ev.MoveChordBarRequested();
  }
  // Must stay the last step: until here the flags report a stopped player, even if the clock
  // already ticks. The normal start and the video capture start both end here.
  TransportFlags().Stopped = false;
}

// The default background on the window and the monitor, once the lyric view has settled.
void ShowDefaultBackground(const std::function<void()>& then) {
  const ProgramSettings& o = Settings();
  midi::MidiEvents& ev = midi::Events();
  emit ev.ShowBackgroundRequested(BackgroundCrop(), BackgroundMargin());
  if (Ui().KarMonitorOpen) {
    if (o.KaraokeMonitorMode == kMonitorScrollingMode) {
      emit ev.FireKaraokeAnimationRequested(midi::LyricView::DxViewK, o.dxa, o.dxas);
      emit ev.ClearMonitorScreenRequested(o.BGcl);
    }
    emit ev.SetKarMonitorBackgroundRequested(false);
  }
  emit ev.SetVbkRecValueRequested(false);
  then();
}

}  // namespace

// Chooses between three cases: a linked video needs no picture, a missing media file or another
// MediaImgMode than 0 and 2 leads to a random or default background, and otherwise the song's own
// media is used. Each path calls then once, unless the timed wait below is cancelled.
void ShowStartBackground(std::function<void()> then) {
  if (SongFacts().LinkedVideo()) {
    then();
    return;
  }
  const ProgramSettings& o = Settings();
  midi::MidiEvents& ev = midi::Events();
  CurrentSongParams& song = CurrentSongParamsSlot.Get();
  const std::string media = song.MediaPath();
  if (!FileExists(media) || (o.MediaImgMode != 0 && o.MediaImgMode != 2)) {
    const auto& pictures = RandomImageList();
    // Only an empty path allows a random picture; a path whose file is missing falls through to
    // the default background.
    if (media.empty() && o.randomimg && !pictures.empty()) {
      // The emptiness test above keeps last from becoming -1. Two pictures give the index range 0
      // to 1.
      const auto last = static_cast<int32_t>(pictures.size()) - 1;
      const std::string& pick = pictures[RandomIntNoRepeat(0, last)];
      // Once stored, the pick counts as the song's own media, so a later start no longer finds an
      // empty path and draws no new picture.
      if (o.UsaSfondo) song.SetMediaPath(pick);
      emit ev.LoadDefaultBackgroundRequested(pick);
    }
    if (o.ModalitaKaraoke == kScrollingKaraokeMode && !Ui().SongbookMode) {
      emit ev.SetDxView1RunningRequested(false);
      emit ev.SetDxView1BackgroundRequested(Ui().CurrentBackground);
      emit ev.FireKaraokeAnimationRequested(midi::LyricView::DxView1, o.dxa, o.dxas);
      // These animations need a moment before the view runs again.
      if (o.dxa >= 1 && o.dxa <= 3) {
        // The lambda holds its own copy of then because this function returns before the timer
        // fires. If CancelStart drops the wait, then is not called and the start goes no further.
        After(200, [then] {
          emit midi::Events().SetDxView1RunningRequested(true);
          ShowDefaultBackground(then);
        });
        return;
      }
      emit ev.SetDxView1RunningRequested(true);
    }
    ShowDefaultBackground(then);
    return;
  }
  // Existing media that is not a picture shows nothing here, yet the start still continues through
  // then.
  if (IsPictureFile(media)) {
    emit ev.ShowSongPictureRequested(media, BackgroundCrop(), BackgroundMargin());
    RemoteDisplay().NewPicture(media);
    emit ev.FireKaraokeAnimationRequested(midi::LyricView::DxView1, 0, 0);
    if (o.ModalitaKaraoke == kScrollingKaraokeMode && !Ui().SongMediaFlag) {
      emit ev.SetDxView1BackgroundRequested(media);
    }
    if (Ui().KarMonitorOpen) emit ev.SetKarMonitorBackgroundRequested(false);
  }
  emit ev.SetVbkRecValueRequested(false);
  then();
}

namespace {

// Steps 21 to 23 of the start: the played mark, the screen lines and the ball.
void MarkPlayedAndShow() {
  const int32_t id = CurrentSongParamsSlot.Get().SongDatabaseId();
  if (id >= 0 && id <= kLastMarkedSongId) PlayedSongLog().PlayedSongIds.insert(id);
  TransportFlags().Paused = false;
  {
    std::lock_guard lock(EngineMutex());
    Lyrics().SlotRedraw.fill(true);
  }
  Ui().SingMarkerSuspended = false;
  // FinishStart is passed on rather than called after this line, since the background may still be
  // waiting for the animation when ShowStartBackground returns.
  ShowStartBackground(FinishStart);
}

// Reached directly or as the end of the count-in. With noClockStart the style still receives its
// start command; only StartPlaybackTimer is left out.
void StartClock() {
  const bool noClockStart = gStart.noClockStart;
  if (!PlaybackTimerRunning()) {
    if (CurrentSongParamsSlot.Get().StyleAccompaniment()) {
      // The style player's start must not change the song's own drum channel mute.
      bool mute10 = false, lock10 = false;
      {
        std::lock_guard lock(EngineMutex());
        ChannelEntry& c = Channels().ChannelState[10];
        mute10 = c.ChannelMute;
        c.ProgramLock = lock10 = true;
      }
      if (!noClockStart) StartPlaybackTimer();
      const VudurUziduzuSwitches style = UnpackVudurUziduzuFlags(CurrentSongParamsSlot.Get().StyleByte());
      Raise(&MidiEvents::StyleSyncStartRequested, style.variation, style.intro ? 1 : 0, style.percussion,
            lock10);
      std::lock_guard lock(EngineMutex());
      // The mute goes back after the style start has been raised, because a listener may have
      // changed it meanwhile. ProgramLock stays set.
      Channels().ChannelState[10].ChannelMute = mute10;
    } else if (!noClockStart) {
      StartPlaybackTimer();
    }
  }
  DebugMark("PlayMidi TimerStarted-");
  AudioPlayerSide& a = AudioSide();
  if (a.SecondTrackOn() && !a.PlayerPlaying(kSecondTrackPlayer)) {
    // The song already plays: the second track's own delay is served here and now.
    const int32_t delay = a.SecondTrackDelay();
    // A delay of 15 ms or less is neither slept nor cleared. A longer one blocks this thread, and
    // the zero stored afterwards keeps it from being served again.
    if (delay > 15) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      a.SetSecondTrackDelay(0);
    }
    a.PlayPlayer(kSecondTrackPlayer);
  }
  MarkPlayedAndShow();
}

void StartCountIn() {
  // The clamp makes the later cast to uint8_t exact: 300 bars become 255 instead of wrapping to
  // 44, and a negative number means no count-in.
  const int bars = std::clamp<int>(Ui().CountInBars, 0, 255);
  if (bars == 0) {
    StartClock();
    return;
  }
  emit midi::Events().ClearChordGridRequested(true);
  float tempo = 0;
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    m.MetronomeOn = true;
    // The count-in follows the tempo change in force: 120 BPM at a ratio of 1.5 counts at 180.
    tempo = static_cast<float>(m.SongBpm * m.TempoRatio);
  }
  // With a style the bars are not counted here; StartClock hands over to the style player at once.
  if (CurrentSongParamsSlot.Get().StyleAccompaniment()) {
    StartClock();
  } else {
    CountIn(static_cast<uint8_t>(bars), tempo, StartClock);
  }
}

// Steps 10 to 17: the video, the CD+G pictures and the chase to the start.
void PrepareSong() {
  const ProgramSettings& o = Settings();
  midi::MidiEvents& ev = midi::Events();
  CurrentSongParams& song = CurrentSongParamsSlot.Get();
  const bool linkedVideo = SongFacts().LinkedVideo();
  if (linkedVideo) emit ev.LoadSongVideoRequested(song.MediaPath(), o.hvidsync);
  if (LoadState().CdgFound) {
    OpenSongCdgFile();
    emit ev.ShowImageCdgRequested();
    HideBouncingBall();
    emit ev.SetSongDisplayMarkRequested(false);
    if (Ui().KarMonitorOpen) emit ev.HideMonitorLogo2Requested();
  }
  if (song.HasLocators()) emit ev.ClearReachedLocatorMarksRequested();
  int32_t loopStart = 0;
  {
    // The value is copied out so that the lock is free again when SeekSong runs.
    std::lock_guard lock(EngineMutex());
    loopStart = Song().LoopStart;
  }
  DebugMark("PlayMidi bFmidiSeek-");
  SeekSong(loopStart, false, true);
  DebugMark("PlayMidi aFmidiSeek-");
  if (RunFlags().MidiRecordingOn.load()) {
    std::lock_guard lock(EngineMutex());
    MidiRecorderState().RecordPlayStarted = true;
  }
  if (Ui().SongbookMode) emit ev.ScrollMusicStandToTopRequested();
  // The video is moved to the song's own start point, converted from song units to milliseconds,
  // before it is told to play.
  if (linkedVideo && o.hvidsync) {
    int32_t ms = 0;
    {
      std::lock_guard lock(EngineMutex());
      ms = UnitsToMs(loopStart);
    }
    Raise(&MidiEvents::VideoSeekRequested, ms);
    emit ev.PlayVideoRequested(o.AssLoopVid);
  }
  Then(o.MidiSwait, StartCountIn);
}

// One pass of the start delay; Escape ends the start and stops the song.
void WaitStartDelay() {
  // Each pass ends the delay, obeys Escape or books the next pass, so the event loop runs in
  // between. Time is tested first: an Escape seen only after the delay has ended no longer stops
  // the start.
  const int64_t now = GetTickCount();
  if (now >= gStart.delayEnd) {
    HideDelayBox();
    // Zero marks the delay as served, so playing the same song again without a new load starts
    // without it.
    TransportFlags().StartLoadTick = 0;
    PrepareSong();
    return;
  }
  if (Ui().EscapeHeld) {
    // No further pass is booked on this path, so the start ends even when StopSong returns early
    // because of a crossfade.
    HideDelayBox();
    StopSong();
    return;
  }
  // The division rounds down before 1 is added: 2000 ms left shows 3, 1000 ms shows 2 and 1 ms
  // shows 1. Zero cannot appear, as the end was tested above.
  const std::string text = InterfaceTexts().GetOr("waiting_before_the_start", "Waiting before the start") +
                           "  - " + std::to_string((gStart.delayEnd - now) / 1000 + 1);
  if (text != gStart.delayText) {
    gStart.delayText = text;
    gStart.delayShown = true;
    Raise(&MidiEvents::WaitTextShown, text, true);
  }
  // Taking the smaller value avoids overshooting: with 4 ms left the next pass is due in 4 ms, not
  // 10.
  After(std::min<int64_t>(kStartDelayPollMs, gStart.delayEnd - now), WaitStartDelay);
}

// A song that ran more than 5 s leaves its royalty line with the seconds it ran.
void CloseRoyaltyLine() {
  PlayedSongs& log = PlayedSongLog();
  if (log.RoyaltyStartTick > 0) {
    const int64_t elapsed = GetTickCount() - log.RoyaltyStartTick;
    // Exactly 5000 ms is still too short. Seconds are cut, not rounded, so 65400 ms is written as
    // 65. A pending line of three characters or fewer is treated as no line.
    if (elapsed > 5000 && Utf8Length(log.PendingRoyaltyLine) > 3) {
      log.RoyaltyList += log.PendingRoyaltyLine + std::to_string(elapsed / 1000) + "\r\n";
    }
  }
  // Makes a second stop harmless: with the tick at zero the pending line cannot be added twice,
  // although its text is kept.
  log.RoyaltyStartTick = 0;
}

// A control that cannot take the focus now leaves it where it is: the window's business.
void GiveFocusBack() {
  // A hidden main window, or an explorer view with a locked song list, gets no focus request at
  // all.
  const UiState& ui = Ui();
  midi::MidiEvents& ev = midi::Events();
  if (!ui.MediaExplorerIsView) {
    if (ui.MainWindowVisible) {
      emit ev.FocusRequested(ui.FrameListVisible ? midi::FocusTarget::MSfilesgrid : midi::FocusTarget::Picture1);
    }
  } else if (!ui.SongListLocked) {
    emit ev.FocusRequested(midi::FocusTarget::MediaExplorer);
  }
}

}  // namespace

// Set one by one because atomics cannot be copied, so assigning a fresh object as PlayedSongs does
// is not possible.
void TransportState::reset() {
  JustStopped = false;
  StartedSinceStop = false;
  Paused = false;
  Stopped = true;
  StartLoadTick = 0;
}

TransportState& TransportFlags() {
  // Built on first use, so code running during static initialisation can already ask for it.
  static TransportState state;
  return state;
}
const ProgramStateReset kTransportFlagsReset("TransportFlags", [] { TransportFlags().reset(); });

void PlayedSongs::reset() { *this = PlayedSongs{}; }

PlayedSongs& PlayedSongLog() {
  static PlayedSongs log;
  return log;
}
const ProgramStateReset kPlayedSongLogReset("PlayedSongLog", [] { PlayedSongLog().reset(); });

int64_t GetTickCount() {
  // Loaded once into a local, so a source removed by another thread between test and call cannot
  // lead to a call through null.
  if (int64_t (*source)() = gTickSource.load()) return source();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SetTickCountSource(int64_t (*source)()) { gTickSource = source; }

void DebugMark(const std::string& mark) {
  // The mark follows the number without a space: tick 1000 with "PC-" gives "1000PC-".
  if (Ui().DebugMode) Raise(&MidiEvents::DebugTraced, std::to_string(GetTickCount()) + mark + "\r\n");
}

// The flags and the fade-out timer are handled even during a crossfade; everything after that test
// is skipped then. Otherwise the waiting start is dropped before the players stop, so it cannot
// bring them back.
void StopSong() {
  const ProgramSettings& o = Settings();
  const UiState& ui = Ui();
  midi::MidiEvents& ev = midi::Events();
  TransportFlags().JustStopped = true;
  TransportFlags().StartedSinceStop = false;
  if (ui.FadeOutRunning) emit ev.DisableFadeOutTimerRequested();
  // The crossfade owns the players, and the start of the song it brings in.
  if (Ui().CrossfadeRunning) return;
  CancelStart();
  if (ui.SongEditorOpen) Raise(&MidiEvents::SongEditorInitRequested);
  emit ev.ClearAudioLyricsSyncArmedRequested();
  if (CurrentSongParamsSlot.Get().StyleAccompaniment()) Raise(&MidiEvents::StyleSyncStopRequested);
  if (!ui.SamplePadPicture) {
    emit ev.HideMusicStandRequested();
    if (o.TabletPosMode != 2) emit ev.HideCommandTabletRequested();
    if (ui.KarMonitorOpen) emit ev.HideMonitorMusicStandRequested();
  }
  HideVideoLogos(o.hvidsync3);
  emit ev.StopAudioPlayersRequested();
  DebugMark("StopMp3-");
  ResetPlayer();
  emit ev.StopVideoRequested(false);
  LyricsEngineSlot.Get().ClearLyricLines();
  if (ui.WebMonitorOn) {
    emit ev.CloseCdgFramePipeRequested();
    emit ev.DestroyVideoFramePipeRequested();
  }
  {
    // ResetPlayer has stopped the clock by now, so it cannot advance the index again. The position
    // is repeated here because ResetPlayer clears it only if the clock was running.
    std::lock_guard lock(EngineMutex());
    Lyrics().SyncLineArmed = false;
    Song().PlayIndex = 0;
    Song().SongPosition = 0;
  }
  DebugMark("InizioStop act-");
  emit ev.StopAudioSongRequested();
  DebugMark("fine stopAct-");
  CloseRoyaltyLine();
  std::string barBeat;
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    // Zeroed before the text is built, so the label reads "0 : 0". It is sent once the lock is
    // released.
    m.BarCount = m.BeatInBar = m.NextBeatTime = 0;
    barBeat = std::to_string(m.BarCount) + " : " + std::to_string(m.BeatInBar);
  }
  emit ev.CaptionChanged(midi::Caption::LabelTsig1, barBeat);
  GiveFocusBack();
}

void PlayMidi(bool noClockStart) {
  // Comes before the event count is tested, so a call that starts nothing still drops an older
  // waiting start.
  CancelStart();
  Raise(&MidiEvents::SoftwareSynthesisNeeded);
  DebugMark("PlayMidi start-");
  if (Ui().SongbookMode) emit midi::Events().SetSongbookModeRequested();
  DebugMark("SetModeSongBook OK-");
  {
    std::lock_guard lock(EngineMutex());
    if (Song().EventCount < 2) return;
  }
  // StartClock leaves a running clock alone, so a song that still plays has to be brought to rest
  // first.
  if (PlaybackTimerRunning()) ResetPlayer();
  midi::MidiEvents& ev = midi::Events();
  if (!Ui().LogoHoldFlag) {
    emit ev.HideImageLogoRequested();
    emit ev.SetSongDisplayMarkRequested(true);
  }
  emit ev.ClearDxViewLyricsRequested();
  ClearLyricSlots();
  emit ev.ResetSongDisplayCountersRequested();
  Raise(&MidiEvents::DisplayTimerIndexClearRequested);
  emit ev.ClearCurrentLocatorRequested();
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    m.PlayIndex = 0;
    m.TempoIndex = 0;
    m.BeatLength = m.TempoQuarter[0];
  }
  DebugMark("PlayMidi st1-");
  gStart.noClockStart = noClockStart;
  // This branch starts the clock whatever noClockStart says, and it passes over the SysEx list,
  // the start delay, PrepareSong and the count-in.
  if (RunFlags().VideoCaptureRunning.load()) {
    // The video export records the monitor from the first frame on.
    StartPlaybackTimer();
    ShowStartBackground(FinishStart);
    return;
  }
  SendSongStartSysEx();
  const int64_t loadTick = TransportFlags().StartLoadTick.load();
  if (loadTick != 0 && Settings().DelayMS != 0) {
    // Loading time counts towards the delay: a load begun at tick 1000 with DelayMS 3000 ends the
    // wait at 4000. If loading took longer, the first pass goes straight on.
    gStart.delayEnd = loadTick + Settings().DelayMS;
    WaitStartDelay();
    return;
  }
  PrepareSong();
}

void ResetPlayer() {
  if (PlaybackTimerRunning()) {
    StopPlaybackTimer();
    // What the synth holds for its next buffers belongs to the song that stopped.
    DropPendingSynthMessages();
    {
      std::lock_guard lock(EngineMutex());
      Song().SongPosition = 0;
      Song().PeriodDone = 0;
      // Channel entries are addressed from 1 to 16, not from 0.
      for (int ch = 1; ch <= 16; ++ch) {
        ChannelEntry& c = Channels().ChannelState[ch];
        c.ChannelActivity = false;
        c.LastVelocity = 0;
        c.ChannelVolume = 127;
      }
    }
    DebugMark("PC-");
    {
      std::lock_guard lock(EngineMutex());
      AllNotesOff();
    }
    DebugMark("All resetOk-");
    if (Settings().BallBnc) HideBouncingBall();
  }
  // Set even when no clock was running, so a song started with noClockStart is marked as stopped
  // too.
  TransportFlags().Paused = false;
  TransportFlags().Stopped = true;
  Song().SeekInProgress = false;
}

void HideVideoLogos(bool unloadOverlay) {
  midi::MidiEvents& ev = midi::Events();
  if (unloadOverlay) emit ev.UnloadOverlayFormRequested();
  emit ev.HidePictureLogVidRequested();
  if (!unloadOverlay) emit ev.HideMonitorPictureLogVidRequested();
}

void CloseMidiDevices() {
  CloseMidiOutputs();
  if (Settings().SoundFonts != 0) AudioSide().CloseSoundFontPlayer(kSynthStreamA);
  // A negative number is taken as no open input, and then nothing is closed.
  if (OpenMidiInputNumber() >= 0) CloseMidiInputs();
}

}  // namespace tb
