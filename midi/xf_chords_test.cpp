/*
 * Checks the chord conversion in both directions with tables of cases, including type numbers past
 * the table, nameless note values and unknown root letters.
 */
#include "midi/xf_chords.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(XfChords, Decoding) {
  struct Case { uint8_t cr, ct, bn; const char* want; };
  // The blank after "C" belongs to the empty type 0. Types 35 and 99 are past the last entry, so
  // neither a name nor a blank is added.
  for (auto c : {Case{0x31, 0, 0x7F, "C "}, Case{0x41, 10, 0x33, "C# min7 /E"},
                 Case{0x27, 19, 0x7F, "Bb 7th"}, Case{0x00, 8, 0x7F, "- min"},
                 Case{0x35, 35, 0x7F, "G"}, Case{0x35, 99, 0x21, "G /Cb"},
                 Case{0x3C, 0, 0x7F, " "}}) {
    EXPECT_EQ(DecodeXfChord(c.cr, c.ct, c.bn, 0x7F), c.want) << int(c.cr) << " " << int(c.ct);
  }
}

TEST(XfChords, Encoding) {
  struct Case { const char* name; uint32_t want; };
  // Builds the expected value in the encoder's byte order, with the bass type fixed at 127.
  auto pack = [](uint32_t cr, uint32_t ct, uint32_t bn) { return cr | ct << 8 | bn << 16 | 127u << 24; };
  for (auto c : {Case{"Bbm7", pack(0x27, 10, 127)}, Case{"F#/A#", pack(0x44, 0, 0x46)},
                 Case{"Cmaj7", pack(0x31, 2, 127)}, Case{"CM7", pack(0x31, 2, 127)},
                 Case{"Cm7", pack(0x31, 10, 127)}, Case{" D sus4\r\n", pack(0x32, 32, 127)},
                 Case{"E7", pack(0x33, 19, 127)}, Case{"Am", pack(0x36, 8, 127)},
                 Case{"G9", pack(0x35, 4, 127)}, Case{"Hm", pack(0, 8, 127)},
                 Case{"C\\G", pack(0x31, 0, 0x35)}, Case{"Ebmin7(9)", pack(0x23, 13, 127)}}) {
    EXPECT_EQ(EncodeXfChord(c.name), c.want) << c.name;
  }
  // Only the root byte of the encoded "Xyz" is kept; it is 0, which decodes to a dash.
  EXPECT_EQ(DecodeXfChord(EncodeXfChord("Xyz") & 0xFF, 0, 127, 127), "- ");
}

}  // namespace
}  // namespace tb
