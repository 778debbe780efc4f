/*
 * Gives the windows short, locked access to the table of 16 channels that the clock thread plays
 * through. Reads return copies, so a window never holds a reference into the table after the lock
 * is gone. Where a change also ends notes, both happen under one lock, and the clock thread cannot
 * start a note between them. FlipChannelMute calls SetChannelMute with the lock held, so
 * EngineMutex() has to be lockable twice by the same thread.
 */
#include "midi/channel_commands.h"

#include <mutex>

#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/note_release.h"

namespace tb {
namespace {

// Lies above the 0 to 127 that a program change can carry, so it cannot be mistaken for a received
// program.
constexpr int32_t kNoProgramYet = 254;

// Channel numbers index the table directly, from 1; entry 0 is not reached through this check.
bool Valid(int channel) { return channel >= 1 && channel <= 16; }

ChannelEntry& Entry(int channel) { return Channels().ChannelState[size_t(channel)]; }

// The caller holds the lock.
ChannelSnapshot Copy(const ChannelEntry& c) {
  ChannelSnapshot s;
  s.active = c.ChannelActivity;
  s.muted = c.ChannelMute;
  s.volume = c.ChannelVolume;
  s.volumePercent = c.ChannelVolumePercent;
  s.output = c.OutputChannel;
  s.port = c.OutputPort;
  s.program = c.ChannelProgram;
  s.bankMsb = c.BankMsb;
  s.bankLsb = c.BankLsb;
  s.lastVelocity = c.LastVelocity;
  s.keyShift = c.KeyShift;
  s.velocityOffset = c.VelocityOffset;
  return s;
}

}  // namespace

ChannelSnapshot ReadChannel(int channel) {
  if (!Valid(channel)) return {};
  std::lock_guard lock(EngineMutex());
  return Copy(Entry(channel));
}

ChannelSnapshot TakeChannelLed(int channel) {
  if (!Valid(channel)) return {};
  std::lock_guard lock(EngineMutex());
  ChannelEntry& c = Entry(channel);
  const ChannelSnapshot s = Copy(c);
  // Cleared after the copy, so this read still reports the note and the next one does not unless
  // the activity was set again. Other channels keep theirs.
  if (channel == 10) c.ChannelActivity = false;
  return s;
}

ChannelSnapshot FallChannelLevel(int channel, bool playing) {
  if (!Valid(channel)) return {};
  std::lock_guard lock(EngineMutex());
  ChannelEntry& c = Entry(channel);
  // Worked out as an int, because a byte would wrap below 0. A level of 35 falls to 25; the next
  // call gives 15, which a held note lifts to 20 while playing.
  int level = c.LastVelocity;
  level = level > 10 ? level - 10 : 0;
  if (c.ChannelActivity && level < 20 && playing) level = 20;
  c.LastVelocity = static_cast<uint8_t>(level);
  return Copy(c);
}

bool FlipChannelMute(int channel) {
  if (!Valid(channel)) return false;
  std::lock_guard lock(EngineMutex());
  // The old state is read under the same lock that covers the write, so two flips at once cannot
  // both see the same value.
  const bool muted = !Entry(channel).ChannelMute;
  SetChannelMute(channel, muted);
  return muted;
}

void SetChannelMute(int channel, bool muted) {
  if (!Valid(channel)) return;
  std::lock_guard lock(EngineMutex());
  Entry(channel).ChannelMute = muted;
  if (muted) NotesOffChannel(uint8_t(channel));
}

void SoloChannel(int solo) {
  std::lock_guard lock(EngineMutex());
  for (int ch = 1; ch <= 16; ++ch) {
    if (ch == solo) NotesOffChannel(uint8_t(ch));
    // This also unmutes the solo channel if it was muted before.
    Entry(ch).ChannelMute = ch != solo;
  }
  AllNotesOff();
}

void SetChannelOutput(int channel, uint8_t output) {
  if (!Valid(channel)) return;
  std::lock_guard lock(EngineMutex());
  Entry(channel).OutputChannel = output;
}

void SetChannelPort(int channel, uint8_t port) {
  if (!Valid(channel)) return;
  std::lock_guard lock(EngineMutex());
  // Release and move share one lock, so no note can start on the old port between them.
  ReleaseChannelNotes(uint8_t(channel));
  Entry(channel).OutputPort = port;
}

bool ToggleNoTranspose(int channel) {
  if (!Valid(channel)) return false;
  std::lock_guard lock(EngineMutex());
  ChannelEntry& c = Entry(channel);
  c.NoTranspose = !c.NoTranspose;
  ReleaseChannelNotes(uint8_t(channel));
  return c.NoTranspose;
}

void LockChannelProgram(int channel) {
  if (!Valid(channel)) return;
  std::lock_guard lock(EngineMutex());
  Entry(channel).ProgramLock = true;
}

void SetDrumPart(int part, uint8_t on) {
  std::lock_guard lock(EngineMutex());
  auto& parts = Channels().DrumPartSwitch;
  // Parts count from 0, unlike channels; a number outside the table is ignored.
  if (part >= 0 && part < int(parts.size())) parts[size_t(part)] = on;
}

void SetVelocityScales(double scale) {
  std::lock_guard lock(EngineMutex());
  for (int ch = 1; ch <= 16; ++ch) Entry(ch).VelocityScale = scale;
}

int SetChannelVolumePercent(int channel, uint8_t percent) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(EngineMutex());
  Entry(channel).ChannelVolumePercent = percent;
  // Computed before the lock is released, so the value belongs to the percent just stored.
  return ChannelVolumeValue(channel, 1.0);
}

void SetChannelFineTuning(int channel, int32_t tuning) {
  if (!Valid(channel)) return;
  std::lock_guard lock(EngineMutex());
  Entry(channel).FineTuning = tuning;
}

// The pointer to member lets one routine serve all the byte fields. A channel outside 1..16 reads
// as 0, which a caller cannot tell from a stored 0.
uint8_t ReadChannelByte(int channel, uint8_t ChannelEntry::*field) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(EngineMutex());
  return Entry(channel).*field;
}

uint8_t ChangeChannelByte(int channel, uint8_t ChannelEntry::*field, const std::function<uint8_t(uint8_t)>& change) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(EngineMutex());
  uint8_t& v = Entry(channel).*field;
  // change runs with the lock held, which makes read and write one step for other threads. It
  // should therefore be short, and it is not called at all for a channel outside 1..16.
  v = change(v);
  return v;
}

std::array<std::array<bool, kNoteSlots>, 17> SoundingNotes() {
  std::lock_guard lock(EngineMutex());
  // The whole table is copied before the lock is released, so the caller gets one consistent
  // moment.
  return Channels().SoundingNotes;
}

void ResetChannelDisplays() {
  std::lock_guard lock(EngineMutex());
  // Volume, mute, banks and routing are left as they are.
  for (int c = 1; c <= 16; ++c) {
    ChannelEntry& e = Entry(c);
    e.ChannelActivity = false;
    e.LastVelocity = 0;
    e.ChannelProgram = kNoProgramYet;
  }
}

}  // namespace tb
