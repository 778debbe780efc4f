// From the start of the program to its main window on the screen, with a song database of
// 100,000 songs, against a Qt program that shows one empty window, in the same run. The start
// may take at most three times as long as the empty window. Both are timed from the moment
// the application object exists to the Show event of their window; run it on a display
// (xvfb-run -a) or offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/engine_wiring.h"
#include "app/form_loading.h"
#include "app/mainw.h"
#include "app/shell_state.h"
#include "bench/bench_songs.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace {

namespace fs = std::filesystem;
using tb::bench::kSongs;

// A user who ran the program before, with a program folder of its own whose working
// database holds the songs.
struct Installation {
  fs::path folder = fs::temp_directory_path() / ("tb_startup_bench_" + std::to_string(::getpid()));
  Installation() {
    const fs::path program = folder / "program";
    fs::create_directories(program);
    fs::create_directory_symlink(fs::path(tb::os::ProgramFolder()) / "res", program / "res");
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    tb::os::SetProgramFolder(program.string());
    tb::SetNamedPaths((folder / "Documents").string());
    tb::CreateDocumentFolders();
    std::ofstream(tb::Paths().LanguageFilePath, std::ios::binary) << "EN\r\n";
    tb::LoadOptions(9999, false);
    tb::SaveOptions();
    tb::EnsureShippedDatabases();
    tb::bench::InsertSongs(*tb::dao::Database::Open(tb::GetDatabasePath(true)));
    tb::WireEngines();
    tb::InstallDeviceBackends();
  }
  ~Installation() { fs::remove_all(folder); }
};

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
  static Installation installation;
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
