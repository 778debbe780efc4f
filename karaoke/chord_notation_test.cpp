/*
 * Runs detection, conversion, bass removal and transposition against the shared chord list and
 * song key. A test sets the user's options, fills the list with SetList, makes the call and
 * compares the list, the key, the stored notation or the keys announced by event. Tests that
 * transpose the list set its notation by hand, since SetList leaves both codes as SetUp put them,
 * unknown.
 */
#include "karaoke/chord_notation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karaoke/chord_transposition.h"
#include "karaoke/karaoke_test_support.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_texts.h"

namespace tb {
namespace {

class ChordListTest : public testing::KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    SetChordListNotation(kUnknownChords);
    SetFileChordNotation(kUnknownChords);
    // With context_ as receiver the connection ends with the fixture, so the lambda can't run on a
    // destroyed object.
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SongKeyShown, &context_,
                     [this](const std::string& key) { shownKeys.push_back(key); });
  }
  // Chords from slot 1, as a song file brings them.
  static void SetList(const std::vector<std::string>& names, const std::string& key) {
    ChordList& c = Chords();
    for (size_t i = 0; i < names.size(); ++i) c.ChordName[i + 1] = names[i];
    // Slot 0 is left alone, so the last used slot and the number of names are the same here.
    c.ChordCount = static_cast<int32_t>(names.size());
    c.HasChords = !names.empty();
    SongTextData().Params.SongKeyText = key;
  }
  static std::vector<std::string> List() {
    const ChordList& c = Chords();
    return {c.ChordName.begin() + 1, c.ChordName.begin() + 1 + c.ChordCount};
  }
  static const std::string& Key() { return SongTextData().Params.SongKeyText; }

  std::vector<std::string> shownKeys;
  QObject context_;
};

TEST_F(ChordListTest, DetectionCountsItalianRootsInTheFirstElevenSlots) {
  struct Case { std::vector<std::string> names; int32_t notation; };
  // Three roots still count as English and the fourth tips it; in the last case DO stands in slot
  // 11, just past the eleven that count.
  for (const Case& c : {Case{{"", "DO", "RE", "mi", "Fa#"}, kItalianChords},
                        Case{{"", "DO", "RE", "MI"}, kEnglishChords},
                        Case{{"", "Fadd9", "Faug", "FADD9", "faug", "Fa"}, kEnglishChords},
                        Case{{}, kEnglishChords},
                        Case{{"C", "D", "E", "F", "G", "A", "B", "C", "D", "E", "F", "DO", "RE", "MI", "FA"},
                             kEnglishChords}}) {
    // Detection strips spaces in place, so it gets a copy and the case keeps its names for the
    // failure message.
    std::vector<std::string> names = c.names;
    EXPECT_EQ(DetectItalianChordNotation(names), c.notation) << ::testing::PrintToString(c.names);
  }
  std::vector<std::string> spaced{"D O", " RE m", "C maj7"};
  DetectItalianChordNotation(spaced);
  EXPECT_EQ(spaced, (std::vector<std::string>{"DO", "REm", "Cmaj7"}));
}

TEST_F(ChordListTest, NormalizingConvertsTheListAndTheKeyToTheChosenNotation) {
  Settings().ChrdNotate = kItalianChords;
  SetList({"C", "Am 7", "F/A", "G7"}, "C");
  // Am 7 loses its space in detection, which runs before the conversion; the bass of F/A is
  // expected to stay A.
  NormalizeChordNotation();
  EXPECT_EQ(List(), (std::vector<std::string>{"DO", "LAm7", "FA/A", "SOL7"}));
  EXPECT_EQ(Key(), "DO");
  EXPECT_EQ(ChordListNotation(), kItalianChords);

  Settings().ChrdNotate = kEnglishChords;
  // All four names now have Italian roots, just above the limit of three, so the list is detected
  // as Italian and turned back.
  NormalizeChordNotation();
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "Am7", "F/A", "G7"}));
  EXPECT_EQ(Key(), "C");
  EXPECT_EQ(ChordListNotation(), kEnglishChords);
}

TEST_F(ChordListTest, LeftAsInTheFileTheNotationStillFollowsTheList) {
  Settings().ChrdNotate = 0;
  SetList({"DO", "LA m", "FA", "SOL7"}, "DO");
  Chords().PlayedChordLength = 7;
  NormalizeChordNotation();
  EXPECT_EQ(List(), (std::vector<std::string>{"DO", "LAm", "FA", "SOL7"}));
  EXPECT_EQ(ChordListNotation(), kItalianChords);
  EXPECT_EQ(Chords().PlayedChordLength, 0);
}

