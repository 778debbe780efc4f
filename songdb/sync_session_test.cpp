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
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include <mutex>
#include "settings/test_support.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "songdb/sync_test_support.h"
#include "testing/fake_file_dialogs.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {


class EndSyncSessionTest : public SettingsTest {
 protected:
  void SetUp() override {
    Song().SongKind = kAudioSong;
    song_ = Paths().MediaAndTextPath + "/Song.wav";
    std::ofstream(song_, std::ios::binary) << "RIFF----WAVEdata";
    CurrentSongSlot().File = song_;
    Ui().LabelTitleCaption = "Song";
    SetViz3od(&players_);
    SyncEditListModel& l = SyncEditList();
    l.SyncKeysActive = true;
    l.RecordedLength = 9;
    const char* texts[] = {"", "\nOne ", "two", "\nthree"};
    for (int32_t slot = 0; slot < 4; ++slot) {
      l.Texts[size_t(slot)] = texts[slot];
      l.Times[size_t(slot)] = 50 + slot * 100;
    }
    l.NextIndex = 3;
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SyncWindowHideRequested, &context_,
                     [this] { ++hides_; });
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SyncWindowButtonsResetRequested, &context_,
                     [this] { ++resets_; });
  }
  void TearDown() override { SetViz3od(nullptr); }
  std::string Block() const { return ReadBytes(song_).substr(16); }

  std::string song_;
  RecordingControl players_;
  ReloadLog loader_;
  FakeFileDialogs dialogs_;
  QObject context_;
  int hides_ = 0, resets_ = 0;
};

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
  EXPECT_EQ(hides_ + resets_, 0);
  EXPECT_FALSE(SyncEditList().UnattendedSyncSave);
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

TEST_F(EndSyncSessionTest, AVideoIsStoredIntoItsSideFileWhateverTheAnswer) {
  Song().SongKind = kVideoSong;
  box.answer = 2;
  EndSyncSession();
  EXPECT_EQ(ReadBytes(Paths().StoreFolderPath + "/Song.wav.ttx"), "<TB5SYNCT>0||150|\nOne |250|two|350|\nthree|/<TB5SYNCT>");
  EXPECT_TRUE(dialogs_.offered.empty());
}

TEST_F(EndSyncSessionTest, AFailedWriteIsReportedOnceAndKeepsTheRunForAnotherTry) {
  box.answer = 2;
  dialogs_.chosen = Paths().MediaAndTextPath + "/no such folder/Copy.wav";
  EndSyncSession();
  ASSERT_EQ(box.calls.size(), 2u);  // the question, then one error for the two tries
  EXPECT_EQ(box.calls[1].text.rfind("Error saving file. ", 0), 0u);
  EXPECT_EQ(box.calls[1].title, "Warning!");
  EXPECT_EQ(SyncEditList().Texts[3], "\nthree");
  EXPECT_TRUE(SyncEditList().SyncKeysActive);
  EXPECT_EQ(hides_, 0);
  EXPECT_EQ(resets_, 2);
}

// Taps on an MP3 (its own block and a SYLT frame) and on a video (its side file) come back
// with the same times when the song's lyrics are read again.
TEST_F(EndSyncSessionTest, TappedTimesReloadAsTheyWereTapped) {
  PlayerFakes engine;
  engine.Register();
  const std::string mp3 = Paths().MediaAndTextPath + "/Tapped.mp3";
  WriteBytes(mp3, std::string("\xFF\xFB\x90\x00", 4) + std::string(400, '\0'));
  for (const auto& [kind, path] : {std::pair{kAudioSong, mp3}, {kVideoSong, song_}}) {
    Song().SongKind = kind;
    CurrentSongSlot().File = path;
    AudioState().AudioFilePath = path;
    SyncEditListModel& l = SyncEditList();
    const std::vector<std::pair<std::string, int32_t>> taps{{"", 40}, {"\nSing ", 1210}, {"a ", 1733}, {"song", 2290}};
    for (size_t slot = 0; slot < taps.size(); ++slot) {
      l.Texts[slot] = taps[slot].first;
      l.Times[slot] = taps[slot].second;
    }
    l.NextIndex = 3;
    EndSyncSession();
    LoadAudioLyricsChords(path, true);
    std::lock_guard lock(EngineMutex());
    std::vector<std::pair<std::string, int32_t>> loaded;
    for (int32_t i = 0; i < Lyrics().SyllableCount + 1; ++i) {
      if (!Lyrics().Syllable[size_t(i)].empty()) loaded.emplace_back(Lyrics().Syllable[size_t(i)], Lyrics().SyllableMs[size_t(i)]);
    }
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int32_t>>{{"\nSing ", 1210}, {"a ", 1733}, {"song", 2290}}))
        << path;
  }
  EXPECT_NE(ReadBytes(mp3).find("SYLT"), std::string::npos);
}

TEST_F(EndSyncSessionTest, OtherSongKindsOnlyEndTheRun) {
  Song().SongKind = kDocumentSong;
  EndSyncSession();
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(ReadBytes(song_), "RIFF----WAVEdata");
  EXPECT_EQ(hides_, 1);
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

}  // namespace
}  // namespace tb::testing
