#include "sound/user_sounds.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "audio/synth_messages.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "sound/record_file.h"
#include "sound/sound_file_dialogs.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

constexpr size_t kKitRecords = 129;  // the header, then notes 0 to 127
constexpr uint8_t kSoundControllers[8] = {71, 74, 73, 72, 75, 77, 78, 76};
constexpr const char* kUserSoundFilter = "Tamboro User Program  (*.usr)|*.usr";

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

void PutKit(const UserDrumKitRecord& kit, SoundRecord* records) {
  records[0] = SoundRecord{};
  PutRecordName(records[0], kit.Name);
  records[0][32] = kit.BaseKit;
  records[0][33] = kit.BankMsb;
  records[0][34] = kit.BankLsb;
  for (int n = 0; n < 128; ++n) {
    const UserDrumKitNote& e = kit.Notes[n];
    records[1 + n] = SoundRecord{e.SoundKey, e.Volume, e.Tune, e.Cutoff, e.Resonance, e.ReverbAdd,
                                 e.ChorusAdd, e.Pan, e.Spare1, e.Spare2};
  }
}

UserSoundRecord SoundOf(const SoundRecord& r) {
  UserSoundRecord s;
  s.Name = RecordName(r);
  s.Program = r[32];
  s.BankMsb = r[33];
  s.BankLsb = r[34];
  // A record never written has no name and zero controllers: it sends the centres.
  if (r[0] != 0) std::copy(r.begin() + 35, r.begin() + 43, s.Controllers.begin());
  return s;
}

// The first 24 characters of a 32-character name, as the name tables hold it.
std::string ShownName(const std::string& name) { return Fixed24(name.substr(0, 24)); }

void PutSoundName(int n) { SoundTables().SoundNameTable[size_t(127 + n)] = ShownName(UserSounds().Sounds[n].Name); }
void PutKitName(int k) { SoundTables().DrumKitNameTable[size_t(127 + k)] = ShownName(UserSounds().Kits[k].Name); }

void Control(int channel, uint8_t controller, uint8_t value, bool direct) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + channel - 1), controller, value, direct);
}

bool Saved(const std::string& path, const std::vector<SoundRecord>& records) {
  if (WriteSoundRecords(path, records)) return true;
  ShowSoundFileError("Cannot save : " + path);
  return false;
}

void SendUserSoundWith(int channel, int n, bool direct) {
  uint8_t msb, lsb, program;
  std::array<uint8_t, 8> controllers{};
  {
    std::lock_guard lock(EngineMutex());
    if (channel == 10) {
      const UserDrumKitRecord& k = UserSounds().Kits[size_t(n)];
      msb = k.BankMsb, lsb = k.BankLsb, program = k.BaseKit;
    } else {
      const UserSoundRecord& s = UserSounds().Sounds[size_t(n)];
      msb = s.BankMsb, lsb = s.BankLsb, program = s.Program;
      controllers = s.Controllers;
    }
  }
  Control(channel, 0, msb, direct);
  Control(channel, 32, lsb, direct);
  SendMidiShort(static_cast<uint8_t>(0xC0 + channel - 1), program, 0, direct);
  if (channel != 10)
    for (int i = 0; i < 8; ++i) Control(channel, kSoundControllers[i], controllers[i], direct);
  {
    std::lock_guard lock(EngineMutex());
    if (direct) {
      DirectBanks()[size_t(channel)] = {msb, lsb};
    } else {
      ChannelEntry& c = Channels().ChannelState[channel];
      c.BankMsb = msb;
      c.BankLsb = lsb;
    }
  }
  if (channel == 10) ApplyUserDrumKit(n);
}

}  // namespace

UserSoundTables& UserSounds() {
  static UserSoundTables tables;
  return tables;
}

std::array<DirectBank, 17>& DirectBanks() {
  static std::array<DirectBank, 17> banks{};
  return banks;
}
const ProgramStateReset kDirectBanksReset("DirectBanks", [] { DirectBanks() = {}; });

