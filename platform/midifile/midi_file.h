#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// Our Standard MIDI File reader and writer, seen the way the engine drives it: select a
// track and an event, then read the message members; or set the members and append.
// Tracks and events are numbered from 1. Texts and data bytes stay raw bytes.
class MidiFileControl {
 public:
  // 1 read FileName; 2 close; 3, 10 and 9 begin a new file; 6 append the event built in
  // the members; 11 finish (write FileName). False when the command fails.
  bool Command(int code);

  int FinishFlag = 0;
  int TicksPerQuarter = 0;
  std::string FileName;
  bool ReadOption = false;

  // Members of the selected event (reading) or of the event to append (writing).
  int MsgStatus = 0;  // channel status, 240 SysEx, 247 SysEx escape, 255 meta
  int MsgData1 = 0;   // first data byte; the type of a meta event
  int MsgData2 = 0;
  int64_t MsgDelta = 0;
  std::string MsgText;   // text of a text-like meta event (types 1 to 15)
  std::string MsgBytes;  // SysEx data after F0 (F7 included); a meta event's data
  // After a read: the file's first tempo (0 when none) and first time signature (0 when
  // none); at a selected tempo or time-signature event: the event's values.
  int64_t TempoMicroseconds = 0;
  int TimeSigNumerator = 0;
  int TimeSigDenominatorPower = 0;
  int KeySigSharps = 0;  // as an unsigned byte: flats count down from 255
  int KeySigMinor = 0;

  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  // False when the track does not exist (the selection is then empty).
  bool CurrentTrack(int track);
  int CurrentTrack() const { return track_; }
  // False when the event does not exist in the current track.
  bool CurrentEvent(int64_t event);
  int64_t CurrentEvent() const { return event_; }
  int64_t TrackEventCount() const;

  bool ReadFile();
  void CloseFile();
  void ClearAll();
  void NewTrack();

  // A read that found a damaged file keeps what it could read and says so here.
  bool Damaged() const { return damaged_; }

 private:
  struct Event {
    uint32_t delta = 0;
    uint32_t offset = 0;  // data of SysEx and meta events in bytes_
    uint32_t length = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
  };
  struct Track {
    std::vector<Event> events;
  };

  bool Parse();
  void ParseTrack(size_t begin, size_t end);
  bool AppendEvent();
  bool WriteFile();
  void ClearMembers();

  std::vector<uint8_t> bytes_;  // the file read, and the data of appended events
  std::vector<Track> tracks_;
  int track_ = 0;
  int64_t event_ = 0;
  bool writing_ = false;
  bool damaged_ = false;
  uint64_t pendingDelta_ = 0;  // time of dropped events, carried to the next one
};

}  // namespace tb
