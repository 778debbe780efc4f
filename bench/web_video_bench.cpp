// The web videos against the 50 ms display tick: a search of a 20,000-entry web-video list
// must finish within one tick, also when nothing matches; and the idle page of the embedded
// browser must show within 1.5 times what a bare QWebEngineView takes for the same page.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <string>

#include "bench/bench_main.h"
#include "platform/browser/web_view.h"
#include "songs/web_video_list.h"
#include "songs/web_video_search.h"

namespace {

const char* const kWords[] = {"love", "night", "dance", "heart", "summer", "rain", "blue", "fire", "dream", "road"};

void FillList() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  auto& list = tb::WebVideoList().YoutubeList;
  for (int i = 0; i < 20000; ++i) {
    const std::string title = std::string(kWords[i % 10]) + " " + kWords[(i / 10) % 10] + " karaoke version " +
                              std::to_string(i) + " - Perch\xC3\xA9 artist " + kWords[(i / 100) % 10];
    list.push_back({"id" + std::to_string(i), title});
  }
}

void BM_ListSearch(benchmark::State& state, const char* song, const char* artist) {
  FillList();
  size_t found = 0;
  for (auto _ : state) {
    found = tb::SearchWebVideoList(song, artist).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = double(found);
}
BENCHMARK_CAPTURE(BM_ListSearch, matches, "love night", "dream")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListSearch, nothing_matches, "no such song", "anywhere")->Unit(benchmark::kMillisecond);

std::string IdlePage() { return "file://" + std::string(TB_SOURCE_DIR) + "/res/youtubesongs.html"; }

// From the load to its end, on the UI thread's loop.
template <typename View, typename Load>
void TimePageLoad(benchmark::State& state, View& view, Load load) {
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    load();
    loop.exec();
  }
}

void BM_IdlePageBareView(benchmark::State& state) {
  QWebEngineView view;
  view.resize(1024, 472);
  view.show();
  TimePageLoad(state, view, [&] { view.load(QUrl(QString::fromStdString(IdlePage()))); });
}
BENCHMARK(BM_IdlePageBareView)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdlePageWebView(benchmark::State& state) {
  tb::browser::WebView view(nullptr, {});
  view.resize(1024, 472);
  view.show();
  TimePageLoad(state, view, [&] { view.Navigate(IdlePage()); });
}
BENCHMARK(BM_IdlePageWebView)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);  // Chromium refuses its sandbox as root
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
