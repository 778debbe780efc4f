/*
 * Carries time line labels into a MIDI song and into the audio lyric model, then checks the model
 * in memory and the files written. The MIDI tests build a small song, apply or save edited labels
 * and read the file back with python3-mido, independently of the program's own reader. The audio
 * tests fill the shared lyric state directly or save to a WAV file and read its block again.
 * Settings, song slot and lyric model are shared state, so each test sets the values it relies on
 * before the call.
 */
#include "editor/timeline_save.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "audio/audio_song_state.h"
#include "editor/syllable_edit.h"
#include "karaoke/midi_sync_test_support.h"
#include "karaoke/side_sync_file.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "core/named_paths.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// The lyric events of a MIDI file as python3-mido reads them: "tick text" a line.
std::vector<std::string> MidoLyrics(const std::string& path) {
  // The script and its result are written beside the song under its name. Event times in a MIDI
  // file are distances, so the script adds them up for each track; a carriage return is written as
  // "/" to keep one event on one line.
  const std::string out = path + ".txt";
  const std::string script =
      "import sys, mido\n"
      "f = mido.MidiFile(sys.argv[1])\n"
      "with open(sys.argv[2], 'w') as o:\n"
      "  for t in f.tracks:\n"
      "    now = 0\n"
      "    for m in t:\n"
      "      now += m.time\n"
      "      if m.type == 'lyrics': o.write('%d %s\\n' % (now, m.text.replace('\\r', '/')))\n";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before python3 starts.
  std::ofstream(path + ".py") << script;
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + path + ".py' '" + path + "' '" + out + "'").c_str()), 0)
      << "python3-mido is needed";
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Loads a song whose lyric events sit at the ticks the tests use as label times. One note lasts
// from 240 to 1920, beyond the last lyric.
class TimelineSaveMidi : public MidiLyricSongTest {
 protected:
  void SetUp() override {
    MidiLyricSongTest::SetUp();
    Settings().ulcaseKar = 0;
    FileBuilder b(480);
    b.Track().Meta(0, 5, "\rHel").Meta(240, 5, "lo").Add(240, 0x90, 60, 90).Meta(960, 5, "\rWorld");
    for (int line = 3; line <= 6; ++line) b.Meta(960 + 120 * line, 5, "\rline" + std::to_string(line));
    b.Add(1920, 0x80, 60, 0);
    song = Saved(b, "song.kar");
    LoadSong(song, true, false);
    // Saving takes its path from this slot, so it must name the test's file.
    CurrentSongSlot().File = song;
  }
  std::string song;
};

// An edited syllable, test-played, shows in the karaoke lines at once; saved, the file's
// lyric events carry the edited times.
TEST_F(TimelineSaveMidi, EditedLyricsPlayAndSaveAtTheirNewTimes) {
  LyricTimeline t;
  t.SongLength = 100000;
  // Each leading carriage return adds a label: "Hel" is 1, "lo" 2, the next break 3 and "World" 4.
  t.LoadLyrics({{"\rHel", 0}, {"lo", 240}, {"\rWorld", 960}, {"\rline3", 1320}, {"\rline4", 1440},
                {"\rline5", 1560}, {"\rline6", 1680}});
  ASSERT_EQ(t.Labels[2].Text, "lo");
  // 600 lies between the neighbours at 0 and 960, so the drag is not held back.
  DragLabelTo(t, 2, 600);
  t.KarSelected = 4;  // "World"
  SetSelectedText(t, "Earth");
  ApplyTimelineToMidiLyrics(t);
  {
    std::lock_guard lock(EngineMutex());
    std::vector<std::string> lines;
    for (int i = 1; i <= 3; ++i) lines.push_back(Lyrics().LyricLine[size_t(i)]);
    EXPECT_THAT(lines, ElementsAre("Hello", "Earth", "line3"));
  }
  ASSERT_TRUE(SaveTimelineToMidiSong(t));
  const std::vector<std::string> events = MidoLyrics(song);
  // Labels with equal times are spread by one. The first break and "Hel", both at 0, come out at 1
  // and 2; the break at 960 stays and "Earth" follows at 961. "line6" moves from 1680 to 1681 for
  // the same reason.
  EXPECT_THAT(events, ::testing::IsSupersetOf({"1 /", "2 Hel", "600 lo", "960 /", "961 Earth", "1681 line6"}));
  // The events are replaced and not added to, so the old word must be gone from the file.
  for (const std::string& e : events) EXPECT_EQ(e.find("World"), std::string::npos) << e;
}

