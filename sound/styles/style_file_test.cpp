/*
 * Checks the built-in style table and the style file reader against known entries and small MIDI
 * files. The reader's tests write a file into a temporary folder, read it into one event table
 * held by the fixture, and look at the counts, times and header values that result. Accepted files
 * are read both with and without their program changes; refused ones are matched to their error,
 * its text and an empty result.
 */
#include "sound/styles/style_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "midi/smf_file_builder.h"
#include "sound/styles/style_table.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

TEST(StyleTable, EveryLineLandsAtItsGroupAndSlot) {
  ASSERT_TRUE(LoadStyleTable());
  int named = 0;
  for (const auto& group : StyleTable())
    for (const StyleEntry& e : group) named += !e.Name.empty();
  EXPECT_EQ(named, 265);
  const auto count = [](int g) {
    int n = 0;
    for (const StyleEntry& e : StyleTable()[g]) n += !e.Name.empty();
    return n;
  };
  EXPECT_EQ(count(0), 19);
  EXPECT_EQ(count(4), 39);
  // Slot 13 is a gap although slot 17 of the same group is filled, so entries keep their own slot
  // numbers and do not close up.
  EXPECT_TRUE(StyleTable()[0][13].Name.empty());
  const StyleEntry& first = StyleTable()[1][0];
  EXPECT_EQ(first.Name, "16 Beat 1");
  EXPECT_EQ(first.File, "16beat1.tsty");
  EXPECT_EQ(first.Tempo, 100);
  EXPECT_EQ(StyleTable()[2][2].Name, "Rock Shuffle ");  // the trailing blank stays
  // Two neighbouring entries may share one file, so a file name does not identify an entry.
  EXPECT_EQ(StyleTable()[3][10].File, StyleTable()[3][9].File);
  EXPECT_EQ(TimeSigBeats(StyleTable()[0][17].TimeSig), 6);
  EXPECT_EQ(TimeSigBeats(StyleTable()[3][0].TimeSig), 8);
}

class StyleFileTest : public ::testing::Test {
 protected:
  std::string Write(FileBuilder& b, const std::string& name) {
    const std::string path = folder.Path(name);
    b.Save(path);
    return path;
  }
  TempFolder folder;
  // On the heap because the table has 200,000 slots, too large to put on the stack.
  std::unique_ptr<StyleEvents> events = std::make_unique<StyleEvents>();
};

TEST_F(StyleFileTest, EventsKeepTheirTimesAndTheTimeSignature) {
  struct Case { int num, power, den; };
  // The denominator is 2 to the given power: 1 gives 2, 3 gives 8, 4 gives 16.
  for (const Case k : {Case{6, 3, 8}, Case{12, 3, 8}, Case{4, 1, 2}, Case{3, 4, 16}}) {
    FileBuilder b(96);
    b.Track()
        .Meta(0, 0x58, {char(k.num), char(k.power), 24, 8})
        .Add(0, 0xC0, 25)
        .Add(10, 0x90, 36, 100)
        .Add(30, 0x80, 36, 0)
        .Meta(95, 0x2F, "");
    const std::string path = Write(b, "s.tsty");
    ASSERT_EQ(ReadStyleEvents(path, false, *events), StyleFileError::None);
    EXPECT_EQ(events->Ppqn, 96);
    EXPECT_EQ(events->TimeSigNum, k.num);
    EXPECT_EQ(events->TimeSigDen, k.den);
    // The second read goes into the same table, so the counts must start again from zero.
    ASSERT_EQ(ReadStyleEvents(path, true, *events), StyleFileError::None);
    // The program change is left out; the note keeps its time.
    ASSERT_EQ(events->EventCount, events->FileEventCount - 1);
    const StyleEvent* note = nullptr;
    for (int i = 1; i <= events->EventCount; ++i)
      if (events->Events[i].Status == 0x90) note = &events->Events[i];
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Tick, 10);
    for (int i = 1; i <= events->EventCount; ++i) EXPECT_NE(events->Events[i].Status, 0xC0);
  }
}

// Each file has to pass the checks that come before the one it aims at: the file without a
// resolution has one track, and the overfull one has one track and a resolution.
TEST_F(StyleFileTest, FilesThePlayerCannotPlayAreRefused) {
  FileBuilder two;
  two.Track().Add(0, 0x90, 36, 100).Meta(10, 0x2F, "");
  two.Track().Add(0, 0x91, 36, 100).Meta(10, 0x2F, "");
  // The header's division is 0.
  const std::string noResolution = folder.Write(
      "zero.tsty", std::string("MThd\0\0\0\6\0\0\0\1\0\0MTrk\0\0\0\4\0\xFF\x2F\0", 26));
  FileBuilder many;
  many.Track();
  // 200,000 notes are one more than the slots 1 to 199,999 can take.
  for (int i = 0; i < kStyleEventSlots; ++i) many.Add(i, 0x90, 36, 1);
  struct Case { std::string path; StyleFileError want; std::string text; };
  for (const Case& k : {Case{Write(two, "two.tsty"), StyleFileError::NotFormatZero, "Style must be in 0 format"},
                        Case{noResolution, StyleFileError::NoResolution, "Style has no resolution"},
                        Case{Write(many, "many.tsty"), StyleFileError::TooManyEvents, "Style has more than 199,999 events"},
                        Case{folder.Write("junk.tsty", "not a MIDI file"), StyleFileError::Unreadable, "Style file not readable"}}) {
    EXPECT_EQ(ReadStyleEvents(k.path, false, *events), k.want) << k.path;
    EXPECT_EQ(StyleFileErrorText(k.want), k.text);
    EXPECT_EQ(events->EventCount, 0);
    // Holds for the overfull file too, which has a resolution of its own: the reader stores it
    // only after the event count has passed.
    EXPECT_EQ(events->Ppqn, 0);
  }
}

}  // namespace
}  // namespace tb::testing
