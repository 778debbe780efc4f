// The DJ decks, the pads and the background player in one run:
// - two decks with equaliser bands, flanger, compressor, auto-wah and phaser, ten pads and
//   the background player rendered offline: processor time per second of sound, as a share
//   of one core (at most a quarter);
// - a pad press to its first sample in the mix: load and play, then blocks of one buffer
//   until the player sounds (at most one buffer plus 10 ms);
// - the tempo analysis of a 3-minute song against `ffmpeg -f null` decoding it (at most 2.0).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/tool_run.h"
#include "platform/audio/audio_stream.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/audioctl/waveform_analysis.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tb::audioctl::AudioControl;

const fs::path& Dir() { return tb::bench::ScratchFolder("tb_dj_bench_"); }
using tb::bench::Figures;

using tb::bench::Run;

// A song with a beat: a kick every half second over a changing chord, as an MP3.
std::string Song(const std::string& name, int seconds) {
  const std::string p = (Dir() / name).string();
  if (!fs::exists(p)) {
    Run("ffmpeg -y -f lavfi -i \"aevalsrc=0.6*exp(-30*mod(t\\,0.5))*sin(2*PI*60*t)+0.15*sin(2*PI*(220+55*floor(t/4))*t)"
        "+0.1*sin(2*PI*(330+55*floor(t/4))*t)|0.6*exp(-30*mod(t\\,0.5))*sin(2*PI*60*t)+0.15*sin(2*PI*277*t):s=44100:d=" +
        std::to_string(seconds) + "\" -b:a 192k '" + p + "'");
  }
  return p;
}

void StartControl(AudioControl& ctl) {
  ctl.ForceNullOutput(true);
  ctl.Initialise(21, 0, 0, 0, -1, 0);
}

void AllEffectsOn(AudioControl& ctl, int16_t deck) {
  for (float f : {100.f, 300.f, 700.f, 1400.f, 2500.f, 5000.f, 9000.f, 14000.f, 255.f, 455.f, 755.f, 1155.f, 1855.f, 3995.f})
    ctl.AddEqBand(deck, f, 24, -3);
  tb::audioctl::FlangerParams flanger{50, 80, -50, 0.25f, 1, 3, 2};
  ctl.SetEffectParams(deck, tb::audioctl::kFlanger, &flanger);
  ctl.SwitchEffect(deck, tb::audioctl::kFlanger, 1);
  tb::audioctl::CompressorParams comp{0, 3, 1500, -20, 4, 0};
  ctl.SetEffectParams(deck, tb::audioctl::kCompressor, &comp);
  ctl.SwitchEffect(deck, tb::audioctl::kCompressor, 1);
  ctl.Effects().AutoWahOn(deck, 255, 0.3f, 0.7f, 0.5f, 2.0f, 4.3f, 50.0f, 1);
  ctl.Effects().PhaserOn(deck, 255, 0.5f, 0.5f, 0.0f, 1.0f, 7.0f, 100.0f, 1);
}

void DecksPadsAndBackground(benchmark::State& state) {
  tb::audio::AudioStream stream;
  AudioControl ctl(&stream);
  StartControl(ctl);
  const std::string song = Song("song.mp3", 40);
  const std::string pad = Song("pad.mp3", 5);
  const std::string out = (Dir() / "mix.wav").string();
  constexpr int64_t kMs = 30000;
  for (auto _ : state) {
    for (int16_t deck : {0, 1}) {
      ctl.Load(deck, song);
      AllEffectsOn(ctl, deck);
    }
    for (int16_t p = 3; p <= 12; ++p) ctl.Load(p, pad);
    ctl.Load(18, song);
    const double cpu0 = tb::bench::ProcessSeconds();
    const auto t0 = Clock::now();
    ctl.RenderToFile(out, kMs, [&] {
      for (int16_t p : {0, 1, 18}) ctl.Play(p);
      for (int16_t p = 3; p <= 12; ++p) ctl.PlayLooped(p);
    });
    const double cpu = tb::bench::ProcessSeconds() - cpu0;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    Figures()["core share"] = cpu / (kMs / 1000.0);
  }
  ctl.CloseAll();
}

// From the press (load and play) to the block in which the pad is first heard.
void PadPressToSound(benchmark::State& state) {
  tb::audio::AudioStream stream;
  AudioControl ctl(&stream);
  StartControl(ctl);
  const std::string pad = Song("pad.mp3", 5);
  constexpr int kBlock = 512;
  std::vector<float> block(kBlock * 2);
  double worst = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ctl.LoadFast(7, pad);
    ctl.Play(7);
    tb::audioctl::AudioPlayer* player = ctl.Player(7);
    bool heard = false;
    while (!heard) {
      std::fill(block.begin(), block.end(), 0.0f);
      player->WaitReady(kBlock);
      player->Render(block.data(), kBlock);
      for (float s : block) heard = heard || std::fabs(s) > 1e-4f;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
    ctl.Stop(7);
  }
  Figures()["press to sound, worst ms"] = worst;
  Figures()["press to sound, allowed ms"] = 1000.0 * ctl.Stream().BufferFrames() / 44100 + 10;
  ctl.CloseAll();
}

void TempoAnalysis(benchmark::State& state) {
  const std::string song = Song("long.mp3", 180);
  double ours = 0, peer = 0;
  for (auto _ : state) {
    tb::audioctl::MediaDecoder dec;
    if (!dec.Open(song, 44100)) {
      state.SkipWithError("cannot open the song");
      break;
    }
    std::atomic<bool> cancelled{false};
    tb::audioctl::WaveformResult result;
    const double cpu0 = tb::bench::ProcessSeconds();
    const auto t0 = Clock::now();
    tb::audioctl::WaveformAnalysis::Analyse(dec, dec.LengthMs(), cancelled, {}, &result);
    ours = tb::bench::ProcessSeconds() - cpu0;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    peer = tb::bench::ToolRun("-i '" + song + "' -f null -").first;
    Figures()["tempo found"] = result.bpm;
  }
  Figures()["tempo / ffmpeg decode"] = peer > 0 ? ours / peer : 0;
}

BENCHMARK(DecksPadsAndBackground)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PadPressToSound)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(TempoAnalysis)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunWithFigures(argc, argv, Dir()); }
