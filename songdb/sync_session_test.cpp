/*
 * Runs EndSyncSession against files in the test's own folders and checks what reached the disk,
 * the message box and the sync window's events. The first fixture fills the shared sync edit list
 * and makes a small audio file the current song; its tests then vary the song kind, the box's
 * answer or the chosen path. The second fixture does the same with a MIDI song built on the spot,
 * whose lyric events are read back through the midicsv tool. EndSyncSession takes no arguments, so
 * the shared state must be complete before it is called.
 */
#include "songdb/sync_session.h"

#include <gtest/gtest.h>

#include <QObject>

#include <filesystem>
#include <fstream>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/sync_edit_list.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/midi_sync_events.h"
#include "karaoke/midi_sync_test_support.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include <cstdio>
#include <mutex>
#include <sstream>
#include "settings/test_support.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "songdb/sync_test_support.h"
#include "testing/fake_file_dialogs.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {


// An audio song of 16 bytes and a run of four entries, ready to be ended. The counters take the
// window events, and the fake dialogs give the path for a copy.
class EndSyncSessionTest : public SettingsTest {
 protected:
  void SetUp() override {
    Song().SongKind = kAudioSong;
    song_ = Paths().MediaAndTextPath + "/Song.wav";
    std::ofstream(song_, std::ios::binary) << "RIFF----WAVEdata";
    CurrentSongSlot().File = song_;
    Ui().LabelTitleCaption = "Song";
    // The players are reached through a global pointer. players_ dies with the fixture, so
    // TearDown sets the pointer back to null.
    SetViz3od(&players_);
    SyncEditListModel& l = SyncEditList();
    l.SyncKeysActive = true;
    l.RecordedLength = 9;
    const char* texts[] = {"", "\nOne ", "two", "\nthree"};
    // Slot 0 is the start of the run, with a time (50) but no text; the words follow at 150, 250
    // and 350.
    for (int32_t slot = 0; slot < 4; ++slot) {
      l.Texts[size_t(slot)] = texts[slot];
      l.Times[size_t(slot)] = 50 + slot * 100;
    }
    // The index of the last filled slot, not the number of entries: slots 0 to 3 are in use.
    l.NextIndex = 3;
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SyncWindowHideRequested, &context_,
                     [this] { ++hides_; });
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SyncWindowButtonsResetRequested, &context_,
                     [this] { ++resets_; });
  }
  void TearDown() override { SetViz3od(nullptr); }
  // What was stored behind the song's 16 original bytes. A file cut shorter than that makes substr
  // throw, which fails the test.
  std::string Block() const { return ReadBytes(song_).substr(16); }

  std::string song_;
  RecordingControl players_;
  ReloadLog loader_;
  FakeFileDialogs dialogs_;
  QObject context_;
  int hides_ = 0, resets_ = 0;
};

// The box's preset answer counts as Yes. The start entry goes in as 0 instead of 50, while the
// words keep 150, 250 and 350: the start is moved, the words are not shifted with it.
TEST_F(EndSyncSessionTest, YesStoresIntoTheSongWithTheStartAtZeroAndEndsTheRun) {
  EndSyncSession();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text.rfind("Lyrics or chord sync completed. ", 0), 0u);
  EXPECT_EQ(box.calls[0].title, "Info");
  EXPECT_EQ(Block(), "<TB5SYNCT>0||150|\nOne |250|two|350|\nthree|/<TB5SYNCT>");
  EXPECT_TRUE(players_.log.Has("ClosePlayer(0)") && players_.log.Has("ClosePlayer(1)"));
  EXPECT_EQ(hides_, 1);
  EXPECT_EQ(resets_, 1);
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
  EXPECT_EQ(SyncEditList().Texts[1], "");
  EXPECT_EQ(SyncEditList().Times[1], 0);
  EXPECT_EQ(SyncEditList().RecordedLength, 0);
}

// Answer 2 is No. Unlike the store into the song itself, the copy keeps the start entry's 50.
TEST_F(EndSyncSessionTest, NoStoresACopyWithTheStartTimeKeptAndLeavesTheSong) {
  box.answer = 2;
  const std::string copy = Paths().MediaAndTextPath + "/Copy.wav";
  dialogs_.chosen = copy;
  EndSyncSession();
  ASSERT_EQ(dialogs_.offered.size(), 1u);
  EXPECT_EQ(dialogs_.offered[0], Paths().ExportedSongsPath + "/Song.wav");
  EXPECT_EQ(dialogs_.filters[0], "File AUDIO  (*.WAV)|*.wav");
  EXPECT_EQ(ReadBytes(song_), "RIFF----WAVEdata");
  EXPECT_EQ(ReadBytes(copy).substr(16), "<TB5SYNCT>50||150|\nOne |250|two|350|\nthree|/<TB5SYNCT>");
  // An existing copy is overwritten only after its question.
  SyncEditList().Texts[1] = "\nnew ";
  // A second run with other words goes to the same path. The answer is still 2, so it also
  // declines the overwrite, and the first run's words must still be in the copy.
  SyncEditList().Texts[2] = "words";
  SyncEditList().NextIndex = 2;
  box.calls.clear();
  EndSyncSession();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text, "File already exists, overwrite the file?");
  EXPECT_NE(ReadBytes(copy).find("\nOne "), std::string::npos);
}

