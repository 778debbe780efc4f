#include "tools/syllable_split.h"

#include <hyphen.h>

#include <cstdlib>
#include <vector>

namespace tb::sybnew {
namespace {

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// ASCII letters and the Latin-1 letters of the ANSI page (the multiplication and division
// signs are not letters).
bool IsLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

unsigned char Lower(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  return c;
}

// Break positions inside one run of letters: breaks[i] is true when a syllable ends after
// letter i. The word goes to the dictionary lowercased, in its own character set; the
// hyphenator gives its breaks by character, in UTF-8 too.
std::vector<bool> SyllableBreaks(std::string_view word, HyphenDict* dictionary) {
  std::vector<bool> breaks(word.size(), false);
  if (!dictionary || word.size() < 2) return breaks;
  std::string coded;
  for (const char letter : word) {
    const unsigned char c = Lower(static_cast<unsigned char>(letter));
    if (dictionary->utf8 && c >= 0x80) {
      coded += static_cast<char>(0xC0 | (c >> 6));
      coded += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      coded += static_cast<char>(c);
    }
  }
  std::vector<char> hyphens(coded.size() + 5, '0');
  std::vector<char> hyphenated(coded.size() * 2 + 5, '\0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  const bool failed = hnj_hyphen_hyphenate3(dictionary, coded.c_str(), static_cast<int>(coded.size()), hyphens.data(),
                                            hyphenated.data(), &rep, &pos, &cut, 1, 1, 1, 1) != 0;
  if (!failed) {
    for (size_t i = 0; i + 1 < word.size(); ++i) breaks[i] = (hyphens[i] & 1) != 0;
  }
  if (rep) {
    for (size_t i = 0; i < coded.size(); ++i) std::free(rep[i]);
    std::free(rep);
  }
  std::free(pos);
  std::free(cut);
  return breaks;
}

void MarkLine(std::string_view line, SplitUnit unit, HyphenDict* dictionary, std::string& out) {
  bool seenText = false;
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (IsBlank(c)) {
      out += line[i++];
      continue;
    }
    // A new word after an earlier one starts a new unit.
    if (unit != SplitUnit::Line && seenText && i > 0 && IsBlank(static_cast<unsigned char>(line[i - 1]))) out += '|';
    seenText = true;
    if (unit == SplitUnit::Syllable && IsLetter(c)) {
      size_t end = i;
      while (end < line.size() && IsLetter(static_cast<unsigned char>(line[end]))) ++end;
      const std::string_view word = line.substr(i, end - i);
      const auto breaks = SyllableBreaks(word, dictionary);
      for (size_t k = 0; k < word.size(); ++k) {
        out += word[k];
        if (breaks[k]) out += '|';
      }
      i = end;
      continue;
    }
    out += line[i++];
  }
}

}  // namespace

std::string SplitSyncUnits(std::string_view text, SplitUnit unit, HyphenDict* dictionary) {
  std::string out;
  out.reserve(text.size() + text.size() / 2 + 2);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    MarkLine(line, unit, dictionary, out);
    out += "\r\n";
    start = end + 1;
  }
  return out;
}

}  // namespace tb::sybnew
