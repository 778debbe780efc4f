#pragma once
#include <cstdint>
#include <string>

namespace tb {

// What the mixer needs of the main window, the song editor, the music sheet, the audio
// side and the chords. Everything here runs on the interface thread. The defaults stand in
// until the owners register: no window, no audio song, nothing to change.
struct MixerLink {
  virtual ~MixerLink() = default;
  // Main window.
  virtual void ShowChannelMuted(int channel, bool muted) { (void)channel, (void)muted; }  // PCNG, ChVol
  virtual void SetMelodyMuteButton(int value) { (void)value; }        // vbkMic
  virtual void SetBookedMelodyMuteButton(int value) { (void)value; }  // vbkMic2
  virtual void ShowKey(int key) { (void)key; }                        // labelTonalita
  virtual void SetAudioVolSlider(int value) { (void)value; }          // SliderAudioVol
  virtual void SetSecondTrackSlider(int value) { (void)value; }       // Slider2ndTrk(0)
  virtual void Slider2ndTrk_DblClick(int index) { (void)index; }
  virtual void ComboCoverClear() {}                                   // ComboCover.CLEAR
  virtual void ComboCoverAddItem(const std::string& text) { (void)text; }
  // Song editor and music sheet.
  virtual bool SongEditorShown() { return false; }
  virtual void REFRESH_SCORE() {}
  virtual void SET_VOLSLIDERVALUE(int track, int value) { (void)track, (void)value; }
  virtual bool MusicSheetShown() { return false; }
  virtual void Init_sheet(int monitor) { (void)monitor; }  // 0 main window, 1 audience monitor
  // Audio side.
  virtual bool SecondTrack() { return false; }
  virtual bool Multitrack() { return false; }
  virtual void SetSecondTrackVolume(int value) { (void)value; }
  virtual int CurrentAudioPlayer() { return 0; }
  virtual int TrackPlayer(int track) { return track; }
  virtual int TrackVolume(int track) { return (void)track, 100; }
  virtual void SetTrackVolume(int track, int value) { (void)track, (void)value; }
  virtual int SavedTrackVolume(int track) { return (void)track, 0; }  // 0 none saved
  virtual void SetAudioPlayerVolume(int player, int volume, int fade) {
    (void)player, (void)volume, (void)fade;
  }
  virtual int AudioKey() { return 0; }
  virtual void SetAudioKey(int key) { (void)key; }
  virtual void ApplyAudioTranspose() {}
  virtual void SetPlayerKey(int player, float semitones) { (void)player, (void)semitones; }
  virtual bool WebVideoReady() { return false; }
  virtual void SetYoutubePitch() {}
  // Chords and sounds.
  virtual void TransposeChordList(int step) { (void)step; }
  virtual void TrackChordsAtEvent(int32_t index, bool flag) { (void)index, (void)flag; }
  virtual void ApplyDrumEditTable() {}
};
void SetMixerLink(MixerLink* link);  // nullptr puts the default back
MixerLink& Mixer();

// The song's mute list and melody mute, set by song loading.
struct MuteListState {
  std::string MuteList;            // muted channels, decimal numbers separated by commas
  bool MelodyMute = false;         // the current song's melody mute
  bool BookedMelodyMuted = false;  // set by MarkMelodyChannelMuted
};
MuteListState& MuteLists();

void UnmuteAllChannels();
// Bass and drums alone; a second press keeps the bass alone.
void SoloBassAndDrums();
void SoloDrums();
// Channel 4 alone; an audio song with a second track toggles its own volume instead.
void SoloChannel4();
// Every channel's mute from the list. A non-number item throws std::invalid_argument
// before any channel changes.
void ApplyChannelMuteList(const std::string& list);
void ApplyMelodyMute();
void MarkMelodyChannelMuted(const std::string& list);
void SendChannelVolumes();
void ApplyVolumeFade(int32_t percent);
// The locked channel values and sound controllers, sent when a song has loaded.
void SendChannelSetup();
void MidiPanicReopen();
void TransposeDown();
void TransposeUp();
void FillCoverList();

}  // namespace tb
