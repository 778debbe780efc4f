#pragma once
// For tests only: fakes of the interfaces the transport and the song load call, answering as
// an idle program would. A test registers them in its set-up and puts its own fake in a slot
// where it looks at the calls.
#include <string>
#include <vector>

#include "midi/player_interfaces.h"
#include "testing/registrations.h"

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
  int SecondTrackVolume() override { return secondTrackVolume; }
  void SetSecondTrackVolume(int value) override { secondTrackVolume = value; }
  void ClearSecondTrack() override {}
  bool StyleAccompaniment() override { return false; }
  uint8_t StyleByte() override { return 0; }
  int32_t ChordTransposition() override { return 0; }
  std::string MediaPath() override { return {}; }
  void SetMediaPath(const std::string&) override {}
  std::string SongTextFile() override { return {}; }
  void ForgetSongTextFile() override {}
  int StartLocator() override { return 0; }
  void TakeStoredLocatorPositions() override {}
  bool HasLocators() override { return false; }
  int32_t SongDatabaseId() override { return 0; }
  int secondTrackVolume = 100;
};

// The audio player with no song loaded: nothing plays, no multitrack song, no second track.
class QuietAudioPlayerSide : public AudioPlayerSide {
 public:
  int CurrentMainPlayer() override { return 0; }
  bool PlayerPlaying(int) override { return false; }
  void PlayPlayer(int) override {}
  void CloseSoundFontPlayer(int) override {}
  bool MultitrackMode() override { return false; }
  bool MultitrackArchive() override { return false; }
  int MultitrackTrackCount() override { return 0; }
  int MultitrackPlayer(int) override { return 0; }
  int TrackVolume(int) override { return 100; }
  void SetTrackVolume(int, int) override {}
  int SavedTrackVolume(int) override { return 0; }
  bool SecondTrackOn() override { return false; }
  bool LoadSecondTrack(int) override { return true; }
  void CloseSecondTrack() override {}
  void SeekSecondTrack(int32_t) override {}
  int32_t SecondTrackDelay() override { return 0; }
  void SetSecondTrackDelay(int32_t) override {}
  int AudioKey() override { return 0; }
  void SetAudioKey(int) override {}
  void ApplyAudioTranspose() override {}
  void SetPlayerKey(int, float) override {}
  void SetAudioPlayerVolume(int, int, int) override {}
  void SetAudioPlayerGain(int, int32_t) override {}
  void SetAudioPlayerBalance(int, int32_t) override {}
  void SetAudioMpxEffect(int, bool, bool, int) override {}
  void ApplyDxEchoPreset(int, int, int, bool) override {}
  void ApplyDxReverbPreset(int, int, int, bool) override {}
};

class FakeSongEventsLoader : public SongEventsLoader {
 public:
  bool LoadSongEvents(const std::string&) override { return false; }
};

// All four at once, registered from Register() until they end; then the registrations
// before them are back.
struct PlayerFakes {
  FakeLyricsEngine lyrics;
  FakeCurrentSong song;
  QuietAudioPlayerSide audio;
  FakeSongEventsLoader songEvents;
  void Register() {
    registrations_.Add(LyricsEngineSlot, &lyrics);
    registrations_.Add(CurrentSongParamsSlot, &song);
    registrations_.Add(AudioPlayerSideSlot, &audio);
    registrations_.Add(SongEventsLoaderSlot, &songEvents);
  }

 private:
  Registrations registrations_;
};

}  // namespace tb::testing
