#pragma once

class QWidget;

namespace tb {

class BrowseW;

// The menu commands of the keyboard view and the visual tracks: "Piano Key" opens and
// closes the keyboard, "Keyboard" only opens it, "Visual tracks" opens the tracks window,
// which the song loads rebuild while it is open. Both stand over owner, the main window, also
// when it fills the screen.
void BindMidiToolWindows(BrowseW& browse, QWidget& owner);

}  // namespace tb
