#pragma once
#include <cstdint>

#include "midi/score_notes.h"

namespace tb {

struct SheetRhythm {
  bool tripletsFound = false;
  bool sextupletsFound = false;
};

// Decides from the note starts whether the notes are written in triplets or sextuplets,
// moves notes that anticipate or trail a bar line onto it and snaps starts and lengths of
// slots 0 to n to the chosen grid. A PPQN below 4, a grid unit of 0 ticks or a numerator of
// 0 leaves the list as it is.
SheetRhythm QuantizeSheetNotes(SheetNoteList& list, int32_t n, int32_t ppqn, int32_t beatsPerBar,
                               bool tripletsOption);

}  // namespace tb
