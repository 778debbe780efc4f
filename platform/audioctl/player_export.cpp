#include "platform/audioctl/player_export.h"

#include <algorithm>
#include <vector>

#include "platform/audio/wav_file.h"

namespace tb::audioctl {

bool PlayerExport::Start(std::unique_ptr<AudioPlayer> player, const std::string& target, Events events) {
  if (busy_.load()) return false;
  if (worker_.joinable()) worker_.join();
  busy_.store(true);
  cancel_.store(false);
  worker_ = std::thread(&PlayerExport::Run, this, std::move(player), target, std::move(events));
  return true;
}

void PlayerExport::Cancel() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

void PlayerExport::Run(std::unique_ptr<AudioPlayer> player, std::string target, Events events) {
  if (events.started) events.started();
  constexpr int kBlock = 512;
  audio::WavWriter out;
  bool ok = out.Open(target, audio::kEngineRate, 2);
  // The length of what is heard: a tempo change shortens or lengthens the file.
  const double speed = (100.0 + player->TempoPercent()) / 100.0;
  const double heardMs = std::max(1.0, double(player->LengthMs()) / std::max(speed, 0.01));
  std::vector<float> block(kBlock * 2);
  int last = -1;
  player->Play();
  while (ok && !cancel_.load()) {
    player->WaitReady(kBlock);
    if (player->Status() != kPlaying) break;
    std::fill(block.begin(), block.end(), 0.0f);
    player->Render(block.data(), kBlock);
    ok = out.Write(block.data(), kBlock);
    const int pct = std::min(99, int(double(out.FramesWritten()) * 1000.0 / audio::kEngineRate * 100.0 / heardMs));
    if (pct != last && events.progress) events.progress(pct);
    last = pct;
  }
  player->Close();
  if (ok && !cancel_.load() && out.Close()) {
    if (events.progress) events.progress(100);
  } else {
    out.Discard();
  }
  // Busy until the end is told, so that one who waits for the end hears it first.
  if (events.finished) events.finished();
  busy_.store(false);
}

}  // namespace tb::audioctl
