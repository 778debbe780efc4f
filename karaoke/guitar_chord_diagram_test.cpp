/*
 * Checks the chord diagrams from three sides: names against their indexes, a few stored fingerings
 * against their exact rows, and every chord's fingering against the notes it sounds. The last
 * works out pitches from the open strings and the frets, so a wrong digit in the table shows up as
 * a missing or foreign tone.
 */
#include "karaoke/guitar_chord_diagram.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "midi/xf_chords.h"

namespace tb {
namespace {

class GuitarChordDiagramTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, as the tests only read the table.
  static void SetUpTestSuite() {
    InitXfChordNames();
    BuildGuitarChordTable();
  }
  // Gives the pitch class a string sounds, or -1 when it is not played. The highest marked fret
  // wins, since a finger above a barre decides the note. In the C major diagram the second string,
  // open at 9, is pressed at fret 3: (9 + 3) % 12 = 0, a C.
  static int PitchOfString(const GuitarChordDiagram& d, int string) {
    static constexpr int kOpen[6] = {4, 9, 2, 7, 11, 4};
    if (d.Rows[0][static_cast<size_t>(string)] == 'x') return -1;
    int fret = 0;
    for (int f = 1; f <= 10; ++f) {
      if (d.Rows[static_cast<size_t>(f)][static_cast<size_t>(string)] != ' ') fret = f;
    }
    return (kOpen[string] + fret) % 12;
  }
};

// An index is root x 16 + class: "Am" gives 9 x 16 + 1 = 145. "Cb" and "B#" wrap round the octave
// to roots 11 and 0, and "H7" keeps its class 8 on the unrecognised root 12, giving 200.
TEST_F(GuitarChordDiagramTest, NamesLeadToTheirIndexes) {
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"C", 0},        {"Am", 145},     {"LAm", 145},    {"Bb7", 168},   {"SIb7", 168},
      {"F#m7/A", 105}, {"G#", 128},     {"Ab", 128},     {"LAb", 128},   {"Cb", 176},
      {"B#", 0},       {"Ebmaj7", 58},  {"EbM7", 58},    {"Eb7+", 58},   {"Dsus4", 37},
      {"D4", 37},      {"E7sus4", 72},  {"G5", 118},     {"D6", 39},     {"A9", 148},
      {"Edim", 67},    {"Bmin7b5", 179}, {"Bm7b5", 185}, {"", 192},      {"N.C.", 192},
      {"H7", 200},     {" do m ", 1},   {"sol7", 120},   {"C\\E", 0},    {"Ccc", 16},
  };
  for (const auto& c : cases) EXPECT_EQ(GetGuitarChordIndex(c.name), c.index) << c.name;
  // As an index this name would give 11 x 16 + 16 = 192, the same as the empty entry, so root and
  // class are checked apart.
  const ChordRootAndClass cc = GuitarChordRootAndClass("Bcc");
  EXPECT_EQ(cc.Root, 11);
  EXPECT_EQ(cc.Class, kNoChordClass);
}

TEST_F(GuitarChordDiagramTest, TableHoldsTheStoredShapes) {
  const auto& t = GuitarChordTable();
  EXPECT_EQ(t[0].StartFret, 1);
  EXPECT_EQ(t[0].Rows[0], "x  o  ");
  EXPECT_EQ(t[0].Rows[3], " 3    ");
  // The major seventh sits at the nut though its first finger is at fret 2.
  EXPECT_EQ(t[10].StartFret, 1);
  EXPECT_EQ(t[10].Rows[1], "      ");
  EXPECT_EQ(t[10].Rows[2], "  2   ");
  EXPECT_EQ(t[48].StartFret, 6);
  // Entries 11 and 15 are classes of root C without a chord, and 192 is the empty entry.
  for (int i : {11, 15, 192}) {
    EXPECT_EQ(t[static_cast<size_t>(i)].StartFret, 0) << i;
    for (const std::string& row : t[static_cast<size_t>(i)].Rows) EXPECT_EQ(row, "      ") << i;
  }
}

TEST_F(GuitarChordDiagramTest, EveryDiagramKeepsItsFingersInItsFourFretsAndSoundsItsChord) {
  // Tones every diagram of a class must sound, and those it may add.
  const std::set<int> kMust[11] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 8}, {0, 3, 6}, {0, 2, 7}, {0, 5, 7},
                                   {0, 7},    {0, 4, 9}, {0, 4, 10}, {0, 3, 10}, {0, 4, 11}};
  const std::set<int> kMay[11] = {{}, {}, {}, {9}, {}, {}, {}, {7}, {7}, {7}, {7}};
  const auto& t = GuitarChordTable();
  int filled = 0;
  for (int root = 0; root < 12; ++root) {
    for (int cls = 0; cls < 16; ++cls) {
      const GuitarChordDiagram& d = t[static_cast<size_t>(root * 16 + cls)];
      if (cls > 10) {
        EXPECT_EQ(d.StartFret, 0);
        continue;
      }
      ++filled;
      ASSERT_GE(d.StartFret, 1);
      EXPECT_LE(d.StartFret, 7);
      // A start fret of 6 allows marks on frets 6 to 9 only; row 0 holds the open and unplayed
      // signs and is left out.
      const int first = d.StartFret < 2 ? 1 : d.StartFret;
      for (int f = 1; f <= 10; ++f) {
        if (f >= first && f <= first + 3) continue;
        EXPECT_EQ(d.Rows[static_cast<size_t>(f)], "      ") << root * 16 + cls << " fret " << f;
      }
      std::set<int> sounded;
      for (int s = 0; s < 6; ++s) {
        const int p = PitchOfString(d, s);
        // Tones are counted in semitones above the root; adding 12 keeps the difference from going
        // negative, as with pitch 0 on root 11, which gives 1.
        if (p >= 0) sounded.insert((p - root + 12) % 12);
      }
      for (int tone : kMust[cls]) {
        // Sevenths may leave out their fifth, which for them stands among the permitted tones.
        if (cls >= 8 && tone == 7) continue;
        if (root * 16 + cls == 122 && tone == 4) continue;  // the G major seventh is played without its third
        EXPECT_TRUE(sounded.count(tone)) << "index " << root * 16 + cls << " lacks " << tone;
      }
      for (int tone : sounded) {
        EXPECT_TRUE(kMust[cls].count(tone) || kMay[cls].count(tone))
            << "index " << root * 16 + cls << " sounds " << tone;
      }
    }
  }
  // 12 roots x 11 chord classes.
  EXPECT_EQ(filled, 132);
}

}  // namespace
}  // namespace tb
