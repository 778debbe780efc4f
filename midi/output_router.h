#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/midi/midi_out.h"
#include "platform/midi/synth_output.h"
#include "platform/midifile/midi_file.h"

namespace tb {

constexpr int kMaxMidiOutPorts = 16;

// Run states the router reads; other parts of the program raise and lower them.
struct MidiRunFlags {
  std::atomic<bool> MidiRecordingOn{false};
  std::atomic<bool> SilentRecording{false};
  std::atomic<bool> VideoCaptureRunning{false};
};
MidiRunFlags& RunFlags();

// The devices behind the port numbers; setting it counts the ports again (at most 16).
// Closes every open port first.
void SetMidiPortBackend(std::unique_ptr<MidiPortBackend> backend);
// The synth engine the messages go to while "SoundFonts" is on; nullptr: none (lost).
void SetSynthOutput(SynthOutput* synth);

// The moment (MidiClockNs) the messages this thread sends while it lives are due at: the
// synth plays them at that moment plus its buffer, a port's lateness is measured against it.
// Without one a message is due when it is sent.
class MessageDueTime {
 public:
  explicit MessageDueTime(int64_t ns);
  ~MessageDueTime();
  MessageDueTime(const MessageDueTime&) = delete;
  MessageDueTime& operator=(const MessageDueTime&) = delete;

 private:
  int64_t saved_;
};

// How late the messages with a due time left the router, since the last reset.
struct MidiLateness {
  uint64_t count = 0;
  double p50Ms = 0, p99Ms = 0, maxMs = 0;  // percentiles within the 20 µs steps they are counted in
};
MidiLateness RouterLateness();
void ResetRouterLateness();

// The synth forgets what it was given with a due time and has not played yet: a seek or a
// stop makes it void.
void DropPendingSynthMessages();

// Every MIDI message of the program leaves here: to the synth, the instrument host or the
// port of its channel, with the channel's output channel; recorded unless direct.
void SendMidiShort(uint8_t status, uint8_t data1, uint8_t data2, bool direct);
// One message to a given port (or the synth), never remapped or recorded.
void SendMidiShortToPort(uint8_t status, uint8_t data1, uint8_t data2, uint8_t port,
                         bool forcePort);
// A SysEx given as hexadecimal byte values separated by blanks, to one port.
void SendSysExText(int32_t port, const std::string& text);
// A SysEx of the song, one byte per character from F0 to F7.
void SendSysExBytes(const std::string& bytes);
void SendDeviceReset(int32_t port);
void ResetAllMidiOutputs();
void SendTsdPortInit();
void OpenMidiOutputPort(int32_t port);
void OpenMidiOutputs();
void CloseMidiOutputs();
// "OPEN", "CLOSE", or empty for a port outside the table.
std::string GetMidiOutState(int32_t port);
void ListMidiOutDevices();
int MidiOutPortCount();
// Entry n (1 to the port count): n, ": " and the device name.
std::string MidiOutDeviceText(int n);
// Restarts the synth engine with the current settings.
void InitSynthEngine();

// The host of the MIDI file controls: the song reader and the recorder's writer.
MidiFileControl& Midifile1();
MidiFileControl& MIDIFileRec();
// Fresh controls after a failed read; counts the ports again.
void ReloadMidiFileHost();

}  // namespace tb
