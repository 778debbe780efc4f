/*
 * Holds the loaded song, the channel tables and the song texts, each as one static object built on
 * first use, with a reset for each handed to a ProgramStateReset. Song events live in EventSlots,
 * whose blocks appear when a slot is first reached for writing and then stay put, so clearing,
 * copying and sorting change slot contents in place. EngineMutex() hands out the lock for the song
 * and channels, but no function here takes it: a caller that shares them with other threads holds
 * it first.
 */
#include "midi/song_model.h"

#include <algorithm>
#include <memory>

#include "core/program_reset.h"
#include "midi/song_texts.h"
#include "platform/timers/realtime_priority.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {

EventSlots::EventSlots(const EventSlots& other) { *this = other; }

// Copies into the blocks this table already has, so references to its slots stay good. A block
// only the source has is made here first; one only this table has is filled with empty events,
// which read the same as the source's missing block.
EventSlots& EventSlots::operator=(const EventSlots& other) {
  if (this == &other) return *this;
  for (size_t b = 0; b < kBlocks; ++b) {
    const SongEvent* from = other.blocks_[b].load(std::memory_order_acquire);
    SongEvent* to = blocks_[b].load(std::memory_order_acquire);
    if (!from && !to) continue;
    if (!to) to = MakeBlock(b);
    if (from) {
      std::copy(from, from + kBlockSlots, to);
    } else {
      std::fill(to, to + kBlockSlots, SongEvent{});
    }
  }
  return *this;
}

// Swaps the block pointers instead of moving events. The source ends up with this table's old
// blocks and frees them in its own destructor; moving a table to itself changes nothing.
EventSlots& EventSlots::operator=(EventSlots&& other) noexcept {
  for (size_t b = 0; b < kBlocks; ++b) {
    SongEvent* mine = blocks_[b].exchange(other.blocks_[b].load(std::memory_order_acquire), std::memory_order_acq_rel);
    other.blocks_[b].store(mine, std::memory_order_release);
  }
  return *this;
}

EventSlots::~EventSlots() {
  for (auto& b : blocks_) delete[] b.load(std::memory_order_acquire);
}

