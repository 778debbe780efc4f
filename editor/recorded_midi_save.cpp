#include "editor/recorded_midi_save.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <system_error>

#include <QEventLoop>
#include <QTimer>

#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "midi/song_texts.h"
#include "settings/derived_settings.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"
#include "songs/song_labels.h"
#include "sound/styles/style_player.h"

namespace tb {
namespace {

constexpr int32_t kRecordingPeriodMs = 2;
constexpr int32_t kStylePeriodMs = 10;  // the style player's own period, after the run
constexpr int kRecordingLedMs = 10;
constexpr uint8_t kWindowTimerClock = 0;
constexpr int kSettleMs = 100;
constexpr int kPollMs = 10;
constexpr int kStartPolls = 3000;  // 30 s for the start delay and the count-in

void RecomputeStep() {
  std::lock_guard lock(EngineMutex());
  Song().StepMs = ClockPeriodMs() * Song().TempoRatio;
}

void Pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// True when playback starts at a chosen start locator after the first note: the recorder
// then writes what the seek there sends at time 0.
bool StartsAtLocator() {
  const int n = CurrentSongParamsSlot.Get().StartLocator();
  if (n < 1 || n > 10) return false;
  std::lock_guard lock(EngineMutex());
  return SongTextData().Params.SongLocator[static_cast<size_t>(n)].position > FirstNoteTime();
}

// The run's timing, and the main window disabled, put back whatever way the recording ends.
class RecordingTiming {
 public:
  explicit RecordingTiming(const RecordingHooks& hooks) : hooks_(hooks) {
    {
      std::lock_guard lock(EngineMutex());
      period_ = Settings().RisTimer;
      clockMode_ = Settings().MTTASKMidiEngine;
      MidiRecorderState().RecordPlayStarted = false;
      RunFlags().SilentRecording = true;
      Settings().RisTimer = kRecordingPeriodMs;
    }
    StylePlayer().TimerPeriod = kRecordingPeriodMs;
    StopSong();
    {
      // The ticks, the recorder and the wait all on the UI thread.
      std::lock_guard lock(EngineMutex());
      Settings().MTTASKMidiEngine = kWindowTimerClock;
    }
    SetLedTimerIntervalMs(kRecordingLedMs);
  }
  ~RecordingTiming() {
    {
      std::lock_guard lock(EngineMutex());
      RunFlags().SilentRecording = false;
      Settings().RisTimer = period_;
      Settings().MTTASKMidiEngine = clockMode_;
    }
    StylePlayer().TimerPeriod = kStylePeriodMs;
    SetLedTimerInterval();
    RecomputeStep();
    if (disabled_ && hooks_.mainWindowEnabled) hooks_.mainWindowEnabled(true);
  }
  void DisableMainWindow() {
    disabled_ = true;
    if (hooks_.mainWindowEnabled) hooks_.mainWindowEnabled(false);
  }
  RecordingTiming(const RecordingTiming&) = delete;
  RecordingTiming& operator=(const RecordingTiming&) = delete;

 private:
  const RecordingHooks& hooks_;
  int32_t period_ = 0;
  uint8_t clockMode_ = 0;
  bool disabled_ = false;
};

// Plays the song and waits until it ends, stops or is aborted.
void RecordPlayback(int32_t count, const RecordingHooks& hooks) {
  {
    std::lock_guard lock(EngineMutex());
    Song().PlayIndex = -1;
  }
  PlayMidi(false);
  int shown = -1;
  bool started = false;
  int idlePolls = 0;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    const bool stopped = TransportFlags().Stopped.load();
    started = started || !stopped;
    // A start that never comes (a song the player refuses) ends the wait too.
    idlePolls = started ? 0 : idlePolls + 1;
    if ((started && stopped) || Song().SongEndFlag.load() || AbortRequested.load() || idlePolls > kStartPolls) {
      loop.quit();
      return;
    }
    int32_t index = 0;
    {
      std::lock_guard lock(EngineMutex());
      index = Song().PlayIndex;
    }
    const int percent = static_cast<int>(std::nearbyint(std::max(index, 0) * 100.0 / count));
    if (percent != shown) {
      shown = percent;
      if (hooks.progress) hooks.progress(percent);
    }
  });
  poll.start(kPollMs);
  loop.exec();
}

}  // namespace

MidiSaveResult SaveMidiByRecording(const std::string& path, const RecordingHooks& hooks) {
  MidiSaveResult result;
  int32_t count = 0;
  {
    std::lock_guard lock(EngineMutex());
    count = Song().EventCount;
  }
  if (count <= 0) return result;
  {
    RecordingTiming timing(hooks);
    std::optional<std::pair<int, std::string>> failure;
    try {
      Pause(kSettleMs);
      AbortRequested = false;
      StartMidiRecording(path);
      ClearNextSongLabels();
      timing.DisableMainWindow();
      RecomputeStep();
      if (StartsAtLocator()) {
        std::lock_guard lock(EngineMutex());
        MidiRecorderState().RecordPlayStarted = true;
      }
      RecordPlayback(count, hooks);
      FinishMidiRecording(!AbortRequested.load());
      StopSong();
    } catch (const std::system_error& e) {
      failure.emplace(e.code().value(), e.what());
    } catch (const std::exception& e) {
      failure.emplace(0, e.what());
    }
    if (failure) {
      FinishMidiRecording(false);
      StopSong();
      result.ok = false;
      DialogBox().Query("Error :" + std::to_string(failure->first) + "\r\n" + failure->second, DialogBox().OKOnly(),
                        "", 0);
    }
    // The end was the recording's own: the key timer leaves it while the run lasts.
    Song().SongEndFlag = false;
  }
  std::error_code ec;
  if (AbortRequested.load() || !result.ok) {
    std::filesystem::remove(path, ec);
  } else if (std::filesystem::exists(path, ec)) {
    result.Written.push_back(path);
  }
  return result;
}

}  // namespace tb
