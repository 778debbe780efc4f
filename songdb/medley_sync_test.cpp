/*
 * Checks how timed syllables from audio and MIDI sources are brought into the sync list and into a
 * medley's own file. Small WAV files carry their syllables in a text block behind a 16-byte
 * header, and the fixture makes an empty one the current song. The first test reads the list
 * directly, while the others compare the block saved in the medley file.
 */
#include "songdb/medley_sync.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "core/named_paths.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_file_builder.h"
#include "settings/program_settings.h"
#include "midi/song_model.h"
#include "settings/test_support.h"
#include "songdb/song_state.h"
#include "songdb/sync_test_support.h"
#include "testing/file_bytes.h"

namespace tb::testing {
namespace {

class MedleySyncTest : public SettingsTest {
 protected:
  void SetUp() override {
    Song().SongKind = kAudioSong;
    medley_ = SongFile("Medley.wav", "");
    CurrentSongSlot().File = medley_;
    SetViz3od(&players_);
    engine_.Register();
  }
  // The pointer set in SetUp leads to a member of this fixture, so it is taken back before that
  // member is destroyed.
  void TearDown() override { SetViz3od(nullptr); }
  // A WAV song whose own block holds the timed syllables.
  std::string SongFile(const std::string& name, const std::string& block) const {
    const std::string path = Paths().MediaAndTextPath + "/" + name;
    std::ofstream(path, std::ios::binary) << "RIFF----WAVEdata" << block;
    return path;
  }
  // The 16 characters skipped are the "RIFF----WAVEdata" that SongFile writes before the block.
  std::string SavedBlock() const { return ReadBytes(medley_).substr(16); }

  std::string medley_;
  RecordingControl players_;
  PlayerFakes engine_;
  ReloadLog loader_;
};

TEST_F(MedleySyncTest, ARangeIsScaledShiftedAndKeepsItsSlots) {
  const std::string source = SongFile("Source.wav", "<TB5SYNCT>0||1000|a|11000|b|30000|c|60000|d|60001|e|/<TB5SYNCT>");
  struct Case {
    double factor;
    int32_t offset, from, to;
    std::vector<std::pair<std::string, int32_t>> entries;  // a to e, from slot 2 (after the start entry)
  };
  // Times are divided by the factor and cut to whole milliseconds: 30000 / 1.1 gives 27272. The
  // offset is subtracted and stops at 0, so 1000 with offset 2000 becomes 0. Both range ends are
  // inside: 30000 and 60000 stay, 60001 goes.
  const Case cases[] = {
      {1.1, 0, 0, 3600000, {{"a", 909}, {"b", 10000}, {"c", 27272}, {"d", 54545}, {"e", 54546}}},
      {1.0, 2000, 0, 3600000, {{"a", 0}, {"b", 9000}, {"c", 28000}, {"d", 58000}, {"e", 58001}}},
      {1.0, 0, 30000, 60000, {{"", 0}, {"", 0}, {"c", 30000}, {"d", 60000}, {"", 0}}},
  };
  SyncEditListModel& list = SyncEditList();
  for (const Case& c : cases) {
    // Entries left out of a range must show as empty slots, so nothing of the previous case may
    // remain.
    ClearSyncEditList();
    ImportAudioSyncRange(source, c.factor, c.offset, c.from, c.to, true);
    for (size_t s = 0; s < 5; ++s) {
      EXPECT_EQ(list.Texts[s + 2], c.entries[s].first) << c.factor << " " << c.offset << " slot " << s;
      EXPECT_EQ(list.Times[s + 2], c.entries[s].second) << c.factor << " " << c.offset << " slot " << s;
    }
  }
  EXPECT_EQ(Song().SongKind, kAudioSong);
}

TEST_F(MedleySyncTest, PartsFollowEachOtherAndTheJointKeepsBothEnds) {
  const std::string a = SongFile("A.wav", "<TB5SYNCT>0||20000|early|45000|one |80000|two|/<TB5SYNCT>");
  const std::string b = SongFile("B.wav", "<TB5SYNCT>0||20000|three |60000|four|80000|late|/<TB5SYNCT>");
  SyncEditList().UnattendedSyncSave = true;
  // The first part lasts 60000 ms, so "three" lands at 20000 - 10000 + 60000 = 70000. "early" and
  // "late" fall outside their ranges, and the last entry of each part gets "-->".
  BuildMedleySync({{a, 30000, 90000}, {b, 10000, 70000}});
  EXPECT_EQ(SavedBlock(), "<TB5SYNCT>0||15000|one |50000|two-->|70000|three |110000|four-->|/<TB5SYNCT>");
}

// A project's parts as long as their numbers go: the later part's entries are held at the
// last time an entry holds, never wrapped round to a time before the first part's.
TEST_F(MedleySyncTest, PartsLongerThanAnEntryHoldsEndAtItsLastTime) {
  const std::string a = SongFile("A.wav", "<TB5SYNCT>0||20000|one|/<TB5SYNCT>");
  const std::string b = SongFile("B.wav", "<TB5SYNCT>0||1000|two|/<TB5SYNCT>");
  SyncEditList().UnattendedSyncSave = true;
  // The second part starts at INT32_MAX, so "two" at 1000 would pass the 32-bit range and is held
  // at the limit.
  BuildMedleySync({{a, 0, INT32_MAX}, {b, 0, INT32_MAX}});
  EXPECT_EQ(SavedBlock(), "<TB5SYNCT>0||20000|one-->|" + std::to_string(INT32_MAX) + "|two-->|/<TB5SYNCT>");
}

// At 120 BPM and 480 ticks a quarter, 4800 ticks are 5000 ms.
TEST_F(MedleySyncTest, MidiLyricsComeAtTheirMillisecondsWithoutTheChordsAfterTheStartEntry) {
  EngineFakes engine;
  FileBuilder b;
  // Tick 11520 is 24 quarters of 500 ms, so 12000 ms. The trailing "\r" of "love\r" becomes an
  // entry of its own at the same time.
  b.Track().Tempo(0, 500000).Meta(4800, 0x05, "love\r").Meta(4800, 0x05, "%C").Meta(11520, 0x05, "\rnext");
  b.Add(11520, 0x90, 60, 90).Add(12000, 0x80, 60, 0);
  const std::string midi = Paths().MediaAndTextPath + "/Source.mid";
  b.Save(midi);
  Settings().mticks = true;
  SyncEditList().UnattendedSyncSave = true;
  ImportLyricsFromMidiFile(midi);
  EXPECT_EQ(SavedBlock(), "<TB5SYNCT>0||5000|love|5000|\r|12000|\rnext|/<TB5SYNCT>");
  EXPECT_TRUE(Settings().mticks);
  EXPECT_EQ(Song().SongKind, kAudioSong);
}

}  // namespace
}  // namespace tb::testing