SongEvent* EventSlots::MakeBlock(size_t index) {
  auto made = std::make_unique<SongEvent[]>(kBlockSlots);
  SongEvent* expected = nullptr;
  // Only the thread that turns the null pointer into its block gives up ownership. For a loser the
  // exchange writes the winner's pointer into expected, and made deletes the spare block on
  // return.
  if (blocks_[index].compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
  return expected;  // another thread made it first
}

const SongEvent& EventSlots::EmptySlot() {
  static const SongEvent empty;
  return empty;
}

// Counts whole blocks, so one written slot gives 4096, and all 49 blocks give 200704, slightly
// more than size().
size_t EventSlots::HeldSlots() const {
  size_t held = 0;
  for (const auto& b : blocks_)
    if (b.load(std::memory_order_acquire)) held += kBlockSlots;
  return held;
}

void EventSlots::clear() {
  ForEachHeld([](SongEvent& e) { e = SongEvent{}; });
}

void SongModel::reset() {
  msTimeBase = false;
  SongEventList.clear();
  TrackStart.fill(0);
  MultiTrackFile = false;
  EventCount = AppendedEventCount = PlayIndex = 0;
  SongPosition = 0;
  PeriodDone = 0;
  TempoBpm.fill(0);
  TempoQuarter.fill(0);
  TempoMsPerTick.fill(0);
  TempoMicroseconds.fill(0);
  TempoTick.fill(0);
  TempoIndex = 0;
  Ppqn = 480;
  SongBpm = 120;
  TargetBpm = 120;
  TempoRatio = 1.0;
  // The plain clock period is what ApplyTempoRatio would compute for the ratio of 1.0 set above.
  StepMs = ClockPeriodMs();
  UnitsPerMs = 1.0;
  InitialMsPerTick = 0;
  NextBeatTime = 0;
  BeatFraction = 0;
  BeatLength = 0;
  BeatUnit = 1.0;
  BeatInBar = 0;
  BeatsPerBar = BeatDenominator = 4;
  BarCount = 0;
  BeatFlag = false;
  PeakLevel = 0;
  std::fill(BeatTable.begin(), BeatTable.end(), 0);
  SongEndFlag = false;
  LoopSong = LoopEnabled = false;
  LoopStart = 0;
  StopAtLocator = 0;
  LocatorJumpPending = false;
  LocatorJumpTarget = 0;
  TrackLocators = false;
  SeekInProgress = false;
  Transpose = 0;
  SecondDrumChannel = 0;
  MasterMidiVolume = 100;
  MetronomeOn = VisualMetronomeOn = false;
  BeatMarks.fill(false);
  SongKind = kMidiSong;
}

// Entry 0 is reset too, although channels run from 1 to 16.
void ChannelTables::reset() {
  for (int ch = 0; ch <= 16; ++ch) {
    ChannelEntry& c = ChannelState[ch];
    c.ChannelMute = false;
    c.KeyShift = 0;
    c.ChannelProgram = 0;
    c.BankMsb = 0;
    c.BankLsb = 32;
    c.ChannelVolume = 127;
    c.ChannelPan = 64;
    c.ReverbSend = c.ChorusSend = 0;
    c.Timbre = c.ReleaseTime = c.AttackTime = c.Cutoff = c.DecayTime = c.VibratoRate =
        c.VibratoDepth = 64;
    c.Controller85 = 0;
    c.PortamentoTime = 0;
    c.FineTuning = 64;
    // Taken from the settings at each reset, not from the member's default of 75.
    c.ChannelVolumePercent = Settings().BaseMidiVol;
    c.VelocityScale = 1.0;
    c.VelocityOffset = 64;
    c.OutputPort = 0;
    c.OutputChannel = static_cast<uint8_t>(ch == 0 ? 1 : ch);
    c.NoTranspose = c.ProgramLock = c.PanLock = c.ReverbLock = c.ChorusLock =
        c.Controller85Lock = c.MfxLock = false;
    c.MfxPreset = 0;
    c.ProgramRemapped = false;
    c.BankMsbFixed = c.BankLsbFixed = false;
    c.FixedBankMsb = c.FixedBankLsb = 0;
    c.ChannelActivity = false;
    c.LastVelocity = 0;
  }
  for (auto& row : SoundingNotes) row.fill(false);
  // 0 is a valid key, so -1 marks a note with no note-on out.
  for (auto& row : NoteOnKey) row.fill(-1);
  for (int n = 0; n < 128; ++n) {
    DrumMap[n] = KitNoteMap[n] = static_cast<uint8_t>(n);
    DrumNoteVolume[n] = UserKitVolume[n] = 100;
    DrumHit[n] = 0;
  }
  DrumPartSwitch.fill(1);
}

// Note -32 is slot 0 and note 159 slot 191; anything beyond, or channel 0, reads as silent instead
// of indexing outside the row.
bool ChannelTables::Sounding(int channel, int note) const {
  const int slot = note + kNoteSlotOffset;
  if (channel < 1 || channel > 16 || slot < 0 || slot >= kNoteSlots) return false;
  return SoundingNotes[channel][slot];
}

void ChannelTables::SetSounding(int channel, int note, bool on) {
  const int slot = note + kNoteSlotOffset;
  if (channel < 1 || channel > 16 || slot < 0 || slot >= kNoteSlots) return;
  SoundingNotes[channel][slot] = on;
}

void SongTexts::reset() { *this = SongTexts{}; }

SongModel& Song() {
  static SongModel model;
  return model;
}
const ProgramStateReset kSongReset("Song", [] { Song().reset(); });

// A negative count gives 0 and a count of 200000 or more gives 199999, so the result can index the
// table directly.
int32_t EventCountInSlots() { return std::clamp(Song().EventCount, 0, kEventSlots - 1); }

void SortKaraokeEventsByTime(int32_t first, int32_t last) {
  EventSlots& ev = Song().SongEventList;
  first = std::max(first, 0);
  last = std::min(last, kEventSlots - 1);
  if (first >= last) return;
  // Sorting (time, slot) pairs and moving each event once keeps a big song fast; a stable
  // sort keeps equal times in slot order.
  std::vector<std::pair<int32_t, int32_t>> order;
  order.reserve(static_cast<size_t>(last - first + 1));
  bool sorted = true;
  for (int32_t s = first; s <= last; ++s) {
    // ev is not const, so even this read makes the block of an untouched slot.
    order.emplace_back(ev[s].EventTime, s);
    if (s > first && ev[s].EventTime < ev[s - 1].EventTime) sorted = false;
  }
  if (sorted) return;
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SongEvent> moved(order.size());
  // All events leave the table before any is put back, since writing straight into the slots would
  // overwrite events still waiting to move.
  for (size_t i = 0; i < order.size(); ++i) moved[i] = std::move(ev[order[i].second]);
  for (size_t i = 0; i < order.size(); ++i) {
    SongEvent& e = ev[first + i];
    // Saved first because the assignment brings the moved event's delta along. With times 50, 10
    // and deltas 0, 1, slot first ends with time 10 and delta 0.
    const double delta = e.EventDelta;
    e = std::move(moved[i]);
    e.EventDelta = delta;
  }
}

// The first call runs the constructor's reset, which reads Settings().
ChannelTables& Channels() {
  static ChannelTables tables;
  return tables;
}
const ProgramStateReset kChannelsReset("Channels", [] { Channels().reset(); });

SongTexts& SongTextData() {
  static SongTexts texts;
  return texts;
}
const ProgramStateReset kSongTextDataReset("SongTextData", [] { SongTextData().reset(); });

std::recursive_mutex& EngineMutex() {
  static std::recursive_mutex mutex;
  // The real-time clock thread shares it with the UI thread.
  [[maybe_unused]] static const bool inheriting = timers::InheritPriority(mutex);
  return mutex;
}

}  // namespace tb
