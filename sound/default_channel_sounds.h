#pragma once

namespace tb {

// A cover style's sounds on the 16 channels: styles 1 to 10 lock every channel on the
// style's programs, 0 unlocks them and sends the song's own program changes again up to the
// song position. Then each channel's automatic multi-effect follows its sound.
void SendDefaultChannelSounds(int style);
// The channel's automatic multi-effect preset from its sound, with the synth engine on and
// the automatic multi-effect option set; channel 10 keeps its own.
void ApplyChannelSound(int channel);
// Where each of the 16 mixer strips sounds: a multitrack song's audio outputs, the synth
// engine, the VST instrument or the channel's MIDI port. Raises DeviceOutLabelShown for each
// strip; with the channel output lock on (and the synth and the instrument off) nothing.
void RefreshDeviceOutLabels();

}  // namespace tb
