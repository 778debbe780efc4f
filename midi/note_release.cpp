/*
 * Silences notes by sending messages through the router and keeps the channel tables in step, so
 * that a note released once is not released again. The three release functions take EngineMutex()
 * themselves, and AllNotesOff calls another of them while holding it, so the mutex must be one
 * that a thread can lock again. The bank and drum kit helpers write to the same channel state
 * under the caller's lock.
 */
#include "midi/note_release.h"

#include <mutex>

#include "midi/channel_resets.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The note-on that a released key came from no longer owns it.
void ForgetKey(int channel, int key) {
  // There is no early exit: if several entries hold the key, each of them is set to -1.
  for (int16_t& k : Channels().NoteOnKey[channel]) {
    if (k == key) k = -1;
  }
}

}  // namespace

void ReleaseChannelNotes(uint8_t channel) {
  if (channel < 1 || channel > 16) return;
  std::lock_guard lock(EngineMutex());
  const uint8_t mode = Settings().ModalitaNoteOff;
  ChannelTables& t = Channels();
  for (int note = 0; note < 128; ++note) {
    if (!t.Sounding(channel, note)) continue;
    if (mode == 0) SendMidiShort(static_cast<uint8_t>(0x90 + channel - 1), static_cast<uint8_t>(note), 0, false);
    // Cleared in mode 1 too: All Sound Off ends these notes as well, and an entry left set would
    // be released again later.
    t.SetSounding(channel, note, false);
    ForgetKey(channel, note);
  }
  if (mode == 1) ChannelSoundOff(channel);
}

void ReleaseAllNotes() {
  std::lock_guard lock(EngineMutex());
  ChannelTables& t = Channels();
  for (int note = 0; note < 128; ++note) {
    for (int ch = 1; ch <= 16; ++ch) {
      if (!t.Sounding(ch, note)) continue;
      SendMidiShort(static_cast<uint8_t>(0x90 + ch - 1), static_cast<uint8_t>(note), 0, false);
      t.SetSounding(ch, note, false);
      ForgetKey(ch, note);
    }
  }
}

void AllNotesOff() {
  std::lock_guard lock(EngineMutex());
  ReleaseAllNotes();
  if (Settings().ModalitaNoteOff == 1) AllSoundOff();
}

void ApplyFixedBanks() {
  for (int ch = 1; ch <= 16; ++ch) {
    ChannelEntry& c = Channels().ChannelState[ch];
    if (c.BankMsbFixed) {
      SendMidiShort(static_cast<uint8_t>(0xB0 + ch - 1), 0, c.FixedBankMsb, false);
      c.BankMsb = c.FixedBankMsb;
    }
    if (c.BankLsbFixed) {
      SendMidiShort(static_cast<uint8_t>(0xB0 + ch - 1), 32, c.FixedBankLsb, false);
      c.BankLsb = c.FixedBankLsb;
    }
  }
}

// Program 45 becomes kit 40 and 130 becomes 0, while a number in no range, such as 50, is sent as
// it is.
void MapDrumKitFamily(int32_t program) {
  int32_t kit = program;
  if (program >= 9 && program <= 15) kit = 8;
  else if (program >= 17 && program <= 23) kit = 16;
  else if (program == 31) kit = 25;
  else if (program >= 34 && program <= 39) kit = 32;
  else if (program >= 41 && program <= 47) kit = 40;
  else if (program == 51 || program == 52) kit = 48;
  else if (program == 57 || program == 126) kit = 56;
  else if (program > 127 || program < 0) kit = 0;
  // Bank selects act on the next program change, so they have to go out before it.
  SendMidiShort(0xB9, 0, 0, false);
  SendMidiShort(0xB9, 32, 0, false);
  SendMidiShort(0xC9, static_cast<uint8_t>(kit), 0, false);
  ChannelEntry& c = Channels().ChannelState[10];
  c.ChannelProgram = kit;
  c.BankMsb = 0;
  c.BankLsb = 0;
}

bool IsResetSysEx(const std::string& bytes) {
  // The lengths are passed because some messages contain zero bytes, where a plain literal would
  // be cut off.
  static const std::string kResets[] = {
      std::string("\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7", 11),
      std::string("\xF0\x7E\x7F\x09\x01\xF7", 6),
      std::string("\xF0\x7E\x7F\x09\x02\xF7", 6),
      std::string("\xF0\x7E\x7F\x09\x03\xF7", 6),
      std::string("\xF0\x43\x10\x4C\x00\x00\x7E\x00\xF7", 9),
  };
  for (const std::string& r : kResets) {
    if (bytes == r) return true;
  }
  return false;
}

}  // namespace tb
