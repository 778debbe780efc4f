/*
 * Checks the event type tables without any fixture: captions are turned into numbers and back,
 * field setups are compared for chosen types, and typed texts are run through the validation. The
 * field setups are asked for by index, one below the type, while the validation cases name the
 * type itself.
 */
#include "editor/song_event_types.h"

#include <gtest/gtest.h>

namespace tb::testing {
namespace {

TEST(SongEventTypes, EveryCaptionBeginsWithItsTypeAndReadsBack) {
  for (int type = 1; type <= kSongEventTypes; ++type) {
    EXPECT_EQ(SongEventTypeOfCaption(SongEventCaption(type)), type);
  }
  // Relies on the fallback wording, put in capitals, so a translated interface text would change
  // this result.
  EXPECT_EQ(SongEventCaption(15), "15 SUBTITLES / KARAOKE MONITORS");
  EXPECT_EQ(SongEventCaption(4), "04 TEMPO CHANGE");
  EXPECT_EQ(SongEventCaption(21), "");
  EXPECT_EQ(SongEventTypeOfCaption("X1 MIDI"), 0);
}

TEST(SongEventTypes, EachTypeSetsUpItsOwnFields) {
  // The blanks around the first name are deliberate: the help line below must show it trimmed.
  const std::array<std::string, 5> presets{" Soft ", "Hard", "C", "D", "E"};
  const EventFieldSetup midi = EventParameterFields(0, kMidiSong, presets);
  EXPECT_EQ(midi.Enabled, (std::array<bool, 6>{false, true, true, true, false, false}));
  EXPECT_EQ(midi.Value[1], "192");
  EXPECT_EQ(midi.Label[2], "2nd Byte");
  EXPECT_EQ(midi.Label[4], "-");
  EXPECT_TRUE(midi.PortList && midi.CommonMidiButton);

  EXPECT_EQ(EventParameterFields(3, kMidiSong, presets).Value[4], "120");
  EXPECT_EQ(EventParameterFields(3, kAudioSong, presets).Value[4], "100 %");
  // Index 11 is type 12, the fade out. Presets are numbered from 1 because 0 stands for no change.
  EXPECT_EQ(EventParameterFields(11, kMidiSong, presets).Help,
            "Fade OUT    SetMode [0:Don't_Change    1:Soft    2:Hard    3:C    4:D    5:E]");
  EXPECT_TRUE(EventParameterFields(4, kMidiSong, presets).FileButtons);

  // Index 20 would be type 21, the first one past the end, so the setup must stay at its defaults.
  const EventFieldSetup none = EventParameterFields(20, kMidiSong, presets);
  EXPECT_EQ(none.Enabled, (std::array<bool, 6>{}));
  EXPECT_TRUE(none.Help.empty());
}

// Each row leaves one field and compares its text afterwards. The rows sit just outside a limit or
// need rounding or number parsing: "140x" is read as 140 and cut to 100, and "abc" counts as 0.
TEST(SongEventTypes, LeavingAFieldKeepsItInItsRange) {
  struct Case {
    int index, type;
    SongKind kind;
    bool vlcTempo;
    const char* typed;
    const char* kept;
  } cases[] = {
      {1, 11, kMidiSong, false, "7.9", "1"},     {1, 11, kMidiSong, false, "-3", "0"},
      {1, 1, kMidiSong, false, "300", "255"},    {2, 1, kMidiSong, false, "200", "127"},
      {1, 17, kMidiSong, false, "0", "1"},       {1, 8, kAudioSong, false, "140x", "100"},
      {1, 20, kMidiSong, false, "200", "127"},   {1, 5, kMidiSong, false, "abc", "0"},
      {4, 3, kMidiSong, false, "-20", "-12"},    {4, 3, kMidiSong, false, "15", "12"},
      {4, 4, kMidiSong, false, "350", "300"},    {4, 4, kAudioSong, false, "350", "180"},
      {4, 4, kMidiSong, false, "20", "40"},      {4, 4, kAudioSong, false, "20", "40"},
      {4, 4, kVideoSong, false, "120", "0"},     {4, 4, kVideoSong, true, "200", "180"},
      {4, 17, kMidiSong, false, "151", "150"},   {0, 1, kAudioSong, false, "90000", "60000"},
      {0, 1, kDocumentSong, false, "90000", "90000"},
  };
  for (const Case& c : cases) {
    std::array<std::string, 6> fields{"0", "0", "0", "0", "0", "F"};
    fields[size_t(c.index)] = c.typed;
    // The song length is 60000 ms in each row, which the time rows depend on. No row uses type 6,
    // the only type that can return true, so false is expected throughout.
    EXPECT_FALSE(ValidateEventField(c.index, c.type, {c.kind, 60000, c.vlcTempo}, fields));
    EXPECT_EQ(fields[size_t(c.index)], c.kept) << c.index << " " << c.type << " " << c.typed;
  }
}

// The index is 4, the page number, although the slot that changes is 5: the part is checked
// together with the page.
TEST(SongEventTypes, APdfPagePartIsCapitalisedAndAnUnknownOneWarnsAndBecomesFull) {
  std::array<std::string, 6> fields{"0", "0", "0", "0", "3", "b"};
  EXPECT_FALSE(ValidateEventField(4, 6, {}, fields));
  EXPECT_EQ(fields[5], "B");
  fields[5] = "C";
  EXPECT_TRUE(ValidateEventField(4, 6, {}, fields));
  EXPECT_EQ(fields[5], "F");
}

}  // namespace
}  // namespace tb::testing
