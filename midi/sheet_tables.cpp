/*
 * Turns a key name into a count of sharps or flats, and into lookup tables that give each sheet
 * note its staff place, accidental, string and fret. BuildNoteTables takes natural notes from one
 * table and the five others from the set SpellingOf chooses for the key; the tablature does not
 * depend on the key. KeySignatureAccidentals searches a table of its own, so a new key name has to
 * be entered both there and in the sharp or flat list. Names are compared exactly, upper and lower
 * case included, once the spaces are gone.
 */
#include "midi/sheet_tables.h"

#include <algorithm>
#include <string_view>

namespace tb {
namespace {

// C and A minor stand here too, in both languages, so their altered notes are written as sharps
// and not in the neutral mix, although their signature has no accidentals.
constexpr std::string_view kSharpKeys[] = {
    "G",  "Em",  "D",   "Bm",   "A",  "F#m",  "E",   "C#m",  "B",   "G#m", "F#", "D#m",
    "C#", "A#m", "C",   "Am",   "SOL", "MIm", "RE",  "SIm",  "LA",  "FA#m", "MI", "DO#m",
    "SI", "SOL#m", "FA#", "RE#m", "DO#", "LA#m", "DO", "LAm", "B#m", "SI#m"};
constexpr std::string_view kFlatKeys[] = {
    "F",  "Dm",  "Bb",  "Gm",   "Eb",  "Cm",  "Ab",  "Fm",   "Db",   "Bbm", "Gb",  "Ebm",
    "Cb", "Abm", "FA",  "REm",  "SIb", "SOLm", "MIb", "DOm", "LAb",  "FAm", "REb", "SIbm",
    "SOLb", "MIbm", "DOb", "LAbm", "Dbm", "REbm"};

// The signature rows: four names (English major and minor, Italian major and minor) a row,
// +N sharps or -N flats.
struct SignatureRow {
  // The order within a row does not matter to the search, but a name must stand in one row only,
  // since the first match wins.
  std::string_view names[4];
  int32_t accidentals;
};
constexpr SignatureRow kSignatures[] = {
    {{"G", "Em", "SOL", "MIm"}, 1},      {{"D", "Bm", "RE", "SIm"}, 2},
    {{"A", "F#m", "LA", "FA#m"}, 3},     {{"E", "C#m", "MI", "DO#m"}, 4},
    {{"B", "G#m", "SI", "SOL#m"}, 5},    {{"F#", "D#m", "FA#", "RE#m"}, 6},
    {{"C#", "A#m", "DO#", "LA#m"}, 7},   {{"F", "Dm", "FA", "REm"}, -1},
    {{"Bb", "Gm", "SIb", "SOLm"}, -2},   {{"Eb", "Cm", "MIb", "DOm"}, -3},
    {{"Ab", "Fm", "LAb", "FAm"}, -4},    {{"Db", "Bbm", "REb", "SIbm"}, -5},
    {{"Gb", "Ebm", "SOLb", "MIbm"}, -6}, {{"Cb", "Abm", "DOb", "LAbm"}, -7}};

enum class SpellingSet { kSharps, kFlats, kNeutral };

// Position within the octave and accidental of each pitch class from E, per set.
struct OctaveEntry {
  int32_t position;
  uint8_t accidental;
};
// Position 0 marks a pitch with no natural note and sends the lookup to the altered set; real
// places here run from 104 down to 80, so 0 is free for this.
constexpr OctaveEntry kNatural[12] = {{104, 0}, {100, 0}, {0, 0}, {96, 0}, {0, 0}, {92, 0},
                                      {0, 0},   {88, 0},  {84, 0}, {0, 0}, {80, 0}, {0, 0}};
constexpr OctaveEntry kSharpSet[12] = {{}, {}, {100, kSharp}, {}, {96, kSharp}, {},
                                       {92, kSharp}, {}, {}, {84, kSharp}, {}, {80, kSharp}};
// A flat sits on the place of the note above it: the last entry, E flat, is at 76, which is the E
// of the next octave, 104 - 28.
constexpr OctaveEntry kFlatSet[12] = {{}, {}, {96, kFlat}, {}, {92, kFlat}, {},
                                      {88, kFlat}, {}, {}, {80, kFlat}, {}, {76, kFlat}};
// The neutral set mixes both: F, C and G sharp, but B and E flat.
constexpr OctaveEntry kNeutralSet[12] = {{}, {}, {100, kSharp}, {}, {96, kSharp}, {},
                                         {88, kFlat}, {}, {}, {84, kSharp}, {}, {76, kFlat}};

template <size_t N>
bool Listed(const std::string_view (&list)[N], const std::string& key) {
  return std::find(std::begin(list), std::end(list), key) != std::end(list);
}

SpellingSet SpellingOf(bool keySignature, const std::string& keyText) {
  // With the signature off the key text is not looked at.
  if (!keySignature) return SpellingSet::kNeutral;
  const std::string key = KeyWithoutBlanks(keyText);
  if (Listed(kSharpKeys, key)) return SpellingSet::kSharps;
  if (Listed(kFlatKeys, key)) return SpellingSet::kFlats;
  return SpellingSet::kNeutral;
}

}  // namespace

std::string KeyWithoutBlanks(const std::string& keyText) {
  std::string key = keyText;
  // Just the space character goes; a tab would stay and keep the name from matching.
  std::erase(key, ' ');
  return key;
}

int32_t KeySignatureAccidentals(const std::string& keyText) {
  const std::string key = KeyWithoutBlanks(keyText);
  for (const SignatureRow& row : kSignatures) {
    if (std::find(std::begin(row.names), std::end(row.names), key) != std::end(row.names))
      return row.accidentals;
  }
  return 0;
}

void BuildNoteTables(bool keySignature, const std::string& keyText, NoteSpellingTable& spelling,
                     TabTable& tab) {
  const SpellingSet set = SpellingOf(keySignature, keyText);
  const OctaveEntry* altered = set == SpellingSet::kSharps  ? kSharpSet
                               : set == SpellingSet::kFlats ? kFlatSet
                                                            : kNeutralSet;
  for (int k = 0; k < kSheetNotes; ++k) {
    const int octave = k / 12, pitch = k % 12;
    // An octave is seven steps of 4 units, hence 28. For k = 14, octave 1 and pitch 2, the sharp
    // set gives 100 - 28 = 72 with a sharp, the flat set 96 - 28 = 68 with a flat.
    const OctaveEntry& e = kNatural[pitch].position != 0 ? kNatural[pitch] : altered[pitch];
    spelling[size_t(k)] = {e.position - 28 * octave, e.accidental};
  }
  static constexpr int kOpenStrings[] = {40, 45, 50, 55, 59, 64};
  for (int k = 0; k < kSheetNotes; ++k) {
    const int note = k + kSheetLowNote;
    int string = 0;
    while (string < 5 && kOpenStrings[string + 1] <= note) ++string;
    tab[size_t(k)] = {112 - 8 * string, uint8_t(note - kOpenStrings[string])};
  }
}

}  // namespace tb
