#pragma once

namespace tb {

class BrowseW;

// The menu commands of the keyboard view and the visual tracks: "Piano Key" opens and
// closes the keyboard, "Keyboard" only opens it, "Visual tracks" opens the tracks window,
// which the song loads rebuild while it is open.
void BindMidiToolWindows(BrowseW& browse);

}  // namespace tb
