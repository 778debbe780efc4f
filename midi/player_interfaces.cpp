#include "midi/player_interfaces.h"

namespace tb {

InterfaceSlot<LyricsEngine> gLyricsEngine("LyricsEngine");
InterfaceSlot<CurrentSongParams> gCurrentSongParams("CurrentSongParams");
InterfaceSlot<AudioPlayers> gAudioPlayers("AudioPlayers");
InterfaceSlot<SecondTrackLoader> gSecondTrackLoader("SecondTrackLoader");
InterfaceSlot<SongEventsLoader> gSongEventsLoader("SongEventsLoader");

}  // namespace tb
