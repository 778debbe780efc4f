#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "core/ui_state.h"
#include "sound/piano/combi.h"

namespace tb {

// The program number of the last program change the keyboard sent while the piano was
// active; 255 none. Set where the input is heard, taken by the status tick.
std::atomic<uint8_t>& PendingCombiChange();

// What the MIDI input needs of one part: its filter, channel and transposition. The panel
// puts these into the UI state the input reads.
PianoPartSettings PianoPartInput(const Combi& c, int part);

// The piano's engine side of showing and hiding its panel: show reloads the default bank,
// applies the COMBI of CurrentCombiNumber and retunes the synth; hide sends all notes off on
// every channel.
void PianoShow();
void PianoHide();
// Hears the program changes of the keyboard (kept for the status tick) and the songs'
// stored COMBI numbers (applied at once). The start-up calls it once.
void ListenForPianoRequests();
// The status tick's COMBI change: a program change that arrived since the last tick.
void TakePendingCombiChange();
// The voice label of a part on that channel, from the channel's sound: 24 characters.
std::string GetPartVoiceName(int channel);

}  // namespace tb
