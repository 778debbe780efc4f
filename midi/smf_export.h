#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "midi/song_model.h"

namespace tb {

// A channel's values as an export reads them, copied out of ChannelState.
struct ExportChannel {
  int32_t KeyShift = 0;
  int32_t ChannelProgram = 0;
  uint8_t BankMsb = 0, BankLsb = 0;
  uint8_t ChannelVolume = 127, ChannelPan = 64, ReverbSend = 0, ChorusSend = 0, Controller85 = 0;
  uint8_t ChannelVolumePercent = 75, VelocityOffset = 64;
  bool ChannelMute = false;
  bool ProgramLock = false, PanLock = false, ReverbLock = false, ChorusLock = false,
       Controller85Lock = false;
  uint8_t OutputChannel = 1;
};

// The loaded song as the export and the silent run-through see it: a copy taken under
// EngineMutex(), so nothing they do reaches the song that plays. Slots 1 to EventLimit().
struct SongCopy {
  std::vector<SongEvent> Events;  // slot 0 unused
  int32_t EventCount = 0, AppendedEventCount = 0;
  bool msTimeBase = false;
  int32_t Ppqn = 480;
  std::array<double, kTempoEntries> TempoBpm{}, TempoQuarter{};
  std::array<int32_t, kTempoEntries> TempoMicroseconds{};
  uint8_t BeatsPerBar = 4, BeatDenominator = 4;
  double BeatUnit = 1.0;
  uint8_t SecondDrumChannel = 0;
  std::array<ExportChannel, 17> Channels{};
  std::array<uint8_t, 128> DrumMap{}, DrumNoteVolume{}, KitNoteMap{}, UserKitVolume{};
  std::array<std::string, 11> LocatorNames{};  // 1 to 10
  int32_t ChordCount = 0;
  bool ChordsFromTextEvents = false;
  int32_t EventLimit() const { return EventCount + AppendedEventCount; }
};

// The copy of the loaded song; with rebuildLyrics the lyric and chord events are rebuilt
// into the copy (own-sync lyrics, or more than five chords), the loaded song keeping its own.
SongCopy TakeSongCopy(bool rebuildLyrics);

// The save dialog's fixed volumes, by song channel 1 to 16: when fixed, one volume goes
// into the set-up and the song's own volume events of that channel are left out.
struct ExportVolumeTable {
  std::array<bool, 17> ExportVolumeFixed{};
  std::array<uint8_t, 17> ExportVolume{};
  void reset() { *this = ExportVolumeTable{}; }
};
ExportVolumeTable& ExportVolumes();

// What SaveMidiFile writes and how.
struct MidiExportOptions {
  std::array<uint8_t, 17> channelMap{};        // 1 to 16: the output channel of each
  std::array<bool, 17> channelSelection{};     // 1 to 16 channels; 0 the click track
  bool chordEvents = false, lyricEvents = false;
  double tempoRatio = 1.0;
  int32_t transpose = 0;
  bool fromFirstNote = false;
  uint8_t secondsAtEnd = 0;
  bool rawCopy = false, silent = false, fixedTempo = false;
  uint8_t drumEffectsMode = 0;
  bool keepLyricEvents = false, tailNote = false, lowerHighBanks = false, ownMarkerTexts = false;
  // Every channel on its own number and selected, no click track.
  static MidiExportOptions AllChannels();
};

// Writes the loaded song to targetPath as the performer hears it. The file is written
// beside the target and renamed over it, so a failed export keeps the old target. Shows the
// success message unless options.silent, and the failure message always. True when the
// target was written. UI thread.
bool SaveMidiFile(const std::string& targetPath, MidiExportOptions options);

// The message every save of a song file shows when it is done.
void ShowFileSaved();

// The export of an already taken copy, for callers that write several files of one
// song; error gets the failure's description. No message.
bool WriteSongCopyFile(const SongCopy& song, const std::string& targetPath,
                       const MidiExportOptions& options, std::string& error);

}  // namespace tb