TEST_F(ChordListTest, ExtractedChordsStartAtSlotZeroAndLeaveTheKey) {
  Settings().ChrdNotate = kItalianChords;
  ChordList& c = Chords();
  c.ChordName[0] = "E";
  c.ChordName[1] = "A";
  // Two chords from slot 0 make the last used slot 1, which the inclusive loop still converts.
  c.ChordCount = 1;
  c.ChordsFromExtractor = true;
  SongTextData().Params.SongKeyText = "E";
  ConvertChordListToItalian();
  EXPECT_EQ(c.ChordName[0], "MI");
  EXPECT_EQ(c.ChordName[1], "LA");
  EXPECT_EQ(Key(), "E");
}

TEST_F(ChordListTest, DroppingTheBassKeepsTheKeysBass) {
  Settings().ChrdNoBss = true;
  SetList({"C/E", "/E", "C/", "Am"}, "C/E");
  NormalizeChordNotation();
  // A bare bass such as /E leaves an empty name in its slot, so the other chords keep their
  // positions.
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "", "C", "Am"}));
  EXPECT_EQ(Key(), "C/E");
}

TEST_F(ChordListTest, TransposingMovesListAndKeyInTheListsNotation) {
  Settings().ChrdTransposition = true;
  SetList({"Am7/G", "C", "F#m"}, "Am");
  SetChordListNotation(kEnglishChords);
  TransposeChordList(2);
  EXPECT_EQ(List(), (std::vector<std::string>{"Bm7/A", "D", "Abm"}));
  EXPECT_EQ(shownKeys, std::vector<std::string>{"Bm"});

  SetList({"LAm7/SOL", "DO", "RE/F#"}, "LAm");
  SetChordListNotation(kItalianChords);
  TransposeChordList(-1);
  EXPECT_EQ(List(), (std::vector<std::string>{"LAbm7/FA#", "SI", "DO#/F"}));
  EXPECT_EQ(Key(), "LAbm");
}

TEST_F(ChordListTest, TheKeyMovesEvenWithoutChords) {
  Settings().ChrdTransposition = true;
  SetList({}, "G");
  SetChordListNotation(kEnglishChords);
  TransposeChordList(2);
  EXPECT_EQ(shownKeys, std::vector<std::string>{"A"});
}

TEST_F(ChordListTest, WithTranspositionOffNothingMovesButTheDisplayIsRefreshed) {
  Settings().ChrdTransposition = false;
  SetList({"C", "G"}, "C");
  SetChordListNotation(kEnglishChords);
  TransposeChordList(5);
  // Zero steps also announces the key, hence two entries for two calls.
  TransposeChordList(0);
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "G"}));
  EXPECT_EQ(shownKeys, (std::vector<std::string>{"C", "C"}));
}

TEST_F(ChordListTest, BeforeAnySongLoadTheUsersNotationHolds) {
  Settings().ChrdNotate = 0;
  EXPECT_EQ(TransposeChordByNotation("C/E", 1), "Db/F");
  Settings().ChrdNotate = kItalianChords;
  EXPECT_EQ(TransposeChordByNotation("DO/MI", 1), "REb/FA");
  // A detected file notation outranks the user's: ChrdNotate is still Italian here, yet C/E is
  // read as English.
  SetFileChordNotation(kEnglishChords);
  EXPECT_EQ(TransposeChordByNotation("C/E", 1), "Db/F");
}

TEST_F(ChordListTest, TheChordOffsetStaysWithinTwelveSteps) {
  Settings().ChrdTransposition = true;
  SetList({"C"}, "C");
  SetChordListNotation(kEnglishChords);
  int32_t offset = 11;
  EXPECT_TRUE(ShiftChordTransposition(offset, 1));
  EXPECT_EQ(offset, 12);
  // A step to 13 is refused, and neither the offset nor the list moves.
  EXPECT_FALSE(ShiftChordTransposition(offset, 1));
  EXPECT_EQ(offset, 12);
  EXPECT_EQ(List(), std::vector<std::string>{"Db"});
  EXPECT_TRUE(ShiftChordTransposition(offset, -offset));
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(List(), std::vector<std::string>{"C#"});  // twelve steps down spell it with a sharp
}

}  // namespace
}  // namespace tb
