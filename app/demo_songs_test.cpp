// The demo songs beside the program play as their kinds promise: the karaoke file shows its
// lyric lines and chords, the MIDI song loads, the audio song has its lyric timing beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "karaoke/midi_lyric_lines.h"
#include "midi/lyric_chord_state.h"
#include "midi/smf_import.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Loading fills process-wide song, text, lyric and chord state, so the fixture clears all four
// before and after each test; a song left by one test could otherwise affect the next.
class DemoSongsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Song().reset();
    SongTextData().reset();
    Lyrics().reset();
    Chords().reset();
  }
  // The folder the build copies beside the program.
  static fs::path Folder() {
    // applicationDirPath() needs a live QCoreApplication, so the test program has to create one
    // before these tests run.
    return fs::path(QCoreApplication::applicationDirPath().toStdString()) / "demosongs";
  }
  // The file read as the MIDI song load reads it.
  static bool Load(const fs::path& path) {
    // The engine lock covers the read and the flag changes around it, and is released on either
    // return.
    std::lock_guard lock(EngineMutex());
    Lyrics().LyricsFromTextEvents = true;
    Lyrics().ControllerSync = false;
    MidiFileControl control;
    if (!ReadSongFile(control, path.string())) return false;
    // Copied after the read: before it, SongTextData() holds only what Reset() left.
    Lyrics().ControllerSync = SongTextData().OwnSyncLyrics;
    return true;
  }
};

TEST_F(DemoSongsTest, TheKaraokeSongShowsItsLinesAndChords) {
  ASSERT_TRUE(Load(Folder() / "Tamboro - Welcome Song.kar"));
  PrepareMidiLyrics();
  EXPECT_TRUE(Lyrics().LyricsFromTextEvents);
  std::vector<std::string> lines;
  // Lines count from 1; the tenth is read to show that the text ends after nine.
  for (int n = 1; n <= 10; ++n) lines.push_back(Lyrics().Line(n));
  EXPECT_THAT(lines, ElementsAre("Welcome to the stage tonight, ", "the lights are warm, ",
                                 "the sound is right, ",
                                 "pick a song and sing along, ", "Tamboro plays the whole night long",
                                 "Sing it loud, sing it clear, ", "every friend is gathered here, ",
                                 "one more song before we go, ", "sing along with Tamboro", ""));
  EXPECT_TRUE(Chords().HasChords);
  std::vector<std::string> names;
  // Chord names count from 1 as well, so the last index is ChordCount itself and entry 0 is left
  // out.
  for (int k = 1; k <= Chords().ChordCount; ++k) names.push_back(Chords().ChordName[size_t(k)]);
  EXPECT_THAT(names, ElementsAre("C", "G", "C", "G", "Am", "F", "C", "G", "F", "G", "C", "F", "G",
                                 "Em", "Am", "F", "G", "C", "F", "C"));
}

TEST_F(DemoSongsTest, TheMidiSongLoadsAndTheOthersAreThere) {
  ASSERT_TRUE(Load(Folder() / "Tamboro - Demo Groove.mid"));
  EXPECT_GT(Song().EventCount, 1000);

  const std::string mp3 = tb::testing::ReadBytes(Folder() / "Tamboro - Evening Lights.mp3");
  // An MP3 file with an ID3v2 tag in front starts with these three letters.
  EXPECT_EQ(mp3.substr(0, 3), "ID3");
  EXPECT_LT(mp3.size(), 1000000u);
  const std::string lrc = tb::testing::ReadBytes(Folder() / "Tamboro - Evening Lights.lrc");
  const size_t first = lrc.find("[0");
  // Stopping here matters: with npos the subtraction below would wrap round to the file size plus
  // 1 and could still pass.
  ASSERT_NE(first, std::string::npos) << "the LRC reader starts at the first time tag";
  // A tag such as [00:05.71] takes 10 characters, so 11 leaves at least one more after it.
  EXPECT_GE(lrc.size() - first, 11u);
  EXPECT_NE(lrc.find("[00:05.71]The evening lights are coming on,"), std::string::npos);
  EXPECT_NE(tb::testing::ReadBytes(Folder() / "Tamboro - Welcome Song (chords).txt").find("Tamboro plays"),
            std::string::npos);
}

}  // namespace
}  // namespace tb
