#include "midi/song_scan.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "midi/beats_bars.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

TempoView* gTempoView = nullptr;

bool IsNote(uint8_t status) { return status >= 0x80 && status <= 0x9F; }

}  // namespace

void SetTempoView(TempoView* view) { gTempoView = view; }

std::vector<int32_t>& UnquantizedTimes() {
  static std::vector<int32_t> times(1);
  return times;
}

int32_t& QuantizeDivision() {
  static int32_t division = 0;
  return division;
}

int32_t FirstNoteTime() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  const int32_t last = std::min(EventCountInSlots(), 1000);
  for (int32_t s = 1; s <= last; ++s) {
    if (IsNote(m.SongEventList[s].EventStatus)) return m.SongEventList[s].EventTime;
  }
  return 0;
}

int32_t LastNoteIndex() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  const int32_t top = EventCountInSlots();
  for (int32_t s = top; s >= std::max(0, top - 1000); --s) {
    if (IsNote(m.SongEventList[s].EventStatus)) return s;
  }
  return 0;
}

void ClearMidiEvents() {
  std::lock_guard lock(EngineMutex());
  Song().SongEventList.clear();
  UnquantizedTimes().assign(1, 0);
}

float AverageTempo() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  const double length = m.SongEventList[EventCountInSlots()].EventTime;
  // The one tempo at which the song lasts as long as it plays: each tempo's ticks weighed by
  // the time they take. The first tempo plays from the start, the last to the end.
  double ticks = 0, minutes = 0;
  int summed = 0;
  for (int i = 0; length > 0 && i < kTempoPlayable && m.TempoBpm[i] > 0; ++i) {
    const bool lastEntry = i + 1 >= kTempoPlayable || !(m.TempoBpm[i + 1] > 0);
    const double from = i == 0 ? 0 : std::clamp<double>(m.TempoTick[i], 0, length);
    const double to = lastEntry ? length : std::clamp<double>(m.TempoTick[i + 1], from, length);
    ticks += to - from;
    minutes += (to - from) / m.TempoBpm[i];
    ++summed;
  }
  const double average = minutes > 0 ? ticks / minutes : 0;
  return summed >= 2 && average > 30 ? static_cast<float>(average) : static_cast<float>(m.SongBpm);
}

void ApplyTempoRatio(bool& show) {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  // Without a song tempo there is no ratio to take: play at the song's own pace.
  m.TempoRatio = m.SongBpm > 0 ? m.TargetBpm / m.SongBpm : 1.0;
  m.StepMs = ClockPeriodMs() * m.TempoRatio;
  if (show && gTempoView) {
    gTempoView->ShowTempo(static_cast<int>(std::nearbyint(m.SongBpm * m.TempoRatio)));
  }
}

int32_t GetBarStartBefore(SongLocatorEntry& locator) {
  std::lock_guard lock(EngineMutex());
  BuildBeatTable(-1);
  const SongModel& m = Song();
  const int32_t time = locator.position != 0 ? locator.position : FirstNoteTime();
  const int32_t step = std::max<int32_t>(1, m.BeatsPerBar);
  int32_t start = 0;
  for (int32_t beat = 0; beat <= 1024; beat += step) {
    // Beats past the end of the table are 0: a later bar start does not exist.
    if (m.BeatTable[beat] > time || (beat > 0 && m.BeatTable[beat] == 0)) break;
    start = m.BeatTable[beat];
  }
  return start;
}

void QuantizeEvents(int32_t& division) {
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  const int32_t count = EventCountInSlots();
  if (count <= 0) return;
  std::vector<int32_t>& copy = UnquantizedTimes();
  if (copy.size() == static_cast<size_t>(count) + 1) {
    for (int32_t s = 0; s <= count; ++s) m.SongEventList[s].EventTime = copy[s];
  }
  const int32_t q = division;
  const int32_t grid = q > 0 ? m.Ppqn / q : 0;
  if (q > 0 && grid <= 0) {
    // A grid finer than one tick cannot be snapped to; the song stays as it was loaded.
    QuantizeDivision() = 0;
    return;
  }
  if (q > 0) {
    copy.resize(static_cast<size_t>(count) + 1);
    for (int32_t s = 0; s <= count; ++s) {
      int32_t& t = m.SongEventList[s].EventTime;
      copy[s] = t;
      const auto shifted = static_cast<int64_t>(std::nearbyint(grid / 2.0 + t));
      t = static_cast<int32_t>(shifted / grid * grid);
    }
  }
  QuantizeDivision() = q;
}

}  // namespace tb
