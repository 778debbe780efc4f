// From the start of the program to its main window on the screen, with a song database of
// 100,000 songs, against a Qt program that shows one empty window, in the same run. The start
// may take at most three times as long as the empty window. Both are timed from the moment
// the application object exists to the Show event of their window; run it on a display
// (xvfb-run -a) or offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_wiring.h"
#include "app/form_loading.h"
#include "app/mainw.h"
#include "app/shell_state.h"
#include "bench/bench_installation.h"
#include "bench/bench_songs.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace {

using tb::bench::kSongs;


// Notes the moment a window of the kind is shown.
template <typename Window>
class ShownAt : public QObject {
 public:
  explicit ShownAt(const QElapsedTimer& clock) : clock_(clock) { qApp->installEventFilter(this); }
  ~ShownAt() override { qApp->removeEventFilter(this); }
  double Seconds() const { return double(ns_) / 1e9; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && ns_ == 0 && dynamic_cast<Window*>(watched)) ns_ = clock_.nsecsElapsed();
    return false;
  }

 private:
  const QElapsedTimer& clock_;
  qint64 ns_ = 0;
};

void BM_EmptyQtWindow(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    ShownAt<QWidget> shown(clock);
    QWidget window;
    window.show();
    state.SetIterationTime(shown.Seconds());
  }
}
BENCHMARK(BM_EmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToMainWindow(benchmark::State& state) {
  static tb::bench::Installation installation(
      "tb_startup_bench_", [] { tb::bench::InsertSongs(*tb::dao::Database::Open(tb::GetDatabasePath(true))); });
  for (auto _ : state) {
    tb::Shell().reset();
    tb::Settings().reset();
    QElapsedTimer clock;
    clock.start();
    ShownAt<tb::Mainw> shown(clock);
    tb::RunningProgram program;
    tb::FormLoading loading;
    if (loading.Form_Load(program) != tb::StartupOutcome::Running) state.SkipWithError("the start failed");
    state.SetIterationTime(shown.Seconds());
  }
  state.counters["songs"] = kSongs;
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
