#pragma once
#include <string>

namespace tb {

// Chord notations: English letters (C D E F G A B) or Italian syllables (DO RE MI FA SOL LA SI).
enum ChordNotation : int { kItalianChords = 1, kUnknownChords = 0, kEnglishChords = -1 };

// The name begins with an Italian root. English names that begin "Fadd" or "Faug" are English.
bool IsItalianChordName(const std::string& name);
// Spaces removed and the root rewritten in the other notation; a name already written in the
// target notation keeps its root. The bass keeps the letters it was written with.
std::string ChordNameToItalian(const std::string& name);
std::string ChordNameToEnglish(const std::string& name);
// The booked song's key shown in Italian.
std::string ItalianizeChordName(const std::string& name);

// A chord or key name moved by n semitones, one step per semitone, no reduction modulo 12:
// the root with the table of its notation, then the slash bass with the table of the
// notation it is written in. Black keys are written as flats going up; going down E A B
// become flats and D G sharps. A root written with a needless accidental (Cb, E#) is read as
// its key, so no result carries a double flat or sharp.
// TransposeChordName removes the spaces and reads the root in English;
// TransposeItalianChordName keeps the spaces and reads it in Italian.
std::string TransposeChordName(const std::string& name, int semitones);
std::string TransposeItalianChordName(const std::string& name, int semitones);
// One step of the slash bass alone; only the sign of n counts.
std::string TransposeChordBass(int semitones, const std::string& name);

}  // namespace tb
