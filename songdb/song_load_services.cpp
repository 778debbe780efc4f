/*
 * Passes the mute calls of a song load on to the MIDI engine's free functions and defines the slot
 * that holds the implementation.
 */
#include "songdb/song_load_services.h"

#include "midi/channel_mixing.h"

namespace tb {

InterfaceSlot<SongLoadMutes> SongLoadMutesSlot("SongLoadMutes");

// The tb:: matters: the bare name would find this member and call itself without end.
void MidiEngineMutes::ApplyChannelMuteList(const std::string& list) { tb::ApplyChannelMuteList(list); }
void MidiEngineMutes::UnmuteAllChannels() { tb::UnmuteAllChannels(); }
void MidiEngineMutes::MarkMelodyChannelMuted(const std::string& list) { tb::MarkMelodyChannelMuted(list); }

}  // namespace tb
