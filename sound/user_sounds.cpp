#include "sound/user_sounds.h"

#include <mutex>
#include <vector>

#include "audio/synth_messages.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "sound/record_file.h"

namespace tb {
namespace {

constexpr size_t kKitRecords = 129;  // the header, then notes 0 to 127
constexpr uint8_t kSoundControllers[8] = {71, 74, 73, 72, 75, 77, 78, 76};

UserDrumKitRecord DefaultKit(int slot) {
  UserDrumKitRecord kit;
  kit.Name = "User Kit " + std::to_string(slot);
  for (int n = 0; n < 128; ++n) kit.Notes[n].SoundKey = static_cast<uint8_t>(n);
  return kit;
}

UserDrumKitRecord KitOf(const SoundRecord* records) {
  UserDrumKitRecord kit;
  kit.Name = RecordName(records[0]);
  kit.BaseKit = records[0][32];
  kit.BankMsb = records[0][33];
  kit.BankLsb = records[0][34];
  bool panless = true;
  for (int n = 0; n < 128; ++n) {
    const SoundRecord& r = records[1 + n];
    kit.Notes[n] = {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]};
    panless &= r[7] == 0;
  }
  // A kit stored before pans were kept has every pan at 0: it gets the centre.
  if (panless)
    for (auto& note : kit.Notes) note.Pan = 64;
  return kit;
}

std::string ProgramFile(const char* name) { return os::ProgramDataFolder() + "/" + name; }

void Control(int channel, uint8_t controller, uint8_t value) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + channel - 1), controller, value, false);
}

}  // namespace

UserSoundTables& UserSounds() {
  static UserSoundTables tables;
  return tables;
}

void InitUserDrumKits() {
  {
    std::lock_guard lock(EngineMutex());
    auto& kits = UserSounds().Kits;
    for (int k = 0; k <= kUserSoundCount; ++k) {
      UserDrumKitRecord fresh = DefaultKit(k);
      // The spare bytes stay as they were.
      for (int n = 0; n < 128; ++n) {
        fresh.Notes[n].Spare1 = kits[k].Notes[n].Spare1;
        fresh.Notes[n].Spare2 = kits[k].Notes[n].Spare2;
      }
      kits[k] = fresh;
    }
  }
  ResetDrumNoteParams();
}

bool ReadUserDrumKitsFile(const std::string& path) {
  const auto records = ReadSoundRecords(path, kKitRecords * kUserSoundCount);
  if (!records) return false;
  std::vector<SoundRecord> kits = std::move(*records);
  // A kit the file does not reach keeps what it had; one it cuts short reads zeros.
  const size_t present = (kits.size() + kKitRecords - 1) / kKitRecords;
  kits.resize(present * kKitRecords, SoundRecord{});
  std::lock_guard lock(EngineMutex());
  for (size_t k = 1; k <= present; ++k) UserSounds().Kits[k] = KitOf(&kits[(k - 1) * kKitRecords]);
  return true;
}

bool LoadUserDrumKits() {
  InitUserDrumKits();
  return ReadUserDrumKitsFile(ProgramFile("UserDrums.tud"));
}

bool ReadUserSoundsFile(const std::string& path) {
  auto records = ReadSoundRecords(path, kUserSoundCount);
  if (!records) return false;
  // Sounds the file lacks are empty.
  records->resize(kUserSoundCount, SoundRecord{});
  std::lock_guard lock(EngineMutex());
  for (int n = 1; n <= kUserSoundCount; ++n) {
    const SoundRecord& r = (*records)[n - 1];
    UserSoundRecord& s = UserSounds().Sounds[n];
    s.Name = RecordName(r);
    s.Program = r[32];
    s.BankMsb = r[33];
    s.BankLsb = r[34];
    for (int i = 0; i < 8; ++i) s.Controllers[i] = r[35 + i];
  }
  return true;
}

bool LoadUserSounds() { return ReadUserSoundsFile(ProgramFile("UserSounds.tpg")); }

void SendDrumNoteParams(int note) {
  if (!Settings().SoundFonts || note < 0 || note > 127) return;
  const DrumNoteParams& p = Drums().Params;
  const uint8_t key = p.TargetKey[note];
  const std::pair<uint8_t, uint8_t> params[] = {{24, p.Pitch[note]},  {29, p.Reverb[note]},
                                                {30, p.Chorus[note]}, {20, p.Cutoff[note]},
                                                {21, p.Resonance[note]}, {28, p.Pan[note]}};
  for (const auto& [number, value] : params) {
    Control(10, 99, number);
    Control(10, 98, key);
    Control(10, 6, value);
  }
}

void ApplyUserDrumKit(int kit) {
  if (kit < 0 || kit > kUserSoundCount) return;
  for (int n = 0; n < 128; ++n) {
    {
      std::lock_guard lock(EngineMutex());
      const UserDrumKitNote& e = UserSounds().Kits[kit].Notes[n];
      DrumNoteParams& p = Drums().Params;
      p.TargetKey[n] = e.SoundKey;
      p.Level[n] = e.Volume;
      p.Pitch[n] = e.Tune;
      p.Cutoff[n] = e.Cutoff;
      p.Resonance[n] = e.Resonance;
      p.Reverb[n] = e.ReverbAdd;
      p.Chorus[n] = e.ChorusAdd;
      p.Pan[n] = e.Pan;
    }
    SendDrumNoteParams(n);
  }
  DrumNoteEditsActive() = true;
}

void SendUserSound(int channel, int userSound) {
  if (channel < 1 || channel > 16) return;
  const int n = userSound < 0 || userSound > kUserSoundCount ? 0 : userSound;
  uint8_t msb, lsb, program;
  std::array<uint8_t, 8> controllers{};
  {
    std::lock_guard lock(EngineMutex());
    if (channel == 10) {
      const UserDrumKitRecord& k = UserSounds().Kits[n];
      msb = k.BankMsb, lsb = k.BankLsb, program = k.BaseKit;
    } else {
      const UserSoundRecord& s = UserSounds().Sounds[n];
      msb = s.BankMsb, lsb = s.BankLsb, program = s.Program;
      controllers = s.Controllers;
    }
  }
  Control(channel, 0, msb);
  Control(channel, 32, lsb);
  SendMidiShort(static_cast<uint8_t>(0xC0 + channel - 1), program, 0, false);
  if (channel != 10)
    for (int i = 0; i < 8; ++i) Control(channel, kSoundControllers[i], controllers[i]);
  {
    std::lock_guard lock(EngineMutex());
    ChannelEntry& c = Channels().ChannelState[channel];
    c.BankMsb = msb;
    c.BankLsb = lsb;
  }
  if (channel == 10) ApplyUserDrumKit(n);
}

}  // namespace tb
