// A MIDI song without chords of its own, double-clicked in the song list with the automatic
// chords on for songs that lack them: our detector runs from the program folder and the
// song's chord list, bar and lines show what it found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/mainw/song_road_test_support.h"
#include "editor/view/edit.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "midi/lyric_chord_state.h"
#include "platform/os/special_folders.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

class DetectedChordsAtLoad : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    registrations.Add(LyricsEngineSlot, &lyrics);
  }
  // Our detector in the program folder and a song of one measure of each chord in 4/4 at 480
  // ticks a quarter, a lyric line over each, in the default folder's list.
  void SongWithFourChords() {
    ASSERT_TRUE(std::filesystem::exists(builtDetector_)) << builtDetector_;
    std::filesystem::create_directories(dir.Path("program"));
    std::filesystem::create_symlink(builtDetector_, dir.Path("program/TBC"));
    std::filesystem::create_directories(dir.Path("songs"));
    FileBuilder b;
    b.Track().Tempo(0, 500000).Meta(0, 0x58, std::string("\x04\x02\x18\x08", 4));
    const std::vector<std::vector<int>> chords = {{48, 60, 64, 67}, {57, 60, 64, 69}, {53, 60, 65, 69}, {43, 59, 62, 65, 67}};
    for (size_t m = 0; m < chords.size(); ++m) {
      const int64_t at = int64_t(m) * 1920;
      b.Meta(at, 0x05, "\rLa la ");
      for (int key : chords[m]) b.Add(at, 0x90, key, 90);
      for (int key : chords[m]) b.Add(at + 1900, 0x80, key, 0);
    }
    b.Save(dir.Path("songs/Plain.mid"));
    Settings().DefaultFolder = dir.Path("songs");
    Settings().mticks = true;
  }
  static std::vector<std::string> ChordNames() {
    const ChordList& c = Chords();
    std::vector<std::string> names;
    for (int i = 0; i <= c.ChordCount && i < kMaxChords; ++i) {
      if (!c.ChordName[size_t(i)].empty()) names.push_back(c.ChordName[size_t(i)]);
    }
    return names;
  }
  KaraokeLoadLyrics lyrics;
  // The detector built beside the test binary, where the program has its own.
  const std::string builtDetector_ = os::ProgramFolder() + "/TBC";
  tb::testing::Registrations registrations;
};

TEST_F(DetectedChordsAtLoad, ASongWithoutChordsGetsTheDetectorsAtLoad) {
  SongWithFourChords();
  Settings().achdmode = 1;
  w->SongList.OpenSongList(41);
  LoadRow(0);
  ASSERT_EQ(Kind(), kMidiSong);

  EXPECT_TRUE(Chords().HasChords);
  EXPECT_TRUE(Chords().ChordsFromExtractor);
  EXPECT_EQ(ChordNames(), (std::vector<std::string>{"C", "Am", "F", "G7"}));
  StopSong();

  // Without the detector the same song loads without chords.
  std::filesystem::remove(dir.Path("program/TBC"));
  LoadRow(0);
  EXPECT_FALSE(Chords().HasChords);
}

// The same song loaded without detection, then the song editor's Auto chords pressed.
TEST_F(DetectedChordsAtLoad, TheSongEditorsAutoChordsFillTheChordList) {
  SongWithFourChords();
  Settings().achdmode = 0;
  w->SongList.OpenSongList(41);
  LoadRow(0);
  ASSERT_EQ(Kind(), kMidiSong);
  EXPECT_FALSE(Chords().HasChords);
  w->LowerArea.Editor().InitEDIT();
  ASSERT_TRUE(w->LowerArea.Editor().cmdAutoChords->isEnabled());
  w->LowerArea.Editor().cmdAutoChords->PerformClick();  // the boxes answer Yes
  EXPECT_TRUE(Chords().ChordsFromExtractor);
  EXPECT_EQ(ChordNames(), (std::vector<std::string>{"C", "Am", "F", "G7"}));
  StopSong();

  // A detector that is gone is told of, and the song is left without chords.
  std::filesystem::remove(dir.Path("program/TBC"));
  dialogs.shown.clear();
  w->LowerArea.Editor().cmdAutoChords->PerformClick();
  EXPECT_EQ(dialogs.shown.back(), "Auto-Extraction Chords from Midifile|File or command not found");
  EXPECT_FALSE(Chords().HasChords);
}

}  // namespace
}  // namespace tb::testing
