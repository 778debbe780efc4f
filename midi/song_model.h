#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"

namespace tb {

constexpr int kEventSlots = 200000;        // slots 0 to 199999
constexpr int kLastDispatchSlot = 199998;  // the tick never dispatches further
constexpr int kTempoEntries = 2049;        // 0 to 2048
constexpr int kTempoPlayable = 2048;       // playback applies entries 0 to 2047
constexpr int kTrackStarts = 64;
constexpr int kBeatTableSize = 200000;

// One slot of the song. Texts are raw bytes: a SysEx holds its whole message, F0 to F7.
struct SongEvent {
  uint8_t EventStatus = 0;
  uint8_t EventData1 = 0;
  uint8_t EventData2 = 0;
  int32_t EventTime = 0;
  double EventDelta = 0;
  std::string sTesto;
  // The data bytes of a meta event whose sTesto holds something else or nothing, as the
  // file held them: time and key signatures, sequencer-specific events.
  std::string MetaData;
  uint8_t Track = 0;  // the file's track, from 1 (0 for events the program added)
};

// The song's slots 0 to kEventSlots - 1, held in blocks that are made when a slot of theirs is
// first reached for writing: a song holds as many blocks as its events fill, not 200,000 slots
// from the start. A block stays until the table is destroyed, so a reference to a slot stays
// good while the song grows; a slot of a block never made reads as an empty event.
class EventSlots {
 public:
  static constexpr size_t kBlockSlots = 4096;

  EventSlots() = default;
  EventSlots(const EventSlots& other);
  EventSlots& operator=(const EventSlots& other);
  EventSlots& operator=(EventSlots&& other) noexcept;
  ~EventSlots();

  SongEvent& operator[](size_t slot) {
    SongEvent* block = blocks_[slot / kBlockSlots].load(std::memory_order_acquire);
    // Not a subscript of a conditional: GCC 12 with -fsanitize=undefined then takes the slot
    // from a register it never set on the path that makes the block.
    if (!block) block = MakeBlock(slot / kBlockSlots);
    return block[slot % kBlockSlots];
  }
  const SongEvent& operator[](size_t slot) const {
    const SongEvent* block = blocks_[slot / kBlockSlots].load(std::memory_order_acquire);
    return block ? block[slot % kBlockSlots] : EmptySlot();
  }
  static constexpr size_t size() { return kEventSlots; }
  // How many slots the made blocks hold.
  size_t HeldSlots() const;

  // Calls f on every slot of the made blocks, first to last; the others are empty anyway.
  template <typename F>
  void ForEachHeld(F&& f) {
    for (auto& b : blocks_)
      if (SongEvent* block = b.load(std::memory_order_acquire))
        for (size_t i = 0; i < kBlockSlots; ++i) f(block[i]);
  }
  // Every slot empty; the blocks are kept for the next song.
  void clear();

 private:
  static constexpr size_t kBlocks = (size_t(kEventSlots) + kBlockSlots - 1) / kBlockSlots;
  SongEvent* MakeBlock(size_t index);
  static const SongEvent& EmptySlot();

  // Made by whichever thread reaches them first, so a reader that is not holding the engine
  // mutex never races a writer over a block.
  std::array<std::atomic<SongEvent*>, kBlocks> blocks_{};
};

// A meta event of the given type (FF type ...).
inline bool IsMeta(const SongEvent& e, uint8_t type) {
  return e.EventStatus == 0xFF && e.EventData1 == type;
}

// The loaded MIDI song. Guarded by EngineMutex(): the tick holds it for its pass, other
// threads take it briefly around what they change. The atomics are also read without it.
struct SongModel {
  bool msTimeBase = false;  // the time base chosen at load: false MIDI ticks, true ms
  EventSlots SongEventList;
  std::array<int32_t, kTrackStarts + 1> TrackStart{};  // tracks 1 to 64
  bool MultiTrackFile = false;

  int32_t EventCount = 0;
  // The file held more events than the table: the song ends where the table did.
  bool EventsCut = false;
  int32_t AppendedEventCount = 0;
  int32_t PlayIndex = 0;
  double SongPosition = 0;
  // How much of the clock period the song has gone through since the last tick (0 to 1):
  // a tempo event sent between ticks moves SongPosition to its own time.
  double PeriodDone = 0;

  // TempoMap
  std::array<double, kTempoEntries> TempoBpm{};
  std::array<double, kTempoEntries> TempoQuarter{};
  std::array<double, kTempoEntries> TempoMsPerTick{};
  // The file's microseconds per quarter of each entry: a BPM does not give them back exactly.
  std::array<int32_t, kTempoEntries> TempoMicroseconds{};
  std::array<int32_t, kTempoEntries + 1> TempoTick{};  // 0 to 2049
  int32_t TempoIndex = 0;

