#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The music sheet places notes 40 (E2) to 76 (E5); index = note - 40.
constexpr int kSheetLowNote = 40;
constexpr int kSheetHighNote = 76;
constexpr int kSheetNotes = kSheetHighNote - kSheetLowNote + 1;

enum SheetAccidental : uint8_t { kNoAccidental = 0, kSharp = 1, kFlat = 2 };

struct NoteSpelling {
  int32_t position = 0;  // staff units: 4 a diatonic step, smaller is higher
  uint8_t accidental = kNoAccidental;
};
struct TabEntry {
  int32_t stringLine = 0;  // 112 low E string .. 72 high E string
  uint8_t fret = 0;
};
using NoteSpellingTable = std::array<NoteSpelling, kSheetNotes>;
using TabTable = std::array<TabEntry, kSheetNotes>;

inline bool InSheetRange(int note) { return note >= kSheetLowNote && note <= kSheetHighNote; }

// The key text as the sheet compares it: every blank removed.
std::string KeyWithoutBlanks(const std::string& keyText);

// The accidentals of a key text's signature: +N sharps, -N flats, 0 for C, A minor or a text
// no key table holds.
int32_t KeySignatureAccidentals(const std::string& keyText);

// Fills both tables: the staff places of the sharp, flat or neutral spelling by the key
// (neutral when keySignature is off), and standard guitar tuning for the tablature.
void BuildNoteTables(bool keySignature, const std::string& keyText, NoteSpellingTable& spelling,
                     TabTable& tab);

}  // namespace tb
