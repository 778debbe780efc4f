// From the start of the program to its main window on the screen and taking input, with a
// song database of 100,000 songs, against a Qt program of Qt Widgets alone that shows one
// empty window (empty_qt_window, built beside this benchmark), in the same run. The start
// beyond the loading window's fade-in may take at most twice as long as the empty window, and
// the program idle with its window 8 s after it shows at most three times the empty window's
// resident memory: past either the run fails. Each start is the real program (or the empty
// window) in a process of its own, timed from just before it is started to its window standing
// drawn on the screen (its first drawing, as a compositor learns it) and answering a ping sent
// when the window is mapped, as a window manager asks a window that seems hung: the toolkit
// answers from the window thread's event loop, so what the program still does there after the
// show is counted, as a performer's first click meets it; a window that answers before it has
// drawn is not yet there for the eye. Both
// pay for loading their libraries and opening the display. The loading window's fade-in (a
// fixed half second) is measured apart, from its map to its full opacity and its last step.
// The steps of the start, and the memory, are read inside this benchmark started again as
// the program. Apart, the window is pinged every few milliseconds from its map until well after
// the software synthesis has started, the empty window beside it: the longest it goes
// without an answer may be one frame (16 ms), as long as a performer's click may wait.
// Run it on an X display with a window manager, as a desktop has (scripts/run-benchmarks
// starts Xvfb with openbox), and a sound server: a missing device is a question there.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_main.h"
#include "bench/display_watch.h"
#include "bench/resident_memory.h"
#include "app/form_loading.h"
#include "app/startup.h"
#include "app/mainw/mainw.h"
#include "audio/synth_engine.h"
#include "core/shell_state.h"
#include "bench/bench_installation.h"
#include "bench/bench_songs.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace {

using tb::bench::kSongs;
using tb::bench::MonotonicNs;

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The moments of one start, in nanoseconds of the monotonic clock: main entered (the
// libraries are loaded), the loading window shown (its fade-in begins), the fade-in over
// (the language step paints its caption) and the main window shown. The empty window has
// the first and the last only. Then the moment the software synthesis had started.
struct Marks {
  int64_t entered = 0, loadingShown = 0, fadeEnded = 0, shown = 0, synthesized = 0;
  // The window thread's processor time at the fade-in's end and at the show: what it did
  // between them, whether or not it waited for a core meanwhile.
  int64_t fadeEndedCpu = 0, shownCpu = 0;
  // The moment each step's caption was first painted on the loading window.
  std::vector<std::pair<int64_t, std::string>> steps;
};

// The steps of the start beyond the fade-in, by the caption the loading window paints at
// each one's beginning; each lasts until the next one's, the last until the window shows. The
// window paints at most one caption a frame: a step whose caption it left unpainted is counted
// in the step before it.
const char* const kStepCaptions[] = {"Select Language",        "Reading Options",      "Reading images and media data",
                                     "Initialize main window", "Create video plugins", "Init AudioEngine",
                                     "Init Graphics Engine",   "OpenAll Midi",         "Finalizing environment",
                                     "Showing windows"};
constexpr size_t kSteps = std::size(kStepCaptions);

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
      if (marks_.shown == 0 && dynamic_cast<Window*>(watched)) {
        marks_.shown = MonotonicNs();
        marks_.shownCpu = ThreadCpuNs();
      }
      if (loading_ && marks_.loadingShown == 0 && watched == loading_) marks_.loadingShown = MonotonicNs();
    }
    if (loading_ && e->type() == QEvent::Paint && watched == loading_->info) {
      const std::string caption = loading_->info->text().toStdString();
      const bool known = std::find(std::begin(kStepCaptions), std::end(kStepCaptions), caption) != std::end(kStepCaptions);
      const bool seen = std::any_of(marks_.steps.begin(), marks_.steps.end(), [&](const auto& m) { return m.second == caption; });
      if (known && !seen) marks_.steps.emplace_back(MonotonicNs(), caption);
      if (marks_.fadeEnded == 0 && caption == kStepCaptions[0]) {
        marks_.fadeEnded = marks_.steps.back().first;
        marks_.fadeEndedCpu = ThreadCpuNs();
      }
    }
    return false;
  }

 private:
  Marks& marks_;
  const tb::FormLoading* loading_;
};

