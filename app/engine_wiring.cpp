#include "app/engine_wiring.h"

#include "app/file_dialog_window.h"
#include "songdb/song_load_services.h"

namespace tb {

void WireEngines() {
  // One line per interface: the slot's Set with the engine object that implements it.
  static MidiEngineMutes midiMutes;
  static FileDialogWindow fileDialogs;
  SongLoadMutesSlot.Set(&midiMutes);
  FileDialogSlot.Set(&fileDialogs);
}

}  // namespace tb
