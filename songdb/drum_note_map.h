#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The drum channel's tables. The note a channel-10 note n is played as, and its dynamics,
// live in the MIDI engine's channel tables (DrumMap, DrumNoteVolume); their names here.
struct DrumNoteParams {
  std::array<uint8_t, 128> TargetKey{}, Level{}, Pitch{}, Reverb{}, Chorus{}, Cutoff{},
      Resonance{}, Pan{};
};
struct DrumEditRow {
  uint8_t Source = 0, Target = 0, Dynamics = 0;
};
struct DrumTables {
  std::array<std::string, 128> Names;  // exactly 24 characters each
  DrumNoteParams Params;
  std::array<DrumEditRow, 13> EditRows{};  // rows 1 to 12; 0 unused
};
DrumTables& Drums();

// Every note named, mapped to itself with dynamics 100.
void InitDrumNoteMap();
// The per-note drum parameters back to neutral.
void ResetDrumNoteParams();
// Drum edit rows 1 to 12 to the fixed list of GM drum notes, each to itself at 100.
void InitDrumPadNotes();

}  // namespace tb
