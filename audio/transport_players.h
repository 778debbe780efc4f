#pragma once
#include "midi/player_interfaces.h"

namespace tb {

// The audio control's players as the MIDI transport reaches them: the second track's start
// with a song and the synth's SoundFont stream closed with the MIDI devices. The start-up
// registers it.
class TransportPlayers : public AudioPlayers {
 public:
  bool PlayerPlaying(int player) override;  // member 30 reports 1
  void PlayPlayer(int player) override;     // member 8
  int32_t SecondTrackDelay() override;
  void SetSecondTrackDelay(int32_t ms) override;
  void CloseSoundFontPlayer(int player) override;  // member 64 of the MIDI object
};

}  // namespace tb
