// From the start of the program to its main window on the screen, with a song database of
// 100,000 songs, against a Qt program that shows one empty window, in the same run. The start
// may take at most three times as long as the empty window. Each start is a process of its
// own (this benchmark started again), timed from just before it is started to the Show event
// of its window, so both pay for loading the libraries and opening the display. Run it on a
// display (xvfb-run -a) or offscreen.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_wiring.h"
#include "app/form_loading.h"
#include "app/mainw/mainw.h"
#include "core/shell_state.h"
#include "bench/bench_installation.h"
#include "bench/bench_songs.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace {

using tb::bench::kSongs;


int64_t MonotonicNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Notes the moment a window of the kind is shown.
template <typename Window>
class ShownAt : public QObject {
 public:
  ShownAt() { qApp->installEventFilter(this); }
  ~ShownAt() override { qApp->removeEventFilter(this); }
  int64_t Ns() const { return ns_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && ns_ == 0 && dynamic_cast<Window*>(watched)) ns_ = MonotonicNs();
    return false;
  }

 private:
  int64_t ns_ = 0;
};

// The started process: shows its window and writes how long after `startedNs` it was shown.
int RunStart(int argc, char** argv, const std::string& kind, int64_t startedNs, const std::string& programFolder) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  int64_t shownNs = 0;
  if (kind == "empty") {
    ShownAt<QWidget> shown;
    QWidget window;
    window.show();
    shownNs = shown.Ns();
  } else {
    tb::os::SetProgramFolder(programFolder);
    tb::WireEngines();
    tb::InstallDeviceBackends();
    ShownAt<tb::Mainw> shown;
    tb::RunningProgram program;
    tb::FormLoading loading;
    if (loading.Form_Load(program) != tb::StartupOutcome::Running) return 1;
    shownNs = shown.Ns();
  }
  if (shownNs == 0) return 1;
  std::printf("%lld\n", static_cast<long long>(shownNs - startedNs));
  return 0;
}

// Starts this benchmark again as `kind` and gives the seconds to its shown window.
double TimedStart(const std::string& kind, const std::string& programFolder = {}) {
  QProcess start;
  start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const int64_t startedNs = MonotonicNs();
  start.start(QCoreApplication::applicationFilePath(),
              {"--start", QString::fromStdString(kind), QString::number(startedNs), QString::fromStdString(programFolder)});
  if (!start.waitForFinished(60000) || start.exitCode() != 0) return -1;
  return double(start.readAllStandardOutput().trimmed().toLongLong()) / 1e9;
}

void BM_EmptyQtWindow(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = TimedStart("empty");
    if (seconds < 0) state.SkipWithError("the empty window did not show");
    state.SetIterationTime(std::max(seconds, 0.0));
  }
}
BENCHMARK(BM_EmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToMainWindow(benchmark::State& state) {
  static tb::bench::Installation installation(
      "tb_startup_bench_", [] { tb::bench::InsertSongs(*tb::dao::Database::Open(tb::GetDatabasePath(true))); });
  for (auto _ : state) {
    const double seconds = TimedStart("main", (installation.folder / "program").string());
    if (seconds < 0) state.SkipWithError("the start failed");
    state.SetIterationTime(std::max(seconds, 0.0));
  }
  state.counters["songs"] = kSongs;
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--start") return RunStart(argc, argv, argv[2], std::stoll(argv[3]), argv[4]);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