TEST_F(TimelineSaveMidi, ChordLabelsLeaveTheEmptyOnesOut) {
  LyricTimeline t;
  t.LoadChords({{"C", 0}, {"", 480}, {"G7", 960}});
  EXPECT_EQ(ApplyTimelineToMidiChords(t), 2);
  // Taken after the call, because ApplyTimelineToMidiChords locks the same mutex itself.
  std::lock_guard lock(EngineMutex());
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordName[1], "C");
  EXPECT_EQ(c.ChordName[2], "G7");
  EXPECT_EQ(c.ChordTime[2], 960);
  // Two chords were kept, so slot 3 holds the closing entry.
  EXPECT_EQ(c.ChordTime[3], kChordEndTime);
  EXPECT_EQ(SyncEditList().Texts[2], "%G7");
}

TEST(TimelineSaveAudio, LabelsBecomeSyllablesLinesAndDisplayTimes) {
  // Must be set before the labels are applied, since the display times are worked out then: 2500 -
  // 100 gives the 2400 checked below.
  Settings().OFFSETKAR = 100;
  LyricTimeline t;
  t.LoadLyrics({{"One ", 1000}, {"two\r", 1500}, {"three", 2500}});
  ASSERT_EQ(t.Labels.size(), 4u);  // One, two, $, three
  ApplyTimelineToAudioLyrics(t);
  std::lock_guard lock(EngineMutex());
  const KaraokeLyrics& k = Lyrics();
  // The break counts as a syllable and is stored as a line feed, but it leaves no character in the
  // joined lines.
  EXPECT_EQ(k.SyllableCount, 4);
  EXPECT_EQ(k.Syllable[2], "\n");
  EXPECT_EQ(k.LyricLine[0], "One two");
  EXPECT_EQ(k.LyricLine[1], "three");
  EXPECT_EQ(k.SingStartTimes[3], 2400);
}

TEST(TimelineSaveAudio, NoLabelsChangeNothing) {
  {
    std::lock_guard lock(EngineMutex());
    // A marker that would be wiped if the call went on to its fills in spite of the empty time
    // line.
    Lyrics().Syllable[0] = "kept";
    Lyrics().SyllableCount = 1;
  }
  LyricTimeline empty;
  ApplyTimelineToAudioLyrics(empty);
  ApplyTimelineToAudioChords(empty);
  std::lock_guard lock(EngineMutex());
  EXPECT_EQ(Lyrics().Syllable[0], "kept");
}

// Notes the paths it is asked to load and loads nothing, so a save can be checked without a
// player.
class ReloadRecorder : public SyncSongLoader {
 public:
  void LoadAudioSong(const std::string& path) override { loads.push_back(path); }
  void LoadVideoSong(const std::string& path) override { loads.push_back(path); }
  std::vector<std::string> loads;
};

// The labels saved into a WAV song's own block read back as the same syllables and times.
TEST(TimelineSaveAudio, SavedSyllablesReloadEqual) {
  tb::testing::TempFolder dir{"tb_timeline_save"};
  const std::string song = dir.Write("Song.wav", "RIFF----WAVEdata");
  Paths().TempFolderPath = dir.Path("");
  Paths().StoreFolderPath = dir.Path("");
  // SaveTimelineToAudioSong takes no path and finds the file here.
  CurrentSongSlot().File = song;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
  }
  ReloadRecorder loader;
  // Declared after the loader, so it is destroyed first and the slot does not outlast the object
  // it points to.
  InterfaceSlot<SyncSongLoader>::Scoped slot{SyncSongLoaderSlot, &loader};
  LyricTimeline t;
  t.LoadLyrics({{"One ", 1000}, {"two", 1500}, {"\rthree", 2500}});
  ASSERT_TRUE(SaveTimelineToAudioSong(t));
  ASSERT_FALSE(loader.loads.empty());
  EXPECT_EQ(loader.loads.back(), song) << "the song loads again";
  // The save resets the mode when it is done, so the next use of the list does not start in chord
  // mode.
  EXPECT_FALSE(SyncEditList().ChordMode);
  ASSERT_TRUE(ReadSyncBlockFromFile(song));
  std::lock_guard lock(EngineMutex());
  const KaraokeLyrics& k = Lyrics();
  std::vector<std::pair<std::string, int32_t>> read;
  // The block's syllables come back from slot 1, after the start slot.
  for (int32_t i = 1; i <= int32_t(t.Labels.size()); ++i) read.emplace_back(k.Syllable[size_t(i)], k.SyllableMs[size_t(i)]);
  // The break and "three" were both loaded at 2500; filling the sync list moved the second to
  // 2501. The break is stored as a carriage return here, where the model for a test play holds a
  // line feed.
  EXPECT_THAT(read, ElementsAre(std::pair<std::string, int32_t>{"One ", 1000}, std::pair<std::string, int32_t>{"two", 1500},
                                std::pair<std::string, int32_t>{"\r", 2500}, std::pair<std::string, int32_t>{"three", 2501}));
}

}  // namespace
}  // namespace tb::testing