UserDrumKitRecord DefaultUserDrumKit(int slot) {
  UserDrumKitRecord kit;
  kit.Name = "User Kit " + std::to_string(slot);
  for (int n = 0; n < 128; ++n) kit.Notes[n].SoundKey = static_cast<uint8_t>(n);
  return kit;
}

void InitUserDrumKits() {
  {
    std::lock_guard lock(EngineMutex());
    auto& kits = UserSounds().Kits;
    for (int k = 0; k <= kUserSoundCount; ++k) {
      UserDrumKitRecord fresh = DefaultUserDrumKit(k);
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
  std::array<UserDrumKitRecord, kUserSoundCount + 1> kits;
  {
    std::lock_guard lock(EngineMutex());
    kits = UserSounds().Kits;
  }
  // Only a kit the file holds whole replaces the one in memory.
  const size_t whole = records->size() / kKitRecords;
  for (size_t k = 1; k <= whole; ++k) kits[k] = KitOf(&(*records)[(k - 1) * kKitRecords]);
  {
    std::lock_guard lock(EngineMutex());
    UserSounds().Kits = kits;
  }
  for (int k = 1; k <= kUserSoundCount; ++k) PutKitName(k);
  return true;
}

bool LoadUserDrumKits() {
  InitUserDrumKits();
  CopyUserDrumKitNames();
  return ReadUserDrumKitsFile(SoundFilePath("UserDrums.tud"));
}

bool ReadUserSoundsFile(const std::string& path) {
  const auto records = ReadSoundRecords(path, kUserSoundCount);
  if (!records) return false;
  std::array<UserSoundRecord, kUserSoundCount + 1> sounds;
  {
    std::lock_guard lock(EngineMutex());
    sounds = UserSounds().Sounds;
  }
  for (size_t n = 1; n <= records->size(); ++n) sounds[n] = SoundOf((*records)[n - 1]);
  {
    std::lock_guard lock(EngineMutex());
    UserSounds().Sounds = sounds;
  }
  for (int n = 1; n <= kUserSoundCount; ++n) PutSoundName(n);
  return true;
}

bool LoadUserSounds() { return ReadUserSoundsFile(SoundFilePath("UserSounds.tpg")); }

bool WriteUserSoundsFile(const std::string& path) {
  std::vector<SoundRecord> records(kUserSoundCount, SoundRecord{});
  {
    std::lock_guard lock(EngineMutex());
    for (int n = 1; n <= kUserSoundCount; ++n) {
      const UserSoundRecord& s = UserSounds().Sounds[size_t(n)];
      SoundRecord& r = records[size_t(n - 1)];
      // A name never set stays 32 zero bytes.
      if (!s.Name.empty() && s.Name[0] != '\0') PutRecordName(r, s.Name);
      r[32] = s.Program;
      r[33] = s.BankMsb;
      r[34] = s.BankLsb;
      std::copy(s.Controllers.begin(), s.Controllers.end(), r.begin() + 35);
    }
  }
  return Saved(path, records);
}

bool SaveUserSounds() { return WriteUserSoundsFile(SoundFilePath("UserSounds.tpg")); }

bool SaveUserDrumKits() {
  std::vector<SoundRecord> records(kKitRecords * kUserSoundCount);
  {
    std::lock_guard lock(EngineMutex());
    for (int k = 1; k <= kUserSoundCount; ++k) PutKit(UserSounds().Kits[size_t(k)], &records[(k - 1) * kKitRecords]);
  }
  return Saved(SoundFilePath("UserDrums.tud"), records);
}

bool ExportUserDrumKit(int kit, const std::string& path) {
  if (kit < 1 || kit > kUserSoundCount) return false;
  std::vector<SoundRecord> records(kKitRecords);
  {
    std::lock_guard lock(EngineMutex());
    PutKit(UserSounds().Kits[size_t(kit)], records.data());
  }
  return Saved(path, records);
}

bool ImportUserDrumKit(int kit, const std::string& path) {
  if (kit < 1 || kit > kUserSoundCount) return false;
  const auto records = ReadSoundRecords(path, kKitRecords);
  if (!records || records->size() < kKitRecords) return false;
  const UserDrumKitRecord read = KitOf(records->data());
  {
    std::lock_guard lock(EngineMutex());
    UserSounds().Kits[size_t(kit)] = read;
  }
  PutKitName(kit);
  return true;
}

void CopyUserDrumKitNames() {
  for (int k = 1; k <= kUserSoundCount; ++k) PutKitName(k);
}

void ExportUserSoundFile() {
  const auto path = ChooseSoundExportFile(Paths().UserFolderPath + "/TamboroUser", kUserSoundFilter, ".usr");
  if (path) WriteUserSoundsFile(*path);
}

void ImportUserSoundFile() {
  const auto path = ChooseSoundImportFile("", kUserSoundFilter);
  const bool ok = path && ReadUserSoundsFile(*path);
  ShowSoundImportResult(ok);
  if (ok) SaveUserSounds();
}

void SendDrumNoteParams(int note) {
  if (!Settings().SoundFonts || note < 0 || note > 127) return;
  uint8_t key;
  std::array<std::pair<uint8_t, uint8_t>, 6> params;
  {
    std::lock_guard lock(EngineMutex());
    const DrumNoteParams& p = Drums().Params;
    key = p.TargetKey[note];
    params = {{{24, p.Pitch[note]}, {29, p.Reverb[note]}, {30, p.Chorus[note]},
               {20, p.Cutoff[note]}, {21, p.Resonance[note]}, {28, p.Pan[note]}}};
  }
  for (const auto& [number, value] : params) {
    Control(10, 99, number, false);
    Control(10, 98, key, false);
    Control(10, 6, value, false);
  }
}

void ApplyUserDrumKit(int kit) {
  if (kit < 0 || kit > kUserSoundCount) return;
  {
    // The whole kit under one lock, a field at a time: a lock and eight checked indexings per
    // note cost more than the sending.
    std::lock_guard lock(EngineMutex());
    const auto& notes = UserSounds().Kits[size_t(kit)].Notes;
    DrumNoteParams& p = Drums().Params;
    const auto copy = [&notes](std::array<uint8_t, 128>& to, uint8_t UserDrumKitNote::*field) {
      std::ranges::transform(notes, to.begin(), field);
    };
    copy(p.TargetKey, &UserDrumKitNote::SoundKey);
    copy(p.Level, &UserDrumKitNote::Volume);
    copy(p.Pitch, &UserDrumKitNote::Tune);
    copy(p.Cutoff, &UserDrumKitNote::Cutoff);
    copy(p.Resonance, &UserDrumKitNote::Resonance);
    copy(p.Reverb, &UserDrumKitNote::ReverbAdd);
    copy(p.Chorus, &UserDrumKitNote::ChorusAdd);
    copy(p.Pan, &UserDrumKitNote::Pan);
  }
  for (int n = 0; n < 128; ++n) SendDrumNoteParams(n);
  DrumNoteEditsActive() = true;
}

void ResetDrumNoteEdits() {
  if (!DrumNoteEditsActive()) return;
  {
    std::lock_guard lock(EngineMutex());
    ResetDrumNoteParams();
  }
  for (int n = 0; n < 128; ++n) SendDrumNoteParams(n);
}

void SendUserSound(int channel, int userSound) {
  if (channel < 1 || channel > 16) return;
  SendUserSoundWith(channel, userSound < 0 || userSound > kUserSoundCount ? 0 : userSound, false);
}

void SendUserSoundDirect(int channel, int userSound) {
  // A number outside the table selects nothing.
  if (channel < 1 || channel > 16 || userSound < 0 || userSound > kUserSoundCount) return;
  SendUserSoundWith(channel, userSound, true);
}

}  // namespace tb
