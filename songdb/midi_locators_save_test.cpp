/*
 * Checks that saving locators replaces the markers both in the loaded event list and in the
 * written file. The fixture sets up the same small song twice, as a file and as the event list,
 * and each test saves and then looks at both.
 */
#include "songdb/midi_locators_save.h"

#include <gmock/gmock.h>

#include "midi/lyric_chord_state.h"
#include "midi/smf_file_builder.h"
#include "midi/song_loading.h"
#include "midi/smf_test_support.h"
#include "midi/song_model.h"
#include "platform/midifile/midi_file.h"
#include "songdb/song_state.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using ::testing::ElementsAre;
using tb::testing::FirstTrackEvents;

// Keeps text-type meta events 1 to 6, so the other meta events do not appear in the expected
// lists.
std::vector<std::string> Events(const std::string& path) {
  return FirstTrackEvents(path, [](int type) { return type >= 1 && type <= 6; });
}

class MidiLocatorsSave : public ::testing::Test {
 protected:
  // A song of a note, a lyric and an old marker, loaded as its event list.
  MidiLocatorsSave() {
    Lyrics().LyricsFromTextEvents = false;
    Chords().ChordsFromTextEvents = false;
    Chords().ChordCount = 0;
    testing::FileBuilder b(480);
    b.Track().Meta(0, 6, "Old").Add(100, 0x90, 60, 90).Meta(200, 5, "la").Add(900, 0x80, 60, 0);
    b.Save(song);
    LoadState().CurrentSongPath = song;
    auto put = [](int slot, uint8_t status, uint8_t d1, int32_t time, const std::string& text) {
      SongEvent& e = Song().SongEventList[size_t(slot)];
      e.EventStatus = status;
      e.EventData1 = d1;
      e.EventTime = time;
      e.sTesto = text;
    };
    // These four slots repeat the events of the file above, starting at slot 1 as the event list
    // does.
    put(1, 0xFF, 6, 0, "Old");
    put(2, 0x90, 60, 100, "");
    put(3, 0xFF, 5, 200, "la");
    put(4, 0x80, 60, 900, "");
    Song().EventCount = 4;
  }
  ~MidiLocatorsSave() override {
    // The path points into the temporary folder, which goes away with the fixture.
    LoadState().CurrentSongPath.clear();
  }
  tb::testing::TempFolder dir{"tb_midi_locators"};
  const std::string song = dir.Path("song.mid");
};

TEST_F(MidiLocatorsSave, TheLocatorsBecomeTheMarkers) {
  // The positions 500, 150 and 800 are out of order on purpose, so that the sort is tested too.
  Locators().Current[1] = {500, "Verse", "x", "x", ""};
  Locators().Current[2] = {150, "Intro", "x", "x", ""};
  Locators().Current[3] = {800, "Chorus", "x", "x", ""};
  const std::string out = dir.Path("out.mid");
  ASSERT_TRUE(WriteLocatorsToMidiFile(out, 3));
  // Four events less the old marker, plus three locators, make six.
  EXPECT_EQ(Song().EventCount, 6);
  EXPECT_EQ(Song().SongEventList[2].sTesto, "Intro") << "sorted in by time";
  EXPECT_THAT(Events(out), ElementsAre("100 note", "150 6 Intro", "200 5 la", "500 6 Verse", "800 6 Chorus"));
}

TEST_F(MidiLocatorsSave, NoLocatorsRemoveTheOldMarkers) {
  // The target is the very file the song was loaded from, so this also covers saving a song over
  // itself.
  ASSERT_TRUE(WriteLocatorsToMidiFile(song, 0));
  EXPECT_EQ(Song().EventCount, 3);
  EXPECT_THAT(Events(song), ElementsAre("100 note", "200 5 la"));
  // The folder does not exist, so the file cannot be created.
  EXPECT_FALSE(WriteLocatorsToMidiFile(dir.Path("no/folder/x.mid"), 0));
}

}  // namespace
}  // namespace tb
