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
  virtual void ClearSecondTrack() = 0;
  virtual bool StyleAccompaniment() = 0;
  virtual uint8_t StyleByte() = 0;
  virtual int32_t ChordTransposition() = 0;
  virtual std::string MediaPath() = 0;
  virtual void SetMediaPath(const std::string& path) = 0;
  virtual std::string SongTextFile() = 0;
  virtual void ForgetSongTextFile() = 0;
  virtual int StartLocator() = 0;  // 1 to 10, 0 none
  virtual bool HasLocators() = 0;
  virtual int32_t SongDatabaseId() = 0;
};

// The audio control's players.
class AudioPlayers {
 public:
  virtual ~AudioPlayers() = default;
  virtual bool PlayerPlaying(int player) = 0;
  virtual void PlayPlayer(int player) = 0;
  // The second track's pending start delay, ms.
  virtual int32_t SecondTrackDelay() = 0;
  virtual void SetSecondTrackDelay(int32_t ms) = 0;
  // Member 64 of the MIDI object: closes a SoundFont stream player.
  virtual void CloseSoundFontPlayer(int player) = 0;
};

// The audio player's load of the song's second track; false when it could not be loaded.
class SecondTrackLoader {
 public:
  virtual ~SecondTrackLoader() = default;
  virtual bool LoadSecondTrack() = 0;
};

// The song events: their file loaded for the song; false when nothing was loaded.
class SongEventsLoader {
 public:
  virtual ~SongEventsLoader() = default;
  virtual bool LoadSongEvents(const std::string& path) = 0;
};

extern InterfaceSlot<LyricsEngine> gLyricsEngine;
extern InterfaceSlot<CurrentSongParams> gCurrentSongParams;
extern InterfaceSlot<AudioPlayers> gAudioPlayers;
extern InterfaceSlot<SecondTrackLoader> gSecondTrackLoader;
extern InterfaceSlot<SongEventsLoader> gSongEventsLoader;

}  // namespace tb
