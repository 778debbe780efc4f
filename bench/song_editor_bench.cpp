// The song editor on a song of five minutes: the waveform view's shown block with the track
// view, the lyric time line's layout of 4,000 syllables, and one refresh pass of the panel
// with the time line open; each may cost at most a fifth of the 50 ms tick. The counter
// "of_budget" is the mean run over that budget. Run offscreen (QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_engine_side.h"
#include "audio/audio_song_state.h"
#include "bench/bench_main.h"
#include "editor/lyric_timeline.h"
#include "editor/view/edit.h"
#include "editor/view/edit_refresh.h"
#include "editor/view/edit_score.h"
#include "editor/view/edit_timeline.h"
#include "editor/view/edit_track_view.h"
#include "editor/view/lyric_timeline_view.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "midi/song_model.h"

namespace {

constexpr double kTick = 0.050;
constexpr int32_t kFiveMinutesMs = 300000;

using tb::bench::MeasureAgainst;

// Five minutes of a tone that swells and fades every second on the song player.
bool LoadFiveMinutes() {
  tb::audioctl::AudioControl& ctl = tb::Viz3od();
  ctl.ForceNullOutput(true);
  ctl.Initialise(3, 0, 0, 0, -1, 0);
  auto sound = std::make_shared<std::vector<float>>();
  sound->reserve(size_t(44100) * 300 * 2);
  for (int i = 0; i < 44100 * 300; ++i) {
    const float s = float(std::sin(i * 0.06) * std::fabs(std::sin(i * M_PI / 44100)));
    sound->push_back(s);
    sound->push_back(s);
  }
  return ctl.LoadEditorSound(0, sound) == 0;
}

// The panel's own analysis of the song, started by its show, ended.
bool WaitForWaveform() {
  for (int wait = 0; wait < 600 && tb::Viz3od().Waveform().Peaks(0).empty(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return !tb::Viz3od().Waveform().Peaks(0).empty();
}

std::vector<tb::TimedText> Syllables(int count) {
  std::vector<tb::TimedText> s;
  for (int i = 0; i < count; ++i) s.push_back({i % 8 == 0 ? "\rla" : "la", 70 * i + 10});
  return s;
}

// The panel shown for a five-minute audio song.
void ShowForAudioSong(tb::Edit& panel) {
  {
    std::lock_guard lock(tb::EngineMutex());
    tb::Song().SongKind = tb::kAudioSong;
  }
  tb::AudioState().SongLengthMs = kFiveMinutesMs;
  panel.resize(1280, 420);
  panel.show();
}

void BM_WaveformBlockAndTrackView(benchmark::State& state) {
  if (!LoadFiveMinutes()) {
    state.SkipWithError("the song could not be loaded");
    return;
  }
  tb::Edit panel{tb::EditHooks{}};
  ShowForAudioSong(panel);
  if (!WaitForWaveform()) {
    state.SkipWithError("the waveform analysis did not end");
    return;
  }
  panel.WaveAnalysisDone();
  int block = 0;
  MeasureAgainst(state, kTick / 5, [&] {
    // Each run lands in another block, so that each draws it whole.
    tb::AudioState().SongPositionMs = 8000 * (block++ % 37) + 500;
    panel.ScoreView().RefreshRulerStrip();
    panel.ScoreView().PictureMetrica->repaint();
    panel.Track().PictureEdit->repaint();
  });
}
BENCHMARK(BM_WaveformBlockAndTrackView)->Unit(benchmark::kMicrosecond);

void BM_TimelineLayoutOf4000Syllables(benchmark::State& state) {
  tb::LyricTimeline t;
  t.SongLength = kFiveMinutesMs;
  const std::vector<tb::TimedText> syllables = Syllables(4000);
  int page = 0;
  MeasureAgainst(state, kTick / 5, [&] {
    t.LoadLyrics(syllables);
    const int32_t from = 13350 * (page++ % 20);
    t.LayoutTimeline(from, from + 13350);
  });
}
BENCHMARK(BM_TimelineLayoutOf4000Syllables)->Unit(benchmark::kMicrosecond);

void BM_RefreshPassWithTheTimeline(benchmark::State& state) {
  tb::Edit panel{tb::EditHooks{}};
  ShowForAudioSong(panel);
  panel.Timeline().FrameKarEd->show();
  panel.Timeline().Model().SongLength = kFiveMinutesMs;
  panel.Timeline().Model().LoadLyrics(Syllables(4000));
  int step = 0;
  MeasureAgainst(state, kTick / 5, [&] {
    // Scroll mode: every tick lays the labels out anew and draws them.
    panel.Timeline().Model().TimelineScrolls = true;
    tb::AudioState().SongPositionMs = 50 * step++ % kFiveMinutesMs;
    panel.Refresh().TimerNotify_Timer();
    panel.Timeline().FrameKarEd->repaint();
  });
}
BENCHMARK(BM_RefreshPassWithTheTimeline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The engines the panel reads, as the start-up registers them.
  tb::AudioEngineSide audio;
  tb::KaraokeLoadLyrics lyrics;
  const tb::InterfaceSlot<tb::AudioPlayerSide>::Scoped audioSlot{tb::AudioPlayerSideSlot, &audio};
  const tb::InterfaceSlot<tb::LyricsEngine>::Scoped lyricsSlot{tb::LyricsEngineSlot, &lyrics};
  return tb::bench::RunBenchmarks(argc, argv);
}
