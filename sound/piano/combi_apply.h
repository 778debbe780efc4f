#pragma once
#include <cstdint>

namespace tb {

// Makes the synth sound like CurrentCombi: the channel state of its parts' channels, every
// part's controllers, bank, program, fine tuning and volume, the delay send, then all notes
// off; PianoMode follows the COMBI's layout and the panel is told to show it. Every message
// goes out direct, on the part's own channel; a part on no channel 1-16 sends nothing.
// A COMBI the panel cannot show or the synth cannot take (a value past a MIDI data byte or
// past its list) changes and sends nothing: without noRetry CurrentCombi is then reset to the
// layout of PianoMode and that is applied instead.
void ApplyCombi(bool noRetry = false);
// PanicAllChannels with the synth engine on, else ResetChannelControllers.
void SilenceCombiChannels();
// The bank slot number (0-127) becomes the current COMBI, the channels are silenced and it
// is applied. A number past the bank is ignored.
void COMBI_CHANGE(int number);
// The next and the previous slot; at the ends of the bank the same slot is applied again.
void COMBI_UP();
void COMBI_DOWN();
// Registered parameter 1 (fine tuning) on the part's channel; a value above 127 is 127.
void SendPartFineTune(int value, int part);
// Controller 7 of the part: its volume scaled by the MIDI master volume and CombiVolume.
void SendPartVolume(int part);
// What the part's volume label shows: its volume scaled by the MIDI master volume.
int PartVolumeLabel(int part);

}  // namespace tb
