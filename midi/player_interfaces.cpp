#include "midi/player_interfaces.h"

namespace tb {

InterfaceSlot<LyricsEngine> LyricsEngineSlot("LyricsEngine");
InterfaceSlot<CurrentSongParams> CurrentSongParamsSlot("CurrentSongParams");
InterfaceSlot<AudioPlayerSide> AudioPlayerSideSlot("AudioPlayerSide");
InterfaceSlot<SongEventsLoader> SongEventsLoaderSlot("SongEventsLoader");

}  // namespace tb
