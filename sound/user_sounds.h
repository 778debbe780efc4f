#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// A user sound: a bank and program with eight sound-controller values, under a name.
struct UserSoundRecord {
  std::string Name;  // 32 characters as stored
  uint8_t Program = 0, BankMsb = 0, BankLsb = 0;
  // Controllers 71, 74, 73, 72, 75, 77, 78 and 76, in this order.
  std::array<uint8_t, 8> Controllers{};
};

// One note of a user drum kit.
struct UserDrumKitNote {
  uint8_t SoundKey = 0, Volume = 100, Tune = 64, Cutoff = 64, Resonance = 64, ReverbAdd = 0, ChorusAdd = 0,
          Pan = 64, Spare1 = 0, Spare2 = 0;
};

// A user drum kit: a fixed kit of channel 10 with its own parameters for each note.
struct UserDrumKitRecord {
  std::string Name;
  uint8_t BaseKit = 0, BankMsb = 0, BankLsb = 0;
  std::array<UserDrumKitNote, 128> Notes{};
};

constexpr int kUserSoundCount = 96;
// Entries 1 to 96 are the user's; entry 0 stays empty (sounds) or holds the defaults (kits).
struct UserSoundTables {
  std::array<UserSoundRecord, kUserSoundCount + 1> Sounds{};
  std::array<UserDrumKitRecord, kUserSoundCount + 1> Kits{};
};
UserSoundTables& UserSounds();

// The kits back to their defaults ("User Kit n", every note on its own key).
void InitUserDrumKits();
// UserDrums.tud / UserSounds.tpg of the program's data folder, or such a file at path. A sound the
// file lacks is empty, a kit it lacks keeps its defaults. False when the file could not be
// opened; the tables then keep what they had.
bool LoadUserDrumKits();
bool LoadUserSounds();
bool ReadUserSoundsFile(const std::string& path);
bool ReadUserDrumKitsFile(const std::string& path);

// Sends user sound n to a channel (user kit n on channel 10) and records its bank as the
// channel's; a number above 96 takes entry 0.
void SendUserSound(int channel, int userSound);
// Puts kit k's notes into the current drum parameters and sends each.
void ApplyUserDrumKit(int kit);
// The six drum NRPNs of one note, when the synth engine plays.
void SendDrumNoteParams(int note);

}  // namespace tb
