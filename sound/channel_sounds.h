#pragma once
#include "midi/engine_interfaces.h"

namespace tb {

// The user's sounds as the MIDI engine reaches them: the remap tables, the user sounds and
// kits, and the cover styles. The start-up registers it.
class SoundTablesSide : public ChannelSounds {
 public:
  std::pair<int, int> RemapProgram(int program, int bankMsb, bool drum) override;
  void SendUserSound(int channel, int userSound) override;
  void SendDefaultChannelSounds(int set) override;
};

}  // namespace tb
