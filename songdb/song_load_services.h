#pragma once
#include <cstdint>
#include <string>

#include "core/interface_slot.h"

namespace tb {

// The audio player's part of a song load: its state and the routines that put the song's
// stored levels and effects on its players.
class SongLoadAudio {
 public:
  virtual ~SongLoadAudio() = default;
  virtual int CurrentMainPlayer() = 0;  // 0 or 1
  virtual bool MultitrackMode() = 0;
  virtual bool MultitrackArchive() = 0;  // the song came from a .tmt archive
  virtual int MultitrackTrackCount() = 0;
  virtual int MultitrackPlayer(int track) = 0;  // MultitrackPlayerMap: the player of track 0..15
  virtual void ApplyAudioTranspose() = 0;
  // factor -1: the level is not scaled by a track volume.
  virtual void SetAudioPlayerVolume(int player, int level, int factor) = 0;
  virtual void SetAudioPlayerGain(int player, int32_t gain) = 0;
  // The balance comes within -50..+50.
  virtual void SetAudioPlayerBalance(int player, int32_t balance) = 0;
  virtual void SetAudioMpxEffect(int player, bool first, bool second, int level) = 0;
  virtual void ApplyDxEchoPreset(int player, int preset, int amount, bool skip) = 0;
  virtual void ApplyDxReverbPreset(int player, int preset, int amount, bool skip) = 0;
};
extern InterfaceSlot<SongLoadAudio> SongLoadAudioSlot;

// The MIDI engine's mutes, which the song load sets from the stored list.
class SongLoadMutes {
 public:
  virtual ~SongLoadMutes() = default;
  virtual void ApplyChannelMuteList(const std::string& list) = 0;
  virtual void UnmuteAllChannels() = 0;
  virtual void MarkMelodyChannelMuted(const std::string& list) = 0;
};
extern InterfaceSlot<SongLoadMutes> SongLoadMutesSlot;

// The MIDI engine's own mutes, as the start-up registers them.
class MidiEngineMutes : public SongLoadMutes {
 public:
  void ApplyChannelMuteList(const std::string& list) override;
  void UnmuteAllChannels() override;
  void MarkMelodyChannelMuted(const std::string& list) override;
};

// Chord naming, for the booked song's key.
class ChordNaming {
 public:
  virtual ~ChordNaming() = default;
  virtual std::string TransposeChordName(const std::string& chord, int semitones) = 0;
  virtual std::string ItalianizeChordName(const std::string& chord) = 0;
};
extern InterfaceSlot<ChordNaming> ChordNamingSlot;

}  // namespace tb
