/*
 * Converts chord names between English and Italian roots and transposes them by table lookup on
 * the start of the name. Transposition repeats a one-semitone step for the root and then for the
 * slash bass, so the spelling of the result follows from the direction of the last step. Matching
 * ignores case, and names that begin with no known root pass through with at most their spaces
 * removed.
 */
#include "karaoke/chord_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>
#include <string_view>

namespace tb {
namespace {

struct Step {
  std::string_view entry, up, down;
};

// Tested in order: the first entry the name begins with decides, so two-character roots
// come before the letters. Cb Fb E# B# are read as the keys they sound.
constexpr Step kEnglishRoots[] = {
    {"Bb", "B", "A"},  {"Eb", "E", "D"},  {"Ab", "A", "G"},   {"Gb", "G", "F"},  {"Db", "D", "C"},
    {"A#", "B", "A"},  {"D#", "E", "D"},  {"G#", "A", "G"},   {"F#", "G", "F"},  {"C#", "D", "C"},
    {"Cb", "C", "Bb"}, {"Fb", "F", "Eb"}, {"E#", "Gb", "E"},  {"B#", "Db", "B"},
    {"E", "F", "Eb"},  {"A", "Bb", "Ab"}, {"D", "Eb", "C#"},  {"G", "Ab", "F#"}, {"F", "Gb", "E"},
    {"B", "C", "Bb"},  {"C", "Db", "B"},
};

constexpr Step kItalianRoots[] = {
    {"SIb", "SI", "LA"},   {"MIb", "MI", "RE"},    {"LAb", "LA", "SOL"},   {"SOLb", "SOL", "FA"},
    {"REb", "RE", "DO"},   {"LA#", "SI", "LA"},    {"RE#", "MI", "RE"},    {"SOL#", "LA", "SOL"},
    {"FA#", "SOL", "FA"},  {"DO#", "RE", "DO"},    {"DOb", "DO", "SIb"},   {"FAb", "FA", "MIb"},
    {"MI#", "SOLb", "MI"}, {"SI#", "REb", "SI"},
    {"MI", "FA", "MIb"},   {"LA", "SIb", "LAb"},   {"RE", "MIb", "DO#"},   {"SOL", "LAb", "FA#"},
    {"FA", "SOLb", "MI"},  {"SI", "DO", "SIb"},    {"DO", "REb", "SI"},
};

struct Rename {
  std::string_view from, to;
};

// Applied in order, each on the result of the one before.
constexpr Rename kToItalian[] = {
    {"E", "MI"}, {"A", "LA"}, {"D", "RE"}, {"G", "SOL"}, {"F", "FA"}, {"B", "SI"}, {"C", "DO"},
};
// Each rule runs once, so "FAadd9" becomes "Fadd9" and its new "Fa" is not shortened again.
constexpr Rename kToEnglish[] = {
    {"MI", "E"}, {"LA", "A"}, {"RE", "D"}, {"SOL", "G"}, {"FA", "F"}, {"SI", "B"}, {"DO", "C"},
};

constexpr std::string_view kItalianSyllables[] = {"do", "re", "mi", "fa", "sol", "la", "si"};

// toupper is undefined for negative values, which a plain char can hold, hence the cast.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A text too short to hold the part is simply no match, so callers need not check lengths, even
// for an empty name.
bool SameAt(std::string_view text, size_t at, std::string_view part) {
  if (text.size() < at + part.size()) return false;
  for (size_t i = 0; i < part.size(); ++i)
    if (Upper(text[at + i]) != Upper(part[i])) return false;
  return true;
}

std::string WithoutSpaces(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

std::string Renamed(const std::string& name, std::span<const Rename> rules) {
  std::string out = WithoutSpaces(name);
  for (const Rename& r : rules)
    if (SameAt(out, 0, r.from)) out.replace(0, r.from.size(), r.to);
  return out;
}

void StepRoot(std::string& name, std::span<const Step> roots, bool up) {
  for (const Step& s : roots) {
    if (SameAt(name, 0, s.entry)) {
      name.replace(0, s.entry.size(), up ? s.up : s.down);
      // Stopping at the first match matters: going up, "Bb" becomes "B", and a later entry would
      // move it on to "C".
      return;
    }
  }
}

// The first "/" after the first character starts the bass; one that stands first is no bass.
void StepBass(std::string& name, bool up) {
  // For an empty name the search starts past the end and finds nothing.
  const size_t slash = name.find('/', 1);
  if (slash == std::string::npos) return;
  const std::string_view bass = std::string_view(name).substr(slash + 1);
  // The bass picks its own table, so "RE/F#" moves up to "MIb/G".
  const std::span<const Step> roots =
      IsItalianChordName(std::string(bass)) ? std::span<const Step>(kItalianRoots) : kEnglishRoots;
  for (const Step& s : roots) {
    if (SameAt(bass, 0, s.entry)) {
      name.replace(slash + 1, s.entry.size(), up ? s.up : s.down);
      // bass is a view into name and may no longer be valid after the replacement, so the loop
      // must not go on.
      return;
    }
  }
}

// Twelve steps up bring "C" back to "C" but turn "C#" into "Db". Zero steps leave the name as it
// is.
std::string Transposed(std::string name, int semitones, std::span<const Step> roots) {
  const bool up = semitones > 0;
  for (int i = std::abs(semitones); i > 0; --i) {
    StepRoot(name, roots, up);
    StepBass(name, up);
  }
  return name;
}

}  // namespace

bool IsItalianChordName(const std::string& name) {
  for (std::string_view syllable : kItalianSyllables) {
    if (!SameAt(name, 0, syllable)) continue;
    // F with an "add" or "aug" suffix is an English name.
    return !(syllable == "fa" && (SameAt(name, 2, "dd") || SameAt(name, 2, "ug")));
  }
  return false;
}

std::string ChordNameToItalian(const std::string& name) {
  // Spaces go before the notation is tested, so that "F add9" is recognised as the English
  // "Fadd9".
  const std::string compact = WithoutSpaces(name);
  return IsItalianChordName(compact) ? compact : Renamed(compact, kToItalian);
}

std::string ChordNameToEnglish(const std::string& name) {
  const std::string compact = WithoutSpaces(name);
  return IsItalianChordName(compact) ? Renamed(compact, kToEnglish) : compact;
}

std::string ItalianizeChordName(const std::string& name) { return ChordNameToItalian(name); }

// The root must be English: "DO" would match the entry "D" and move up to "EbO".
std::string TransposeChordName(const std::string& name, int semitones) {
  return Transposed(WithoutSpaces(name), semitones, kEnglishRoots);
}

std::string TransposeItalianChordName(const std::string& name, int semitones) {
  return Transposed(name, semitones, kItalianRoots);
}

std::string TransposeChordBass(int semitones, const std::string& name) {
  std::string out = name;
  if (semitones != 0) StepBass(out, semitones > 0);
  return out;
}

}  // namespace tb
