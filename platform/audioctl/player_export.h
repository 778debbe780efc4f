#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/audioctl/audio_player.h"

namespace tb::audioctl {

// A player's file written to a WAV as the player sounds, on a worker, faster than real time:
// a player of its own with the settings of the one exported plays the file from the start
// through the same decoding, stretching and effects, and its output is written instead of
// heard. One export runs at a time.
class PlayerExport {
 public:
  struct Events {
    std::function<void()> started;
    std::function<void(int)> progress;  // percent, up to 100
    std::function<void()> finished;     // also after a failure or a cancel
  };
  PlayerExport() = default;
  ~PlayerExport() { Cancel(); }
  PlayerExport(const PlayerExport&) = delete;
  PlayerExport& operator=(const PlayerExport&) = delete;

  // False (and nothing runs) while an export runs. The target is written beside itself and
  // renamed over it at the end, so a failed or cancelled export leaves an earlier file whole.
  bool Start(std::unique_ptr<AudioPlayer> player, const std::string& target, Events events);
  bool Busy() const { return busy_.load(); }
  // Ends the running export and waits for its end; the target stays as it was.
  void Cancel();

 private:
  void Run(std::unique_ptr<AudioPlayer> player, std::string target, Events events);
  std::thread worker_;
  std::atomic<bool> busy_{false}, cancel_{false};
};

}  // namespace tb::audioctl