// The moment the software synthesis has started after the window showed (its sound banks
// have their handles), the event loop running meanwhile; 0 when not within 10 s.
int64_t SynthesisStarted() {
  QEventLoop wait;
  QTimer look;
  const int64_t deadline = MonotonicNs() + 10000000000;
  QObject::connect(&look, &QTimer::timeout, &wait, [&] {
    if (tb::SynthEngine().SoundBankHandles[0] != 0 || MonotonicNs() > deadline) wait.quit();
  });
  look.start(1);
  wait.exec();
  return tb::SynthEngine().SoundBankHandles[0] != 0 ? MonotonicNs() : 0;
}

// The started program: shows its main window and writes its marks, counted from `startedNs`.
int RunStart(int argc, char** argv, int64_t startedNs, const std::string& programFolder, int idleMs) {
  Marks marks;
  marks.entered = MonotonicNs();
  QApplication app(argc, argv);
  long long shownKb = 0, idleKb = 0;
  {
    tb::os::SetProgramFolder(programFolder);
    // As the program's own start does.
    tb::SetUpApplication();
    tb::RunningProgram program;
    {
      // As in the program's own start, the loading window stands as long as its load.
      auto loading = std::make_unique<tb::FormLoading>();
      MarksTaken<tb::Mainw> taken(marks, loading.get());
      if (loading->Form_Load(program) != tb::StartupOutcome::Running) return 1;
      tb::UnloadAfterLoad(std::move(loading), program);
    }
    if (marks.loadingShown == 0 || marks.fadeEnded == 0 || marks.shown == 0) return 1;
    // Read while the main window stands, as a performer's program idles before the first song.
    shownKb = tb::bench::ResidentKb();
    marks.synthesized = SynthesisStarted();
    tb::bench::IdleFor(idleMs);
    idleKb = tb::bench::ResidentKb();
  }
  const auto since = [startedNs](int64_t ns) { return static_cast<long long>(ns ? ns - startedNs : 0); };
  std::printf("%lld %lld %lld %lld %lld %lld %lld %lld\n", since(marks.entered), since(marks.loadingShown),
              since(marks.fadeEnded), since(marks.shown), shownKb, idleKb, since(marks.synthesized),
              static_cast<long long>(marks.shownCpu - marks.fadeEndedCpu));
  // Then each step's length, in the order of kStepCaptions; -1 for a step not seen.
  for (const char* caption : kStepCaptions) {
    const auto at = std::find_if(marks.steps.begin(), marks.steps.end(), [&](const auto& m) { return m.second == caption; });
    long long length = -1;
    if (at != marks.steps.end()) length = (at + 1 != marks.steps.end() ? (at + 1)->first : marks.shown) - at->first;
    std::printf("%lld ", length);
  }
  std::printf("\n");
  return 0;
}

// One start of `kind` in a process of its own, in seconds from just before it was started,
// with its resident memory at the shown window and after `idleSeconds`; nothing when it failed.
struct Start {
  double entered = 0, loadingShown = 0, fadeEnded = 0, shown = 0;
  double shownMb = 0, idleMb = 0;
  double synthesized = 0;  // the software synthesis started; 0 for the empty window
  double cpuFadeToShown = 0;  // the window thread's processor time from the fade-in's end to the show
  std::vector<double> steps;  // seconds, by kStepCaptions; negative for a step not seen
  double Fade() const { return fadeEnded - loadingShown; }
  double BeyondTheFade() const { return shown - Fade(); }
};

