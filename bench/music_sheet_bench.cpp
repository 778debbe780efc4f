// The music sheet, the keyboard view and the visual tracks on a song of five minutes: one
// sheet page drawn may cost at most a fifth of the 50 ms tick, one step of the keyboard view
// a twentieth, and opening "Visual Tracks" (lanes built and drawn, a waveform painted from
// its analysed peaks) two ticks. The counter "of_budget" is the mean run over that budget.
// Run offscreen (QT_QPA_PLATFORM=offscreen) or on a display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_song_state.h"
#include "bench/bench_installation.h"
#include "bench/bench_main.h"
#include "karaoke/guitar_chord_diagram.h"
#include "karaoke/piano_chord_diagram.h"
#include "midi/beats_bars.h"
#include "midi/lyric_chord_state.h"
#include "midi/smf_file_builder.h"
#include "midi/smf_import.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "midi/view/form_keyboard.h"
#include "midi/view/form_midi_tracks.h"
#include "controls/midi_sheet_ctl.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"

namespace {

constexpr double kTick = 0.050;

// Five minutes at 120 BPM: a melody of eighths with rests and accidentals on channel 4,
// chords every bar, and drums and bass; a second of the song is two beats.
void LoadFiveMinuteSong(const std::string& folder) {
  tb::testing::FileBuilder b(480);
  b.Track().Tempo(0, 500000);
  for (int beat = 0; beat < 600; ++beat) {
    const int64_t at = 480 * int64_t(beat);
    if (beat % 4 != 3) {
      b.Add(at, 0x93, 60 + beat % 13, 90).Add(at + 230, 0x83, 60 + beat % 13, 0);
      b.Add(at + 240, 0x93, 62 + beat % 11, 90).Add(at + 470, 0x83, 62 + beat % 11, 0);
    }
    b.Add(at + 5, 0x99, 36, 100).Add(at + 60, 0x89, 36, 0);
    b.Add(at + 7, 0x91, 40 + beat % 5, 80).Add(at + 400, 0x81, 40 + beat % 5, 0);
  }
  const std::string path = folder + "/five_minutes.mid";
  b.Save(path);
  tb::MidiFileControl control;
  std::lock_guard lock(tb::EngineMutex());
  tb::ReadSongFile(control, path);
  tb::Song().SongKind = tb::kMidiSong;
  tb::BuildBeatTable(-1);
  tb::LoadState().MsPerTickAverageTempo = 500.0f / 480;
  tb::SongTextData().Params.SongKeyText = "Eb";
  static const char* kChords[] = {"Eb", "Cm", "Ab", "Bb7"};
  tb::ChordList& chords = tb::Chords();
  for (int bar = 0; bar < 150; ++bar) {
    chords.ChordTime[size_t(bar + 1)] = 1920 * bar;
    chords.ChordName[size_t(bar + 1)] = kChords[bar % 4];
  }
  chords.ChordCount = 150;
}

using tb::bench::MeasureAgainst;

struct SheetSetUp {
  tb::bench::Installation install{"tb_sheet_bench_"};
  SheetSetUp() {
    tb::LoadInterfacePictures();
    tb::BuildGuitarChordTable();
    tb::BuildPianoKeyTable();
    LoadFiveMinuteSong(install.folder.string());
  }
};

void BM_OneSheetPage(benchmark::State& state) {
  SheetSetUp setUp;
  tb::Settings().sheetfact = 1.0f;
  tb::MidiSheetCtl sheet;
  sheet.resize(1024, 120);
  sheet.Init_sheet(0);
  sheet.show();
  sheet.Init_sheet(0);
  int page = 0;
  MeasureAgainst(state, kTick / 5, [&] {
    // Each run lands on another page, so that each draws the page whole.
    tb::Song().SongPosition = 7680.0 * (page++ % 18) + 100;
    sheet.DrawSheetPage();
  });
}
BENCHMARK(BM_OneSheetPage)->Unit(benchmark::kMicrosecond);

void BM_KeyboardStep(benchmark::State& state) {
  SheetSetUp setUp;
  tb::FormKeyboard keyboard;
  keyboard.show();
  {
    std::lock_guard lock(tb::EngineMutex());
    for (int note = 40; note < 90; note += 3) tb::Channels().SetSounding(1 + note % 16, note, true);
  }
  MeasureAgainst(state, kTick / 20, [&] { keyboard.TimerPiano_Timer(); });
}
BENCHMARK(BM_KeyboardStep)->Unit(benchmark::kMicrosecond);

void BM_OpenVisualTracks(benchmark::State& state) {
  SheetSetUp setUp;
  tb::AudioState().SecondTrackLoaded = true;
  tb::AudioState().SecondTrackLengthMs = 300000;
  std::vector<float> peaks(1200);
  for (size_t i = 0; i < peaks.size(); ++i) peaks[i] = float(0.5 + 0.5 * std::sin(double(i) / 7));
  MeasureAgainst(state, 2 * kTick, [&] {
    auto window = std::make_unique<tb::FormMidiTracks>();
    window->WaveAnalisysDone(17, peaks);
    window->show();
    window->grab();
  });
}
BENCHMARK(BM_OpenVisualTracks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
