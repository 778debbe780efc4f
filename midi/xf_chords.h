#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Fills the note, accidental and chord-type name tables; safe to call more than once.
void InitXfChordNames();
// The chord name of four XF chord bytes (root, type, bass, bass type); bt is not used.
std::string DecodeXfChord(uint8_t cr, uint8_t ct, uint8_t bn, uint8_t bt);
// The four XF chord bytes of a chord name: root in the lowest byte, then type, bass and
// bass type in the highest.
uint32_t EncodeXfChord(const std::string& name);

}  // namespace tb
