// The four-line karaoke mode at 1920x1080 over a whole song, one frame per 50 ms display
// tick, on the main screen alone and with the karaoke monitor drawn in its own four-line mode
// at 1920x1080 on the same tick. "tick_ratio" is the mean frame's share of the tick.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <string>

#include "bench/bench_main.h"
#include "karaoke/display_frame.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/midi_lyric_lines.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/monitor_drawing.h"
#include "midi/engine_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace {

// Fills the shared song model with a made-up song, then moves the song position on by one tick per
// iteration and times the redraw done by KaraokeDisplayTick. Settings, surfaces, fonts and lyrics
// are global state, so a run sets them up before its loop, and Rewind puts the playing and drawing
// positions back together when the song ends. After the loop the images are searched for the sung
// colour, which fails a run that painted nothing.
constexpr int kTickMs = 50;

// The song plays without a linked video.
class PlainSong : public tb::CurrentSongFacts {
 public:
  bool LinkedVideo() override { return false; }
  bool MidiSecondTrack() override { return false; }
};
constexpr int kLines = 80;
constexpr int kSyllables = 6;
constexpr int kLineMs = 2500;

int32_t LoadSong() {
  using namespace tb;
  SongModel& s = Song();
  s.reset();
  s.msTimeBase = true;
  s.SongKind = kMidiSong;
  const char* words[kSyllables] = {"Sing", "ing ", "in the ", "rain, ", "just sing", "ing/"};
  for (int line = 0; line < kLines; ++line) {
    for (int k = 0; k < kSyllables; ++k) {
      // The index is raised before use, so the events fill slots 1 to 480, and a PlayIndex of 0
      // means that none has been played yet.
      SongEvent& e = s.SongEventList[++s.EventCount];
      e.EventStatus = 0xFF;
      e.EventData1 = 0x05;
      e.sTesto = words[k];
      e.EventTime = 2000 + line * kLineMs + k * 380;
    }
  }
  Lyrics().reset();
  Chords().reset();
  Lyrics().ControllerSync = false;
  PrepareMidiLyrics();
  return 2000 + kLines * kLineMs;
}

void Rewind() {
  using namespace tb;
  ClearLyricLines();
  Lyrics().LineStartPending = false;
  Lyrics().SlotRedraw.fill(true);
  Song().PlayIndex = 0;
  Song().SongPosition = 0;
  KarFrame().LastSteppedEvent = 0;
  KarFrame().LastDrawnLineMark = 0;
  KarFrame().FullClearPending = true;
  KarMonitorState().MonitorNextLine = 0;
  Lyrics().MonitorSingStartIndex = 0;
}

// One exact pixel match is enough; blended edge pixels do not count. The setting keeps red in its
// low byte, so 0x0000FF is pure red.
bool ShowsSungColour(const QImage& image) {
  const int32_t c = tb::Settings().ColoreKaraoke[0];
  const QRgb sung = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == sung) return true;
    }
  }
  return false;
}

void BM_FourLineSong(benchmark::State& state) {
  using namespace tb;
  tb::testing::UseDefaultSettings();
  Settings().ModalitaKaraoke = kModernFourLinesMode;
  Ui().reset();
  Ui().MainWindowLoaded = true;
  PlainSong song;
  CurrentSongFactsSlot.Set(&song);
  MainKaraokeSurface().Resize(1920, 1080);
  ApplyKaraokeWindowFont();
  const bool withMonitor = state.range(0) == 1;
  // The connection below ends with this object, so a later run does not inherit the monitor
  // drawing.
  QObject context;
  if (withMonitor) {
    Settings().KaraokeMonitorMode = kMonitorFourLinesMode;
    Ui().KarMonitorOpen = true;
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::DrawMonitorRequested, &context,
                     [](int mode) { DrawKarMonitor(mode); });
    MonitorKaraokeSurface().Resize(1920, 1080);
    ApplyMonitorWindowFont();
    KarMonitorState().MonitorMaxTextWidth = 1920;
    ComputeMonitorLineRects(7);
  }
  ApplyKaraokeFontSize();
  const int32_t end = LoadSong();
  Rewind();
  int32_t now = 0;
  for (auto _ : state) {
    now += kTickMs;
    // The song ends at 2000 + 80 * 2500 = 202000 ms, so a pass has 4040 frames and the next tick,
    // 202050, starts over at 50.
    if (now > end) {
      state.PauseTiming();
      Rewind();
      now = kTickMs;
      state.ResumeTiming();
    }
    SongModel& s = Song();
    // PlayIndex then moves up to the last event that starts before now: the syllable at 2000 ms
    // counts from the tick at 2050.
    s.SongPosition = now;
    while (s.PlayIndex < s.EventCount && s.SongEventList[s.PlayIndex + 1].EventTime < now) ++s.PlayIndex;
    KaraokeDisplayTick();
    benchmark::DoNotOptimize(MainKaraokeSurface().Image().constBits());
    benchmark::DoNotOptimize(MonitorKaraokeSurface().Image().constBits());
  }
  // A frame that paints nothing would time nothing: the sung colour must be on screen.
  const bool drawn = ShowsSungColour(MainKaraokeSurface().Image()) &&
                     (!withMonitor || ShowsSungColour(MonitorKaraokeSurface().Image()));
  // The song facts are a local object, so the slot is emptied before they go out of scope.
  CurrentSongFactsSlot.Set(nullptr);
  if (!drawn) state.SkipWithError("nothing was drawn");
  state.counters["song_frames"] = end / kTickMs;
  // Inverted, this is the run's seconds over iterations * 0.05: a mean frame of 5 ms gives 0.1.
  state.counters["tick_ratio"] =
      benchmark::Counter(kTickMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Three whole passes of 4040 frames, first without the monitor, then with it.
BENCHMARK(BM_FourLineSong)->Arg(0)->Arg(1)->Iterations(4040 * 3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The platform name has to be in the environment before this constructor reads it; the 0 above
  // keeps a value the caller has already set.
  QGuiApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
