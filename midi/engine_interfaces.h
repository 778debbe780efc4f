#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "core/interface_slot.h"
#include "midi/midi_input.h"

namespace tb {

// The routines of neighbouring subsystems whose work or answer the MIDI engine needs at the
// moment it calls them. Members called from the tick or the MIDI input run on those threads:
// an implementation that touches a window posts the work to the UI thread.

// The MIDI recorder: everything the engine, the karaoke step and the style player play
// while a recording runs.
struct MidiRecorder {
  virtual ~MidiRecorder() = default;
  virtual void RecordMidiEvent(uint8_t status, uint8_t data1, uint8_t data2,
                               const std::string& dataText, const std::string& text,
                               int32_t value, bool flag) = 0;
  virtual void RecordTempo() = 0;
  virtual void RecordTimeSignature() = 0;
};

// The synth engine: messages that must go out in step with the song's own.
struct SynthCalls {
  virtual ~SynthCalls() = default;
  virtual void SendSoundFontMidi(uint8_t s, uint8_t d1, uint8_t d2) = 0;
  virtual void SetSynthDrumChannel(int channel, int drum) = 0;
  virtual void ResetSynthEngine() = 0;
  virtual void SetSynthFineTuning() = 0;
  virtual void ApplyChannelMfx(int channelIndex, int preset) = 0;
  virtual int AutoMfxPreset(int program, int bankMsb) = 0;
  virtual bool ExtraSoundBankLoaded() = 0;
};

// The user's sounds: the program remap tables, the user sounds and the default sound sets.
struct ChannelSounds {
  virtual ~ChannelSounds() = default;
  // (program, bank MSB) after the remap tables; the arguments when no entry matches.
  virtual std::pair<int, int> RemapProgram(int program, int bankMsb, bool drum) = 0;
  virtual void SendUserSound(int channel, int userSound) = 0;
  // The bank selects and programs of a sound set on the 16 channels.
  virtual void SendDefaultChannelSounds(int set) = 0;
};

// The song's locators, as the key commands keep them.
struct LocatorCommands {
  virtual ~LocatorCommands() = default;
  virtual int TrackCurrentLocator(int mode) = 0;
  virtual void GotoLocator(int locator, bool flag) = 0;
  // The name of the locator the song has reached, for the recorder's markers.
  virtual std::string CurrentLocatorName() = 0;
};

// What the song database keeps of the current song and the MIDI engine reads.
struct CurrentSongFacts {
  virtual ~CurrentSongFacts() = default;
  virtual bool LinkedVideo() = 0;      // a linked video plays with the song
  virtual bool MidiSecondTrack() = 0;  // the MIDI song is an audio song's second track
};

// The karaoke engine's texts.
struct KaraokeTexts {
  virtual ~KaraokeTexts() = default;
  virtual std::string MaskRightsText(const std::string& text) = 0;
};

// What the MIDI file export needs of the karaoke engine and the user's sounds.
struct ExportServices {
  virtual ~ExportServices() = default;
  // The rebuilds of the lyric and chord events (appended after EventCount, counted in
  // AppendedEventCount) on the song model; the caller holds EngineMutex().
  virtual void RebuildLyricEvents() = 0;
  virtual void RebuildChordAndTextEvents() = 0;
  // A chord name with Italian root names in English letters.
  virtual std::string ChordNameToEnglish(const std::string& name) = 0;
  // The program stored with user sound n (or user drum kit n), 1 to 96.
  virtual int UserSoundProgram(int n, bool drumKit) = 0;
};

// The style player's side of the song's bar lines, called on the clock thread in the tick,
// so that the pattern restarts on the bar line itself: in MIDI sync at the song's first beat
// (barLine false) and at each bar line (barLine true); a style waiting for the next bar line
// is let go at every bar line.
// The song reads the style's tempo and MIDI sync here, on the clock thread, and whether
// the style plays, which owns the drum channel meanwhile.
struct StyleBarLines {
  virtual ~StyleBarLines() = default;
  virtual void RestartPattern(bool barLine) = 0;
  virtual void EndSyncWait() = 0;
  virtual bool MidiSync() const = 0;
  virtual int32_t Bpm() const = 0;
  virtual bool Running() const = 0;
};

extern InterfaceSlot<MidiRecorder> MidiRecorderSlot;
extern InterfaceSlot<SynthCalls> SynthCallsSlot;
extern InterfaceSlot<ChannelSounds> ChannelSoundsSlot;
extern InterfaceSlot<LocatorCommands> LocatorCommandsSlot;
extern InterfaceSlot<CurrentSongFacts> CurrentSongFactsSlot;
extern InterfaceSlot<KaraokeTexts> KaraokeTextsSlot;
extern InterfaceSlot<ExportServices> ExportServicesSlot;
extern InterfaceSlot<StyleBarLines> StyleBarLinesSlot;

// The style player plays (false before it has registered, in a test of the engine alone).
inline bool StylePlayerRunning() { return StyleBarLinesSlot.Registered() && StyleBarLinesSlot.Get().Running(); }

inline MidiRecorder& Recorder() { return MidiRecorderSlot.Get(); }
inline SynthCalls& Synth() { return SynthCallsSlot.Get(); }
inline ChannelSounds& Sounds() { return ChannelSoundsSlot.Get(); }
inline CurrentSongFacts& SongFacts() { return CurrentSongFactsSlot.Get(); }

}  // namespace tb
