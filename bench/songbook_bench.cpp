// The songbook of a MIDI song of 4,000 syllables (500 lines, a chord every four syllables):
// its generation, and one follow step of the music stand showing it while the song is sung a
// line further. Each may cost at most a fifth of the 50 ms display tick: the counter
// "of_budget" is the mean over those 10 ms. Run offscreen (QT_QPA_PLATFORM=offscreen) or on
// a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextEdit>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "bench/bench_main.h"
#include "karaoke/songbook.h"
#include "karaoke/songbook_stand.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "settings/default_settings.h"
#include "songs/rtf_reader.h"

namespace {

constexpr double kBudgetSeconds = 0.050 / 5;
constexpr int32_t kLines = 500;
constexpr int32_t kSyllablesPerLine = 8;

const tb::SongbookHeading kHeading{"A long song", "The bench"};

// The song's lyric events and lines, as the MIDI loader leaves them.
void LoadLongSong() {
  tb::InitSongbookDefaults();
  std::lock_guard lock(tb::EngineMutex());
  tb::Song().SongKind = tb::kMidiSong;
  tb::Lyrics().LyricsFromTextEvents = false;
  int32_t slot = 1;
  auto lyric = [&slot](const std::string& text) {
    tb::SongEvent& e = tb::Song().SongEventList[size_t(slot++)];
    e.EventStatus = 0xFF;
    e.EventData1 = 5;
    e.EventTime = slot * 60;
    e.sTesto = text;
  };
  static const char* const kChords[] = {"%C", "%Am", "%F", "%G7"};
  for (int32_t line = 0; line < kLines; ++line) {
    std::string whole;
    for (int32_t s = 0; s < kSyllablesPerLine; ++s) {
      if (s % 4 == 0) lyric(kChords[(line + s / 4) % 4]);
      const std::string syllable = "la" + std::to_string(s) + (s % 2 ? " " : "");
      whole += syllable;
      lyric(s + 1 == kSyllablesPerLine ? syllable + "\r" : syllable);
    }
    *tb::Lyrics().LineRef(line) = whole;
  }
  tb::Song().EventCount = slot - 1;
}

void Sing(int32_t line, const std::string& sung) {
  std::lock_guard lock(tb::EngineMutex());
  tb::Lyrics().CurrentLine = line;
  tb::Lyrics().SungText = sung;
}

void BM_SongbookGeneration(benchmark::State& state) {
  LoadLongSong();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::string> rtf = GenerateChordPro(kHeading, true, 4);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!rtf) {
      state.SkipWithError("the songbook was not generated");
      return;
    }
    benchmark::DoNotOptimize(rtf->data());
  }
  state.counters["of_budget"] = total / double(state.iterations()) / kBudgetSeconds;
}
BENCHMARK(BM_SongbookGeneration)->Unit(benchmark::kMillisecond);

// Each step the song is a line further, half of it sung: the last line completes, the new
// one is coloured as far as it is sung, and the stand is painted again.
void BM_MusicStandFollowStep(benchmark::State& state) {
  LoadLongSong();
  const std::optional<std::string> rtf = GenerateChordPro(kHeading, true, 4);
  if (!rtf) {
    state.SkipWithError("the songbook was not generated");
    return;
  }
  QTextEdit stand;
  stand.resize(1280, 720);
  stand.setLineWrapMode(QTextEdit::NoWrap);
  stand.setHtml(QString::fromStdString(tb::RtfToHtml(*rtf)));
  tb::SplitSongbookLines(*stand.document());
  stand.show();
  tb::StartSongbookStand();
  int32_t line = 0;
  double total = 0;
  for (auto _ : state) {
    if (++line == kLines) {
      state.PauseTiming();
      tb::ResetMusicStandColors(*stand.document());
      tb::StartSongbookStand();
      line = 1;
      state.ResumeTiming();
    }
    Sing(line, "la0la1 la2");
    const auto start = std::chrono::steady_clock::now();
    const bool scroll = tb::FollowLyricsInMusicStand(*stand.document(), line * 3 - 5);
    stand.viewport()->repaint();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(scroll);
  }
  state.counters["of_budget"] = total / double(state.iterations()) / kBudgetSeconds;
}
BENCHMARK(BM_MusicStandFollowStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
