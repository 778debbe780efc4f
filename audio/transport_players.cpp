#include "audio/transport_players.h"

#include "audio/audio_song_state.h"

namespace tb {

bool TransportPlayers::PlayerPlaying(int player) {
  return Viz3od().Status(static_cast<int16_t>(player)) == audioctl::kPlaying;
}

void TransportPlayers::PlayPlayer(int player) { Viz3od().Play(static_cast<int16_t>(player)); }

int32_t TransportPlayers::SecondTrackDelay() { return AudioState().SecondTrackDelayMs; }

void TransportPlayers::SetSecondTrackDelay(int32_t ms) { AudioState().SecondTrackDelayMs = ms; }

void TransportPlayers::CloseSoundFontPlayer(int player) {
  Viz3od().SoundFonts().ClosePlayer(static_cast<int16_t>(player));
}

}  // namespace tb
