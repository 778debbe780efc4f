/*
 * Checks the locator edits on a table of their own and the bar:beat conversion on a small song
 * built in the shared model. The edit tests set slots directly, call one function and compare
 * position, name and flags. The entry tests run tables of input and expected output.
 */
#include "editor/locator_edit.h"

#include <gmock/gmock.h>

#include <mutex>

#include "midi/song_model.h"

namespace tb {
namespace {

class LocatorEdit : public ::testing::Test {
 protected:
  LocatorState s;
  // Jump target, loop target and repeat count in one string: "x32" is no jump, a loop to 3,
  // repeated twice.
  std::string Flags(int n) const {
    const SongLocator& l = s.Current[size_t(n)];
    return l.Flag1 + l.Flag2 + l.Flag3;
  }
};

TEST_F(LocatorEdit, RecordingStepsAndClearing) {
  s.Current[4] = {0, "", "2", "x", "0"};
  RecordLocator(s, 4, 0);
  EXPECT_EQ(s.Current[4].Position, 1) << "a locator recorded at the start is still set";
  EXPECT_EQ(s.Current[4].Name, "Mkr4");
  EXPECT_EQ(Flags(4), "2x0");

  // The first free slot takes a position of 0 by name only, so it stays free.
  EXPECT_EQ(RecAtFreeLocator(s, 0), 1);
  EXPECT_EQ(s.Current[1].Name, "Mrk1");
  // Slot 1 still has position 0 after the call before, so it is handed out again; only the 500
  // fills it.
  EXPECT_EQ(RecAtFreeLocator(s, 500), 1);
  EXPECT_EQ(RecAtFreeLocator(s, 600), 2);
  for (int n = 3; n <= 10; ++n) s.Current[size_t(n)].Position = 10 * n;
  const auto before = s.Current;
  EXPECT_EQ(RecAtFreeLocator(s, 700), 11);
  EXPECT_EQ(s.Current[10].Position, before[10].Position);

  // With the song end at 1000: 0 - 30 is raised to 1, 995 + 10 is cut to 1000, and an unset
  // locator can be stepped forward from 0.
  struct Step { int32_t from, delta, to; } steps[] = {
      {0, -30, 1}, {0, 10, 10}, {5, -10, 1}, {995, 10, 1000}, {500, 1, 501}};
  for (const Step& st : steps) {
    s.Current[7].Position = st.from;
    StepLocator(s, 7, st.delta, 1000);
    EXPECT_EQ(s.Current[7].Position, st.to) << st.from << " " << st.delta;
  }

  s.Current[7] = {300, "Solo", "x", "3", "2"};
  ClearLocator(s, 7);
  EXPECT_EQ(s.Current[7].Position, 0);
  EXPECT_EQ(s.Current[7].Name, "");
  EXPECT_EQ(Flags(7), "x32");
}

TEST_F(LocatorEdit, JumpAndLoopExcludeEachOther) {
  s.Current[2] = {100, "A", "x", "x", "0"};
  // Choice 0 is kept as the digit "0", a real target and not the "x" of none.
  SetLocatorLoop(s, 2, 0, 3);
  EXPECT_EQ(Flags(2), "x03");
  SetLocatorJump(s, 2, 5);
  EXPECT_EQ(Flags(2), "5x3");
  SetLocatorLoop(s, 2, 1, -1);  // the count menu closed without a choice
  EXPECT_EQ(Flags(2), "5x3");
  SetLocatorJump(s, 2, kMarkerNoChoice);
  EXPECT_EQ(Flags(2), "5x3");
  SetLocatorLoop(s, 2, 1, 0);
  EXPECT_EQ(Flags(2), "x10");
  // Removing clears both targets but leaves the count, here the 0 of the loop set before.
  SetLocatorJump(s, 2, kMarkerRemove);
  EXPECT_EQ(Flags(2), "xx0");
}

TEST_F(LocatorEdit, CellEntriesHeldToTheirRules) {
  // In order: numeric, Max, Min, whole number, empty allowed, old value.
  const CellEntryRules position{true, 2000, 1, true, true, 0};
  const CellEntryRules kept{true, 2000, 1, true, false, 700};
  const CellEntryRules name{};
  struct Case { const CellEntryRules* rules; const char* in; const char* out; } cases[] = {
      {&position, "", ""},          {&position, "1500.7", "1500"}, {&position, "9999", "2000"},
      {&position, "abc", "1"},      {&position, "-5", "1"},        {&position, " 42x", "42"},
      {&kept, "", "700"},           {&name, "", ""},               {&name, "Chorus", "Chorus"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCellEntry(*c.rules, c.in), c.out) << c.in;
}

// Bars count from 0 on the grid, beats from 1; a beat past the song stores nothing.
TEST_F(LocatorEdit, BarAndBeatEntries) {
  // BarBeatPosition takes this mutex again on the same thread, so it has to be a recursive one.
  std::lock_guard lock(EngineMutex());
  SongModel& m = Song();
  m.reset();
  m.SongKind = kMidiSong;
  m.TempoQuarter[0] = 480;
  m.BeatUnit = 1;
  m.BeatsPerBar = 4;
  m.UnitsPerMs = 0.96;
  m.SongEventList[1] = SongEvent{};
  m.SongEventList[1].EventStatus = 0x90;
  m.SongEventList[2] = m.SongEventList[1];
  // The last event is 20 beats of 480 into the song. "3" is beat 12, so 12 * 480 = 5760; "99:1" is
  // beat 396, far past the end.
  m.SongEventList[2].EventTime = 9600;
  m.EventCount = 2;
  struct Case { const char* in; std::optional<int32_t> out; } cases[] = {
      {"3", 5760}, {"2:3", 4800}, {"0:1", 1}, {"", 1}, {"0:0", 1}, {"99:1", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(BarBeatPosition(c.in, 4), c.out) << c.in;
  EXPECT_EQ(LocatorPositionText(kMidiSong, 5760, false), "3:1");
  EXPECT_EQ(LocatorPositionText(kMidiSong, 5760, true), "5760");
  EXPECT_EQ(LocatorPositionText(kAudioSong, 0, false), "");
  // The model is shared by the whole program, so it is emptied again for whatever runs next.
  m.reset();
}

}  // namespace
}  // namespace tb
