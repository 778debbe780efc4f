#pragma once
#include <cstdint>
#include <string>

namespace tb {

// What the song parameter readers need of the main window, the audio player and the other
// subsystems around a song load. The main window registers its implementation; until then
// these defaults stand in: nothing is locked or shown, controls keep what they are given.
struct SongLoadLinks {
  virtual ~SongLoadLinks() = default;
  // Lock buttons and main-window state.
  virtual bool ChannelLocked(int channel) { return (void)channel, false; }
  virtual bool CheckLockMidiVol() { return false; }
  virtual bool CheckLock() { return false; }        // MIDI output ports
  virtual bool CheckOutTracks() { return false; }   // output channels
  virtual bool CheckLockDmPartOff() { return false; }
  virtual bool CheckLockVol() { return false; }
  virtual bool CheckLockGain() { return false; }
  virtual bool CrossfadeRunning() { return false; }
  virtual int MasterTransposition() { return 0; }   // the extended panel's key offset
  virtual bool MediaExplorerShown() { return false; }
  virtual bool SamplePadPicture() { return false; }
  virtual bool SongListMelodyMute() { return false; }
  virtual void SetEffectChangeGuard(bool on) { (void)on; }
  virtual void SetCurrentFadeDuration(double ms) { (void)ms; }
  virtual void SetEditorLocatorRefresh(bool on) { (void)on; }
  // Controls. A slider gives back the position it holds (within its range).
  enum class Label { Tonalita, LbLtempo2, LabelPrecount, LblTempo, LabelCurrentMidiPos, LabelSignature };
  virtual void SetCaption(Label label, const std::string& text) { (void)label, (void)text; }
  virtual std::string LblTempo2_2Caption() { return {}; }
  enum class Slider { MidiVol, AudioVol, EfxMaster0, EfxMaster1, EfxSecond0, EfxSecond1, CHGain, Pan, Mpx };
  virtual int SetSliderPos(Slider slider, int pos) { return (void)slider, pos; }
  virtual int SliderPos(Slider slider) { return (void)slider, 100; }
  // The four effect lists Comboefxa, ComboefxB, Comboefxc, Comboefxd (0..3).
  virtual void SetEffectListIndex(int list, int index) { (void)list, (void)index; }
  virtual void SetCheckDrum(int part, int value) { (void)part, (void)value; }
  virtual void SetMelodyButton(int value) { (void)value; }  // vbkMic
  virtual void SetMpxButtons(uint8_t first, uint8_t second) { (void)first, (void)second; }
  virtual void SetPanVisible(bool visible) { (void)visible; }
  virtual void SetSamplePadsVisible(bool visible) { (void)visible; }
  virtual bool ChordsTranspositorVisible() { return false; }
  virtual void ShowChordsTranspositor() {}
  virtual void RefreshChordOffset() {}  // ChordsTranspositor.RefreshValue
  // The MIDI engine's mutes (they also colour the strip labels).
  virtual void ApplyChannelMuteList(const std::string& list) { (void)list; }
  virtual void UnmuteAllChannels() {}
  virtual void SetMelodyChannelMuted(int channel, bool muted) { (void)channel, (void)muted; }
  // Effects, players, the piano, documents.
  virtual void ApplyDxEchoPreset(int player, int preset, int amount, bool skip) {
    (void)player, (void)preset, (void)amount, (void)skip;
  }
  virtual void ApplyDxReverbPreset(int player, int preset, int amount, bool skip) {
    (void)player, (void)preset, (void)amount, (void)skip;
  }
  virtual bool PianoShown() { return false; }
  virtual bool PianoCombiLocked() { return false; }
  virtual void COMBI_CHANGE(uint8_t combi) { (void)combi; }
  // The next-song line.
  enum class NextLabel { Author2, Interpreter2, Key2, TitleNext, Tonalita2, LblTempo_2, LblTempo2_2 };
  virtual void SetNextCaption(NextLabel label, const std::string& text) { (void)label, (void)text; }
  virtual void MarkMelodyChannelMuted(const std::string& list) { (void)list; }
  virtual void AnalyseMidiFile(const std::string& path, bool takeMarkers) { (void)path, (void)takeMarkers; }
  virtual void ReadNextSongLocatorBlock(const std::string& path) { (void)path; }
  virtual void RefreshSecondLocatorRow() {}
  virtual std::string TransposeChordName(const std::string& chord, int semitones) {
    return (void)semitones, chord;
  }
  virtual std::string ItalianizeChordName(const std::string& chord) { return chord; }
  virtual void SliderEq_Scroll(int band, int value) { (void)band, (void)value; }
  virtual void SetEqSliderPos(int band, int value) { (void)band, (void)value; }
  virtual void LoadPdfSong(const std::string& path, int page, int step, bool linked, const std::string& mark) {
    (void)path, (void)page, (void)step, (void)linked, (void)mark;
  }
  // The audio player: its players and the multitrack song it holds.
  virtual int CurrentMainPlayer() { return 0; }  // 0 or 1
  virtual bool MultitrackMode() { return false; }
  virtual bool MultitrackArchive() { return false; }  // the song came from a .tmt archive
  virtual int MultitrackTrackCount() { return 0; }
  // MultitrackPlayerMap: the player of track 0..15.
  virtual int MultitrackPlayer(int track) {
    static constexpr int kMap[16] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 19, 20};
    return track >= 0 && track < 16 ? kMap[track] : 0;
  }
  virtual void ApplyAudioTranspose() {}
  // factor -1: the level is not scaled by a track volume.
  virtual void SetAudioPlayerVolume(int player, int level, int factor) { (void)player, (void)level, (void)factor; }
  virtual void SetAudioPlayerGain(int player, int32_t gain) { (void)player, (void)gain; }
  // The balance comes within -50..+50.
  virtual void SetAudioPlayerBalance(int player, int32_t balance) { (void)player, (void)balance; }
  virtual void SetAudioMpxEffect(int player, bool first, bool second, int level) {
    (void)player, (void)first, (void)second, (void)level;
  }
};
void SetSongLoadLinks(SongLoadLinks* links);  // nullptr puts the defaults back
SongLoadLinks& SongLoad();

}  // namespace tb