std::optional<Start> TimedStart(const std::string& kind, double idleSeconds, const std::string& programFolder = {}) {
  QProcess start;
  start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString idle = QString::number(idleSeconds);
  const int64_t startedNs = MonotonicNs();
  QString program;
  QStringList arguments;
  if (kind == "empty") {
    program = QCoreApplication::applicationDirPath() + "/empty_qt_window";
    arguments = {QString::number(startedNs), idle};
  } else {
    program = QCoreApplication::applicationFilePath();
    arguments = {"--start", QString::fromStdString(kind), QString::number(startedNs), QString::fromStdString(programFolder), idle};
  }
  // TB_START_UNDER: a command our starts run under (scripts/record-start-code profiles them
  // so), which may take minutes.
  QStringList under = qEnvironmentVariable("TB_START_UNDER").split(' ', Qt::SkipEmptyParts);
  const bool profiled = kind != "empty" && !under.isEmpty();
  if (profiled) {
    arguments.prepend(program);
    program = under.takeFirst();
    arguments = under + arguments;
  }
  start.start(program, arguments);
  if (!start.waitForFinished(profiled ? -1 : 60000) || start.exitCode() != 0) return std::nullopt;
  const QList<QByteArray> lines = start.readAllStandardOutput().trimmed().split('\n');
  const QList<QByteArray> figures = lines.value(0).trimmed().split(' ');
  if (figures.size() != (kind == "empty" ? 6 : 8)) return std::nullopt;
  const auto seconds = [&figures](int i) { return double(figures[i].toLongLong()) / 1e9; };
  const auto mb = [&figures](int i) { return double(figures[i].toLongLong()) / 1024; };
  Start s{seconds(0), seconds(1), seconds(2), seconds(3), mb(4), mb(5), kind == "empty" ? 0 : seconds(6),
          kind == "empty" ? 0 : seconds(7), {}};
  for (const QByteArray& step : lines.value(1).trimmed().split(' '))
    if (!step.isEmpty()) s.steps.push_back(double(step.toLongLong()) / 1e9);
  return s;
}

// The real program beside the installation's files, found there by its own path as an
// installed program finds its folder.
std::string InstalledProgram(const std::filesystem::path& programFolder, const std::filesystem::path& shipped) {
  namespace fs = std::filesystem;
  const fs::path program = programFolder / "TamboroM_Synth";
  if (!fs::exists(program)) {
    fs::copy_file(shipped / "TamboroM_Synth", program);
    // The libraries it loads when first used, from its folder.
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().extension() == ".so" && !fs::exists(programFolder / entry.path().filename()))
        fs::create_symlink(entry.path(), programFolder / entry.path().filename());
  }
  return program.string();
}

// One start seen on the display: the real program (or the empty window when `program` is
// empty) started, watched until its main window has drawn and answered, pinged for
// `holdSpanMs` more when asked, then ended as the evening ends it. In seconds from just before
// it was started; nothing when it did not draw or answer. `answered` is the later of the two.
struct SeenStart {
  double firstMapped = 0, fadeEnded = 0, mapped = 0, answered = 0;
  // The longest wait for an answer within the span, and its start after the map.
  double longestHold = 0, heldAfterMap = 0;
  double Fade() const { return fadeEnded - firstMapped; }
  double BeyondTheFade() const { return answered - Fade(); }
};

// The loading window's title: its map begins the fade-in, and the main window is the next.
constexpr char kLoadingTitle[] = "Loading Tamboro";
// The fade-in's steps: full opacity comes at the beginning of its last.
constexpr int kFadeSteps = 21;

// A ping every few milliseconds after the last one's answer.
constexpr int kPingGapMs = 2;

std::optional<SeenStart> WatchedStart(tb::bench::DisplayWatch& watch, const std::string& program, int holdSpanMs = 0) {
  const bool empty = program.empty();
  QProcess start;
  start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  start.setStandardOutputFile(QProcess::nullDevice());
  const int64_t startedNs = MonotonicNs();
  // Pinged, the empty window is as large as the program's: its first paint costs as much.
  QStringList emptyArguments = {"0", "3600"};
  if (holdSpanMs) emptyArguments << "full";
  if (empty) start.start(QCoreApplication::applicationDirPath() + "/empty_qt_window", emptyArguments);
  else start.start(QString::fromStdString(program), {});
  if (!start.waitForStarted(60000)) return std::nullopt;
  // Pinged on, the window is watched from its first answer: what its first paint holds counts.
  const tb::bench::DisplayWatch::Seen seen =
      watch.Watch(start.processId(), empty ? "" : kLoadingTitle, 60000, /*untilDrawn=*/holdSpanMs == 0);
  tb::bench::DisplayWatch::Hold held;
  if (seen.answered && holdSpanMs) held = watch.LongestHold(seen.window, holdSpanMs, kPingGapMs, 60000);
  start.kill();
  start.waitForFinished(-1);
  if (seen.answered == 0 || (holdSpanMs == 0 && seen.drawn == 0) || (!empty && seen.opaque == 0) || held.length < 0)
    return std::nullopt;
  const auto since = [startedNs](int64_t ns) { return double(ns - startedNs) / 1e9; };
  SeenStart s{since(seen.firstMapped), 0, since(seen.mapped), since(seen.Ready())};
  // Full opacity begins the last step; the fade-in ends with it.
  s.fadeEnded = empty ? s.firstMapped : since(seen.opaque) + (since(seen.opaque) - s.firstMapped) / (kFadeSteps - 1);
  s.longestHold = double(held.length) / 1e9;
  if (held.since) s.heldAfterMap = since(held.since) - s.mapped;
  return s;
}

