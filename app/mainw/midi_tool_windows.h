#pragma once

class QWidget;

namespace tb {

class BrowseW;
class MixerPanel;

// The menu commands of the keyboard view and the visual tracks: "Piano Key" opens and
// closes the keyboard, "Keyboard" only opens it, "Visual tracks" opens the tracks window,
// which the song loads rebuild while it is open and whose lane labels open the mixer's short
// voice menu. Both stand over owner, the main window, also when it fills the screen.
void BindMidiToolWindows(BrowseW& browse, QWidget& owner, MixerPanel& mixer);

}  // namespace tb
