#include "karaoke/chord_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tb {
namespace {

struct Step {
  std::string_view entry, up, down;
};

// Tested in order: the first entry the name begins with decides.
constexpr Step kEnglishRoots[] = {
    {"Bb", "B", "A"},  {"Eb", "E", "D"},  {"Ab", "A", "G"},  {"Gb", "G", "F"},  {"Db", "D", "C"},
    {"A#", "B", "A"},  {"D#", "E", "D"},  {"G#", "A", "G"},  {"F#", "G", "F"},  {"C#", "D", "C"},
    {"E", "F", "Eb"},  {"A", "Bb", "Ab"}, {"D", "Eb", "C#"}, {"G", "Ab", "F#"}, {"F", "Gb", "E"},
    {"B", "C", "Bb"},  {"C", "Db", "B"},
};

constexpr std::pair<std::string_view, std::string_view> kToItalian[] = {
    {"E", "MI"}, {"A", "LA"}, {"D", "RE"}, {"G", "SOL"}, {"F", "FA"}, {"B", "SI"}, {"C", "DO"},
};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameAt(const std::string& text, size_t at, std::string_view part) {
  if (text.size() < at + part.size()) return false;
  for (size_t i = 0; i < part.size(); ++i)
    if (Upper(text[at + i]) != Upper(part[i])) return false;
  return true;
}

// Where part first stands in text, ignoring case; npos when it does not.
size_t FindIgnoringCase(const std::string& text, std::string_view part) {
  for (size_t at = 0; at + part.size() <= text.size(); ++at)
    if (SameAt(text, at, part)) return at;
  return std::string::npos;
}

std::string WithoutSpaces(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

void StepRoot(std::string& name, bool up) {
  for (const Step& s : kEnglishRoots) {
    if (SameAt(name, 0, s.entry)) {
      name.replace(0, s.entry.size(), up ? s.up : s.down);
      return;
    }
  }
}

// The bass table is the roots' with "/" before each cell; a "/" that stands first is no bass.
void StepBass(std::string& name, bool up) {
  for (const Step& s : kEnglishRoots) {
    const std::string entry = "/" + std::string(s.entry);
    const size_t at = FindIgnoringCase(name, entry);
    if (at != std::string::npos && at > 0) {
      name.replace(at, entry.size(), "/" + std::string(up ? s.up : s.down));
      return;
    }
  }
}

}  // namespace

std::string TransposeChordName(const std::string& name, int semitones) {
  std::string out = WithoutSpaces(name);
  const bool up = semitones > 0;
  for (int i = std::abs(semitones); i > 0; --i) {
    StepRoot(out, up);
    StepBass(out, up);
  }
  return out;
}

std::string ItalianizeChordName(const std::string& name) {
  std::string out = WithoutSpaces(name);
  // Each rule works on the result of the one before.
  for (const auto& [english, italian] : kToItalian)
    if (SameAt(out, 0, english)) out.replace(0, english.size(), italian);
  return out;
}

}  // namespace tb
