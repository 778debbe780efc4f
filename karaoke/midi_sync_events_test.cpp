/*
 * Runs the sync functions on a small karaoke song that is built, saved and loaded for each test.
 * Results are checked in the returned text, in the edit list and event count, and in the events
 * read back from the written file. A sync run is imitated by filling the edit list directly; the
 * chord and audio tests set the model's fields by hand instead of loading another song.
 */
#include "karaoke/midi_sync_events.h"

#include <gmock/gmock.h>

#include "audio/audio_song_state.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "karaoke/midi_sync_test_support.h"
#include "karaoke/sync_edit_list.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_test_support.h"
#include "midi/song_loading.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// Types 1 and 5 are text and lyric events. Notes are listed as well, so the expected lists also
// show that the notes keep their place.
std::vector<std::string> Texts(const std::string& path) {
  return FirstTrackEvents(path, [](int type) { return type == 1 || type == 5; });
}

void Entries(const std::vector<std::pair<std::string, int32_t>>& entries, bool chords) {
  SyncEditListModel& list = SyncEditList();
  list.reset();
  list.ChordMode = chords;
  for (size_t k = 0; k < entries.size(); ++k) {
    list.Texts[k] = entries[k].first;
    list.Times[k] = entries[k].second;
  }
  // The index names the last filled entry, as WriteSyncToMidiEvents reads it; an empty run gives
  // -1.
  list.NextIndex = int32_t(entries.size()) - 1;
}

class MidiSyncEvents : public MidiLyricSongTest {
 protected:
  void SetUp() override {
    // Goes first, since it registers the player fakes and the lyrics engine before the song is
    // loaded.
    MidiLyricSongTest::SetUp();
    Settings().ulcaseKar = 0;  // the lyrics as they were written
    // A karaoke song: its syllables and two chords as lyric events, a note between them.
    FileBuilder b(480);
    // Times are absolute ticks, not distances from the event before: "lo" at 240 and the second
    // line at 960 are read back with these numbers.
    b.Track()
        .Meta(0, 5, "%C ")
        .Meta(0, 5, "\rHel")
        .Meta(240, 5, "lo")
        .Add(240, 0x90, 60, 90)
        .Meta(960, 5, "%G ")
        .Meta(960, 5, "\rWorld");
    // Five lines at least, so that the lyric events are the song's lyrics.
    for (int line = 3; line <= 6; ++line) b.Meta(960 + 120 * line, 5, "\rline" + std::to_string(line));
    // The four extra lines fall at 1320, 1440, 1560 and 1680, so the note ends after the last of
    // them.
    b.Add(1920, 0x80, 60, 0);
    song = Saved(b, "song.kar");
    LoadSong(song, true, false);
  }
  RecordingDialogBox box;
  std::string song;
};

TEST_F(MidiSyncEvents, TheLyricsCopiedWithTheirTimes) {
  // The chords "%C " and "%G " are lyric events too, but stay out of the text.
  EXPECT_EQ(GetSongLyricsText(false, true, false), "\rHello\rWorld\rline3\rline4\rline5\rline6");
  // Two syllables in the first line, one in the second and four added lines make seven.
  EXPECT_EQ(GetSongLyricsText(true, true, false), "7");
  const SyncEditListModel& list = SyncEditList();
  EXPECT_EQ(list.Texts[1], "lo");
  EXPECT_EQ(list.Times[1], 240);
  EXPECT_EQ(list.Texts[2], "\rWorld");
  EXPECT_EQ(list.Times[2], 960);
  EXPECT_EQ(list.Texts[7], "");
}

// A sync run of the lyrics replaces the syllables, in memory and in the file, and leaves the
// chords and the notes; the song loads again with the new lines.
TEST_F(MidiSyncEvents, ALyricRunReplacesTheSyllablesOnly) {
  // The empty entries at both ends reach the event list but not the file, because saving skips
  // empty lyric events.
  Entries({{"", 0}, {"\rOne ", 100}, {"two", 500}, {"\rThree", 1200}, {"\rFour", 1300}, {"\rFive", 1400},
           {"\rSix", 1500}, {"", 0}},
          false);
  const std::string out = PathOf("out.kar");
  ASSERT_TRUE(WriteSyncToMidiEvents(out, 0, false));
  EXPECT_THAT(Texts(out), ElementsAre("0 5 %C ", "100 5 \rOne ", "240 note", "500 5 two", "960 5 %G ", "1200 5 \rThree",
                                      "1300 5 \rFour", "1400 5 \rFive", "1500 5 \rSix"));
  LoadSong(out, true, false);
  EXPECT_EQ(GetSongLyricsText(false, true, false), "\rOne two\rThree\rFour\rFive\rSix");
}

