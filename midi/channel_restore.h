#pragma once

namespace tb {

// "Restore" of one MIDI channel (1..16): the performer's settings go back to their defaults,
// the locks on its sound and MFX are released, and the song's own program, bank, volume, pan,
// reverb and chorus messages for it, up to the play position, are applied and sent again.
// A locked bank stays. The channel's state changes under EngineMutex(); the messages go out
// after it is released. UI thread.
void RestoreChannel(int c);

}  // namespace tb
