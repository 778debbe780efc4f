// The song events' check on one display tick over a list of 2,000 events, and the events
// editor's test timer over a grid of as many with the grid's repaint. Each may cost at most a
// twentieth of the fastest display interval (50 ms): the counter "of_budget" is the mean
// over those 2.5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "bench/bench_main.h"
#include "core/ui_state.h"
#include "editor/song_events_fire.h"
#include "editor/view/form_events.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"

namespace {

constexpr double kBudgetSeconds = 0.050 * 0.05;
constexpr int kEvents = 2000;

// A MIDI song of 2,000 END SONG events, one every 100 ms, at 1 ms a tick.
void FillEvents() {
  tb::SongEventsState& s = tb::SongEvents();
  s.reset();
  for (int i = 1; i <= kEvents; ++i) {
    tb::TimedSongEvent e;
    e.Time = i * 100, e.Kind = 19;
    s.List.push_back(e);
  }
  tb::Song().SongKind = tb::kMidiSong;
  tb::LoadState().MsPerTickFirstTempo = 1.0f;
  tb::Settings().RisTimer = 5;
}

void Measure(benchmark::State& state, double position, bool fireEach) {
  FillEvents();
  double total = 0;
  for (auto _ : state) {
    {
      std::lock_guard lock(tb::EngineMutex());
      tb::Song().SongPosition = position;
    }
    // A tick after the whole list fired scans every event and fires none; after a jump to
    // the start the first event fires.
    tb::SongEvents().LastFiredEvent = fireEach ? 0 : kEvents;
    const auto start = std::chrono::steady_clock::now();
    tb::CheckSongEvents();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tb::Song().SongEndFlag = false;
  }
  state.counters["of_budget"] = total / double(state.iterations()) / kBudgetSeconds;
}

void BM_CheckSongEventsPastTheWholeList(benchmark::State& state) { Measure(state, kEvents * 100.0 + 1000, false); }
BENCHMARK(BM_CheckSongEventsPastTheWholeList)->Unit(benchmark::kMicrosecond);

void BM_CheckSongEventsFiringAfterAJumpBack(benchmark::State& state) { Measure(state, 100.0, true); }
BENCHMARK(BM_CheckSongEventsFiringAfterAJumpBack)->Unit(benchmark::kMicrosecond);

// The editor open on a video song, whose position is a plain value, its grid filled with the
// 2,000 events and shown; its own timer stopped, ticked by the benchmark.
struct BenchEditor {
  std::unique_ptr<tb::FormEvents> form;
  BenchEditor() {
    FillEvents();
    tb::Song().SongKind = tb::kVideoSong;
    tb::CurrentSongSlot().File.clear();
    const std::vector<tb::TimedSongEvent> events = tb::SongEvents().List;
    form = std::make_unique<tb::FormEvents>(tb::FormEventsHooks{});
    form->RSTimer1->stop();
    form->Form_Activate();
    form->Grid().Fill(events);
    form->show();
  }
};

void SetVideoPosition(int32_t ms) { tb::Ui().VideoPositionMs = ms; }

// Past the whole list with its last row marked: the tick scans every row and marks none.
void BM_EditorTestTimerPastTheWholeList(benchmark::State& state) {
  BenchEditor e;
  SetVideoPosition(kEvents * 100 + 1000);
  e.form->RSTimer1_Timer();
  tb::bench::MeasureAgainst(state, kBudgetSeconds, [&] { e.form->RSTimer1_Timer(); });
}
BENCHMARK(BM_EditorTestTimerPastTheWholeList)->Unit(benchmark::kMicrosecond);

// The song jumping between the start and the end: every tick marks another row, and the
// grid repaints the rows it shows.
void BM_EditorTestTimerMarkingAndRepaint(benchmark::State& state) {
  BenchEditor e;
  bool atEnd = false;
  tb::bench::MeasureAgainst(state, kBudgetSeconds, [&] {
    atEnd = !atEnd;
    SetVideoPosition(atEnd ? kEvents * 100 + 1000 : 150);
    e.form->RSTimer1_Timer();
    e.form->Grid1->viewport()->repaint();
  });
}
BENCHMARK(BM_EditorTestTimerMarkingAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