// The starts of one round, ours and the empty window's taken in turns so that both see the
// same load; a round's figure is the median of its starts.
constexpr int kStartsPerRound = 5;
constexpr int kRounds = 3;
// The start's figure is the median of more rounds: a round of a loaded machine swings by a
// fifth either way, and three let one such round decide the run.
constexpr int kStartRounds = 7;
// Memory is read once the start's background work (the search index brought up to date) has
// had its time, as a performer's program sits before the first song.
constexpr double kIdleSeconds = 8;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The ratios of the rounds, ours against the empty window; the longest holds, ours and the
// empty window's, in seconds.
struct Ratios {
  std::vector<double> start, memory;
  std::vector<double> held, emptyHeld;
};
Ratios& RoundRatios() {
  static Ratios r;
  return r;
}

tb::bench::Installation& SongsInstallation() {
  static tb::bench::Installation installation(
      "tb_startup_bench_", [] { tb::bench::InsertSongs(*tb::dao::Database::Open(tb::GetDatabasePath(true))); });
  return installation;
}

// The installed program, started once: the first start builds the search index beside the
// database, as a user's first start did. Empty, the benchmark skipped, when that failed or
// there is no display to watch.
std::string ProgramStartedOnce(benchmark::State& state, const tb::bench::DisplayWatch& watch) {
  if (!watch.Connected()) {
    state.SkipWithError("no X display, or none that tells what windows draw, to watch the windows on");
    return {};
  }
  const std::string folder = (SongsInstallation().folder / "program").string();
  const std::string program = InstalledProgram(folder, SongsInstallation().shipped);
  static const bool startedOnce = TimedStart("main", kIdleSeconds, folder).has_value();
  if (!startedOnce) {
    state.SkipWithError("the start failed or its loading window did not fade in");
    return {};
  }
  return program;
}

