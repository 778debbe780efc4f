#pragma once
// The working state of one export, shared by its frame and its event rules.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "midi/smf_export.h"
#include "platform/midifile/midi_file.h"

namespace tb {

// A failure that ends the export: the control refused an event, a table index ran out.
struct ExportFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Rounds to the nearest whole number, halves to the even one, held to 0..127.
uint8_t DataByte(double v);
// A time signature's denominator as its power of two; one that is not a power of two takes
// the one below, none a quarter.
int DenominatorPower(int denominator);
// The program a user sound or user drum kit (128 and above) is written with; throws for a
// number past the 96 of the tables.
int StoredUserProgram(int program, bool drumKit);
// A drum note's velocity: the note's volume, the channel's offset and the kit note's volume.
int DrumVelocity(const SongCopy& song, int note, int velocity, int velocityOffset);

class ExportWriter {
 public:
  ExportWriter(const SongCopy& song, const MidiExportOptions& options, MidiFileControl& file);

  // The whole file in the control, ready to be finished.
  void Write();

 private:
  // A song time in file ticks, by the tempo segments written so far.
  struct TickSegment {
    double songTime = 0, fileTick = 0, unitsPerTick = 1;
  };

  void Append(int status, int d1, int d2, int64_t delta);
  // A SysEx (0xF0, type 0) or meta event (0xFF) with its data bytes.
  void AppendData(int status, int type, const std::string& bytes, int64_t delta);
  void AppendMeta(int type, const std::string& bytes, int64_t delta) { AppendData(0xFF, type, bytes, delta); }
  // Appends at the slot's delta for the first file event of the slot, 0 after it.
  void Emit(int status, int d1, int d2);
  void EmitData(int status, int type, const std::string& bytes);
  void EmitMeta(int type, const std::string& bytes) { EmitData(0xFF, type, bytes); }
  void SetupBlock();
  void LockedProgram(int c, int o);
  void EventLoop();
  void ClosingEvents();
  void ClickTrack();
  void MarkTempoSegment(double songTime);
  double FileTickAt(double songTime) const;

  // Channel messages (0x80 to 0xEF) and SysEx and meta events (0xF0, 0xFF) of slot i.
  void ChannelMessage(int32_t i);
  void ProgramChange(int32_t i, int c, int o);
  void ControlChange(int32_t i, int c, int o);
  void Note(int32_t i, int c, int o);
  void SysEx(int32_t i);
  void Meta(int32_t i);
  void Tempo(int32_t i);
  void TextLike(int32_t i, int n);

  const SongCopy& song_;
  const MidiExportOptions& opt_;
  MidiFileControl& file_;
  std::vector<SongEvent> events_;  // the slots as written: a remap changes its copy only
  int32_t filePpqn_ = 480;
  double unitsPerTick_ = 1.0;
  double lastWrittenTime_ = 0, pendingDelta_ = 0, deltaCarry_ = 0;
  bool timingFromStart_ = true;
  int32_t nextTempoEntry_ = 0;
  std::array<uint8_t, 17> writtenBankMsb_{}, writtenBankLsb_{};
  int32_t noteShift_ = 0;
  int32_t lastNoteTime_ = 0;
  int32_t markerCount_ = 0;
  int32_t songEnd_ = 0;
  int64_t slotDelta_ = 0;   // the delta of the slot's next file event
  bool slotWrote_ = false;  // the slot produced output
  double writtenTicks_ = 0;  // file ticks up to lastWrittenTime_
  std::vector<TickSegment> segments_;
};

}  // namespace tb
