#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/interface_slot.h"
#include "core/numbered_kinds.h"

namespace tb {

// What the transport and the song load need done or answered by the engines around a MIDI
// song, at the moment they ask. Everything here runs on the UI thread.

// The karaoke engine: its lyric model, the lyric case, the time labels and the chord detector.
class LyricsEngine {
 public:
  virtual ~LyricsEngine() = default;
  virtual void ClearLyricLines() = 0;
  virtual void ResetLyrics() = 0;
  virtual void PrepareMidiLyrics() = 0;
  virtual void SetLyricsCase(bool toLower) = 0;
  virtual std::string FormatTimeString(int32_t value, bool inMs, bool withHours) = 0;
  // Runs the chord detector; its chord count, nothing when it could not run.
  virtual std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments) = 0;
};

// The song database: the current song's stored settings and the context it was loaded with.
class CurrentSongParams {
 public:
  virtual ~CurrentSongParams() = default;
  virtual void LoadMidiSongParams() = 0;
  virtual void ClearSongEvents() = 0;
  // The title the song lists or the database give with the song; empty when none.
  virtual std::string GivenTitle() = 0;
  virtual std::string Author() = 0;
  virtual std::string Interpreter() = 0;
  virtual bool SecondTrack() = 0;
  virtual std::string SecondTrackPath() = 0;
  // The stored level of the second track, 1 more than the player's.
  virtual int SecondTrackVolume() = 0;
  virtual void SetSecondTrackVolume(int value) = 0;
  virtual void ClearSecondTrack() = 0;
  virtual bool StyleAccompaniment() = 0;
  virtual uint8_t StyleByte() = 0;
  virtual int32_t ChordTransposition() = 0;
  virtual std::string MediaPath() = 0;
  virtual void SetMediaPath(const std::string& path) = 0;
  virtual std::string SongTextFile() = 0;
  virtual void ForgetSongTextFile() = 0;
  virtual int StartLocator() = 0;  // 1 to 10, 0 none
  // The stored locators, which the file's reading brought into the song's own unit, taken
  // back from the engine's table.
  virtual void TakeStoredLocatorPositions() = 0;
  virtual bool HasLocators() = 0;
  virtual int32_t SongDatabaseId() = 0;
};

// The audio player: its players, the multitrack song's tracks, the second track and the
// levels, key and sound it puts on them. One interface for the MIDI engine, the mixer and the
// song load, registered at start-up by the audio engine.
class AudioPlayerSide {
 public:
  virtual ~AudioPlayerSide() = default;
  virtual int CurrentMainPlayer() = 0;  // 0 or 1
  virtual bool PlayerPlaying(int player) = 0;
  virtual void PlayPlayer(int player) = 0;
  // Member 64 of the MIDI object: closes a SoundFont stream player.
  virtual void CloseSoundFontPlayer(int player) = 0;

  virtual bool MultitrackMode() = 0;     // a multitrack song is loaded
  virtual bool MultitrackArchive() = 0;  // the song came from a .tmt archive
  virtual int MultitrackTrackCount() = 0;
  // Tracks 0 to 15: the player of each (MultitrackPlayerMap), its level in percent and the
  // level it had when it was last muted (0 none saved).
  virtual int MultitrackPlayer(int track) = 0;
  virtual int TrackVolume(int track) = 0;
  virtual void SetTrackVolume(int track, int value) = 0;
  virtual int SavedTrackVolume(int track) = 0;

  virtual bool SecondTrackOn() = 0;  // the song has a second track, on player 17
  // transposeSource -1 takes the MIDI song's key, 0 the audio song's, anything else none;
  // false when the second track's file is missing. What it answers is SecondTrackOn() after.
  virtual bool LoadSecondTrack(int transposeSource) = 0;
  // A new song: the second track of the song before leaves player 17.
  virtual void CloseSecondTrack() = 0;
  virtual void SeekSecondTrack(int32_t ms) = 0;
  // The second track's pending start delay, ms.
  virtual int32_t SecondTrackDelay() = 0;
  virtual void SetSecondTrackDelay(int32_t ms) = 0;

  // The key of the audio, video or web-video song, -12 to 12 semitones.
  virtual int AudioKey() = 0;
  virtual void SetAudioKey(int key) = 0;
  virtual void ApplyAudioTranspose() = 0;
  virtual void SetPlayerKey(int player, float semitones) = 0;
  // trackPercent -1: the level is not scaled by a track volume.
  virtual void SetAudioPlayerVolume(int player, int level, int trackPercent) = 0;
  virtual void SetAudioPlayerGain(int player, int32_t gain) = 0;
  // The balance comes within -50..+50.
  virtual void SetAudioPlayerBalance(int player, int32_t balance) = 0;
  virtual void SetAudioMpxEffect(int player, bool first, bool second, int level) = 0;
  virtual void ApplyDxEchoPreset(int player, int preset, int amount, bool skip) = 0;
  virtual void ApplyDxReverbPreset(int player, int preset, int amount, bool skip) = 0;
};

// The song events: their file loaded for the song; false when nothing was loaded.
class SongEventsLoader {
 public:
  virtual ~SongEventsLoader() = default;
  virtual bool LoadSongEvents(const std::string& path) = 0;
};

extern InterfaceSlot<LyricsEngine> LyricsEngineSlot;
extern InterfaceSlot<CurrentSongParams> CurrentSongParamsSlot;
extern InterfaceSlot<AudioPlayerSide> AudioPlayerSideSlot;
extern InterfaceSlot<SongEventsLoader> SongEventsLoaderSlot;

inline AudioPlayerSide& AudioSide() { return AudioPlayerSideSlot.Get(); }

}  // namespace tb