  int32_t Ppqn = 480;
  double SongBpm = 120;
  int32_t TargetBpm = 120;
  double TempoRatio = 1.0;
  double StepMs = 5.0;
  double UnitsPerMs = 1.0;
  double InitialMsPerTick = 0;  // the file's first tempo, ms per tick

  // Beats and bars
  int32_t NextBeatTime = 0;
  double BeatFraction = 0;
  double BeatLength = 0;
  double BeatUnit = 1.0;
  int32_t BeatInBar = 0;
  uint8_t BeatsPerBar = 4;
  uint8_t BeatDenominator = 4;
  int32_t BarCount = 0;
  bool BeatFlag = false;
  std::atomic<uint8_t> PeakLevel{0};
  std::vector<int32_t> BeatTable = std::vector<int32_t>(kBeatTableSize);

  // End, loop and locators
  std::atomic<bool> SongEndFlag{false};
  bool LoopSong = false;
  bool LoopEnabled = false;
  int32_t LoopStart = 0;
  uint8_t StopAtLocator = 0;
  bool LocatorJumpPending = false;
  uint8_t LocatorJumpTarget = 0;
  bool TrackLocators = false;
  // A seek raises it without the mutex so that a running tick stops sending at once.
  std::atomic<bool> SeekInProgress{false};

  // Song-wide channel values
  int32_t Transpose = 0;
  uint8_t SecondDrumChannel = 0;
  uint8_t MasterMidiVolume = 100;

  // Metronome
  bool MetronomeOn = false;
  bool VisualMetronomeOn = false;
  std::array<bool, 16> BeatMarks{};

  tb::SongKind SongKind = kMidiSong;

  void reset();
};

// One MIDI channel's live state, indexed 1 to 16.
struct ChannelEntry {
  bool ChannelMute = false;
  int32_t KeyShift = 0;
  int32_t ChannelProgram = 0;
  uint8_t BankMsb = 0, BankLsb = 32;
  uint8_t ChannelVolume = 127;
  uint8_t ChannelPan = 64;
  uint8_t ReverbSend = 0, ChorusSend = 0;
  uint8_t Timbre = 64, ReleaseTime = 64, AttackTime = 64, Cutoff = 64, DecayTime = 64,
          VibratoRate = 64, VibratoDepth = 64;
  uint8_t Controller85 = 0;
  uint8_t PortamentoTime = 0;
  int32_t FineTuning = 64;  // 64 in tune
  uint8_t ChannelVolumePercent = 75;
  double VelocityScale = 1.0;
  uint8_t VelocityOffset = 64;
  // Read by the router without the engine mutex.
  std::atomic<uint8_t> OutputPort{0};
  std::atomic<uint8_t> OutputChannel{1};
  bool NoTranspose = false;
  bool ProgramLock = false;
  bool PanLock = false, ReverbLock = false, ChorusLock = false, Controller85Lock = false;
  bool MfxLock = false;
  uint8_t MfxPreset = 0;
  bool ProgramRemapped = false;
  bool BankMsbFixed = false, BankLsbFixed = false;
  uint8_t FixedBankMsb = 0, FixedBankLsb = 0;
  std::atomic<bool> ChannelActivity{false};
  std::atomic<uint8_t> LastVelocity{0};
};

// Note slot of note n is n + 32, so notes -32 to 159 have one.
constexpr int kNoteSlotOffset = 32;
constexpr int kNoteSlots = 192;

struct ChannelTables {
  std::array<ChannelEntry, 17> ChannelState;
  // SoundingNotes[channel][note + 32]
  std::array<std::array<bool, kNoteSlots>, 17> SoundingNotes{};
  // The key (the kit note on channel 10) each song note's note-on went out on, -1 none:
  // its note-off goes to the same key whatever changed in between.
  std::array<std::array<int16_t, 128>, 17> NoteOnKey{};

  std::array<uint8_t, 128> DrumMap{};
  std::array<uint8_t, 128> DrumNoteVolume{};
  std::array<uint8_t, 128> KitNoteMap{};
  std::array<uint8_t, 128> UserKitVolume{};
  std::array<uint8_t, 8> DrumPartSwitch{};
  std::array<uint8_t, 128> DrumHit{};

  ChannelTables() { reset(); }
  void reset();
  bool Sounding(int channel, int note) const;
  void SetSounding(int channel, int note, bool on);  // notes outside -32..159 are ignored
};

SongModel& Song();
ChannelTables& Channels();
// The last slot that holds an event, EventCount kept inside the table.
int32_t EventCountInSlots();
// Sorts the song's events first to last (both included, kept inside the table) by time,
// stably: each event moves whole but for its delta, which stays in its slot.
void SortKaraokeEventsByTime(int32_t first, int32_t last);
// Guards Song() and Channels(). Recursive: the tick calls seeks and locator jumps that
// take it again. Never stop the clock from another thread while holding it.
std::recursive_mutex& EngineMutex();

}  // namespace tb