TEST_F(EndSyncSessionTest, UnattendedSavesWithoutAQuestionAndKeepsTheWindow) {
  SyncEditList().UnattendedSyncSave = true;
  EndSyncSession();
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(Block(), "<TB5SYNCT>0||150|\nOne |250|two|350|\nthree|/<TB5SYNCT>");
  // Both counters only grow, so a sum of 0 means that neither event came.
  EXPECT_EQ(hides_ + resets_, 0);
  // The flag serves one run: it is found cleared afterwards and has to be set again for the next
  // unattended save.
  EXPECT_FALSE(SyncEditList().UnattendedSyncSave);
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

// The side file holds the block alone, so it is compared whole and not from byte 16 on. Answer 2
// leads an audio song to the save dialog; here no name may be offered.
TEST_F(EndSyncSessionTest, AVideoIsStoredIntoItsSideFileWhateverTheAnswer) {
  Song().SongKind = kVideoSong;
  box.answer = 2;
  EndSyncSession();
  EXPECT_EQ(ReadBytes(Paths().StoreFolderPath + "/Song.wav.ttx"), "<TB5SYNCT>0||150|\nOne |250|two|350|\nthree|/<TB5SYNCT>");
  EXPECT_TRUE(dialogs_.offered.empty());
}

TEST_F(EndSyncSessionTest, AFailedWriteIsReportedOnceAndKeepsTheRunForAnotherTry) {
  box.answer = 2;
  // The parent folder does not exist, so the copy cannot be created.
  dialogs_.chosen = Paths().MediaAndTextPath + "/no such folder/Copy.wav";
  EndSyncSession();
  ASSERT_EQ(box.calls.size(), 2u);  // the question, then one error for the two tries
  EXPECT_EQ(box.calls[1].text.rfind("Error saving file. ", 0), 0u);
  EXPECT_EQ(box.calls[1].title, "Warning!");
  EXPECT_EQ(SyncEditList().Texts[3], "\nthree");
  EXPECT_TRUE(SyncEditList().SyncKeysActive);
  EXPECT_EQ(hides_, 0);
  // A stored run resets the buttons once and hides the window; this one resets them twice and
  // never hides it.
  EXPECT_EQ(resets_, 2);
}

// Taps on an MP3 (its own block and a SYLT frame) and on a video (its side file) come back
// with the same times when the song's lyrics are read again.
TEST_F(EndSyncSessionTest, TappedTimesReloadAsTheyWereTapped) {
  PlayerFakes engine;
  engine.Register();
  const std::string mp3 = Paths().MediaAndTextPath + "/Tapped.mp3";
  // The length 4 is needed because the last byte is zero and would otherwise end the string after
  // three bytes.
  WriteBytes(mp3, std::string("\xFF\xFB\x90\x00", 4) + std::string(400, '\0'));
  for (const auto& [kind, path] : {std::pair{kAudioSong, mp3}, {kVideoSong, song_}}) {
    Song().SongKind = kind;
    CurrentSongSlot().File = path;
    AudioState().AudioFilePath = path;
    // The list is filled anew for each kind, since a stored run empties it.
    SyncEditListModel& l = SyncEditList();
    const std::vector<std::pair<std::string, int32_t>> taps{{"", 40}, {"\nSing ", 1210}, {"a ", 1733}, {"song", 2290}};
    for (size_t slot = 0; slot < taps.size(); ++slot) {
      l.Texts[slot] = taps[slot].first;
      l.Times[slot] = taps[slot].second;
    }
    l.NextIndex = 3;
    EndSyncSession();
    LoadAudioLyricsChords(path, true);
    // The guard lives to the end of the loop's turn, so the mutex is free again before the next
    // EndSyncSession.
    std::lock_guard lock(EngineMutex());
    std::vector<std::pair<std::string, int32_t>> loaded;
    // The slot at SyllableCount itself is looked at too. Empty syllables are skipped, so the start
    // entry at 40 has no place in the expected list.
    for (int32_t i = 0; i < Lyrics().SyllableCount + 1; ++i) {
      if (!Lyrics().Syllable[size_t(i)].empty()) loaded.emplace_back(Lyrics().Syllable[size_t(i)], Lyrics().SyllableMs[size_t(i)]);
    }
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int32_t>>{{"\nSing ", 1210}, {"a ", 1733}, {"song", 2290}}))
        << path;
  }
  // The reload does not tell which of the two stores the times came from, so the frame is looked
  // for by its ID.
  EXPECT_NE(ReadBytes(mp3).find("SYLT"), std::string::npos);
}

