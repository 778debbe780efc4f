/*
 * Converts chord names to packed XF chord bytes and back through shared name tables that are
 * filled on first use. A note byte carries the accidental in its high half and the note in its low
 * half, so 0x27 is Bb. Decoding joins table entries, while encoding splits the text into root,
 * type and bass and tries ever looser spellings of the type.
 */
#include "midi/xf_chords.h"

#include <array>

#include "core/text_conversions.h"
#include "core/text_helpers.h"

namespace tb {
namespace {

struct Tables {
  std::array<std::string, 16> notes;
  std::array<std::string, 16> accidentals;
  std::array<std::string, 35> types;
};

Tables& Names() {
  static Tables t;
  return t;
}

// The position in this list is the type byte itself, so entries must keep their order.
constexpr const char* kTypes[35] = {
    "",        "Maj6",    "Maj7",    "Maj7(#11)", "Maj(9)",     "Maj7(9)", "Maj6(9)",
    "aug",     "min",     "min6",    "min7",      "min7b5",     "min(9)",  "min7(9)",
    "min7(11)", "minMaj7", "minMaj7(9)", "dim",   "dim7",       "7th",     "7sus4",
    "7b5",     "7(9)",    "7(#11)",  "7(13)",     "7(b9)",      "7(b13)",  "7(#9)",
    "Maj7aug", "7aug",    "1+8",     "1+5",       "sus4",       "1+2+5",   "cc"};

// Both tables have 16 entries, so any byte stays in range; halves without a name add an empty
// string.
std::string NotePart(uint8_t b) {
  const Tables& t = Names();
  return t.notes[b & 0x0F] + t.accidentals[b >> 4];
}

// Reads the root of a text: the byte and the rest of the text after it.
uint8_t ReadNote(const std::string& text, std::string& rest) {
  static const char* kLetters = "CDEFGAB";
  const std::string up = AsciiUpper(text);
  // Flats and sharps are tried before the bare letter, or "Bb" would be read as B with a type
  // starting in b.
  if (up.size() >= 2) {
    for (int i = 0; i < 7; ++i) {
      if (up[0] == kLetters[i] && up[1] == 'B') {
        rest = std::string(TrimSpaces(text.substr(2)));
        return static_cast<uint8_t>(0x20 + i + 1);
      }
    }
    for (int i = 0; i < 7; ++i) {
      if (up[0] == kLetters[i] && up[1] == '#') {
        rest = std::string(TrimSpaces(text.substr(2)));
        return static_cast<uint8_t>(0x40 + i + 1);
      }
    }
  }
  // The first character is dropped even when it is no note letter: "Hm" returns root 0 but still
  // leaves "m" as the type.
  rest = text.empty() ? std::string() : std::string(TrimSpaces(text.substr(1)));
  for (int i = 0; i < 7 && !up.empty(); ++i) {
    if (up[0] == kLetters[i]) return static_cast<uint8_t>(0x30 + i + 1);
  }
  return 0;
}

}  // namespace

void InitXfChordNames() {
  Tables& t = Names();
  static const char* kNotes[8] = {"-", "C", "D", "E", "F", "G", "A", "B"};
  static const char* kAccidentals[7] = {"bbb", "bb", "b", "", "#", "##", "###"};
  for (int i = 0; i < 16; ++i) {
    t.notes[i] = i < 8 ? kNotes[i] : "";
    t.accidentals[i] = i < 7 ? kAccidentals[i] : "";
  }
  for (int i = 0; i < 35; ++i) t.types[i] = kTypes[i];
}

std::string DecodeXfChord(uint8_t cr, uint8_t ct, uint8_t bn, uint8_t bt) {
  (void)bt;
  // Entry 1 is "C" once the tables are filled, so an empty one means they are not.
  if (Names().notes[1].empty()) InitXfChordNames();
  std::string name = cr == 0 ? "-" : NotePart(cr);
  // Type 0 has an empty name but still adds its blank, giving "C ".
  if (ct <= 34) name += " " + Names().types[ct];
  if (bn < 127) name += " /" + NotePart(bn);
  return name;
}

uint32_t EncodeXfChord(const std::string& input) {
  if (Names().notes[1].empty()) InitXfChordNames();
  std::string name;
  for (char c : input) {
    if (c != '\r' && c != '\n') name += c;
  }
  name = std::string(TrimSpaces(name));
  std::string rest;
  const uint8_t cr = ReadNote(name, rest);
  std::string compact;
  for (char c : rest) {
    if (c != ' ') compact += c;
  }
  std::string type = compact, bass;
  size_t sep = compact.find('\\');
  if (sep == std::string::npos) sep = compact.find('/');
  if (sep != std::string::npos) {
    type = std::string(TrimSpaces(compact.substr(0, sep)));
    bass = std::string(TrimSpaces(compact.substr(sep + 1)));
  }
  int ct = 0;
  for (int i = 0; i < 35; ++i) {
    if (EqualIgnoringAsciiCase(type, Names().types[i])) {
      ct = i;
      break;
    }
  }
  // Type 0 means no match as well as a plain major chord. These comparisons respect case, which
  // keeps "m7" (10) apart from "M7" (2).
  if (ct == 0) {
    if (type == "7") ct = 19;
    else if (type == "m" || type == "-") ct = 8;
    else if (type == "4" || type == "sus4") ct = 32;
    else if (type == "7+") ct = 2;
    else if (type == "m7") ct = 10;
    else if (type == "M7") ct = 2;
    else if (type == "m6") ct = 9;
  }
  // Longer spellings fall back to their first two characters, then to the first one alone.
  if (ct == 0 && type.size() >= 2) {
    const std::string two = type.substr(0, 2);
    if (two == "m7") ct = 10;
    else if (two == "M7") ct = 2;
    else if (two == "m6") ct = 9;
  }
  if (ct == 0 && !type.empty()) {
    switch (type[0]) {
      case '5': ct = 31; break;
      case '6': ct = 1; break;
      case '7': ct = 19; break;
      case '9': ct = 4; break;
      case 'm': ct = 8; break;
      default: break;
    }
  }
  // 127 stands for no bass, and stays when the bass text has no note letter.
  uint8_t bn = 127;
  if (!bass.empty()) {
    std::string ignored;
    const uint8_t b = ReadNote(bass, ignored);
    if (b != 0) bn = b;
  }
  // "Bbm7" packs to 0x7F7F0A27: root 0x27, type 10, no bass, bass type 127.
  return uint32_t(cr) | uint32_t(ct) << 8 | uint32_t(bn) << 16 | uint32_t(127) << 24;
}

}  // namespace tb
