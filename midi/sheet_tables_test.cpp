/*
 * Checks how the key name and the key option steer note spelling, tablature and the accidentals
 * within a bar. BuildNoteTables makes the tables, which are read at note minus kSheetLowNote.
 * ResetBarAccidentals loads a bar table from the key, and BarAccidental then reads and changes it
 * call by call, so the order of the calls in the last test is part of what it checks.
 */
#include "midi/sheet_tables.h"

#include <gtest/gtest.h>

#include "midi/key_signature_state.h"

namespace tb {
namespace {

// The note must not lie below kSheetLowNote: the cast would turn a negative difference into a huge
// index.
NoteSpelling Spelled(bool keySignature, const char* key, int note) {
  NoteSpellingTable spelling;
  TabTable tab;
  BuildNoteTables(keySignature, key, spelling, tab);
  return spelling[size_t(note - kSheetLowNote)];
}

// A staff step is 4 units and a smaller position is higher: from note 40 at 104 to note 76 at 20
// are 21 steps. So note 61 sits at 56 as C sharp and one step higher, at 52, as D flat.
TEST(SheetTablesTest, SpellingFollowsTheKey) {
  struct Case {
    bool keySignature;
    const char* key;
    int note;
    int32_t position;
    uint8_t accidental;
  } cases[] = {
      {true, "F# m", 61, 56, kSharp},  // blanks dropped: a sharp key
      {true, "Bb", 61, 52, kFlat},     // D flat
      {true, "C", 70, 36, kSharp},     // C major counts as a sharp key
      {true, "Eb", 70, 32, kFlat},
      {true, "fa", 70, 32, kFlat},     // lower case is in no list: neutral, B flat
      {true, "", 63, 48, kFlat},       // neutral E flat
      {true, "Gbm", 66, 44, kSharp},   // in no list: neutral F sharp
      {false, "Bb", 61, 56, kSharp},   // the option off: neutral whatever the key
      {true, "Eb", 76, 20, kNoAccidental},
      {true, "G", 40, 104, kNoAccidental},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.note));
    const NoteSpelling s = Spelled(c.keySignature, c.key, c.note);
    EXPECT_EQ(s.position, c.position);
    EXPECT_EQ(s.accidental, c.accidental);
  }
}

// The values fit strings 8 units apart: note 58 is fret 3 above 55 at 88, note 44 is fret 4 above
// 40 at 112.
TEST(SheetTablesTest, TablatureInStandardTuning) {
  NoteSpellingTable spelling;
  TabTable tab;
  BuildNoteTables(true, "C", spelling, tab);
  auto at = [&](int note) { return tab[size_t(note - kSheetLowNote)]; };
  EXPECT_EQ(at(59).stringLine, 80);
  EXPECT_EQ(at(59).fret, 0);
  EXPECT_EQ(at(58).stringLine, 88);
  EXPECT_EQ(at(58).fret, 3);
  EXPECT_EQ(at(76).stringLine, 72);
  EXPECT_EQ(at(76).fret, 12);
  EXPECT_EQ(at(44).stringLine, 112);
  EXPECT_EQ(at(44).fret, 4);
}

TEST(KeySignatureStateTest, TheKeySetsTheBarTable) {
  BarAccidentalTable table;
  // Starts from a table full of flat marks, so an entry the reset leaves alone fails the loop
  // below.
  table.fill(2);
  EXPECT_EQ(ResetBarAccidentals(table, true, "A"), 3);
  for (int note = kSheetLowNote; note <= kSheetHighNote; ++note) {
    const bool sharp = note == 42 || note == 44 || note == 49 || note == 54 || note == 56 || note == 61 ||
                       note == 66 || note == 68 || note == 73;
    EXPECT_EQ(table[size_t(note - kSheetLowNote)], sharp ? 1 : 0) << note;
  }
  EXPECT_EQ(ResetBarAccidentals(table, true, "Cb"), -7);
  // Entries go by the sounding note: with seven flats 40 is F flat, 47 is C flat and 39 + 12 is E
  // flat.
  for (int note : {40, 52, 64, 76, 47, 46, 44, 42, 39 + 12, 49}) EXPECT_EQ(table[size_t(note - kSheetLowNote)], 2) << note;
  EXPECT_EQ(ResetBarAccidentals(table, true, "E m"), 1);
  EXPECT_EQ(ResetBarAccidentals(table, true, "F#"), 6);
  EXPECT_EQ(table[size_t(65 - kSheetLowNote)], 1) << "six sharps raise every F";
  for (const char* none : {"em", "sol", "Sib", "-", "", "DO", "LAm"}) {
    EXPECT_EQ(ResetBarAccidentals(table, true, none), 0) << none;
    EXPECT_EQ(table, BarAccidentalTable{}) << none;
  }
  EXPECT_EQ(ResetBarAccidentals(table, false, "Ab"), 0);
  EXPECT_EQ(table, BarAccidentalTable{});
}

// With the key option off: F sharp, then F in the same bar gets a natural, a second F sharp
// its sharp again; the next bar starts from the key.
TEST(KeySignatureStateTest, AccidentalsWithinABar) {
  NoteSpellingTable spelling;
  TabTable tab;
  BuildNoteTables(false, "C", spelling, tab);
  BarAccidentalTable table;
  ResetBarAccidentals(table, false, "C");
  EXPECT_EQ(BarAccidental(table, spelling, 66, true), AccidentalSign::kSharp);
  EXPECT_EQ(BarAccidental(table, spelling, 66, true), AccidentalSign::kNone) << "in force already";
  EXPECT_EQ(BarAccidental(table, spelling, 65, true), AccidentalSign::kNatural);
  EXPECT_EQ(BarAccidental(table, spelling, 66, true), AccidentalSign::kSharp);
  ResetBarAccidentals(table, false, "C");
  EXPECT_EQ(BarAccidental(table, spelling, 66, true), AccidentalSign::kSharp);
  // 70 is spelled B flat here and shares its staff place with 71, so each of the two changes what
  // the other needs.
  EXPECT_EQ(BarAccidental(table, spelling, 70, true), AccidentalSign::kFlat);
  EXPECT_EQ(BarAccidental(table, spelling, 71, false), AccidentalSign::kNone) << "past the page's bars";
  EXPECT_EQ(BarAccidental(table, spelling, 70, true), AccidentalSign::kFlat) << "the natural cleared it all the same";
  EXPECT_EQ(BarAccidental(table, spelling, 39, true), AccidentalSign::kNone);
  EXPECT_EQ(BarAccidental(table, spelling, 77, true), AccidentalSign::kNone);
}

}  // namespace
}  // namespace tb
