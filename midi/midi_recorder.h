#pragma once
#include <cstdint>
#include <string>

namespace tb {

struct MidiRecorder;

// The recorder's own values; MidiRecordingOn and SilentRecording are the router's RunFlags().
struct RecorderState {
  bool RecordPlayStarted = false;  // play has run since the recording began
  int32_t RecordLastPosition = 0;  // song position of the last recorded event
  int32_t RecordSeekTarget = 0;    // the last seek's target, not yet used
  bool SeekTargetPending = false;  // RecordSeekTarget holds a target (0 is one too)
  double RecordTickCarry = 0;      // fractional ticks not yet written
};
RecorderState& MidiRecorderState();

// Every operation takes EngineMutex(): the clock thread and the interface thread both record,
// and an event is several steps on MIDIFileRec().

// The routines below as the recorder interface; the start-up registers it.
MidiRecorder& MidiFileRecorder();

// Begins a new file at path (an existing one is deleted) with the current time signature
// and sets MidiRecordingOn last.
void StartMidiRecording(const std::string& path);
// One event at the song's position. data holds SysEx bytes one per character; tempo is
// microseconds per quarter (0 for no tempo event); timeSignature marks a time signature.
void RecordMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, const std::string& data,
                     const std::string& text, int32_t tempo, bool timeSignature);
// The tempo that is heard now: SongBpm x TempoRatio.
void RecordTempo();
void RecordTimeSignature();
// A seek hands over its target before it chases, so that the recording runs on from
// where it was instead of jumping with the song.
void SetRecordSeekTarget(int32_t target);
// Ends the recording; true when a recorded file exists afterwards. A file that holds
// nothing beyond the first time signature, or one not saved, is deleted.
bool FinishMidiRecording(bool save);

}  // namespace tb
