#include "app/engine_wiring.h"

#include "audio/transport_players.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "midi/player_interfaces.h"
#include "songdb/song_params_link.h"

namespace tb {

void WireEngines() {
  // One line per interface: the slot's Set with the engine object that implements it.
  static KaraokeLoadLyrics lyrics;
  static SongDbLoadParams songParams;
  static TransportPlayers players;
  gLyricsEngine.Set(&lyrics);
  gCurrentSongParams.Set(&songParams);
  gAudioPlayers.Set(&players);
}

}  // namespace tb
