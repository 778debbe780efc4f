#pragma once
#include <cstdint>

namespace tb {

// Silencing and resetting the 16 channels. The caller holds EngineMutex(), but for
// AllSoundOff, ChannelSoundOff and NotesOffChannel, which take it themselves.

// All Sound Off on every channel, channel 10 left to a running style player.
void AllSoundOff();
void ChannelSoundOff(uint8_t channel);
// All Sound Off, Sustain off and Reset All Controllers on every channel, past the router's
// routing and the recorder.
void PanicAllChannels();
// Note-offs for the channel's sounding notes.
void NotesOffChannel(uint8_t channel);
// The channels' activity flags and levels, and the activity displays of the main window.
void ResetChannelActivity();
// Asks the karaoke engine to empty its four screen line slots and the sung text.
void ClearLyricSlots();
// Before a song: controllers back to rest, then the song-start device reset.
void ResetChannelControllers();
void SendSongStartReset();

}  // namespace tb
