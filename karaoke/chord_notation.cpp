/*
 * Decides whether the loaded song's chord names are Italian or English and rewrites them in the
 * notation the user chose. The names and the key are shared state under the engine mutex, while
 * the two notation codes are atomics that can be read without it. NormalizeChordNotation takes its
 * steps in order: detect, convert on a mismatch, store the code, then cut the basses. The mutex is
 * taken for each step and not for the whole pass.
 */
#include "karaoke/chord_notation.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

std::atomic<int32_t> listNotation{kUnknownChords};
std::atomic<int32_t> fileNotation{kUnknownChords};

constexpr int kCountedSlots = 11;

// ChordCount is the last used slot, not a number of names: 4 makes the loops visit slots 0 to 4,
// and a negative count makes them visit none.
int32_t LastSlot(const ChordList& c) {
  return std::clamp(c.ChordCount, -1, static_cast<int32_t>(c.ChordName.size()) - 1);
}

// Converts every chord name of the list, and the key unless the extractor filled the list.
void ConvertList(std::string (*convert)(const std::string&)) {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  if (!c.ChordsFromExtractor) {
    std::string& key = SongTextData().Params.SongKeyText;
    key = convert(key);
  }
  for (int32_t slot = 0; slot <= LastSlot(c); ++slot) c.ChordName[slot] = convert(c.ChordName[slot]);
}

}  // namespace

int32_t ChordListNotation() { return listNotation.load(); }
int32_t FileChordNotation() { return fileNotation.load(); }
void SetChordListNotation(int32_t notation) { listNotation = notation; }
void SetFileChordNotation(int32_t notation) { fileNotation = notation; }

int32_t NotationInForce(int32_t notation) {
  if (notation != kUnknownChords) return notation;
  return Settings().ChrdNotate == kItalianChords ? kItalianChords : kEnglishChords;
}

int32_t DetectItalianChordNotation(std::vector<std::string>& names) {
  int italian = 0;
  const int counted = std::min(kCountedSlots, static_cast<int>(names.size()));
  for (int slot = 0; slot < counted; ++slot) {
    std::string& name = names[slot];
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (IsItalianChordName(name)) ++italian;
  }
  return italian > 3 ? kItalianChords : kEnglishChords;
}

void DetectFileChordNotation() {
  std::lock_guard lock(EngineMutex());
  SetFileChordNotation(DetectItalianChordNotation(Chords().ChordName));
}

void NormalizeChordNotation() {
  const ProgramSettings& o = Settings();
  int32_t notation;
  {
    std::lock_guard lock(EngineMutex());
    notation = DetectItalianChordNotation(Chords().ChordName);
  }
  // A ChrdNotate of 0 matches neither branch: the names stay as they are and the detected notation
  // is still stored below.
  if (notation == kItalianChords && o.ChrdNotate == kEnglishChords) {
    ConvertChordListToEnglish();
    notation = kEnglishChords;
  } else if (notation == kEnglishChords && o.ChrdNotate == kItalianChords) {
    ConvertChordListToItalian();
    notation = kItalianChords;
  }
  SetChordListNotation(notation);
  if (o.ChrdNoBss) RemoveChordListBass();
  // The played length counts characters, and a converted or shortened name changes them (C is one,
  // DO two), so the old count no longer fits the list.
  std::lock_guard lock(EngineMutex());
  Chords().PlayedChordLength = 0;
}

void ConvertChordListToItalian() { ConvertList(&ChordNameToItalian); }
void ConvertChordListToEnglish() { ConvertList(&ChordNameToEnglish); }

void RemoveChordListBass() {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  for (int32_t slot = 0; slot <= LastSlot(c); ++slot) {
    std::string& name = c.ChordName[slot];
    if (const size_t slash = name.find('/'); slash != std::string::npos) name.resize(slash);
  }
}

}  // namespace tb
