/*
 * Checks the cell editor rules as plain functions, without a grid or a database. Most tests walk a
 * table of inputs and expected results, and print the failing input with the message. The number
 * cases go through EditorForCell, OpenNumberEditor and ClampCellEditorValue in the order an edit
 * needs, so they cover the limits and the clamping together.
 */
#include "songdb/cell_editor_rules.h"

#include <gtest/gtest.h>

#include "songdb/database_window_state.h"

namespace tb::dbw {
namespace {

// Pairs columns with types on both sides of each rule, such as Tempo, which is closed for MID but
// a number for MP3. Only the kind is compared in the table; the TempoP default is checked
// separately below.
TEST(CellEditorRules, EditorOfEachColumnAndType) {
  struct Case {
    int col;
    const char* type;
    CellEditor kind;
  };
  const Case cases[] = {
      {kColId, "MID", CellEditor::None},          {kColSonglist, "MID", CellEditor::SongList},
      {kColTitle, "YTB", CellEditor::Text},       {kColFile, "MP3", CellEditor::ReplacePath},
      {kColType, "MP3", CellEditor::None},        {kColInfo, "TXT", CellEditor::InfoFlags},
      {kColTempo, "MID", CellEditor::None},       {kColTempo, "MP3", CellEditor::Number},
      {kColChOff, "MGV", CellEditor::ChannelMutes}, {kColChOff, "MP3", CellEditor::None},
      {kColTempoP, "KAR", CellEditor::Number},    {kColTempoP, "WMV", CellEditor::Number},
      {kColTempoP, "TXT", CellEditor::None},      {kColTempoP, "YTB", CellEditor::None},
      {kColMedia, "CDG", CellEditor::None},       {kColMedia, "MID", CellEditor::MediaFile},
      {kColTextFile, "MP4", CellEditor::None},    {kColTextFile, "TMT", CellEditor::TextFile},
      {kColKey, "MP3", CellEditor::Key},          {kColSel, "MP3", CellEditor::None},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorForCell(c.col, c.type, "120").kind, c.kind) << c.col << c.type;
  EXPECT_EQ(EditorForCell(kColTempoP, "MID", "96.5").defaultValue, 96);  // half to even
  // A Tempo text without a number reads as 0, which is not above 0, so the fixed default of 120 is
  // used.
  EXPECT_EQ(EditorForCell(kColTempoP, "MID", "none").defaultValue, 120);
}

TEST(CellEditorRules, NumberEditorClampsAndDefaults) {
  struct Case {
    int col;
    const char* type;
    const char* typed;
    const char* stored;
  };
  // Empty text shows the difference between the columns: Volume falls back to its default of 100,
  // while TempoP of an MP3 allows empty and stays so. TempoP of a MID takes 96 from the tempo text
  // passed below.
  const Case cases[] = {
      {kColVolume, "MID", "abc", "1"},      {kColVolume, "MID", "250", "100"},
      {kColVolume, "MID", "", "100"},       {kColTranspose, "MID", "-2.5", "-3"},
      {kColTranspose, "MID", "", "0"},      {kColTempoP, "MP3", "", ""},
      {kColTempoP, "MP3", "200", "180"},    {kColTempoP, "MID", "", "96"},
      {kColTempo, "MP3", "120,5", "120.5"}, {kColTempo, "MP3", "12,5", "20"},
      {kColTempo, "MP3", "300,5", "300.5"}, {kColOrder, "MID", "", "0"},
      {kColOrder, "MID", "123456789", "99999999"},
  };
  for (const Case& c : cases) {
    CellEditorState s;
    s.EditDefaultValue = 55;  // what an earlier edit left
    // Replaces the 55 wherever the column brings a default; a 55 in a result would mean the old
    // default had leaked through.
    OpenNumberEditor(s, EditorForCell(c.col, c.type, "96"));
    EXPECT_EQ(ClampCellEditorValue(c.typed, s, c.col), c.stored) << c.col << " " << c.typed;
  }
  // A state never opened for numbers has EditNumericMode off, so the text returns unchanged. Its
  // comma stays too, because only Tempo and Custom_Order turn commas into points.
  CellEditorState text;
  text.EditAllowEmpty = true;
  EXPECT_EQ(ClampCellEditorValue("any, text", text, kColTitle), "any, text");
}

TEST(CellEditorRules, InfoFlagsAndKaraokeMerge) {
  const InfoFlags all = InfoFlagTicks("K,F,+");
  EXPECT_TRUE(all.karaoke && all.favourite);
  // The F of the old text is dropped because its tick is off, while the plus is carried over
  // without having a tick.
  EXPECT_EQ(InfoFlagsText({true, false}, "K,F,+"), "K,+");
  EXPECT_EQ(InfoFlagsText({false, false}, "K,F,+"), "+");
  EXPECT_TRUE(InfoFlagTicks("k").karaoke);
  EXPECT_EQ(InfoFlagsText({true, true}, "k"), "K,F");
  // "Y" is an answer MergeKaraokeFlag takes, not a flag of the Info text, so it ticks nothing and
  // is lost when the text is rebuilt.
  EXPECT_FALSE(InfoFlagTicks("Y").karaoke);
  EXPECT_EQ(InfoFlagsText({true, false}, "Y"), "K");
  struct Case {
    const char *info, *karaoke, *extra, *want;
  };
  // In the second case the plus disappears because extra is empty; in the third it is all that
  // remains once the K is gone.
  for (const Case& c : {Case{"F", "Y", "", "K,F"}, Case{"K,F,+", "N", "", "F"}, Case{"K", "N", "+", "+"},
                        Case{"K,F", "Y", "+", "K,F,+"}, Case{"", "Y", "", "K"}}) {
    EXPECT_EQ(MergeKaraokeFlag(c.info, c.karaoke, c.extra), c.want) << c.info << c.karaoke << c.extra;
  }
}

TEST(CellEditorRules, MutedChannels) {
  // Given out of order on purpose: the ticks lose the typed order, and MuteText writes the
  // channels ascending.
  std::array<bool, 16> ticks = MuteTicks("10,2");
  EXPECT_TRUE(ticks[1] && ticks[9]);
  EXPECT_EQ(MuteText(ticks), "2,10");
  EXPECT_EQ(MuteText(MuteTicks("")), "");
  for (const char* ok : {"", "1,10", "16"}) EXPECT_TRUE(ValidMuteText(ok)) << ok;
  // "1," and "1,,2" fail on their empty items, "0,3" and "17" on the range.
  for (const char* bad : {"0,3", "17", "a", "1,", "1,,2"}) EXPECT_FALSE(ValidMuteText(bad)) << bad;
}

// Takes the limits of each preview field from both sides. The empty value of a refused case is a
// filler and is not compared.
TEST(CellEditorRules, PreviewFieldsStoreOrRefuse) {
  struct Case {
    PreviewField field;
    const char* typed;
    const char* type;
    bool stored;
    const char* value;
  };
  const Case cases[] = {
      {PreviewField::Title, "Don't stop", "MP3", true, "Dont stop"},
      {PreviewField::TempoP, "60", "MID", true, "60"},   {PreviewField::TempoP, "240", "KAR", true, "240"},
      {PreviewField::TempoP, "59", "MID", false, ""},    {PreviewField::TempoP, "241", "MID", false, ""},
      {PreviewField::TempoP, "100", "MP3", false, ""},   {PreviewField::Transpose, "-6", "MID", true, "-6"},
      {PreviewField::Transpose, "5", "MID", true, "5"},  {PreviewField::Transpose, "6", "MID", false, ""},
      {PreviewField::Transpose, "-7", "MID", false, ""}, {PreviewField::Transpose, "up", "MID", true, "0"},
      {PreviewField::Volume, "1", "MID", true, "1"},     {PreviewField::Volume, "100", "MID", true, "100"},
      {PreviewField::Volume, "0", "MID", false, ""},     {PreviewField::Volume, "101", "MID", false, ""},
      {PreviewField::Volume, "12abc", "MID", true, "12"}, {PreviewField::ChOff, "1,10", "KAR", true, "1,10"},
      {PreviewField::ChOff, "0,3", "KAR", false, ""},    {PreviewField::ChOff, "", "MID", true, ""},
      {PreviewField::ChOff, "1", "MP3", false, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The file tempo is 120 for every case, which puts the TempoP limits at 60 and 240.
    const std::optional<std::string> v = PreviewFieldValue(c.field, c.typed, c.type, "120", shown);
    EXPECT_EQ(v.has_value(), c.stored) << c.typed;
    if (v) {
      EXPECT_EQ(*v, c.value) << c.typed;
    }
  }
}

}  // namespace
}  // namespace tb::dbw
