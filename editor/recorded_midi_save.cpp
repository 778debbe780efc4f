#include "editor/recorded_midi_save.h"

#include <cmath>
#include <filesystem>
#include <mutex>

#include <QEventLoop>
#include <QTimer>

#include "core/abort_requested.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kRecordingPeriodMs = 2;
constexpr int kPollMs = 10;
constexpr int kStartPolls = 3000;  // 30 s for the start delay and the count-in

void RecomputeStep() {
  std::lock_guard lock(EngineMutex());
  Song().StepMs = ClockPeriodMs() * Song().TempoRatio;
}

// Puts the period back and the router in voice whatever way the recording ends.
class RecordingTiming {
 public:
  RecordingTiming() : period_(Settings().RisTimer) {
    RunFlags().SilentRecording = true;
    Settings().RisTimer = kRecordingPeriodMs;
    RecomputeStep();
  }
  ~RecordingTiming() {
    RunFlags().SilentRecording = false;
    Settings().RisTimer = period_;
    RecomputeStep();
  }
  RecordingTiming(const RecordingTiming&) = delete;
  RecordingTiming& operator=(const RecordingTiming&) = delete;

 private:
  int32_t period_;
};

}  // namespace

MidiSaveResult SaveMidiByRecording(const std::string& path, const std::function<void(int)>& progress) {
  MidiSaveResult result;
  int32_t count = 0;
  {
    std::lock_guard lock(EngineMutex());
    count = Song().EventCount;
  }
  if (count <= 0) return result;
  {
    RecordingTiming timing;
    StopSong();
    AbortRequested = false;
    StartMidiRecording(path);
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
        if (progress) progress(percent);
      }
    });
    poll.start(kPollMs);
    loop.exec();
    const bool keep = !AbortRequested.load();
    FinishMidiRecording(keep);
    StopSong();
    Song().SongEndFlag = false;
  }
  std::error_code ec;
  if (AbortRequested.load()) {
    std::filesystem::remove(path, ec);
  } else if (std::filesystem::exists(path, ec)) {
    result.Written.push_back(path);
  }
  return result;
}

}  // namespace tb
