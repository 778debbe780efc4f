#pragma once

namespace tb {

// The track level that counts as 100 % on a multitrack song: "BaseMtkVol", its default when
// the stored value is below 1 (a level of 0 would silence every restored track).

// A channel's mute turned over (channels 1..16): its notes stop when it mutes; on a
// multitrack song the track's player falls silent, or gets back its saved level.
void ToggleChannelMute(int channel);

}  // namespace tb
