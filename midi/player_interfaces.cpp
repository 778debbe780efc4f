#include "midi/player_interfaces.h"

namespace tb {

InterfaceSlot<LyricsEngine> gLyricsEngine("LyricsEngine");
InterfaceSlot<CurrentSongParams> gCurrentSongParams("CurrentSongParams");
InterfaceSlot<AudioPlayerSide> AudioPlayerSideSlot("AudioPlayerSide");
InterfaceSlot<SongEventsLoader> gSongEventsLoader("SongEventsLoader");

}  // namespace tb
