#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The current song's stored settings, loaded from its Songs row when it loads; one
// program-wide set that lives until the next load.
struct SongSettings {
  std::string Title, Interpreter, Author;
  std::string LinkedMedia;      // video, PDF, picture, or a second track
  std::string MediaCopy;        // the linked media as stored, kept when it moves on
  std::string LinkedTextFile;
  std::string KeyText;          // "-" when the song has no key
  std::string MutedChannels;    // the ChOff list as loaded
  std::string SaveWindowTextFile, SaveWindowGenre;  // the multitrack save window's texts
  int32_t StoredTempo = 0;
  int32_t BaseTransposition = 0;
  float TempoRatio = 1.0f;      // audio and video songs; MIDI songs set the engine's own

  bool SecondTrackPresent = false, SecondTrackMidi = false;
  bool SecondTrackLoaded = false, SecondTrackEmbedded = false;
  std::string SecondTrackFile;
  uint8_t SecondTrackVolume = 100;
  uint8_t SecondTrackMidiVolume = 100;
  int32_t SecondTrackOffset = 0;  // ms; positive: the second track starts later

  bool VideoPlays = false;  // a linked video plays with the song
  bool MixBlock = false;    // a linked video is involved: no fade-out or crossfade
  bool LinkedPdf = false;

  uint8_t PrecountBars = 0;
  int32_t QuantizeGrid = 0;
  int32_t ChordOffset = 0;
  std::array<uint8_t, 3> StyleBytes{255, 255, 255};
  bool StyleFlag = false;
  std::array<bool, 17> Extra2Flags{};  // channels 1 to 16
  bool LocatorsLoaded = false;
  bool LocatorsEdited = false;
  bool HasLocators = false;

  // Audio and video songs.
  int32_t Balance = 0;
  int32_t MpxMode = 0;
  int32_t MpxLevel = 100;
  int32_t Gain = 100;
  int32_t VocalRemover = 0;
  std::array<int32_t, 3> Eq{};  // 80 Hz, 1500 Hz, 10000 Hz
  std::array<int32_t, 4> EffectAmount{};   // main A, main B, second A, second B
  std::array<int32_t, 4> EffectPreset{1, 1, 1, 1};

  // The drum part states 0 to 7 (254 switched off); the edit rows are in the drum tables.
  std::array<uint8_t, 8> DrumPartState{255, 255, 255, 255, 255, 255, 255, 255};
  // Kept by the song for each channel: its stored port wins over the song file's.
  std::array<bool, 17> PortKept{};

  void reset() { *this = SongSettings{}; }
};
SongSettings& CurrentSongSettings();  // the one set

}  // namespace tb