// A document song has nowhere to store taps: no question, no write, but the window still goes and
// the keys are released.
TEST_F(EndSyncSessionTest, OtherSongKindsOnlyEndTheRun) {
  Song().SongKind = kDocumentSong;
  EndSyncSession();
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(ReadBytes(song_), "RIFF----WAVEdata");
  EXPECT_EQ(hides_, 1);
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

// The lyric events of a file as midicsv reads them: "tick text", control bytes in octal.
std::vector<std::string> MidicsvLyrics(const std::string& path) {
  std::vector<std::string> out;
  FILE* p = ::popen(("midicsv '" + path + "'").c_str(), "r");
  if (!p) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream row(line);
    std::string track, tick, type;
    std::getline(row, track, ',');
    std::getline(row, tick, ',');
    std::getline(row, type, ',');
    // midicsv writes a space after each comma, so the type is compared with its leading space, and
    // the tick loses its own through substr(1).
    if (type != " Lyric_t") continue;
    std::string text;
    // The rest of the row is taken whole, so commas in a lyric survive. In ' "two"' the last quote
    // is at index 5, and substr(2, 3) gives two.
    std::getline(row, text);
    // ' "text"' up to its line end
    out.push_back(tick.substr(1) + " " + text.substr(2, text.rfind('"') - 2));
  }
  // A missing tool or unreadable file ends with a nonzero status; the extra entry then makes the
  // comparison fail with a visible cause.
  if (::pclose(p) != 0) out.push_back("midicsv failed");
  return out;
}

// A tap run on a MIDI song: the taps become its lyric events, in the song or in a copy, its
// chords and notes staying, and the song in memory is the stored one again.
class EndMidiSyncSessionTest : public MidiLyricSongTest {
 protected:
  void SetUp() override {
    MidiLyricSongTest::SetUp();
    Settings().ulcaseKar = 0;  // the lyrics as they were written
    FileBuilder b(480);
    b.Track().Meta(0, 5, "%C ").Meta(0, 5, "\rold").Add(240, 0x90, 60, 90).Meta(960, 5, "%G ");
    for (int line = 2; line <= 6; ++line) b.Meta(960 + 120 * line, 5, "\rold" + std::to_string(line));
    b.Add(1920, 0x80, 60, 0);
    song_ = Saved(b, "song.kar");
    LoadSong(song_, true, false);
    Song().SongKind = kMidiSong;
    CurrentSongSlot().File = song_;
    Ui().LabelTitleCaption = "song";
    // The taps, in ticks of the engine's position.
    const std::vector<std::pair<std::string, int32_t>> taps{
        {"", 0},         {"\rOne ", 100}, {"two", 500},   {"\rThree", 1200},
        {"\rFour", 1300}, {"\rFive", 1400}, {"\rSix", 1500}};
    SyncEditListModel& l = SyncEditList();
    // The list is shared by the whole process, so whatever an earlier test left in it is dropped
    // first.
    l.reset();
    for (size_t slot = 0; slot < taps.size(); ++slot) {
      l.Texts[slot] = taps[slot].first;
      l.Times[slot] = taps[slot].second;
    }
    l.SyncKeysActive = true;
    l.NextIndex = int32_t(taps.size()) - 1;
  }
  RecordingDialogBox box_;
  FakeFileDialogs dialogs_;
  std::string song_;
};

// The words stand among the kept chords in tick order: the chord at 960 falls between the taps at
// 500 and 1200. The old lines are gone, the empty start entry gives no event, and \015 is the
// carriage return in octal.
const std::vector<std::string> kTapped{"0 %C ",       "100 \\015One ", "500 two",       "960 %G ",
                                       "1200 \\015Three", "1300 \\015Four", "1400 \\015Five", "1500 \\015Six"};

TEST_F(EndMidiSyncSessionTest, YesWritesTheTapsIntoTheSongAsLyricEvents) {
  EndSyncSession();
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_EQ(box_.calls[0].text.rfind("MIDI synchronization complete. ", 0), 0u);
  EXPECT_EQ(MidicsvLyrics(song_), kTapped);
  // This text comes from the song in memory, not from the file, so it shows that the stored song
  // was loaded again.
  EXPECT_EQ(GetSongLyricsText(false, true, false), "\rOne two\rThree\rFour\rFive\rSix");
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

TEST_F(EndMidiSyncSessionTest, NoWritesACopyAndLeavesTheSong) {
  box_.answer = 2;
  const std::vector<std::string> before = MidicsvLyrics(song_);
  dialogs_.chosen = PathOf("copy.mid");
  EndSyncSession();
  ASSERT_EQ(dialogs_.offered.size(), 1u);
  // The song is a .kar file, yet the copy is offered under the .mid ending.
  EXPECT_EQ(dialogs_.offered[0], Paths().ExportedSongsPath + "/song.mid");
  EXPECT_EQ(MidicsvLyrics(PathOf("copy.mid")), kTapped);
  EXPECT_EQ(MidicsvLyrics(song_), before);
  // After a copy the song in memory still has its old words, matching its unchanged file.
  EXPECT_EQ(GetSongLyricsText(false, true, false), "\rold\rold2\rold3\rold4\rold5\rold6");
}

}  // namespace
}  // namespace tb::testing
