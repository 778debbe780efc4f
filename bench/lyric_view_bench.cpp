// One frame of the lyric view at 1920x1080 with a pulse-and-drift background animation
// running: the animation step, the scene tick and the composed frame. "frame_ratio" is the
// mean frame's share of a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLinearGradient>

#include <cstdlib>
#include <string>

#include "bench/bench_main.h"
#include "platform/scene/lyric_view.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;

QImage Picture() {
  QImage picture(1280, 720, QImage::Format_RGB32);
  QPainter p(&picture);
  QLinearGradient g(0, 0, 1280, 720);
  g.setColorAt(0, QColor(20, 40, 120));
  g.setColorAt(1, QColor(200, 90, 30));
  p.fillRect(picture.rect(), g);
  p.setPen(QColor(240, 240, 200));
  for (int x = 0; x < 1280; x += 40) p.drawLine(x, 0, 1280 - x, 720);
  return picture;
}

void BM_LyricViewFrame(benchmark::State& state) {
  tb::DxView view;
  view.Resize(1920, 1080);
  view.SetVisible(true);
  view.Start("", 0, false, true);
  int32_t lines = 12;
  view.SET_MAXLINES(lines);
  view.SET_BK_STDPICTURE(Picture());
  for (int16_t k = 0; k < 12; ++k) {
    std::string text = "Sing along the line number " + std::to_string(k);
    view.SET_BACK_LINE(k, text);
    if (k < 4) view.SET_KAR_LINE(k, text);
  }
  view.FIRE_ANIMATION(4, 1.2f, 1.0f, 0.02f);  // the default animation: tinted pulse and drift
  for (auto _ : state) {
    view.TimerAnimation_Timer();
    view.Calculate_Scene();
    benchmark::DoNotOptimize(view.Frame().constBits());
  }
  if (!view.Presented() || !view.AnimationTimerOn()) state.SkipWithError("no animated frame was presented");
  state.counters["frame_ratio"] =
      benchmark::Counter(kFrameMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LyricViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
