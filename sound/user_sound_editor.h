#pragma once
#include <cstdint>

#include "sound/user_sounds.h"

namespace tb {

// The channel editor's sound editor: the 96 user sounds as 12 families of 8.

// Record 1..96 of family 1..12, program 1..8.
constexpr int UserSoundNumber(int family, int program) { return 8 * (family - 1) + program; }

// The sound under edit heard on channel c: controllers 71, 74, 73, 72, 75, 77 and 76 (never
// 78), then bank select MSB and LSB and the program change; through the channel's routing.
void SendEditorSound(int c, const UserSoundRecord& sound);

// Record n (1..96) replaced by sound, its name cut or padded with blanks to 32 characters,
// and the whole file written and read back into the names. False when the file could not be
// written (the message has been shown): the record keeps the edit in memory all the same.
bool StoreUserSound(int n, UserSoundRecord sound);

// The test note a press at (x, y) of the 214 x 64 test picture plays on channel 1.
struct EditorTestNote {
  uint8_t Note = 0, Velocity = 0;
};
EditorTestNote EditorTestNoteAt(int x, int y);

}  // namespace tb
