#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The song's mute list and melody mute, set by song loading.
struct MuteListState {
  std::string MuteList;            // muted channels, decimal numbers separated by commas
  bool MelodyMute = false;  // the current song's melody mute
};
MuteListState& MuteLists();

void UnmuteAllChannels();
// Bass and drums alone; a second press keeps the bass alone.
void SoloBassAndDrums();
void SoloDrums();
// Channel 4 alone; an audio song with a second track toggles its own volume ("AudioVol") instead.
void SoloChannel4();
// Every channel's mute from the list. A non-number item throws std::invalid_argument
// before any channel changes.
void ApplyChannelMuteList(const std::string& list);
void ApplyMelodyMute();
// The booked song's melody mute from its list, told to whoever keeps the booked song's values
// (BookedMelodyMuteButtonSet, 1 muted).
void MarkMelodyChannelMuted(const std::string& list);
// The volume controller value of channel c (1..16): its fader level, song volume and the
// master volume, times fade, held to 0..127. Under EngineMutex().
int ChannelVolumeValue(int c, double fade);
// Channel c's fader at a percent of "BaseMidiVol" (to the nearest whole level) and its
// volume controller sent. False for a channel outside 1..16 or a level past a byte. UI thread.
bool SetChannelFaderFromBase(int c, double percentOfBase);
void SendChannelVolumes();
void ApplyVolumeFade(int32_t percent);
// The locked channel values and sound controllers, sent when a song has loaded.
void SendChannelSetup();
void MidiPanicReopen();
// A MIDI song's key one half tone up (1) or down (-1), within twelve either way: the sounding
// notes released, the chords, the score and the second track following.
void TransposeMidi(int step);
// The music sheets shown ("MelodyBarMON": 0 the main window's, 1 the monitor's, 2 both) set
// up again for the song.
void InitShownMusicSheets();
// The song editor's score and the music sheets drawn again in a new key.
void RedrawScoresForKey();
// An audio or video song's key (chords: the players' pitch and the chord list follow), or
// else a web video's (its page's pitch), within twelve either way.
void TransposeAudio(int step, bool chords);
void FillCoverList();

}  // namespace tb
