/*
 * Renders a player or a MIDI file into a stereo WAV on a worker thread, one export at a time. Both
 * Start methods wrap their input as a Source, which fills blocks until the sound ends, and Launch
 * hands it to the worker. The events are called on that thread.
 */
#include "platform/audioctl/player_export.h"

#include <algorithm>
#include <vector>

#include "platform/audio/wav_file.h"

namespace tb::audioctl {

bool PlayerExport::Start(std::unique_ptr<AudioPlayer> player, const std::string& target, Events events) {
  // The length of what is heard: a tempo change shortens or lengthens the file.
  const double speed = (100.0 + player->TempoPercent()) / 100.0;
  // At +25 % tempo, 60000 ms are heard in 48000. The floors keep both divisions, here and in Run,
  // away from zero.
  const double heardMs = std::max(1.0, double(player->LengthMs()) / std::max(speed, 0.01));
  std::shared_ptr<AudioPlayer> p(std::move(player));
  bool started = false;
  Source source{[p, started](float* block, int frames) mutable {
                  if (!started) p->Play();
                  started = true;
                  p->WaitReady(frames);
                  if (p->Status() != kPlaying) return false;
                  p->Render(block, frames);
                  return true;
                },
                heardMs, [p] { p->Close(); }};
  return Launch(std::move(source), target, std::move(events));
}

bool PlayerExport::Start(std::unique_ptr<synth::MidiFileRender> midi, const std::string& target, Events events) {
  const double heardMs = std::max(1.0, midi->LengthMs());
  std::shared_ptr<synth::MidiFileRender> m(std::move(midi));
  Source source{[m](float* block, int frames) { return m->Render(block, frames) > 0; }, heardMs, [] {}};
  return Launch(std::move(source), target, std::move(events));
}

bool PlayerExport::Launch(Source source, const std::string& target, Events events) {
  if (busy_.load()) return false;
  // A finished worker stays joinable, and assigning over a joinable std::thread would end the
  // program.
  if (worker_.joinable()) worker_.join();
  busy_.store(true);
  cancel_.store(false);
  succeeded_.store(false);
  worker_ = std::thread(&PlayerExport::Run, this, std::move(source), target, std::move(events));
  return true;
}

// Waits for the worker to end, so an event must not call it: the worker would join itself.
void PlayerExport::Cancel() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

void PlayerExport::Run(Source source, std::string target, Events events) {
  if (events.started) events.started();
  constexpr int kBlock = 512;
  audio::WavWriter out;
  bool ok = out.Open(target, audio::kEngineRate, 2);
  std::vector<float> block(kBlock * 2);
  int last = -1;
  while (ok && !cancel_.load()) {
    // Zeroed first, so a source that fills only part of the block leaves silence after it.
    std::fill(block.begin(), block.end(), 0.0f);
    if (!source.block(block.data(), kBlock)) break;
    ok = out.Write(block.data(), kBlock);
    // Held to 99, so that 100 is told only once the file is closed.
    const int pct =
        std::min(99, int(double(out.FramesWritten()) * 1000.0 / audio::kEngineRate * 100.0 / source.heardMs));
    if (pct != last && events.progress) events.progress(pct);
    last = pct;
  }
  source.end();
  // A cancel, a failed write or a failed close all lead to Discard.
  const bool whole = ok && !cancel_.load() && out.Close();
  if (whole) {
    if (events.progress) events.progress(100);
  } else {
    out.Discard();
  }
  succeeded_.store(whole);
  // Busy until the end is told, so that one who waits for the end hears it first.
  if (events.finished) events.finished();
  busy_.store(false);
}

}  // namespace tb::audioctl
