/*
 * Reads a MIDI file's first key signature and its markers, and runs such scans on a worker thread.
 * A scan passes over the events twice, because a tempo change in a later track can shift the time
 * of a marker in an earlier one: the first pass collects the tempos, the second converts marker
 * ticks to milliseconds. AnalyseMidiFile queues a request under the mutex, Run scans it with the
 * lock released and posts the result to the thread of context_.
 */
#include "midi/booked_song_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cp1252.h"
#include "platform/midifile/midi_file.h"

namespace tb {
namespace {

constexpr int64_t kMaxScannedEvents = 199999;
constexpr int kStoredMarkers = 10;
constexpr size_t kMarkerNameChars = 16;

struct TempoChange {
  int64_t tick = 0;
  double msPerTick = 0;
};

// The milliseconds of a tick by the tempo changes of every track, in time order.
class MergedTempoMap {
 public:
  MergedTempoMap(std::vector<TempoChange> changes, double firstMsPerTick) {
    // The stable sort keeps changes on the same tick in the order they were read, so the last one
    // read rules from there on.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double ms = 0, rate = firstMsPerTick;
    int64_t tick = 0;
    for (const TempoChange& c : changes) {
      // The stretch before a change is timed at the rate that held until then: 960 ticks at 500 /
      // 480 ms each put the change at 1000 ms.
      ms += (c.tick - tick) * rate;
      tick = c.tick;
      rate = c.msPerTick;
      starts_.push_back({tick, ms, rate});
    }
    first_ = firstMsPerTick;
  }
  double Ms(int64_t tick) const {
    // Finds the first change after the tick, so the one before it is in force; a tick exactly on a
    // change already belongs to that change.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), tick,
                                  [](int64_t t, const Start& s) { return t < s.tick; });
    if (after == starts_.begin()) return tick * first_;
    const Start& s = *(after - 1);
    return s.ms + (tick - s.tick) * s.msPerTick;
  }

 private:
  struct Start {
    int64_t tick;
    double ms, msPerTick;
  };
  std::vector<Start> starts_;
  double first_ = 0;
};

std::string MarkerName(const std::string& raw) {
  if (IsValidUtf8(raw)) return Utf8Left(raw, kMarkerNameChars);
  return raw.substr(0, kMarkerNameChars);
}

}  // namespace

MidiFileAnalysis ScanMidiTracks(const std::string& path, bool importMarkers) {
  MidiFileAnalysis a;
  a.path = path;
  a.importMarkers = importMarkers;
  MidiFileControl f;
  f.ReadOption = true;
  f.FileName = path;
  if (!f.Command(1)) return a;
  a.read = true;
  // Both rate formulas divide by this, so a file without a positive value is read at 480.
  const int ppqn = f.TicksPerQuarter > 0 ? f.TicksPerQuarter : 480;
  // The tempo changes first, then the events that need times.
  std::vector<TempoChange> tempos;
  // Counts across all tracks, not per track. The second pass starts again from 0 and so stops at
  // the same event as the first.
  int64_t seen = 0;
  for (int t = 1; t <= f.TrackCount() && seen < kMaxScannedEvents; ++t) {
    f.CurrentTrack(t);
    // Deltas count from the previous event of the same track, so the sum restarts with each track.
    int64_t tick = 0;
    for (int64_t e = 1; seen < kMaxScannedEvents && f.CurrentEvent(e); ++e, ++seen) {
      tick += f.MsgDelta;
      if (f.MsgStatus == 0xFF && f.MsgData1 == 0x51 && f.TempoMicroseconds > 0) {
        tempos.push_back({tick, f.TempoMicroseconds / 1000.0 / ppqn});
      }
    }
  }
  // 500000 microseconds per quarter, 120 BPM, is the MIDI file standard's tempo until the first
  // change.
  const MergedTempoMap map(std::move(tempos), 500000 / 1000.0 / ppqn);
  seen = 0;
  for (int t = 1; t <= f.TrackCount() && seen < kMaxScannedEvents; ++t) {
    f.CurrentTrack(t);
    int64_t tick = 0;
    for (int64_t e = 1; seen < kMaxScannedEvents && f.CurrentEvent(e); ++e, ++seen) {
      tick += f.MsgDelta;
      if (f.MsgStatus != 0xFF) continue;
      if (f.MsgData1 == 0x59 && !a.keyFound && f.MsgBytes.size() >= 2) {
        a.keyFound = true;
        // A negative count of flats wraps into the byte: -3 is stored as 253.
        a.keySharps = static_cast<uint8_t>(f.KeySigSharps);
        a.keyMinor = f.KeySigMinor > 1 ? 0 : static_cast<uint8_t>(f.KeySigMinor);
      } else if (f.MsgData1 == 0x06 && importMarkers) {
        // Counted before the limit is applied, so markerCount can pass 10; whoever walks the
        // markers has to stop at 10 by itself.
        ++a.markerCount;
        if (a.markerCount > kStoredMarkers) continue;
        // Capped while still a double, since converting a value beyond the int32_t range is
        // undefined.
        const auto ms = static_cast<int32_t>(std::min(std::floor(map.Ms(tick)), 2.0e9));
        a.markers[static_cast<size_t>(a.markerCount)] = {ms == 0 ? 1 : ms, MarkerName(f.MsgText)};
      }
    }
  }
  return a;
}

// The thread may enter Run at once. worker_ is the last member declared, so the mutex, the queue
// and the flag already exist by then.
BookedSongAnalyser::BookedSongAnalyser(Done done) : done_(std::move(done)), worker_([this] { Run(); }) {}

BookedSongAnalyser::~BookedSongAnalyser() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // The members must outlive the worker, hence the join. Results posted but not yet delivered are
  // discarded by Qt together with context_.
  worker_.join();
}

void BookedSongAnalyser::AnalyseMidiFile(const std::string& path, bool importMarkers) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(path, importMarkers);
  }
  wake_.notify_one();
}

void BookedSongAnalyser::Run() {
  for (;;) {
    std::pair<std::string, bool> request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    // Scanned without the lock, so a new booking does not have to wait for the file to be read.
    MidiFileAnalysis result = ScanMidiTracks(request.first, request.second);
    QMetaObject::invokeMethod(
        &context_, [this, result = std::move(result)] { done_(result); }, Qt::QueuedConnection);
  }
}

}  // namespace tb