// Timed: the real program's start without its fade-in, to its main window drawn and taking
// input, a round's median against the empty window's. The counters: the fade-in, the
// loading window on the screen from the start, the fade-in's end to the main window's map,
// the libraries loaded before main and main to the loading window shown (the display opened,
// the engines wired, the instance claimed, the user folders made);
// the steps, and the window thread's processor time from the fade-in's end to the show, are
// timed by the loading window's captions in this benchmark started as the program, and the
// empty window's libraries by its own marks, once a pair.
void BM_StartBeyondTheFadeIn(benchmark::State& state) {
  const std::string folder = (SongsInstallation().folder / "program").string();
  tb::bench::DisplayWatch watch;
  const std::string program = ProgramStartedOnce(state, watch);
  if (program.empty()) return;
  std::vector<double> fade, emptyToAnswer, entered, emptyEntered, toLoading, cpuFadeToShown, loadingOnScreen, fadeToMap;
  std::vector<std::vector<double>> steps(kSteps + 1);
  for (auto _ : state) {
    std::vector<double> ours, empty;
    for (int i = 0; i < kStartsPerRound; ++i) {
      const std::optional<SeenStart> e = WatchedStart(watch, {});
      const std::optional<SeenStart> s = WatchedStart(watch, program);
      const std::optional<Start> inside = TimedStart("main", 0, folder);
      const std::optional<Start> emptyInside = TimedStart("empty", 0);
      if (!e || !s || !inside || !emptyInside) {
        state.SkipWithError(!e ? "the empty window did not answer" : "the start failed or its loading window did not fade in");
        return;
      }
      empty.push_back(e->answered);
      emptyToAnswer.push_back(e->answered - e->mapped);
      ours.push_back(s->BeyondTheFade());
      fade.push_back(s->Fade());
      loadingOnScreen.push_back(s->firstMapped);
      fadeToMap.push_back(s->mapped - s->fadeEnded);
      entered.push_back(inside->entered);
      emptyEntered.push_back(emptyInside->entered);
      toLoading.push_back(inside->loadingShown - inside->entered);
      cpuFadeToShown.push_back(inside->cpuFadeToShown);
      for (size_t k = 0; k < kSteps && k < inside->steps.size(); ++k)
        if (inside->steps[k] >= 0) steps[k].push_back(inside->steps[k]);
      steps[kSteps].push_back(s->answered - s->mapped);
    }
    state.SetIterationTime(Median(ours));
    RoundRatios().start.push_back(Median(ours) / Median(empty));
    std::printf("  round: beyond the fade-in %.1f ms, empty window %.1f ms\n", Median(ours) * 1e3, Median(empty) * 1e3);
  }
  state.counters["fade_ms"] = Median(fade) * 1e3;
  state.counters["loading_mapped_ms"] = Median(loadingOnScreen) * 1e3;
  state.counters["fade_end_to_map_ms"] = Median(fadeToMap) * 1e3;
  state.counters["empty_map_to_answer_ms"] = Median(emptyToAnswer) * 1e3;
  state.counters["libraries_ms"] = Median(entered) * 1e3;
  state.counters["empty_libraries_ms"] = Median(emptyEntered) * 1e3;
  state.counters["to_loading_ms"] = Median(toLoading) * 1e3;
  state.counters["window_thread_cpu_ms"] = Median(cpuFadeToShown) * 1e3;
  state.counters["songs"] = kSongs;
  std::printf("  the start's steps beyond the fade-in, median of %d starts:\n", kStartRounds * kStartsPerRound);
  for (size_t k = 0; k < kSteps; ++k) {
    if (steps[k].empty()) std::printf("    %-32s  (not painted)\n", kStepCaptions[k]);
    else
      std::printf("    %-32s %6.1f ms (painted in %zu of %d starts)\n", kStepCaptions[k], Median(steps[k]) * 1e3,
                  steps[k].size(), kStartRounds * kStartsPerRound);
  }
  std::printf("    %-32s %6.1f ms\n", "(main window mapped to drawn, answering)", Median(steps[kSteps]) * 1e3);
}
BENCHMARK(BM_StartBeyondTheFadeIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStartRounds);

// The window pinged from its map for this long: the software synthesis starts once the sound
// banks read ahead are in, some 0.3 s after the show under load, and a second more is watched.
constexpr int kHoldSpanMs = 3000;
constexpr double kLatestSynthesisSeconds = kHoldSpanMs / 1e3 - 1;

