#include "karaoke/chord_names.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(ChordNames, TransposeStepsTheRootAndTheBass) {
  struct Case { const char* name; int semitones; const char* result; };
  for (const Case c : {Case{"Bb", 1, "B"}, {"A#", 1, "B"}, {"B", 1, "C"}, {"C", 1, "Db"}, {"am", 1, "Bbm"},
                       {"E", -1, "Eb"}, {"D", -1, "C#"}, {"C", -1, "B"}, {"Am7/G", 1, "Bbm7/Ab"},
                       {"Am7/G", 2, "Bm7/A"}, {"C", 12, "C"}, {"C#", 12, "Db"}, {"Cb", 1, "Dbb"},
                       {"/E", 3, "/E"}, {"N.C.", 2, "N.C."}, {"-", 2, "-"}, {"", 2, ""},
                       {"F #m", 0, "F#m"}, {"G/ B", -2, "F/A"}}) {
    EXPECT_EQ(TransposeChordName(c.name, c.semitones), c.result) << c.name << " " << c.semitones;
  }
  EXPECT_EQ(TransposeChordName(TransposeChordName("F#", -1), 1), "Gb");
}

TEST(ChordNames, ItalianizeRewritesTheRootOnly) {
  struct Case { const char* name; const char* result; };
  for (const Case c : {Case{"Bb", "SIb"}, {"F#m", "FA#m"}, {"am7", "LAm7"}, {"C maj7", "DOmaj7"},
                       {"D/F#", "RE/F#"}, {"N.C.", "N.C."}, {"-", "-"}, {"", ""}, {"FA", "FAA"},
                       {"DO", "REO"}, {"LA", "LA"}}) {
    EXPECT_EQ(ItalianizeChordName(c.name), c.result) << c.name;
  }
}

}  // namespace
}  // namespace tb
