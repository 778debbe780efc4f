// From the start of the program to its main window on the screen, with a song database of
// 100,000 songs, against a Qt program of Qt Widgets alone that shows one empty window
// (empty_qt_window, built beside this benchmark), in the same run. The start beyond the
// loading window's fade-in may take at most three times as long as the empty window: past
// that the run fails. Each start is a process of its own (ours this benchmark started again),
// timed from just before it is started to the Show event of its window, so both pay for
// loading their libraries and opening the display. The loading window's fade-in (a fixed
// half second) is measured apart.
// Run it on a display (xvfb-run -a, with a sound server: a missing device is a question
// there) or offscreen.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_main.h"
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

// The moments of one start, in nanoseconds of the monotonic clock: main entered (the
// libraries are loaded), the loading window shown (its fade-in begins), the fade-in over
// (the language step paints its caption) and the main window shown. The empty window has
// the first and the last only.
struct Marks {
  int64_t entered = 0, loadingShown = 0, fadeEnded = 0, shown = 0;
};

template <typename Window>
class MarksTaken : public QObject {
 public:
  MarksTaken(Marks& marks, const tb::FormLoading* loading) : marks_(marks), loading_(loading) {
    qApp->installEventFilter(this);
  }
  ~MarksTaken() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (marks_.shown == 0 && dynamic_cast<Window*>(watched)) marks_.shown = MonotonicNs();
      if (loading_ && marks_.loadingShown == 0 && watched == loading_) marks_.loadingShown = MonotonicNs();
    }
    if (loading_ && e->type() == QEvent::Paint && marks_.fadeEnded == 0 && watched == loading_->info &&
        loading_->info->text() == QStringLiteral("Select Language")) {
      marks_.fadeEnded = MonotonicNs();
    }
    return false;
  }

 private:
  Marks& marks_;
  const tb::FormLoading* loading_;
};

// The started program: shows its main window and writes its marks, counted from `startedNs`.
int RunStart(int argc, char** argv, int64_t startedNs, const std::string& programFolder) {
  Marks marks;
  marks.entered = MonotonicNs();
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  {
    tb::os::SetProgramFolder(programFolder);
    tb::WireEngines();
    tb::InstallDeviceBackends();
    tb::RunningProgram program;
    tb::FormLoading loading;
    MarksTaken<tb::Mainw> taken(marks, &loading);
    if (loading.Form_Load(program) != tb::StartupOutcome::Running) return 1;
    if (marks.loadingShown == 0 || marks.fadeEnded == 0) return 1;
  }
  if (marks.shown == 0) return 1;
  const auto since = [startedNs](int64_t ns) { return static_cast<long long>(ns ? ns - startedNs : 0); };
  std::printf("%lld %lld %lld %lld\n", since(marks.entered), since(marks.loadingShown), since(marks.fadeEnded),
              since(marks.shown));
  return 0;
}

// One start of `kind` in a process of its own, in seconds from just before it was started;
// nothing when it failed.
struct Start {
  double entered = 0, loadingShown = 0, fadeEnded = 0, shown = 0;
  double Fade() const { return fadeEnded - loadingShown; }
};

std::optional<Start> TimedStart(const std::string& kind, const std::string& programFolder = {}) {
  QProcess start;
  start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const int64_t startedNs = MonotonicNs();
  if (kind == "empty") {
    start.start(QCoreApplication::applicationDirPath() + "/empty_qt_window", {QString::number(startedNs)});
  } else {
    start.start(QCoreApplication::applicationFilePath(), {"--start", QString::fromStdString(kind), QString::number(startedNs),
                                                          QString::fromStdString(programFolder)});
  }
  if (!start.waitForFinished(60000) || start.exitCode() != 0) return std::nullopt;
  const QList<QByteArray> ns = start.readAllStandardOutput().trimmed().split(' ');
  if (ns.size() != 4) return std::nullopt;
  const auto seconds = [&ns](int i) { return double(ns[i].toLongLong()) / 1e9; };
  return Start{seconds(0), seconds(1), seconds(2), seconds(3)};
}

double& EmptyWindowMean() {
  static double mean = 0;
  return mean;
}
double& BeyondTheFadeMean() {
  static double mean = 0;
  return mean;
}

void BM_EmptyQtWindow(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    const std::optional<Start> s = TimedStart("empty");
    if (!s) {
      state.SkipWithError("the empty window did not show");
      return;
    }
    state.SetIterationTime(s->shown);
    total += s->shown;
  }
  EmptyWindowMean() = total / double(state.iterations());
}
BENCHMARK(BM_EmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Timed: the start without its fade-in. The counters: the fade-in, the libraries loaded
// before main, and main to the loading window on the screen (the display opened, the
// engines wired, the instance claimed, the user folders made).
void BM_StartToMainWindowBeyondTheFadeIn(benchmark::State& state) {
  static tb::bench::Installation installation(
      "tb_startup_bench_", [] { tb::bench::InsertSongs(*tb::dao::Database::Open(tb::GetDatabasePath(true))); });
  double fade = 0, entered = 0, toLoading = 0, beyond = 0;
  for (auto _ : state) {
    const std::optional<Start> s = TimedStart("main", (installation.folder / "program").string());
    if (!s) {
      state.SkipWithError("the start failed or its loading window did not fade in");
      return;
    }
    state.SetIterationTime(s->shown - s->Fade());
    beyond += s->shown - s->Fade();
    fade += s->Fade();
    entered += s->entered;
    toLoading += s->loadingShown - s->entered;
  }
  const double n = double(state.iterations());
  BeyondTheFadeMean() = beyond / n;
  state.counters["fade_ms"] = fade / n * 1e3;
  state.counters["libraries_ms"] = entered / n * 1e3;
  state.counters["to_loading_ms"] = toLoading / n * 1e3;
  state.counters["songs"] = kSongs;
}
BENCHMARK(BM_StartToMainWindowBeyondTheFadeIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--start") return RunStart(argc, argv, std::stoll(argv[3]), argv[4]);
  QCoreApplication app(argc, argv);
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  if (EmptyWindowMean() > 0 && BeyondTheFadeMean() > 0) {
    const double ratio = BeyondTheFadeMean() / EmptyWindowMean();
    std::printf("start beyond the fade-in / empty window: %.2f (at most 3)\n", ratio);
    if (ratio > 3) return 1;
  }
  return rc;
}
