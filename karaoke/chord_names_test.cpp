/*
 * Checks transposition and notation changes, first with chosen names and edge cases, then by
 * comparing every key and step against independent spelling tables. The tables are indexed by
 * semitone, so the expected name comes from plain arithmetic instead of repeated steps.
 */
#include "karaoke/chord_names.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tb {
namespace {

TEST(ChordNames, TransposeStepsTheRootAndTheBass) {
  struct Case { const char* name; int semitones; const char* result; };
  // Lower case roots match but come back in the table's spelling, so "am" gives "Bbm". A move by 0
  // still removes spaces. "G/ B" down two goes through F# and Bb to "F/A".
  for (const Case c : {Case{"Bb", 1, "B"}, {"A#", 1, "B"}, {"B", 1, "C"}, {"C", 1, "Db"}, {"am", 1, "Bbm"},
                       {"E", -1, "Eb"}, {"D", -1, "C#"}, {"C", -1, "B"}, {"Am7/G", 1, "Bbm7/Ab"},
                       {"Am7/G", 2, "Bm7/A"}, {"C", 12, "C"}, {"C#", 12, "Db"},
                       {"/E", 3, "/E"}, {"N.C.", 2, "N.C."}, {"-", 2, "-"}, {"", 2, ""},
                       {"F #m", 0, "F#m"}, {"G/ B", -2, "F/A"}}) {
    EXPECT_EQ(TransposeChordName(c.name, c.semitones), c.result) << c.name << " " << c.semitones;
  }
  // Down and up again keeps the key but not the spelling: "F#" goes to "F" and returns as "Gb".
  EXPECT_EQ(TransposeChordName(TransposeChordName("F#", -1), 1), "Gb");
}

// A root or bass written with a needless accidental is read as the key it sounds.
TEST(ChordNames, TranspositionNeverWritesADoubleAccidental) {
  struct Case { const char* name; int semitones; const char* result; };
  // "Cb" up 12 ends as "B": the first step gives "C", and the other eleven lead from there to "B".
  for (const Case c : {Case{"Cb", 1, "C"}, {"Cb", -1, "Bb"}, {"Fb7", 1, "F7"}, {"E#m", 1, "Gbm"},
                       {"B#", -1, "B"}, {"G/Cb", 1, "Ab/C"}, {"Cb", 12, "B"}}) {
    EXPECT_EQ(TransposeChordName(c.name, c.semitones), c.result) << c.name << " " << c.semitones;
  }
  for (const Case c : {Case{"DOb", 1, "DO"}, {"MI#m", -1, "MIm"}, {"SOL/DOb", 1, "LAb/DO"}}) {
    EXPECT_EQ(TransposeItalianChordName(c.name, c.semitones), c.result) << c.name << " " << c.semitones;
  }
}

// Every key by its spelling going up (flats) and going down (sharps but E A B flat), in both
// notations, as chord and as bass.
struct Spelling { const char *up, *down; };
constexpr std::array<Spelling, 12> kEnglish = {{{"C", "C"}, {"Db", "C#"}, {"D", "D"}, {"Eb", "Eb"},
                                                {"E", "E"}, {"F", "F"}, {"Gb", "F#"}, {"G", "G"},
                                                {"Ab", "Ab"}, {"A", "A"}, {"Bb", "Bb"}, {"B", "B"}}};
constexpr std::array<Spelling, 12> kItalian = {
    {{"DO", "DO"}, {"REb", "DO#"}, {"RE", "RE"}, {"MIb", "MIb"}, {"MI", "MI"}, {"FA", "FA"},
     {"SOLb", "FA#"}, {"SOL", "SOL"}, {"LAb", "LAb"}, {"LA", "LA"}, {"SIb", "SIb"}, {"SI", "SI"}}};

std::string Chord(const std::array<Spelling, 12>& t, int key, bool up, int bassOffset) {
  // The double modulo folds negative keys into the table: -1 % 12 is -1 in C++, and adding 12
  // gives 11, the entry for B.
  const auto at = [&](int k) { return std::string(up ? t[(k % 12 + 12) % 12].up : t[(k % 12 + 12) % 12].down); };
  return at(key) + "m7/" + at(key + bassOffset);
}

// The start is spelled both ways, but the expected result depends on the direction alone: "C#m7/F"
// up one must give "Dm7/Gb", with flats even though it began with a sharp.
TEST(ChordNames, EveryKeyMovesByEachStepUpAndDownTwelveInBothNotations) {
  for (int bassOffset : {4, 7}) {
    for (int key = 0; key < 12; ++key) {
      for (int steps = 1; steps <= 12; ++steps) {
        for (bool fromUp : {true, false}) {
          const std::string english = Chord(kEnglish, key, fromUp, bassOffset);
          EXPECT_EQ(TransposeChordName(english, steps), Chord(kEnglish, key + steps, true, bassOffset)) << english << " +" << steps;
          EXPECT_EQ(TransposeChordName(english, -steps), Chord(kEnglish, key - steps, false, bassOffset)) << english << " -" << steps;
          const std::string italian = Chord(kItalian, key, fromUp, bassOffset);
          EXPECT_EQ(TransposeItalianChordName(italian, steps), Chord(kItalian, key + steps, true, bassOffset)) << italian << " +" << steps;
          EXPECT_EQ(TransposeItalianChordName(italian, -steps), Chord(kItalian, key - steps, false, bassOffset)) << italian << " -" << steps;
        }
      }
    }
  }
}

// A bass in either notation is moved in its own notation, whatever the root's.
TEST(ChordNames, BassesMoveInTheirOwnNotation) {
  EXPECT_EQ(TransposeItalianChordName("DO/MI", 1), "REb/FA");
  // The bass "DO" must be read as a syllable; taken as the letter D it would become "EbO".
  EXPECT_EQ(TransposeItalianChordName("LA/DO", 1), "SIb/REb");
  EXPECT_EQ(TransposeItalianChordName("RE/F#", 1), "MIb/G");
  EXPECT_EQ(TransposeChordName("C/MI", -1), "B/MIb");
  // The 5 counts only as upward, so the bass moves a single step from G to Ab and the root stays.
  EXPECT_EQ(TransposeChordBass(5, "Am/G"), "Am/Ab");
  // A slash in first place starts no bass, so the name stays as it is.
  EXPECT_EQ(TransposeChordBass(-1, "/E"), "/E");
  EXPECT_EQ(TransposeChordBass(0, "Am/G"), "Am/G");
}

TEST(ChordNames, ConversionRewritesTheRootOnlyAndKeepsANameAlreadyConverted) {
  struct Case { const char *name, *italian, *english; };
  // "am7" keeps its lower case in English because no root is rewritten, while "Sib" is recognised
  // as Italian despite its case and becomes "Bb". In "DO/MI" only the root changes, giving "C/MI".
  // "Fadd9" and "Faug" guard the exception for names that merely look like FA.
  for (const Case c : {Case{"Bb", "SIb", "Bb"}, {"F#m", "FA#m", "F#m"}, {"am7", "LAm7", "am7"},
                       {"C maj7", "DOmaj7", "Cmaj7"}, {"D/F#", "RE/F#", "D/F#"}, {"N.C.", "N.C.", "N.C."},
                       {"-", "-", "-"}, {"", "", ""}, {"FA", "FA", "F"}, {"DO", "DO", "C"}, {"LA", "LA", "A"},
                       {"SOL#m7/B", "SOL#m7/B", "G#m7/B"}, {"Sib", "Sib", "Bb"}, {"REm", "REm", "Dm"},
                       {"DO/MI", "DO/MI", "C/MI"}, {"Fadd9", "FAadd9", "Fadd9"}, {"Faug", "FAaug", "Faug"}}) {
    EXPECT_EQ(ChordNameToItalian(c.name), c.italian) << c.name;
    // ItalianizeChordName has to agree with ChordNameToItalian for every name in the list.
    EXPECT_EQ(ItalianizeChordName(c.name), c.italian) << c.name;
    EXPECT_EQ(ChordNameToEnglish(c.name), c.english) << c.name;
  }
}

}  // namespace
}  // namespace tb
