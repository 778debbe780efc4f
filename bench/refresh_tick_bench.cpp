// One display refresh tick of the main window while the demo karaoke song plays, with the
// mixer's level bars, the second-track frame, the clock and the blinking remaining time all
// on show. A tick may cost at most a fifth of the fastest display interval (50 ms): the
// counter "of_budget" is the mean tick over those 10 ms. Run offscreen
// (QT_QPA_PLATFORM=offscreen) or on a display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "bench/bench_installation.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "settings/program_settings.h"
#include "songs/song_road.h"

namespace {


constexpr double kBudgetSeconds = 0.050 / 5;


void BM_RefreshTickWhileAMidiSongPlays(benchmark::State& state) {
  tb::bench::Installation install("tb_tick_bench_");
  tb::Viz3od().ForceNullOutput(true);
  const std::string demoSong = (install.shipped / "demosongs" / "Tamboro - Welcome Song.kar").string();
  if (!std::filesystem::exists(demoSong)) {
    state.SkipWithError(("no demo song at " + demoSong + ": the demo_songs target puts it there").c_str());
    return;
  }
  tb::Settings().Watch = true;
  tb::Settings().flashcw = true;
  tb::Settings().Autostart = 1;
  auto w = std::make_unique<tb::Mainw>();
  w->Form_Load();
  w->resize(1280, 720);
  w->show();
  w->FrameMixer->show();
  w->LyricArea.Frame2ndTrack->show();
  if (!tb::LoadEntryByType(tb::OutsideFileEntry(demoSong))) {
    state.SkipWithError("the demo song did not load");
    return;
  }
  w->DisplayTick.TimerLed.stop();
  // The song's start may wait on the window's timers.
  for (int i = 0; i < 50 && !tb::PlaybackTimerRunning(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  if (!tb::PlaybackTimerRunning()) {
    state.SkipWithError("the demo song does not play");
    return;
  }
  w->TimeLine.RemainingMs = -5000;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w->DisplayTick.TimerLed_Timer();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["of_budget"] = total / double(state.iterations()) / kBudgetSeconds;
  tb::StopSong();
  w.reset();
}
BENCHMARK(BM_RefreshTickWhileAMidiSongPlays)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
