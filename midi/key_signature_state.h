#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "midi/sheet_tables.h"

namespace tb {

// Per note 40..76: 0 not altered in the bar, 1 a raised note in force, 2 a lowered one.
using BarAccidentalTable = std::array<uint8_t, kSheetNotes>;

// Sets the table to what the key prescribes (all zero when keySignature is off or the key is
// in no table) and returns the key's signs: +N sharps, -N flats.
int32_t ResetBarAccidentals(BarAccidentalTable& table, bool keySignature, const std::string& keyText);

// The notes whose staff places the signs of a key signature take, in drawing order.
const std::array<int32_t, 7>& KeySignatureSignNotes(bool sharps);

enum class AccidentalSign { kNone, kSharp, kFlat, kNatural };

// The sign display note e takes in the bar, updating the table: a sharp or flat not yet in
// force, or a natural where the neighbour a semitone away was written altered on this place.
// A natural clears the neighbour's mark; it is shown only when naturalAllowed (the drawing
// is still within the page's bars).
AccidentalSign BarAccidental(BarAccidentalTable& table, const NoteSpellingTable& spelling, int32_t e,
                             bool naturalAllowed);

}  // namespace tb
