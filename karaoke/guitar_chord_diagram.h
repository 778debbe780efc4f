#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// Chord index: root pitch class (0 C .. 11 B, 12 not recognised) x 16 + chord class
// (0 major .. 10 major seventh, 16 none). It selects both the guitar and the piano diagram.
constexpr int32_t kNoChordRoot = 12;
constexpr int32_t kNoChordClass = 16;
constexpr int32_t kGuitarChordCount = 193;  // indexes 0..192; 192 is the empty entry

// One fingering. Row 0: "x" string not played, "o" played open, blank no mark. Row f (1..10):
// a digit 1..4 in column k is the finger pressing string k (low E first) at fret f; the same
// digit in several columns is a barre. The diagram shows frets start fret .. start fret + 3.
struct GuitarChordDiagram {
  uint8_t StartFret = 0;
  std::array<std::string, 11> Rows{"      ", "      ", "      ", "      ", "      ", "      ",
                                   "      ", "      ", "      ", "      ", "      "};
};

// Filled once at start-up by BuildGuitarChordTable; read-only afterwards.
const std::array<GuitarChordDiagram, kGuitarChordCount>& GuitarChordTable();
void BuildGuitarChordTable();

struct ChordRootAndClass {
  int32_t Root = kNoChordRoot;
  int32_t Class = kNoChordClass;
};
// The root pitch class and chord class of an English or Italian chord name; the bass after
// "/" does not count.
ChordRootAndClass GuitarChordRootAndClass(const std::string& name);
// Root x 16 + class, 0..208. Class 16 lands on the next root's major chord, so a reader that
// must tell "no class" apart asks GuitarChordRootAndClass.
int32_t GetGuitarChordIndex(const std::string& name);

}  // namespace tb
