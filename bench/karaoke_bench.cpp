// The four-line karaoke mode at 1920x1080 over a whole song, one frame per 50 ms display
// tick. "tick_ratio" is the mean frame's share of the tick.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <string>

#include "karaoke/display_frame.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "karaoke/midi_lyric_lines.h"
#include "midi/engine_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace {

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
  ApplyKaraokeFontSize();
  const int32_t end = LoadSong();
  Rewind();
  int32_t now = 0;
  for (auto _ : state) {
    now += kTickMs;
    if (now > end) {
      state.PauseTiming();
      Rewind();
      now = kTickMs;
      state.ResumeTiming();
    }
    SongModel& s = Song();
    s.SongPosition = now;
    while (s.PlayIndex < s.EventCount && s.SongEventList[s.PlayIndex + 1].EventTime < now) ++s.PlayIndex;
    KaraokeDisplayTick();
    benchmark::DoNotOptimize(MainKaraokeSurface().Image().constBits());
  }
  // A frame that paints nothing would time nothing: the sung colour must be on screen.
  const QImage& image = MainKaraokeSurface().Image();
  const QRgb sung = QColor(Settings().ColoreKaraoke[0] & 0xFF, (Settings().ColoreKaraoke[0] >> 8) & 0xFF,
                           (Settings().ColoreKaraoke[0] >> 16) & 0xFF).rgb();
  bool drawn = false;
  for (int y = 0; y < image.height() && !drawn; ++y) {
    for (int x = 0; x < image.width() && !drawn; ++x) drawn = image.pixel(x, y) == sung;
  }
  CurrentSongFactsSlot.Set(nullptr);
  if (!drawn) state.SkipWithError("nothing was drawn");
  state.counters["song_frames"] = end / kTickMs;
  state.counters["tick_ratio"] =
      benchmark::Counter(kTickMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FourLineSong)->Iterations(4040 * 3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
