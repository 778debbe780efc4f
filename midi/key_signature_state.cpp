#include "midi/key_signature_state.h"

#include <cstdlib>

namespace tb {

int32_t ResetBarAccidentals(BarAccidentalTable& table, bool keySignature, const std::string& keyText) {
  table.fill(0);
  if (!keySignature) return 0;
  const int32_t signs = KeySignatureAccidentals(keyText);
  // Pitch classes in signature order: F# C# G# D# A# E# B#, and Bb Eb Ab Db Gb Cb Fb.
  static constexpr int kSharpOrder[] = {6, 1, 8, 3, 10, 5, 0};
  static constexpr int kFlatOrder[] = {10, 3, 8, 1, 6, 11, 4};
  const int* order = signs > 0 ? kSharpOrder : kFlatOrder;
  const uint8_t mark = signs > 0 ? kSharp : kFlat;
  for (int j = 0; j < std::abs(signs); ++j) {
    for (int note = kSheetLowNote; note <= kSheetHighNote; ++note) {
      if (note % 12 == order[j]) table[size_t(note - kSheetLowNote)] = mark;
    }
  }
  return signs;
}

const std::array<int32_t, 7>& KeySignatureSignNotes(bool sharps) {
  static constexpr std::array<int32_t, 7> kSharpNotes{66, 60, 68, 62, 58, 64, 59};
  static constexpr std::array<int32_t, 7> kFlatNotes{58, 63, 56, 62, 54, 60, 53};
  return sharps ? kSharpNotes : kFlatNotes;
}

AccidentalSign BarAccidental(BarAccidentalTable& table, const NoteSpellingTable& spelling, int32_t e,
                             bool naturalAllowed) {
  if (!InSheetRange(e)) return AccidentalSign::kNone;
  const size_t k = size_t(e - kSheetLowNote);
  const uint8_t a = spelling[k].accidental;
  if (a != kNoAccidental) {
    if (table[k] != 0) return AccidentalSign::kNone;
    table[k] = a;
    return a == kSharp ? AccidentalSign::kSharp : AccidentalSign::kFlat;
  }
  if (e <= kSheetLowNote || e >= kSheetHighNote) return AccidentalSign::kNone;
  // The flat of the note above and the sharp of the note below share this staff place.
  for (const auto& [slot, mark] : {std::pair{k - 1, kFlat}, std::pair{k + 1, kSharp}}) {
    if (table[slot] == mark) {
      table[slot] = 0;
      return naturalAllowed ? AccidentalSign::kNatural : AccidentalSign::kNone;
    }
  }
  return AccidentalSign::kNone;
}

}  // namespace tb
