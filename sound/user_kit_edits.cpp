#include "sound/user_kit_edits.h"

#include <algorithm>
#include <mutex>

#include "midi/song_model.h"
#include "songdb/drum_note_map.h"

namespace tb {
namespace {

// The caller holds the lock.
UserDrumKitRecord& KitEntry(int kit) { return UserSounds().Kits[size_t(std::clamp(kit, 0, kUserSoundCount))]; }

UserDrumKitNote& NoteEntry(int kit, int note) { return KitEntry(kit).Notes[size_t(std::clamp(note, 0, 127))]; }

uint8_t* NoteField(UserDrumKitNote& n, int column) {
  switch (column) {
    case 2: return &n.Volume;
    case 3: return &n.Tune;
    case 4: return &n.ReverbAdd;
    case 5: return &n.ChorusAdd;
    case 6: return &n.Cutoff;
    case 7: return &n.Resonance;
    case 8: return &n.Pan;
    default: return nullptr;
  }
}

}  // namespace

UserDrumKitRecord ReadUserDrumKit(int kit) {
  std::lock_guard lock(EngineMutex());
  return KitEntry(kit);
}

uint8_t UserKitNoteValue(int kit, int note, int column) {
  std::lock_guard lock(EngineMutex());
  const uint8_t* field = NoteField(NoteEntry(kit, note), column);
  return field ? *field : 0;
}

void SetUserKitNoteValue(int kit, int note, int column, uint8_t value) {
  std::lock_guard lock(EngineMutex());
  if (uint8_t* field = NoteField(NoteEntry(kit, note), column)) *field = value;
}

uint8_t UserKitNoteKey(int kit, int note) {
  std::lock_guard lock(EngineMutex());
  return NoteEntry(kit, note).SoundKey;
}

void SetUserKitNoteKey(int kit, int note, uint8_t key) {
  std::lock_guard lock(EngineMutex());
  NoteEntry(kit, note).SoundKey = key;
}

void SetUserKitHeader(int kit, const std::string& name, uint8_t baseKit, uint8_t bankMsb, uint8_t bankLsb) {
  std::lock_guard lock(EngineMutex());
  UserDrumKitRecord& k = KitEntry(kit);
  k.BaseKit = baseKit;
  k.Name = name;
  k.BankLsb = bankLsb;
  k.BankMsb = bankMsb;
}

void ResetUserKitNote(int kit, int note) {
  if (note < 0 || note > 127) return;
  std::lock_guard lock(EngineMutex());
  UserDrumKitRecord& k = KitEntry(kit);
  for (int n = 1; n < 128; ++n)
    if (k.Notes[size_t(n)].SoundKey == note) k.Notes[size_t(n)].SoundKey = 0;
  UserDrumKitNote& e = k.Notes[size_t(note)];
  const uint8_t spare1 = e.Spare1, spare2 = e.Spare2;
  e = UserDrumKitNote{};
  e.SoundKey = uint8_t(note);
  e.Spare1 = spare1;
  e.Spare2 = spare2;
}

void ResetUserKit(int kit) {
  std::lock_guard lock(EngineMutex());
  UserDrumKitRecord& k = KitEntry(kit);
  UserDrumKitRecord fresh = DefaultUserDrumKit(kit);
  for (int n = 0; n < 128; ++n) {
    fresh.Notes[size_t(n)].Spare1 = k.Notes[size_t(n)].Spare1;
    fresh.Notes[size_t(n)].Spare2 = k.Notes[size_t(n)].Spare2;
  }
  k = fresh;
}

uint8_t DrumTargetKey(int note) {
  std::lock_guard lock(EngineMutex());
  return Drums().Params.TargetKey[size_t(std::clamp(note, 0, 127))];
}

}  // namespace tb
