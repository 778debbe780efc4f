#pragma once
#include <string>

namespace tb {

// A chord or key name moved by n semitones with the English tables: spaces removed, the
// root and then the slash bass one step at a time, black keys written as flats going up.
std::string TransposeChordName(const std::string& name, int semitones);
// The name with its spaces removed and its English root written in Italian (C DO ... B SI).
std::string ItalianizeChordName(const std::string& name);

}  // namespace tb
