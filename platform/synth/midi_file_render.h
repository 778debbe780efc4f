#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/synth/fluid_renderer.h"

namespace tb::synth {

// How the live synth sounds a song, so that its offline render sounds the same: the synth's
// master gain, and the factor the MIDI engine puts on every channel volume (controller 7)
// before it sends it, which the file holds unscaled.
struct MidiRenderLevels {
  float masterGain = 1;
  double channelVolumeScale = 1;
};

// A Standard MIDI File played offline through our synth, as fast as it renders: every
// message is handed over at its own frame, at the stream's rate (no doubled rate, no clock
// to wait for). Interleaved stereo at 44.1 kHz.
class MidiFileRender {
 public:
  static constexpr int kRate = audio::kEngineRate;
  // False for a file that is no Standard MIDI File or a synth that does not start (an
  // empty list of SoundFonts takes the default one).
  // Each controller 7 of the file is scaled as the engine sends it.
  bool Open(const std::string& path, const std::vector<std::string>& soundFonts, const MidiRenderLevels& levels = {});
  // Up to the song's last event; the render goes on while the last notes ring out.
  int64_t LengthFrames() const { return lengthFrames_; }
  double LengthMs() const { return double(lengthFrames_) * 1000.0 / kRate; }
  // Adds the next frames into out (frames x 2 floats); fewer at the end, 0 after it. After
  // the last event it ends at the first block below -60 dB, at most 10 s later.
  int Render(float* out, int frames);

 private:
  struct Message {
    int64_t frame;
    std::vector<uint8_t> bytes;
  };
  int RingOut(float* out, int frames);
  FluidRenderer synth_;
  std::vector<Message> messages_;
  size_t next_ = 0;
  int64_t frame_ = 0, lengthFrames_ = 0;
  bool rungOut_ = false;
};

}  // namespace tb::synth