// Timed: the longest the main window goes without answering a ping from its map until a
// second after the software synthesis has started, a round's median against the empty
// window's, on the whole screen as ours and pinged as long. The moment the synthesis starts
// is read in this benchmark started as the program, one start a pair: past
// kLatestSynthesisSeconds the span would not hold it.
void BM_WindowHeldAfterShow(benchmark::State& state) {
  const std::string folder = (SongsInstallation().folder / "program").string();
  tb::bench::DisplayWatch watch;
  const std::string program = ProgramStartedOnce(state, watch);
  if (program.empty()) return;
  std::vector<double> synthesized, heldAt;
  for (auto _ : state) {
    std::vector<double> ours, empty;
    for (int i = 0; i < kStartsPerRound; ++i) {
      const std::optional<SeenStart> e = WatchedStart(watch, {}, kHoldSpanMs);
      const std::optional<SeenStart> s = WatchedStart(watch, program, kHoldSpanMs);
      const std::optional<Start> inside = TimedStart("main", 0, folder);
      if (!e || !s || !inside) {
        state.SkipWithError(!e ? "the empty window did not answer" : "the start failed or its window stopped answering");
        return;
      }
      if (inside->synthesized == 0 || inside->synthesized - inside->shown > kLatestSynthesisSeconds) {
        state.SkipWithError("the software synthesis did not start within the watched span");
        return;
      }
      ours.push_back(s->longestHold);
      empty.push_back(e->longestHold);
      synthesized.push_back(inside->synthesized - inside->shown);
      heldAt.push_back(s->heldAfterMap);
    }
    state.SetIterationTime(Median(ours));
    RoundRatios().held.push_back(Median(ours));
    RoundRatios().emptyHeld.push_back(Median(empty));
    std::printf("  round: longest hold %.1f ms (most %.1f), empty window %.1f ms (most %.1f)\n", Median(ours) * 1e3,
                *std::max_element(ours.begin(), ours.end()) * 1e3, Median(empty) * 1e3,
                *std::max_element(empty.begin(), empty.end()) * 1e3);
  }
  state.counters["synthesis_after_show_ms"] = Median(synthesized) * 1e3;
  state.counters["longest_hold_after_map_ms"] = Median(heldAt) * 1e3;
  state.counters["span_ms"] = kHoldSpanMs;
}
BENCHMARK(BM_WindowHeldAfterShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// Resident memory idle after the start, against the empty window's idle as long.
void BM_IdleMemory(benchmark::State& state) {
  const std::string program = (SongsInstallation().folder / "program").string();
  std::vector<double> idle, emptyIdle;
  for (auto _ : state) {
    const std::optional<Start> e = TimedStart("empty", kIdleSeconds);
    const std::optional<Start> s = TimedStart("main", kIdleSeconds, program);
    if (!e || !s) {
      state.SkipWithError(!e ? "the empty window did not show" : "the start failed");
      return;
    }
    idle.push_back(s->idleMb);
    emptyIdle.push_back(e->idleMb);
    RoundRatios().memory.push_back(s->idleMb / e->idleMb);
    std::printf("  round: shown %.1f MB, idle %.1f MB; empty window shown %.1f MB, idle %.1f MB\n", s->shownMb, s->idleMb,
                e->shownMb, e->idleMb);
  }
  state.counters["idle_mb"] = Median(idle);
  state.counters["empty_idle_mb"] = Median(emptyIdle);
  state.counters["songs"] = kSongs;
}
BENCHMARK(BM_IdleMemory)->Unit(benchmark::kSecond)->Iterations(kRounds);

// Prints the rounds' ratios; false when their median is past the goal.
bool WithinGoal(const char* what, std::vector<double> ratios, double goal) {
  if (ratios.empty()) return true;
  std::sort(ratios.begin(), ratios.end());
  const double median = Median(ratios);
  std::printf("%s: %.2f / %.2f / %.2f (min/median/max of %zu rounds, at most %.0f)\n", what, ratios.front(), median,
              ratios.back(), ratios.size(), goal);
  return median <= goal;
}

// Prints the rounds' longest holds beside the empty window's; false when their median is
// past one frame.
bool WithinHoldGoal(std::vector<double> held, std::vector<double> emptyHeld) {
  constexpr double kFrameMs = 16;
  if (held.empty()) return true;
  std::sort(held.begin(), held.end());
  std::sort(emptyHeld.begin(), emptyHeld.end());
  std::printf("longest hold of the window after its show: %.1f / %.1f / %.1f ms, empty window %.1f / %.1f / %.1f ms "
              "(min/median/max of %zu rounds, at most %.0f ms)\n",
              held.front() * 1e3, Median(held) * 1e3, held.back() * 1e3, emptyHeld.front() * 1e3, Median(emptyHeld) * 1e3,
              emptyHeld.back() * 1e3, held.size(), kFrameMs);
  return Median(held) * 1e3 <= kFrameMs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--start") {
    return RunStart(argc, argv, std::stoll(argv[3]), argv[4], static_cast<int>(std::stod(argv[5]) * 1000));
  }
  QCoreApplication app(argc, argv);
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  const bool start = WithinGoal("start beyond the fade-in / empty window", RoundRatios().start, 2);
  const bool memory = WithinGoal("idle memory / empty window's", RoundRatios().memory, 3);
  const bool held = WithinHoldGoal(RoundRatios().held, RoundRatios().emptyHeld);
  return start && memory && held ? rc : 1;
}
