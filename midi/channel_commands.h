#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "midi/song_model.h"

namespace tb {

// What the windows read of the 16 channels and ask of them. The clock thread plays through
// them under EngineMutex(): each routine here takes it itself for its own short pass.
// Channels outside 1..16 are ignored (a read gives the defaults).

// One channel's values at one moment.
struct ChannelSnapshot {
  bool active = false, muted = false;
  uint8_t volume = 127, volumePercent = 75;
  uint8_t output = 1, port = 0;
  int32_t program = 0;
  uint8_t bankMsb = 0, bankLsb = 32;
  uint8_t lastVelocity = 0;
  int32_t keyShift = 0;
  uint8_t velocityOffset = 64;
};
ChannelSnapshot ReadChannel(int channel);
// The drum channel lights for one tick per note-on, even while the note is held: its
// activity is taken by the read.
ChannelSnapshot TakeChannelLed(int channel);
// The level shown on a strip: it falls by 10 a call; a held note keeps it at 20 while the song plays.
ChannelSnapshot FallChannelLevel(int channel, bool playing);

// A muted channel's notes stop. Flip returns the new state.
bool FlipChannelMute(int channel);
void SetChannelMute(int channel, bool muted);
// Every channel muted but solo, whose notes stop; then every note off.
void SoloChannel(int solo);
void SetChannelOutput(int channel, uint8_t output);
// The channel's notes are released before it moves to the port.
void SetChannelPort(int channel, uint8_t port);
// Returns the new state; the channel's notes are released.
bool ToggleNoTranspose(int channel);
void LockChannelProgram(int channel);
void SetDrumPart(int part, uint8_t on);
void SetVelocityScales(double scale);
// Returns the volume controller value the channel now sends.
int SetChannelVolumePercent(int channel, uint8_t percent);
void SetChannelFineTuning(int channel, int32_t tuning);
// One byte of the channel's state; changed by change(old), which returns the new value.
uint8_t ReadChannelByte(int channel, uint8_t ChannelEntry::*field);
uint8_t ChangeChannelByte(int channel, uint8_t ChannelEntry::*field, const std::function<uint8_t(uint8_t)>& change);
// Which notes sound on each channel, SoundingNotes[channel][note + kNoteSlotOffset].
std::array<std::array<bool, kNoteSlots>, 17> SoundingNotes();
// Every channel quiet, without a velocity, with no program received yet.
void ResetChannelDisplays();

}  // namespace tb
