#pragma once
#include <cstdint>
#include <string>

#include "sound/user_sounds.h"

namespace tb {

// The user drum kit editor's reads and changes of the kits (1..96; another number is the
// defaults' entry 0). The tick reads the kits under EngineMutex(): each routine here takes it
// itself for its own short pass. Notes are 0..127.

UserDrumKitRecord ReadUserDrumKit(int kit);
// The editor's grid columns 2 to 8 of a note: volume, tune, reverb, chorus, cutoff,
// resonance, pan; 0 for another column, which a change leaves alone.
uint8_t UserKitNoteValue(int kit, int note, int column);
void SetUserKitNoteValue(int kit, int note, int column, uint8_t value);
uint8_t UserKitNoteKey(int kit, int note);
void SetUserKitNoteKey(int kit, int note, uint8_t key);
void SetUserKitHeader(int kit, const std::string& name, uint8_t baseKit, uint8_t bankMsb, uint8_t bankLsb);
// The note on its own key at the defaults (its spare bytes kept); another note that played
// its key plays nothing.
void ResetUserKitNote(int kit, int note);
// The kit at its defaults, each note's spare bytes kept.
void ResetUserKit(int kit);
// The key that drum note n now plays.
uint8_t DrumTargetKey(int note);

}  // namespace tb
