#pragma once
// For tests only: fakes of the interfaces the transport and the song load call, answering as
// an idle program would. A test registers them in its set-up, takes them back in its
// tear-down, and puts its own fake in a slot where it looks at the calls.
#include <optional>
#include <string>
#include <vector>

#include "midi/player_interfaces.h"

namespace tb::testing {

class FakeLyricsEngine : public LyricsEngine {
 public:
  void ClearLyricLines() override {}
  void ResetLyrics() override {}
  void PrepareMidiLyrics() override {}
  void SetLyricsCase(bool) override {}
  std::string FormatTimeString(int32_t, bool, bool) override { return {}; }
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>&) override { return std::nullopt; }
};

class FakeCurrentSong : public CurrentSongParams {
 public:
  void LoadMidiSongParams() override {}
  void ClearSongEvents() override {}
  std::string GivenTitle() override { return {}; }
  std::string Author() override { return {}; }
  std::string Interpreter() override { return {}; }
  bool SecondTrack() override { return false; }
  std::string SecondTrackPath() override { return {}; }
  void ClearSecondTrack() override {}
  bool StyleAccompaniment() override { return false; }
  uint8_t StyleByte() override { return 0; }
  int32_t ChordTransposition() override { return 0; }
  std::string MediaPath() override { return {}; }
  void SetMediaPath(const std::string&) override {}
  std::string SongTextFile() override { return {}; }
  void ForgetSongTextFile() override {}
  int StartLocator() override { return 0; }
  bool HasLocators() override { return false; }
  int32_t SongDatabaseId() override { return 0; }
};

class FakeAudioPlayers : public AudioPlayers {
 public:
  bool PlayerPlaying(int) override { return false; }
  void PlayPlayer(int) override {}
  int32_t SecondTrackDelay() override { return 0; }
  void SetSecondTrackDelay(int32_t) override {}
  void CloseSoundFontPlayer(int) override {}
};

class FakeSecondTrackLoader : public SecondTrackLoader {
 public:
  bool LoadSecondTrack() override { return true; }
};

class FakeSongEventsLoader : public SongEventsLoader {
 public:
  bool LoadSongEvents(const std::string&) override { return false; }
};

// All five at once, for a fixture's set-up and tear-down.
struct PlayerFakes {
  FakeLyricsEngine lyrics;
  FakeCurrentSong song;
  FakeAudioPlayers players;
  FakeSecondTrackLoader secondTrack;
  FakeSongEventsLoader songEvents;
  void Register() {
    gLyricsEngine.Set(&lyrics);
    gCurrentSongParams.Set(&song);
    gAudioPlayers.Set(&players);
    gSecondTrackLoader.Set(&secondTrack);
    gSongEventsLoader.Set(&songEvents);
  }
  static void Unregister() {
    gLyricsEngine.Set(nullptr);
    gCurrentSongParams.Set(nullptr);
    gAudioPlayers.Set(nullptr);
    gSecondTrackLoader.Set(nullptr);
    gSongEventsLoader.Set(nullptr);
  }
};

}  // namespace tb::testing
