#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace tb {

// What the MIDI engine needs of the subsystems around it. Each owner registers its
// implementation; until then the defaults below stand in (nothing happens, nothing is
// running). Members called from the tick run on the clock thread: an implementation
// that touches a window posts the work to the UI thread.

// The MIDI recorder.
struct MidiRecorderLink {
  virtual ~MidiRecorderLink() = default;
  virtual void RecordMidiEvent(uint8_t status, uint8_t data1, uint8_t data2,
                               const std::string& dataText, const std::string& text,
                               int32_t value, bool flag) = 0;
  virtual void RecordTempo() = 0;
  virtual void RecordTimeSignature() = 0;
};

// The synth engine's sounds and effects.
struct SoundLink {
  virtual ~SoundLink() = default;
  virtual std::pair<int, int> RemapProgram(int program, int bankMsb, bool drum) {
    (void)drum;
    return {program, bankMsb};
  }
  virtual void SendUserSound(int channel, int userSound) { (void)channel, (void)userSound; }
  virtual void ApplyChannelMfx(int channelIndex, int preset) { (void)channelIndex, (void)preset; }
  virtual int AutoMfxPreset(int program, int bankMsb) { return (void)program, (void)bankMsb, 0; }
  virtual void SetSynthDrumChannel(int channel, int drum) { (void)channel, (void)drum; }
  virtual void SendSoundFontMidi(uint8_t s, uint8_t d1, uint8_t d2) { (void)s, (void)d1, (void)d2; }
  virtual void SendVstiMidi(uint8_t s, uint8_t d1, uint8_t d2) { (void)s, (void)d1, (void)d2; }
  virtual void ResetSynthEngine() {}
  virtual void ResetVstiChannels() {}
  virtual void SetSynthFineTuning() {}
  virtual bool ExtraSoundBankLoaded() { return false; }
  // The bank selects and programs of a sound set on the 16 channels.
  virtual void SendDefaultChannelSounds(int set) { (void)set; }
  // Cleared by the song-start reset: the channel sounds need not be applied again.
  virtual void ClearReapplySoundsFlag() {}
  // The 16 channel output labels of the main window.
  virtual void RefreshDeviceOutLabels() {}
};

// The style player.
struct StyleLink {
  virtual ~StyleLink() = default;
  virtual bool StylePlayerRunning() { return false; }
  virtual bool StylePanelShown() { return false; }
  virtual bool StyleTempoSync() { return false; }
  virtual bool StyleFollowsSong() { return false; }
  virtual int TargetBpm() { return 120; }
  virtual void TempoCommand(double songBpmTimesRatio) { (void)songBpmTimesRatio; }  // command 14
  virtual void ResetSyncCounters() {}
  virtual void ClearBarFlag() {}
  virtual void SetNewBarFlag() {}
  virtual int StyleTimerBalanceTest() { return 1; }
  // Command 12: starts the style player in MIDI sync; skipDrumProgram keeps the song's
  // channel-10 program changes from it.
  virtual void StartSyncCommand(int variation, uint8_t intro, bool percussion, bool skipDrumProgram) {
    (void)variation, (void)intro, (void)percussion, (void)skipDrumProgram;
  }
  virtual void StopSyncCommand() {}  // command 13: ends the MIDI sync and stops the player
};

// Transport, locators, the main window and the other players around a MIDI song.
struct TransportLink {
  virtual ~TransportLink() = default;
  virtual bool CrossfadeRunning() { return false; }
  virtual bool SongEditorOpen() { return false; }
  virtual void InitEDIT() {}  // the song editor back to its start state
  virtual bool MidiSecondTrack() { return false; }
  virtual int CountInBars() { return 0; }
  virtual int MetronomeButtonValue() { return 0; }
  virtual int TrackCurrentLocator(int mode) { return (void)mode, 0; }
  virtual void GotoLocator(int locator, bool flag) { (void)locator, (void)flag; }
  virtual void SeekSong(int32_t target, bool a, bool b) { (void)target, (void)a, (void)b; }
  virtual std::string CurrentLocatorName() { return {}; }
  virtual int VideoCaptureSpeed() { return 1; }
  // Window work of the count-in, the start delay and the channel reset: the text shows in
  // the text box "textsave" when inTextBox is set, else in the label "LabelSave".
  virtual void ShowWaitText(const std::string& text, bool inTextBox) { (void)text, (void)inTextBox; }
  virtual void HideWaitText(bool inTextBox) { (void)inTextBox; }
  virtual bool EscapeHeld() { return false; }
  virtual void MetLamp(int beat) { (void)beat; }
  virtual void EnableNotifyTimer() {}
  virtual void ResetActivityDisplays() {}
  virtual void ClearLyricSlots() {}
  virtual std::string MaskRightsText(const std::string& text) { return text; }
  virtual std::string KeySignatureName(int mode, int sharps) { return (void)mode, (void)sharps, ""; }
  virtual void ShowDeviceMenuItem(int item, const std::string& caption, bool visible) {
    (void)item, (void)caption, (void)visible;
  }
  virtual void DebugTrace(const std::string& line) { (void)line; }
};

// nullptr puts the default back.
void SetMidiRecorderLink(MidiRecorderLink* link);
void SetSoundLink(SoundLink* link);
void SetStyleLink(StyleLink* link);
void SetTransportLink(TransportLink* link);
MidiRecorderLink* Recorder();  // nullptr when none is registered
SoundLink& Sounds();
StyleLink& Styles();
TransportLink& Transport();

}  // namespace tb
