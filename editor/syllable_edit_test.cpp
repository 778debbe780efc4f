/*
 * Checks the label edits of a lyric time line: each test loads a few syllables, applies edits to
 * the LyricTimeline and compares texts, times, colours or selection. Loading turns a carriage
 * return into a label of its own with the text "$", so label indexes run ahead of syllable indexes
 * after a break. Within a test the later steps build on the state the earlier ones left, so their
 * order matters.
 */
#include "editor/syllable_edit.h"

#include <gmock/gmock.h>

namespace tb {
namespace {

using ::testing::ElementsAre;

// The song length shows up again as the end of the selection, 100000, once selection mode is
// switched off.
LyricTimeline Lyrics(const std::vector<TimedText>& syllables) {
  LyricTimeline t;
  t.SongLength = 100000;
  t.LoadLyrics(syllables);
  return t;
}

std::vector<std::string> Texts(const LyricTimeline& t) {
  std::vector<std::string> out;
  for (const TimelineLabel& l : t.Labels) out.push_back(l.Text);
  return out;
}

std::vector<int32_t> Times(const LyricTimeline& t) {
  std::vector<int32_t> out;
  for (const TimelineLabel& l : t.Labels) out.push_back(l.Time);
  return out;
}

TEST(SyllableEdit, DraggingKeepsTheOrderAndStaysAboveZero) {
  // A dragged label stops one unit short of its neighbours: between 100 and 300, label 1 can reach
  // 101 to 299. The first label has 1 as its floor, and the last has no right neighbour, so 5000
  // stands.
  struct Case {
    int32_t index, to, expected;
  } cases[] = {{1, 150, 150}, {1, 50, 101}, {1, 100, 101}, {1, 300, 299}, {1, 900, 299}, {0, -40, 1}, {2, 5000, 5000}};
  for (const Case& c : cases) {
    LyricTimeline t = Lyrics({{"a", 100}, {"b", 200}, {"c", 300}});
    DragLabelTo(t, c.index, c.to);
    EXPECT_EQ(t.Labels[size_t(c.index)].Time, c.expected) << c.index << " to " << c.to;
  }
}

TEST(SyllableEdit, InsertingALineBreakSplitsTheLine) {
  LyricTimeline t = Lyrics({{"\r&Oh", 100}, {"la", 200}, {"lo", 300}});
  // An inserted break takes this value as its Left. Its time 250 falls between "la" and "lo",
  // which makes it label 3.
  t.LinePointX = 777;
  ASSERT_TRUE(InsertLabel(t, "$", 250));
  EXPECT_THAT(Texts(t), ElementsAre("$", "&Oh", "la", "$", "lo"));
  EXPECT_THAT(Times(t), ElementsAre(100, 100, 200, 250, 300));
  EXPECT_EQ(t.Labels[3].Left, 777);
  EXPECT_EQ(t.Labels[3].Colour, kLineBreakColour);
  EXPECT_EQ(t.Labels[0].Colour, kLineBreakColour);
  EXPECT_EQ(t.Labels[1].Colour, kLineColour) << "moved labels lose their yellow until the next load";
  // An insert at exactly the time of "lo" goes in front of it, so "lo" moves on to index 5.
  ASSERT_TRUE(InsertLabel(t, "(NEW_INSERT)", 300));
  EXPECT_EQ(t.Labels[4].Text, "(NEW_INSERT)");
  EXPECT_EQ(t.Labels[4].Colour, kInsertedColour);
}

TEST(SyllableEdit, NoInsertBeyondTheLastLabelOrIntoAnEmptyLine) {
  LyricTimeline t = Lyrics({{"a", 100}, {"b", 200}});
  // An insert needs a label at or after its time: 201 is one past the last label, and an empty
  // time line has none.
  EXPECT_FALSE(InsertLabel(t, "$", 201));
  EXPECT_FALSE(InsertLabel(t, "(NEW_INSERT)", 201));
  EXPECT_THAT(Texts(t), ElementsAre("a", "b"));
  LyricTimeline empty = Lyrics({});
  EXPECT_FALSE(InsertLabel(empty, "x", 0));
}

TEST(SyllableEdit, TypedTextLosesBreaksAndRecoloursItsLine) {
  EXPECT_EQ(CleanTypedText("a$b\r\nc"), "abc");
  // The breaks become labels 1 and 4, which leaves "b" and "c" at 2 and 3 and "d" at 5.
  LyricTimeline t = Lyrics({{"a", 100}, {"\rb", 200}, {"c", 300}, {"\rd", 400}});
  t.KarSelected = 2;  // "b", the first of its line
  SetSelectedText(t, "&b");
  EXPECT_EQ(t.Labels[2].Colour, kAlternateLineColour);
  EXPECT_EQ(t.Labels[3].Colour, kAlternateLineColour);
  EXPECT_EQ(t.Labels[5].Colour, kLineColour) << "the next line keeps its colour";
  DeleteSelectedLabel(t);
  EXPECT_EQ(t.Labels[2].Text, "");
  EXPECT_EQ(t.Labels.size(), 6u) << "an emptied label stays in place";
  t.KarSelected = -1;
  DeleteSelectedLabel(t);  // nothing selected: nothing happens
  EXPECT_EQ(t.Labels[0].Text, "a");
}

TEST(SyllableEdit, LineBreakOptimisation) {
  // A break moves three quarters of the way from the label before it to the one after: 1000 + 750
  // between 1000 and 2000. For the second break the neighbours stand at 2000 and 1000, and the
  // distance counts without its sign: 2000 + 750.
  LyricTimeline t = Lyrics({{"a", 1000}, {"\r", 1500}, {"b", 2000}, {"c", 2000}, {"\r", 2100}, {"d", 1000}});
  ASSERT_TRUE(OptimiseLineBreaks(t));
  EXPECT_EQ(t.Labels[1].Time, 1750);
  EXPECT_EQ(t.Labels[4].Time, 2750) << "out of order: three quarters of the distance after";
  // The first break of a run stays; the others are emptied rather than removed, so later indexes
  // hold.
  LyricTimeline runs = Lyrics({{"a", 100}, {"\r", 200}, {"\r", 300}, {"\r", 400}, {"b", 500}});
  OptimiseLineBreaks(runs);
  EXPECT_THAT(Texts(runs), ElementsAre("a", "$", "", "", "b"));
  LyricTimeline chords;
  chords.LoadChords({{"C", 100}, {"F", 200}, {"G", 300}, {"C", 400}});
  EXPECT_FALSE(OptimiseLineBreaks(chords));
  LyricTimeline few = Lyrics({{"a", 100}, {"\r", 200}, {"b", 300}});
  EXPECT_FALSE(OptimiseLineBreaks(few));
}

TEST(SyllableEdit, AlignTimesOneSyllableAfterTheOther) {
  LyricTimeline t = Lyrics({{"a", 100}, {"b\r", 200}, {"c", 300}, {"d", 400}, {"e", 500}});
  EXPECT_THAT(Texts(t), ElementsAre("a", "b", "$", "c", "d", "e"));
  t.LinePointX = 55;
  EXPECT_FALSE(AlignSelected(t, 10)) << "nothing selected";
  // Each call sets the selected label's time and moves the selection on. After "b" comes the break
  // at index 2, which receives LinePointX and is skipped.
  t.KarSelected = 0;
  ASSERT_TRUE(AlignSelected(t, 150));
  EXPECT_EQ(t.KarSelected, 1);
  ASSERT_TRUE(AlignSelected(t, 250));
  EXPECT_EQ(t.KarSelected, 3) << "the line break is passed over";
  EXPECT_EQ(t.Labels[2].Left, 55);
  EXPECT_EQ(t.Labels[2].Time, 201) << "the break keeps its time";
  EXPECT_THAT(Times(t), ElementsAre(150, 250, 201, 300, 400, 500));
}

TEST(SyllableEdit, ColourToggleTwiceGivesBackTheCaption) {
  LyricTimeline t = Lyrics({{"a", 100}, {"\rb", 200}, {"c", 300}, {"\rd", 400}});
  // 350 falls in the line of "b" and "c"; the "&" goes on the first label after its break.
  ASSERT_TRUE(ToggleLineColour(t, 350));
  EXPECT_EQ(t.Labels[2].Text, "&b");
  EXPECT_EQ(t.Labels[5].Text, "d") << "only the line being sung";
  ASSERT_TRUE(ToggleLineColour(t, 350));
  EXPECT_EQ(t.Labels[2].Text, "b");
  EXPECT_FALSE(ToggleLineColour(t, 150)) << "the first line has no break before it";
  // In selection mode the range decides and not the time passed: 0 lies before both breaks, yet
  // both lines change.
  SetSelectionMode(t, true);
  t.SelStart = 0;
  t.SelEnd = 1000;
  ASSERT_TRUE(ToggleLineColour(t, 0));
  EXPECT_EQ(t.Labels[2].Text, "&b");
  EXPECT_EQ(t.Labels[5].Text, "&d") << "every line in the selection";
}

TEST(SyllableEdit, ShiftCaseAndEraseInTheSelection) {
  LyricTimeline t = Lyrics({{"ab", 400}, {"Cd", 1500}, {"ef", 3000}});
  // 400 - 1000 would be negative, so that label stops at 1.
  ShiftLabels(t, -1000);
  EXPECT_THAT(Times(t), ElementsAre(1, 500, 2000));
  SetSelectionMode(t, true);
  SelectionClick(t, true, 400);
  SelectionClick(t, false, 2500);
  EXPECT_EQ(t.SelStart, 400);
  EXPECT_EQ(t.SelEnd, 2500);
  // The label at 1 lies outside 400 to 2500 and stays, while the selection's start moves along
  // with the shifted labels.
  ShiftLabels(t, 100);
  EXPECT_THAT(Times(t), ElementsAre(1, 600, 2100));
  EXPECT_EQ(t.SelStart, 500);
  ChangeCase(t, true);
  EXPECT_THAT(Texts(t), ElementsAre("ab", "CD", "EF"));
  SetSelectionMode(t, false);
  EXPECT_EQ(t.SelEnd, 100000);
  ChangeCase(t, false);
  EXPECT_THAT(Texts(t), ElementsAre("ab", "cd", "ef"));
  SetSelectionMode(t, true);
  SelectionClick(t, true, 500);
  EraseLabels(t);
  EXPECT_THAT(Texts(t), ElementsAre("ab", "", ""));
  SelectionClick(t, false, 500);  // at or before the start: the mode goes off
  EXPECT_FALSE(t.SelectionMode);
  EraseLabels(t);
  EXPECT_THAT(Texts(t), ElementsAre("", "", ""));
}

}  // namespace
}  // namespace tb
