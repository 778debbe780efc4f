#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// A user sound: a bank and program with eight sound-controller values, under a name.
struct UserSoundRecord {
  std::string Name;  // 32 characters as stored
  uint8_t Program = 0, BankMsb = 0, BankLsb = 0;
  // Controllers 71, 74, 73, 72, 75, 77, 78 and 76, in this order; a sound never edited sends
  // their centre.
  std::array<uint8_t, 8> Controllers{64, 64, 64, 64, 64, 64, 64, 64};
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
constexpr int kFirstUserProgram = 128;  // program 128 + n - 1 is user sound (kit) n
// Entries 1 to 96 are the user's; entry 0 stays empty (sounds) or holds the defaults (kits).
// Changed under the engine mutex: the tick reads them.
struct UserSoundTables {
  std::array<UserSoundRecord, kUserSoundCount + 1> Sounds{};
  std::array<UserDrumKitRecord, kUserSoundCount + 1> Kits{};
};
UserSoundTables& UserSounds();

// The bank of each channel's sound sent directly by the sound menus, outside the song.
struct DirectBank {
  uint8_t Msb = 0, Lsb = 0;
};
std::array<DirectBank, 17>& DirectBanks();

// A kit back to its defaults ("User Kit n", every note on its own key); the kits all so.
UserDrumKitRecord DefaultUserDrumKit(int slot);
void InitUserDrumKits();
// UserDrums.tud / UserSounds.tpg of the program's data folder, or such a file at path, each
// read whole into a new table that then replaces the old, names into the name tables. A
// sound the file lacks keeps its default, a kit it does not hold whole too. False when the
// file is missing or could not be read; the tables then keep what they had.
bool LoadUserDrumKits();
bool LoadUserSounds();
bool ReadUserSoundsFile(const std::string& path);
bool ReadUserDrumKitsFile(const std::string& path);
// Sounds 1..96 and kits 1..96 to their files; false (after the message) when not written.
bool SaveUserSounds();
bool WriteUserSoundsFile(const std::string& path);
bool SaveUserDrumKits();
// One kit (1..96) to or from a .udk file; another number writes or reads nothing.
bool ExportUserDrumKit(int kit, const std::string& path);
bool ImportUserDrumKit(int kit, const std::string& path);
// The kit names 1..96 into the kit name table.
void CopyUserDrumKitNames();
// The dialogs of the user sounds' exchange file (.usr).
void ExportUserSoundFile();
void ImportUserSoundFile();

// Sends user sound n to a channel (user kit n on channel 10) and records its bank as the
// channel's; a number above 96 takes entry 0. Direct: the messages skip the channel's
// routing and the recorder, and the bank goes to DirectBanks().
void SendUserSound(int channel, int userSound);
void SendUserSoundDirect(int channel, int userSound);
// Puts kit k's notes into the current drum parameters and sends each, without pausing the
// song: a window that wants the song held pauses it around the call.
void ApplyUserDrumKit(int kit);
// The six drum NRPNs of one note, when the synth engine plays.
void SendDrumNoteParams(int note);
// While a user kit's notes are in force: every note's parameters back to neutral, and sent.
void ResetDrumNoteEdits();

}  // namespace tb
