#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/audioctl/audio_player.h"
#include "platform/synth/midi_file_render.h"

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
  // A MIDI file rendered offline through the synth, the same way.
  bool Start(std::unique_ptr<synth::MidiFileRender> midi, const std::string& target, Events events);
  bool Busy() const { return busy_.load(); }
  // The last export that ended wrote its whole target.
  bool LastSucceeded() const { return succeeded_.load(); }
  // Ends the running export and waits for its end; the target stays as it was.
  void Cancel();

 private:
  // What one export renders: blocks of stereo frames until it returns false, and the
  // length heard, for the progress.
  struct Source {
    std::function<bool(float*, int)> block;
    double heardMs;
    std::function<void()> end;
  };
  bool Launch(Source source, const std::string& target, Events events);
  void Run(Source source, std::string target, Events events);
  std::thread worker_;
  std::atomic<bool> busy_{false}, cancel_{false}, succeeded_{false};
};

}  // namespace tb::audioctl