TEST_F(MidiSyncEvents, AChordRunReplacesTheChordsOnly) {
  // The start entry "%" is not empty, so unlike the empty one at the end it is written, at time 0.
  Entries({{"%", 0}, {"%Am", 300}, {"%F", 900}, {"", 0}}, true);
  const std::string out = PathOf("chords.kar");
  ASSERT_TRUE(WriteSyncToMidiEvents(out, 0, false));
  EXPECT_THAT(Texts(out), ElementsAre("0 5 \rHel", "0 5 %", "240 5 lo", "240 note", "300 5 %Am", "900 5 %F",
                                      "960 5 \rWorld", "1320 5 \rline3", "1440 5 \rline4", "1560 5 \rline5",
                                      "1680 5 \rline6"));
}

// An entry count places the run's entries, the start entry and the one after the last, and
// leaves the writing to a later call.
TEST_F(MidiSyncEvents, EntriesPlacedBeforeTheFileIsWritten) {
  const int32_t before = Song().EventCount;
  Entries({{"", 0}, {"a", 10}, {"b", 20}, {"c", 30}}, false);
  // The count replaces the index 3 set by Entries with 4, which brings in the empty slot after
  // "c".
  ASSERT_TRUE(WriteSyncToMidiEvents(PathOf("never.kar"), 4, true));
  EXPECT_EQ(SyncEditList().NextIndex, 4);
  EXPECT_EQ(Song().EventCount, before - 7 + 5) << "seven syllables out, five entries in";
  EXPECT_FALSE(std::filesystem::exists(PathOf("never.kar")));
  // With a count of 0 the file is written at once, and the missing folder makes that fail.
  EXPECT_FALSE(WriteSyncToMidiEvents(PathOf("no/such/folder/x.kar"), 0, false));
}

TEST_F(MidiSyncEvents, ChordNamesAsText) {
  ChordList& c = Chords();
  c.ChordCount = 3;
  c.ChordName[1] = "A";
  c.ChordName[2] = "  ";
  c.ChordName[3] = "Cmaj7add9sus4/Gb#";
  c.ChordName[4] = "D";
  // The blank name gives no line, the long one is cut to 16 characters, and "D" shows although it
  // lies one past the count.
  EXPECT_EQ(GetChordListText(), "A\nCmaj7add9sus4/Gb\nD\n");
  // The names are still in their slots; the count alone decides that there is no text.
  c.ChordCount = 0;
  EXPECT_EQ(GetChordListText(), "");
}

TEST_F(MidiSyncEvents, AudioSongsAndSongsThatCannotBeTimed) {
  StopSong();
  // Only the kind is changed: the audio branch reads the syllables set below and not the MIDI
  // events still loaded.
  Song().SongKind = kAudioSong;
  AudioState().AudioFilePath = "/songs/song.mp3";
  KaraokeLyrics& k = Lyrics();
  k.SyllableCount = 10;
  for (int i = 0; i < 10; ++i) {
    k.Syllable[size_t(i)] = "s" + std::to_string(i);
    k.SyllableMs[size_t(i)] = 100 * i;
  }
  EXPECT_EQ(GetSongLyricsText(true, false, true), "10");
  EXPECT_EQ(SyncEditList().Texts[9], "s9");
  EXPECT_EQ(SyncEditList().Times[9], 900);

  // The lower-case ending shows that the check ignores case.
  AudioState().AudioFilePath = "/songs/song.wav";
  Settings().wavkf = false;
  EXPECT_EQ(GetSongLyricsText(false, true, true), "n-1");
  EXPECT_TRUE(box.calls.empty()) << "quiet";
  EXPECT_EQ(GetSongLyricsText(true, false, true), "n-1");
  EXPECT_THAT(box.Texts(), ElementsAre("Synchronization not supported for this type of file."));
  // Held "s0" after the first copy; refused calls empty the list as well.
  EXPECT_EQ(SyncEditList().Texts[0], "");
  Settings().wavkf = true;
  EXPECT_EQ(GetSongLyricsText(false, true, true), "s0s1s2s3s4s5s6s7s8s9");

  Song().SongKind = kNoSong;
  EXPECT_EQ(GetChordListText(), "n-1");
}

}  // namespace
}  // namespace tb::testing
